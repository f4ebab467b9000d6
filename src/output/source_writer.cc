// Transformed source writer.
#include "output/source_writer.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "codegen/call_site.h"
#include "directives/script.h"
#include "frontend/declarations.h"
#include "frontend/do_loops.h"
#include "frontend/text.h"

namespace {

// After the first program unit: the four generated files, each a set of
// further program units of the same compilation.
void WriteIncludes(TCodeWriter& w) {
  w.Line();
  w.Line("      include 'Vexnor_ControlRoutines.f'");
  w.Line("      include 'Vexnor_DynamicRoutines.f'");
  w.Line("      include 'Vexnor_InstallRoutines.f'");
  w.Line("      include 'Vexnor_StaticRoutines.f'");
}

// The END of a program unit at the outermost level, not of a block
// construct (end select, end where, ...) or of an internal procedure.
bool EndsOuterUnit(const TTokenList& list, size_t i) {
  return list[i]->Kind == KwEnd && list[i]->UnitDepth <= 1 &&
         ClassifyEnd(list, static_cast<int32_t>(i)) == EndsUnit;
}

// include 'VexnorScript.h' at record i.
bool IncludesSharedFile(const TTokenList& list, size_t i) {
  if (list[i]->Kind != KwInclude || i + 1 >= list.size()) {
    return false;
  }
  std::string name(list[i + 1]->Text);
  if (name.size() >= 2) {
    name = name.substr(1, name.size() - 2);
  }
  return list[i + 1]->Kind == StringConst && SameText(name, "VexnorScript.h");
}

// The regions that stand in the code of a unit, not inside another region:
// each needs its case variable declared in the routine that holds it.
std::vector<const TTuneRegion*> OutermostRegions(const TRegionList& regions) {
  std::vector<const TTuneRegion*> found;
  for (const auto& region : regions) {
    if (region->EndIndex > region->StartIndex) {
      found.push_back(region.get());
    }
  }
  std::sort(found.begin(), found.end(), [](const TTuneRegion* a, const TTuneRegion* b) {
    return a->StartIndex < b->StartIndex;
  });
  std::vector<const TTuneRegion*> outermost;
  int32_t reach = -1;
  for (const TTuneRegion* region : found) {
    if (region->StartIndex >= reach) {
      outermost.push_back(region);
    }
    reach = std::max(reach, region->EndIndex);
  }
  return outermost;
}

// Where the case variables are declared, by the record after which they
// stand: in the routine that holds the region, after its include of
// VexnorScript.h, else after its last USE or IMPLICIT statement, else
// after its heading (before the first statement of a main program without
// one). So a routine under IMPLICIT NONE compiles, with or without the
// include file.
std::map<int32_t, std::vector<std::string>> CaseVariablePlaces(const TTokenList& list,
                                                               const TRegionList& regions) {
  // In the order of their starts, as the statements are read.
  const std::vector<const TTuneRegion*> outermost = OutermostRegions(regions);
  size_t nextRegion = 0;
  // Per nesting level of program units: the routine being read there and
  // the places found in it so far.
  struct TLevel {
    int32_t Unit = -1;
    int32_t Heading = -1;
    int32_t Include = -1;
    int32_t Specification = -1;
  };
  std::vector<TLevel> levels;
  std::map<int32_t, std::vector<std::string>> places;
  const int32_t size = static_cast<int32_t>(list.size());
  for (int32_t a = 1; a < size - 1;) {
    const int32_t b = StatementEnd(list, a);
    const TToken& first = *list[static_cast<size_t>(a)];
    const size_t depth = static_cast<size_t>(std::max(first.UnitDepth, 0));
    if (levels.size() < depth + 2) {
      levels.resize(depth + 2);
    }
    if (depth == 0 && levels[0].Unit != first.Unit) {
      levels[0] = {first.Unit, a - 1, -1, -1};
    }
    TLevel& level = levels[depth];
    int32_t s = a;
    while (s < b && list[static_cast<size_t>(s)]->Kind == Label) {
      ++s;
    }
    const int32_t kind = list[static_cast<size_t>(s)]->Kind;
    if (IncludesSharedFile(list, static_cast<size_t>(s))) {
      level.Include = b;
    } else if (kind == KwUse || kind == KwImplicit) {
      level.Specification = b;
    }
    while (nextRegion < outermost.size() && outermost[nextRegion]->StartIndex < a) {
      ++nextRegion;
    }
    if (nextRegion < outermost.size() && outermost[nextRegion]->StartIndex == a &&
        level.Unit == first.Unit) {
      int32_t place = level.Include >= 0         ? level.Include
                      : level.Specification >= 0 ? level.Specification
                                                 : level.Heading;
      places[place].push_back("      integer iusw1_" + outermost[nextRegion]->Name);
    }
    // Were this statement a heading, the statements one level deeper that
    // follow it would be its routine's.
    levels[depth + 1] = {first.Unit, b, -1, -1};
    a = b + 1;
  }
  return places;
}

}  // namespace

