// Pre- and post-processing blocks.
#include "codegen/processing_block.h"

#include <algorithm>
#include <string>

#include "directives/script.h"
#include "regions/regions_messages.h"

namespace {

// Null for a record that is not a directive; the callers treat such records as ordinary
// statements.
const TScript* ScriptAt(const TTokenList& list, int32_t i) {
  return list[static_cast<size_t>(i)]->Script.get();
}

// The region's directive records in order: only they decide the blocks.
class TDirectiveWalk {
 public:
  // Keeps a reference to region.Directives, which must outlive the walk and be sorted ascending
  // for lower_bound; with directives {5, 9, 14}, From(6) gives 9 and From(15) gives EndIndex + 1.
  explicit TDirectiveWalk(const TTuneRegion& region)
      : directives_(region.Directives), after_(region.EndIndex + 1) {}

  // The first directive record at or after from; one past the region's end
  // when none is left.
  int32_t From(int32_t from) const {
    auto found = std::lower_bound(directives_.begin(), directives_.end(), from);
    return found == directives_.end() ? after_ : *found;
  }

 private:
  const std::vector<int32_t>& directives_;
  int32_t after_;
};

// The record of the region end that closes the region starting at i,
// counting the regions nested in it; last when none does.
int32_t NestedRegionEnd(const TTokenList& list, const TDirectiveWalk& walk, int32_t i,
                        int32_t last) {
  // The start at i itself raises depth to 1: with a nested start at 12, ends at 15 and 20 and i =
  // 10, depth goes 1, 2, 1, 0 and 20 is returned.
  int32_t depth = 0;
  for (i = walk.From(i); i < last; i = walk.From(i + 1)) {
    const TScript* script = ScriptAt(list, i);
    if (script == nullptr) {
      continue;
    }
    if (script->Mark == DirectiveMark::RegionStart) {
      ++depth;
    } else if (script->Mark == DirectiveMark::RegionEnd && --depth == 0) {
      return i;
    }
  }
  return last;
}

// Any value other than Pripro and Postpro maps to Setup.
DirectiveKind KindOf(TProcessingKind which) {
  return which == Pripro    ? DirectiveKind::Pripro
         : which == Postpro ? DirectiveKind::Postpro
                            : DirectiveKind::Setup;
}

}  // namespace

std::vector<TRecordRange> ProcessingRanges(const TTuneRegion& region, TProcessingKind which,
                                           bool* endMissing) {
  const TTokenList& list = *region.TokenList;
  const TDirectiveWalk walk(region);
  const DirectiveKind wanted = KindOf(which);
  // Clamps the region's end to the last record of the list.
  const int32_t last = std::min(region.EndIndex, static_cast<int32_t>(list.size()) - 1);
  std::vector<TRecordRange> ranges;
  int32_t i = walk.From(region.StartIndex);
  while (i < last) {
    const TScript* script = ScriptAt(list, i);
    // The region's own start at StartIndex is not a nested region.
    if (script != nullptr && script->Mark == DirectiveMark::RegionStart && i != region.StartIndex) {
      // The blocks of a nested region belong to its own call site.
      i = walk.From(NestedRegionEnd(list, walk, i, last) + 1);
      continue;
    }
    if (script == nullptr || script->Mark != DirectiveMark::SubRegionStart) {
      i = walk.From(i + 1);
      continue;
    }
    if (script->Kind == DirectiveKind::Select) {
      i = walk.From(i + 1);  // the blocks inside a select sub region are the region's own
      continue;
    }
    const bool taken = script->Kind == wanted;
    // The sub region start record itself is not taken.
    int32_t first = i + 1;
    // Non-matching blocks are still walked to their end, so that their records are skipped; a
    // range is kept only when it holds at least one record.
    auto take = [&](int32_t end) {
      if (taken && end > first) {
        ranges.push_back({first, end - 1});
      }
    };
    int32_t depth = 0;
    for (i = walk.From(i + 1); i <= last; i = walk.From(i + 1)) {
      const TScript* inner = ScriptAt(list, i);
      if (inner == nullptr) {
        continue;
      }
      if (inner->Mark == DirectiveMark::RegionStart) {
        // A region nested in the block: nothing of it is taken.
        take(i);
        i = NestedRegionEnd(list, walk, i, last);
        first = i + 1;
        continue;
      }
      if (inner->Mark == DirectiveMark::SubRegionStart) {
        ++depth;  // a sub region nested in the block belongs to it
      } else if (inner->Mark == DirectiveMark::SubRegionEnd && depth-- == 0) {
        break;
      }
    }
    // When the scan runs past last without an end, the range stops at last.
    take(std::min(i, last + 1));
    if (i >= last && endMissing != nullptr) {
      *endMissing = true;
    }
    i = walk.From(i + 1);
  }
  return ranges;
}

bool WriteProcessingBlock(const TTuneRegion& region, TProcessingKind which, TReporter& reporter,
                          TCodeWriter& w, const TLabelMap* labels) {
  bool endMissing = false;
  const std::vector<TRecordRange> ranges = ProcessingRanges(region, which, &endMissing);
  if (endMissing) {
    reporter.ReportError(regions_messages::SubRegionEndMissing());
  }
  std::string statements;
  for (const TRecordRange& range : ranges) {
    for (int32_t i = range.First; i <= range.Last; ++i) {
      const TToken& record = *(*region.TokenList)[static_cast<size_t>(i)];
      if (!record.Script) {
        // With a label map, each statement is written as that copy's relabelled text.
        statements += labels != nullptr ? labels->SourceText(i) : record.SrcText;
      } else if (which == Setup && record.Script->Kind == DirectiveKind::Statement &&
                 !record.Script->Words.empty()) {
        // Only the first word of a setup statement directive is written, with its own newline.
        statements += record.Script->Words[0] + "\n";
      }
    }
  }
  // Returning false lets callers such as the tuning driver skip the blank line that would follow a
  // block.
  if (statements.empty()) {
    return false;
  }
  const char* word = which == Pripro ? "pripro" : which == Postpro ? "postpro" : "setup";
  w.LineF("c!Vexnor$ %s sub region start", word);
  w.Raw(statements);
  w.LineF("c!Vexnor$ %s sub region end", word);
  return true;
}

bool IsProcessingBlockStart(const TScript& script) {
  return script.Mark == DirectiveMark::SubRegionStart &&
         (script.Kind == DirectiveKind::Pripro || script.Kind == DirectiveKind::Postpro ||
          script.Kind == DirectiveKind::Setup);
}

int32_t SubRegionEndOf(const TTuneRegion& region, int32_t start) {
  const TTokenList& list = *region.TokenList;
  int32_t depth = 0;
  // Every record is scanned, not only directives; the start record makes depth 1, so its matching
  // end brings depth back to 0.
  for (int32_t j = start; j <= region.EndIndex; ++j) {
    const TScript* script = list[static_cast<size_t>(j)]->Script.get();
    if (script == nullptr) {
      continue;
    }
    if (script->Mark == DirectiveMark::SubRegionStart) {
      ++depth;
    }
    if (script->Mark == DirectiveMark::SubRegionEnd && --depth == 0) {
      return j;
    }
  }
  return region.EndIndex;
}
