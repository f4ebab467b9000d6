// Pre- and post-processing blocks.
#include "codegen/processing_block.h"

#include <string>

#include "directives/script.h"
#include "regions/regions_messages.h"

namespace {

// The index of the region-end directive of the region nested at i (a
// region-start directive), or the enclosing region's end.
int32_t NestedRegionEnd(const TTuneRegion& region, int32_t i) {
  const TTokenList& list = *region.TokenList;
  int32_t depth = 0;
  for (; i < region.EndIndex; ++i) {
    const TScript* script = list[static_cast<size_t>(i)]->Script.get();
    if (script != nullptr && script->Mark == DirectiveMark::RegionStart) {
      ++depth;
    }
    if (script != nullptr && script->Mark == DirectiveMark::RegionEnd && --depth == 0) {
      return i;
    }
  }
  return region.EndIndex;
}

// The source text of the block's statements, as written in the source.
// Blocks of the region's own are taken wherever they stand in it (inside a
// select sub region too), those of a region nested in it are not; a sub
// region nested in a block belongs to the block.
std::string BlockStatements(const TTuneRegion& region, TProcessingKind which, TReporter& reporter) {
  const TTokenList& list = *region.TokenList;
  const DirectiveKind wanted = which == Pripro    ? DirectiveKind::Pripro
                               : which == Postpro ? DirectiveKind::Postpro
                                                  : DirectiveKind::Setup;
  std::string statements;
  for (int32_t i = region.StartIndex + 1; i < region.EndIndex; ++i) {
    const TScript* script = list[static_cast<size_t>(i)]->Script.get();
    if (script != nullptr && script->Mark == DirectiveMark::RegionStart) {
      i = NestedRegionEnd(region, i);
      continue;
    }
    if (script == nullptr || script->Mark != DirectiveMark::SubRegionStart ||
        script->Kind != wanted) {
      continue;
    }
    int32_t depth = 0;
    for (++i; i < region.EndIndex; ++i) {
      const TToken& record = *list[static_cast<size_t>(i)];
      const TScript* inner = record.Script.get();
      if (inner == nullptr) {
        statements += record.SrcText;
      } else if (inner->Mark == DirectiveMark::RegionStart) {
        i = NestedRegionEnd(region, i);  // nothing of a nested region is taken
      } else if (inner->Mark == DirectiveMark::SubRegionStart) {
        ++depth;
      } else if (inner->Mark == DirectiveMark::SubRegionEnd && depth-- == 0) {
        break;
      } else if (which == Setup && inner->Kind == DirectiveKind::Statement &&
                 !inner->Words.empty()) {
        statements += inner->Words[0] + "\n";
      }
    }
    if (i >= region.EndIndex) {
      reporter.ReportError(regions_messages::SubRegionEndMissing());
    }
  }
  return statements;
}

}  // namespace

bool WriteProcessingBlock(const TTuneRegion& region, TProcessingKind which, TReporter& reporter,
                          TCodeWriter& w) {
  const std::string statements = BlockStatements(region, which, reporter);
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