void WriteSource(const TTokenList& list, const TRegionList& regions, const TGenContext& context,
                 TCodeWriter& w) {
  bool includesPending = true;
  bool unitEnding = false;  // the first outermost END statement is being written
  bool lineStarts = true;   // the text so far ends with a line end
  const std::map<int32_t, std::vector<std::string>> declarations =
      CaseVariablePlaces(list, regions);
  // The next place of case variables: the records are written in order.
  auto place = declarations.begin();
  // The regions whose parameter call a Vexnor_DynPefThis directive has
  // written already; at their own place they get none.
  std::unordered_set<const TTuneRegion*> dynPefThis;
  // The user's records go to the writer in runs; every generated line
  // follows what is copied before it.
  TCopiedText copied(w);
  for (size_t i = 0; i < list.size(); ++i) {
    const TToken& record = *list[i];
    const TScript* script = record.Script.get();
    if (script == nullptr && !includesPending) {
      // Past the first unit's end the user's records are only copied, up
      // to the next directive or place of case variables.
      while (place != declarations.end() && place->first < static_cast<int32_t>(i)) {
        ++place;
      }
      const size_t stop =
          place == declarations.end() ? list.size() : static_cast<size_t>(place->first);
      size_t j = i;
      for (; j < stop && list[j]->Script == nullptr; ++j) {
        const std::string_view text = list[j]->ExactText();
        copied.AppendKept(text);
        if (!text.empty()) {
          lineStarts = text.back() == '\n';
        }
      }
      if (j > i) {
        i = j - 1;
        continue;
      }
    }
    if (script == nullptr) {
      // The user's lines stay as they are, card columns and all.
      const std::string_view text = record.ExactText();
      copied.AppendKept(text);
      if (!text.empty()) {
        lineStarts = text.back() == '\n';
      }
      if (includesPending && EndsOuterUnit(list, i)) {
        unitEnding = true;
      }
      // The include block follows the whole END statement, so that END
      // SUBROUTINE S stays one statement.
      if (unitEnding && record.Kind == EndOfStatement) {
        copied.Flush();
        if (!lineStarts) {
          w.Line();
        }
        WriteIncludes(w);
        w.Line();
        unitEnding = false;
        includesPending = false;
        lineStarts = true;
      }
      while (place != declarations.end() && place->first < static_cast<int32_t>(i)) {
        ++place;
      }
      if (place != declarations.end() && place->first == static_cast<int32_t>(i)) {
        copied.Flush();
        if (!lineStarts) {
          w.Line();
          lineStarts = true;
        }
        for (const std::string& line : place->second) {
          w.Line(line);
        }
      }
      continue;
    }
    lineStarts = true;
    if (script->Mark == DirectiveMark::RegionStart && script->Region != nullptr) {
      const TTuneRegion& region = *script->Region;
      if (static_cast<int32_t>(i) < region.EndIndex) {
        copied.Flush();
        WriteCallSite(region, context, "",
                      dynPefThis.count(&region) != 0 ? CallSiteNoParameter : CallSiteFull, w);
        i = static_cast<size_t>(region.EndIndex);
      }
      continue;
    }
    if (script->Kind == DirectiveKind::DynPefThis) {
      const std::string name = DynPefThisName(*script);
      for (const auto& region : regions) {
        if (name.empty() || !SameText(region->Name, name)) {
          continue;
        }
        dynPefThis.insert(region.get());
        copied.Flush();
        WriteCallSite(*region, context, "", CallSiteParameterOnly, w);
      }
    } else if (script->Kind == DirectiveKind::Statement) {
      std::string indent;
      for (int32_t level = 0; level < record.BlockDepth; ++level) {
        indent += "  ";
      }
      copied.Flush();
      w.Line(indent + (script->Words.empty() ? "" : script->Words[0]));
    } else {
      copied.AppendKept(record.ExactText());
      lineStarts = record.ExactText().empty() || record.ExactText().back() == '\n';
    }
  }
}
