// Pre- and post-processing blocks.
#include "codegen/processing_block.h"

#include <algorithm>
#include <string>

#include "directives/script.h"
#include "regions/regions_messages.h"

namespace {

const TScript* ScriptAt(const TTokenList& list, int32_t i) {
  return list[static_cast<size_t>(i)]->Script.get();
}

// The record of the region end that closes the region starting at i,
// counting the regions nested in it; last when none does.
int32_t NestedRegionEnd(const TTokenList& list, int32_t i, int32_t last) {
  int32_t depth = 0;
  for (; i < last; ++i) {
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

}  // namespace

std::vector<TRecordRange> ProcessingRanges(const TTuneRegion& region, TProcessingKind which,
                                           bool* endMissing) {
  const TTokenList& list = *region.TokenList;
  const DirectiveKind wanted = which == Pripro ? DirectiveKind::Pripro : DirectiveKind::Postpro;
  const int32_t last = std::min(region.EndIndex, static_cast<int32_t>(list.size()) - 1);
  std::vector<TRecordRange> ranges;
  int32_t i = region.StartIndex;
  while (i < last) {
    const TScript* script = ScriptAt(list, i);
    if (script != nullptr && script->Mark == DirectiveMark::RegionStart && i != region.StartIndex) {
      // The blocks of a nested region belong to its own call site.
      i = NestedRegionEnd(list, i, last) + 1;
      continue;
    }
    if (script == nullptr || script->Mark != DirectiveMark::SubRegionStart) {
      ++i;
      continue;
    }
    const bool taken = script->Kind == wanted;
    int32_t first = i + 1;
    auto take = [&](int32_t end) {
      if (taken && end > first) {
        ranges.push_back({first, end - 1});
      }
    };
    for (++i; i <= last; ++i) {
      const TScript* inner = ScriptAt(list, i);
      if (inner == nullptr) {
        continue;
      }
      if (inner->Mark == DirectiveMark::RegionStart) {
        // A region nested in the block: nothing of it is taken.
        take(i);
        i = NestedRegionEnd(list, i, last);
        first = i + 1;
        continue;
      }
      if (inner->Mark == DirectiveMark::SubRegionEnd) {
        break;
      }
    }
    take(std::min(i, last + 1));
    if (i >= last && endMissing != nullptr) {
      *endMissing = true;
    }
    ++i;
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
        statements += labels != nullptr ? labels->SourceText(i) : record.SrcText;
      }
    }
  }
  if (statements.empty()) {
    return false;
  }
  const char* word = which == Pripro ? "pripro" : "postpro";
  w.LineF("c!Vexnor$ %s sub region start", word);
  w.Raw(statements);
  w.LineF("c!Vexnor$ %s sub region end", word);
  return true;
}
