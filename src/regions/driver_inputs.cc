// The inputs of a region as its tuning driver sets them.
#include "regions/driver_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "directives/script.h"
#include "frontend/do_loops.h"
#include "frontend/text.h"
#include "regions/region_variables.h"

namespace {

// Dereferences the record at i with no range check, so i must lie inside the list; KindAt is the
// form to use for lookahead that may run off either end.
const TToken& At(const TTokenList& list, int32_t i) { return *list[static_cast<size_t>(i)]; }

int32_t KindAt(const TTokenList& list, int32_t i) {
  // An index before the start or past the end reads as Sentinel, so checks such as i + 1 or a
  // StatementStart result of -1 need no range test of their own.
  return i >= 0 && i < static_cast<int32_t>(list.size()) ? At(list, i).Kind : Sentinel;
}

// The ")" that closes the "(" at open, or the end of its statement.
int32_t CloseParen(const TTokenList& list, int32_t open) {
  // The count starts at the "(" at open itself, so that record brings depth to 1 and its match
  // brings it back to 0: for "( A ( 1 ) )" at 0 to 5 the depths run 1, 1, 2, 2, 1, 0 and 5 is
  // returned.
  int32_t depth = 0;
  const int32_t size = static_cast<int32_t>(list.size());
  for (int32_t i = open; i < size; ++i) {
    const int32_t kind = At(list, i).Kind;
    if (kind == EndOfStatement) {
      return i;
    }
    if (kind == LParen) {
      ++depth;
    } else if (kind == RParen && --depth == 0) {
      return i;
    }
  }
  // Neither a match nor an end of statement: the last record, or -1 for an empty list.
  return size - 1;
}

// Where each record of the region stands (ReadSetupPlaces), one entry per
// record from StartIndex; the runs read when the region was built serve.
std::vector<int8_t> SetupPlaces(const TTuneRegion& region) {
  std::vector<TTuneRegion::TPlaceRun> read;
  if (region.SetupPlaceRuns.empty()) {
    // The runs are read only when the region holds none, so a region built with its runs costs no
    // second scan.
    read = ReadSetupPlaces(region);
  }
  const std::vector<TTuneRegion::TPlaceRun>& runs =
      region.SetupPlaceRuns.empty() ? read : region.SetupPlaceRuns;
  // A region whose EndIndex lies before its StartIndex gets an empty table rather than a negative
  // size.
  const int32_t size = std::max(region.EndIndex - region.StartIndex + 1, 0);
  std::vector<int8_t> places(static_cast<size_t>(size), 0);
  for (size_t k = 0; k < runs.size(); ++k) {
    // Each run covers from its First up to the next run's First. With StartIndex 10, runs
    // {10,0},{12,1},{16,0} and EndIndex 20, entries 0–1 get 0, 2–5 get 1 and 6–10 get 0; a run
    // starting before StartIndex is clipped to 0.
    const int32_t from = std::max(runs[k].First - region.StartIndex, 0);
    const int32_t to = k + 1 < runs.size() ? runs[k + 1].First - region.StartIndex : size;
    for (int32_t i = from; i < std::min(to, size); ++i) {
      places[static_cast<size_t>(i)] = runs[k].Place;
    }
  }
  return places;
}

// Whether some record of the region stands in place.
bool AnyInPlace(const TTuneRegion& region, int8_t place) {
  if (region.SetupPlaceRuns.empty()) {
    // The true here only sends the caller on to SetupPlaces, which reads the runs and gives the
    // real answer.
    return true;  // not read yet: SetupPlaces tells
  }
  for (const TTuneRegion::TPlaceRun& run : region.SetupPlaceRuns) {
    if (run.Place == place) {
      return true;
    }
  }
  return false;
}

int8_t PlaceOf(const std::vector<int8_t>& places, const TTuneRegion& region, int32_t i) {
  // i must lie between StartIndex and EndIndex, the range the table was built for.
  return places[static_cast<size_t>(i - region.StartIndex)];
}

}  // namespace

// Only the directive records change the place: the records between two of
// them share the place of the first.
std::vector<TTuneRegion::TPlaceRun> ReadSetupPlaces(const TTuneRegion& region) {
  const TTokenList& list = *region.TokenList;
  std::vector<TTuneRegion::TPlaceRun> runs;
  int32_t regionDepth = 0;
  int32_t setupDepth = 0;  // the sub regions open in a setup block, the block included
  int32_t placed = region.StartIndex;  // the records before it have their place
  // Gives the records from placed up to end the place of the current depths: 0 outside a setup
  // block, 1 inside one, 2 when more than one region is open. A run is added only when the place
  // differs from the last one, so neighbouring equal places merge.
  auto placeUpTo = [&](int32_t end) {
    if (placed >= end) {
      return;
    }
    const int8_t place = setupDepth == 0 ? 0 : regionDepth > 1 ? 2 : 1;
    if (runs.empty() || runs.back().Place != place) {
      runs.push_back({placed, place});
    }
    placed = end;
  };
  for (const int32_t i : region.Directives) {
    // The records before the directive take the place in force before it.
    placeUpTo(i);
    const TScript* directive = At(list, i).Script.get();
    if (directive == nullptr) {
      continue;
    }
    const TScript& script = *directive;
    // A sub region start opens or deepens a setup block when it is a Setup directive or lies
    // inside one already. It is counted before the directive itself is placed, so the opening
    // record falls inside its block.
    if (script.Mark == DirectiveMark::SubRegionStart &&
        (setupDepth > 0 || script.Kind == DirectiveKind::Setup)) {
      ++setupDepth;
    }
    // The directive record is placed before any end is applied, so a closing directive still
    // belongs to the block it closes; a region start is placed at the outer depth.
    placeUpTo(i + 1);
    if (script.Mark == DirectiveMark::RegionStart) {
      ++regionDepth;
    } else if (script.Mark == DirectiveMark::RegionEnd) {
      --regionDepth;
      // Leaving a region drops any setup block still open in it, so it cannot carry over.
      setupDepth = 0;
    } else if (script.Mark == DirectiveMark::SubRegionEnd && setupDepth > 0) {
      --setupDepth;
    }
  }
  // Trace: region start at 10 gives {10,0}; a setup start at 12 gives {12,1}; its end at 15 keeps
  // 12–15 at 1; the records from 16 on give {16,0}.
  placeUpTo(region.EndIndex + 1);
  return runs;
}

namespace {

bool IsIntegerScalar(const TValData& var) { return var.Type == ValType::Int && !var.IsArray; }

// The variable of a span that holds one name and nothing else.
const TValData* LoneName(const TTokenList& list, const TRecordSpan& span) {
  // The span is half-open, so To - From == 1 is exactly one record; its Var is null for a literal.
  if (span.Empty() || span.To - span.From != 1) {
    return nullptr;
  }
  return At(list, span.From).Var;
}

// What the driver must know of the region's variables to choose their
// values: the integers to give the problem size, and every variable the
// declarations of the copies name. One set of flags per variable.
enum TNeed : uint8_t {
  // Bits, so one variable can gather several needs with |. kSize marks a lone upper bound or a DO
  // loop limit, kLength a lone character length, kDeclared any name in a passed variable's type or
  // dimensions, and kRead a read not preceded by a first write.
  kSize = 1,
  kLength = 2,
  kDeclared = 4,
  kRead = 8,
  kMet = 16,           // the scan of the region has met the variable
  kWrittenFirst = 32,  // and its first use there gave it a value
};
class TValueNeeds {
 public:
  void Add(const TValData* var, uint8_t need) { needs_[var] |= need; }
  // With a mask of several bits this is true when any one is set, as FindDriverDefaults relies on
  // with kRead | kDeclared.
  bool Has(const TValData* var, uint8_t need) const {
    auto found = needs_.find(var);
    return found != needs_.end() && (found->second & need) != 0;
  }

 private:
  std::unordered_map<const TValData*, uint8_t> needs_;
};

// The names in the type part and dimensions of a passed variable: each
// needs a value; one that stands alone as an upper bound takes the problem
// size, one that stands alone as a character length the assumed length.
void NoteDeclaration(const TTokenList& list, const TValData& var, TValueNeeds& needs) {
  auto note = [&](int32_t from, int32_t to) {
    // A part with a start of -1 is skipped whole, because the loop's i >= 0 test fails at once.
    for (int32_t i = from; i >= 0 && i < to; ++i) {
      if (At(list, i).Var != nullptr) {
        needs.Add(At(list, i).Var, kDeclared);
      }
    }
  };
  note(var.TypeStart, var.TypeEnd);
  note(var.DimStart, var.DimEnd);
  const int32_t open = DimensionListOpen(list, var);
  if (open >= 0) {
    for (const TDimensionBounds& dim : DimensionList(list, open)) {
      // Only a bound that is a single name counts: A(N) and A(0:N) mark N, A(N+1) marks nothing.
      if (const TValData* bound = LoneName(list, dim.Upper)) {
        needs.Add(bound, kSize);
      }
    }
  }
  if (const TValData* length = LoneName(list, CharacterLength(list, var))) {
    needs.Add(length, kLength);
  }
}

// The first integer variable of the end expression of the DO loop at
// doIndex (DO I = 1, M or DO I = 1, M - K): the loop should run over the
// problem size.
const TValData* LoopEndName(const TTokenList& list, int32_t doIndex) {
  const TDoLoop loop = DescribeDoLoop(list, doIndex);
  // Without an "=" (a DO WHILE or a bare DO) there is no limit to read.
  if (loop.Assign < 0) {
    return nullptr;
  }
  const int32_t end = StatementEnd(list, doIndex);
  int32_t depth = 0;
  bool inLimit = false;
  for (int32_t i = loop.Assign + 1; i < end; ++i) {
    const TToken& record = At(list, i);
    if (record.Kind == LParen) {
      ++depth;
    } else if (record.Kind == RParen) {
      --depth;
    } else if (record.Kind == Comma && depth == 0) {
      // The first top-level comma starts the limit and a second one starts the step, so DO I = 1,
      // M - K gives M while DO I = 1, 10, N gives null; commas inside parentheses are passed over.
      if (inLimit) {
        return nullptr;
      }
      inLimit = true;
    } else if (inLimit && record.Var != nullptr && IsIntegerScalar(*record.Var)) {
      return record.Var;
    }
  }
  return nullptr;
}

// The record at i, a variable's first in the region, gives it a value
// before anything can read it: a whole-variable write (not an element)
// by a statement of the region's outermost level, neither a logical IF
// nor part of a select sub region, which may not run.
bool WrittenFirst(const TTokenList& list, int32_t i, int32_t outerDepth, bool inSelect) {
  const TToken& record = At(list, i);
  // A following "(" means an element or substring is written and a following "%" a component,
  // neither of which gives the whole variable its value.
  if (record.Access != AccessKind::Write || inSelect || record.BlockDepth != outerDepth ||
      KindAt(list, i + 1) == LParen ||
      (i + 1 < static_cast<int32_t>(list.size()) && At(list, i + 1).Text == "%")) {
    return false;
  }
  int32_t first = StatementStart(list, i);
  // Labels are stepped over so that a labelled IF or WHERE is still recognised.
  while (KindAt(list, first) == Label) {
    ++first;
  }
  return KindAt(list, first) != KwIf && KindAt(list, first) != KwWhere;
}

TValueNeeds FindValueNeeds(const TTuneRegion& region) {
  const TTokenList& list = *region.TokenList;
  TValueNeeds needs;
  for (const TRegionVar& entry : region.RegionVars) {
    if (entry.Passed && entry.Var != nullptr) {
      NoteDeclaration(list, *entry.Var, needs);
    }
  }
  const std::vector<int8_t> places = SetupPlaces(region);
  // outerDepth is the smallest block depth of any non-comment record outside setup blocks, -1
  // until the first such record; WrittenFirst compares each write against it.
  int32_t outerDepth = -1;
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    const TToken& record = At(list, i);
    if (PlaceOf(places, region, i) == 0 && record.Kind != BangComment &&
        record.Kind != ColumnComment && (outerDepth < 0 || record.BlockDepth < outerDepth)) {
      outerDepth = record.BlockDepth;
    }
  }
  // Select sub regions can nest, so a count rather than a flag tells whether a record lies inside
  // any of them.
  int32_t selects = 0;
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    const TToken& record = At(list, i);
    if (const TScript* script = record.Script.get()) {
      if (script->Kind == DirectiveKind::Select && script->Mark == DirectiveMark::SubRegionStart) {
        ++selects;
      } else if (script->Kind == DirectiveKind::Select &&
                 script->Mark == DirectiveMark::SubRegionEnd && selects > 0) {
        --selects;
      }
    }
    // Records of setup blocks neither read nor write the region's variables for this purpose; the
    // select count above is still kept for them.
    if (PlaceOf(places, region, i) != 0) {
      continue;
    }
    // Only a variable's first record in scan order decides kWrittenFirst.
    if (record.Var != nullptr && !needs.Has(record.Var, kMet)) {
      needs.Add(record.Var, kMet);
      if (WrittenFirst(list, i, outerDepth, selects > 0)) {
        needs.Add(record.Var, kWrittenFirst);
      }
    }
    // With "M = 5" before "X = M", M is written first and never gets kRead, so it becomes an input
    // only if a declaration names it.
    if (record.Var != nullptr && !needs.Has(record.Var, kWrittenFirst) &&
        (record.Access == AccessKind::Read || record.Access == AccessKind::ReadWrite)) {
      needs.Add(record.Var, kRead);
    }
    // Only DO statements of the source count; a directive record carrying a Script is passed over.
    if (record.Kind == KwDo && record.Script == nullptr) {
      if (const TValData* end = LoopEndName(list, i)) {
        needs.Add(end, kSize);
      }
    }
  }
  return needs;
}

// The name a statement line of a setup block assigns to (M = N, A(I) = 1),
// or "".
std::string AssignedName(const std::string& statement) {
  const std::string text = TrimControl(statement);
  size_t end = 0;
  while (end < text.size() && IsNameChar(text[end])) {
    ++end;
  }
  size_t at = end;
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
  // Subscripts are skipped by balanced parentheses, so "A(I) = 1" gives "A". In "IF (X) Y = 1" the
  // record after the parentheses is Y, not "=", so it gives "".
  if (at < text.size() && text[at] == '(') {
    int32_t depth = 0;
    for (; at < text.size(); ++at) {
      depth += text[at] == '(' ? 1 : text[at] == ')' ? -1 : 0;
      if (depth == 0) {
        break;
      }
    }
    ++at;
    while (at < text.size() && text[at] == ' ') {
      ++at;
    }
  }
  const bool assigns =
      at < text.size() && text[at] == '=' && (at + 1 >= text.size() || text[at + 1] != '=');
  return end > 0 && assigns ? text.substr(0, end) : "";
}

}  // namespace

bool IsDerivedType(const TTokenList& list, const TValData& var) {
  // A derived type is one whose type part starts with TYPE or CLASS.
  return var.TypeStart >= 0 &&
         (KindAt(list, var.TypeStart) == KwType || SameText(At(list, var.TypeStart).Text, "CLASS"));
}

bool IsSizeName(std::string_view name) {
  return SameText(name, "N") || SameText(name, "NX") || SameText(name, "NY") ||
         SameText(name, "NZ");
}

bool IsDriverConstant(const TValData& var) {
  // Such a variable is left out of the driver's inputs. A size name is excluded here, so a
  // PARAMETER named N still reaches FindDriverDefaults and takes the problem size.
  return var.IsParameter && var.HasValue && var.Type == ValType::Int && !var.IsArray &&
         !IsSizeName(var.Name) && var.Value == std::trunc(var.Value) &&
         std::fabs(var.Value) <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

int32_t DimensionListOpen(const TTokenList& list, const TValData& var) {
  // The list after the name is preferred; failing that, a DIMENSION( in the type part; -1 when
  // neither exists.
  if (var.DimStart >= 0 && KindAt(list, var.DimStart) == LParen) {
    return var.DimStart;
  }
  for (int32_t i = var.TypeStart; i >= 0 && i + 1 < var.TypeEnd; ++i) {
    if (KindAt(list, i) == KwDimension && KindAt(list, i + 1) == LParen) {
      return i + 1;
    }
  }
  return -1;
}

std::vector<TDimensionBounds> DimensionList(const TTokenList& list, int32_t open) {
  std::vector<TDimensionBounds> dims;
  if (KindAt(list, open) != LParen) {
    return dims;
  }
  const int32_t close = CloseParen(list, open);
  int32_t start = open + 1;
  int32_t colon = -1;
  int32_t depth = 0;
  // The loop runs through close itself, so the last dimension is emitted there, and that ")" does
  // not change the depth. For "(0:N, M)" at 0 to 6: Lower {1,2}, Upper {3,4}, then Upper {5,6}.
  for (int32_t i = open + 1; i <= close; ++i) {
    const int32_t kind = At(list, i).Kind;
    if (kind == LParen) {
      ++depth;
    } else if (kind == RParen && i != close) {
      --depth;
    } else if (kind == Colon && depth == 0) {
      colon = i;
    } else if ((kind == Comma && depth == 0) || i == close) {
      TDimensionBounds dim;
      if (colon >= 0) {
        dim.Lower = {start, colon};
        dim.Upper = {colon + 1, i};
      } else {
        dim.Upper = {start, i};
      }
      dims.push_back(dim);
      start = i + 1;
      colon = -1;
    }
  }
  return dims;
}

TRecordSpan CharacterLength(const TTokenList& list, const TValData& var) {
  if (var.Type != ValType::Char || var.TypeStart < 0 ||
      KindAt(list, var.TypeStart) != KwCharacter) {
    return {};
  }
  int32_t at = var.TypeStart + 1;
  // CHARACTER*8 gives the single record after the star; CHARACTER*(M) goes on to read the
  // parentheses without looking for LEN= or KIND=.
  const bool star = KindAt(list, at) == Operator && At(list, at).Text == "*";
  if (star) {
    ++at;
    if (KindAt(list, at) != LParen) {
      return {at, at + 1};  // CHARACTER*8
    }
  }
  if (KindAt(list, at) != LParen) {
    return {};
  }
  const int32_t close = CloseParen(list, at);
  int32_t from = at + 1;
  if (!star) {
    // CHARACTER(LEN=M, KIND=K), CHARACTER(M), CHARACTER(KIND=K, LEN=M)
    for (int32_t i = at + 1; i + 1 < close; ++i) {
      if (SameText(At(list, i).Text, "LEN") && KindAt(list, i + 1) == Assign) {
        from = i + 2;
        break;
      }
      if (SameText(At(list, i).Text, "KIND") && KindAt(list, i + 1) == Assign) {
        // A KIND= with no LEN= after it leaves no length, and an empty span is returned.
        from = -1;
      }
    }
  }
  if (from < 0) {
    return {};
  }
  int32_t to = from;
  // The length runs to the first top-level comma or the closing parenthesis.
  for (int32_t depth = 0; to < close; ++to) {
    const int32_t kind = At(list, to).Kind;
    if (kind == LParen) {
      ++depth;
    } else if (kind == RParen) {
      --depth;
    } else if (kind == Comma && depth == 0) {
      break;
    }
  }
  return {from, to};
}

std::vector<TDriverInput> FindDriverDefaults(const TTuneRegion& region) {
  const TTokenList& list = *region.TokenList;
  const TValueNeeds needs = FindValueNeeds(region);
  std::vector<TDriverInput> inputs;
  for (const TRegionVar& entry : region.RegionVars) {
    const TValData* var = entry.Var;
    if (!entry.Passed || var == nullptr || IsDriverConstant(*var) || IsDerivedType(list, *var) ||
        !needs.Has(var, kRead | kDeclared)) {
      continue;
    }
    TInputDefault value = TInputDefault::One;
    // A real PARAMETER with a finite value keeps that value and bypasses the choices below.
    if (var->IsParameter && var->HasValue && std::isfinite(var->Value) &&
        var->Type == ValType::Real) {
      inputs.push_back({var, TInputDefault::SourceValue});
      continue;
    }
    switch (var->Type) {
      case ValType::Int:
        // A size name takes the problem size even as an array; other integers need a lone use as a
        // bound or length, and anything else stays One.
        if (IsSizeName(var->Name) || (!var->IsArray && needs.Has(var, kSize))) {
          value = TInputDefault::ProblemSize;
        } else if (!var->IsArray && needs.Has(var, kLength)) {
          value = TInputDefault::AssumedLength;
        }
        break;
      case ValType::Real:
      case ValType::Complex:
        break;
      case ValType::Logic:
        value = TInputDefault::False;
        break;
      case ValType::Char:
        value = TInputDefault::Blank;
        break;
      default:
        continue;  // a procedure
    }
    inputs.push_back({var, value});
  }
  return inputs;
}

std::vector<std::string> SetupAssigned(const TTuneRegion& region) {
  // Only records at place 1, the setup blocks of the outer region, are scanned.
  if (!AnyInPlace(region, 1)) {
    return {};
  }
  const TTokenList& list = *region.TokenList;
  const std::vector<int8_t> places = SetupPlaces(region);
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  auto add = [&](const std::string& name) {
    // Duplicates are found through the upper-case name, while the first spelling seen is the one
    // kept.
    if (!name.empty() && seen.insert(UpperAscii(name)).second) {
      names.push_back(name);
    }
  };
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    if (PlaceOf(places, region, i) != 1) {
      continue;
    }
    const TToken& record = At(list, i);
    const TScript* script = record.Script.get();
    // A Statement directive carries its source as words, so the assigned name is parsed from its
    // first word; other records give their variable when they write it.
    if (script != nullptr && script->Kind == DirectiveKind::Statement && !script->Words.empty()) {
      add(AssignedName(script->Words[0]));
    } else if (record.Var != nullptr &&
               (record.Access == AccessKind::Write || record.Access == AccessKind::ReadWrite)) {
      add(record.Var->Name);
    }
  }
  return names;
}

std::vector<const TValData*> SetupLocals(const TTuneRegion& region) {
  if (!AnyInPlace(region, 1)) {
    return {};
  }
  const TTokenList& list = *region.TokenList;
  const std::vector<int8_t> places = SetupPlaces(region);
  std::unordered_set<const TValData*> seen;
  for (const TRegionVar& entry : region.RegionVars) {
    // Passed variables are put in seen first, so they are never reported as locals, and the same
    // set keeps each local to one entry.
    if (entry.Passed) {
      seen.insert(entry.Var);
    }
  }
  std::vector<const TValData*> locals;
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    if (PlaceOf(places, region, i) != 1) {
      continue;
    }
    const TValData* var = At(list, i).Var;
    if (var == nullptr || (var->IsArray && var->DimCount == 0) ||
        ProvidedBySharedInclude(var->Name) || !seen.insert(var).second) {
      continue;
    }
    locals.push_back(var);
  }
  return locals;
}

std::string ValueText(const TDriverInput& input, const std::string& size) {
  switch (input.Value) {
    case TInputDefault::ProblemSize:
      return size;
    case TInputDefault::One:
      return "1";
    case TInputDefault::Blank:
      return "' '";
    case TInputDefault::False:
      return ".false.";
    case TInputDefault::AssumedLength:
      return std::to_string(kAssumedLength);
    case TInputDefault::SourceValue:
      break;
  }
  char text[40];
  // %.17g keeps enough digits for the double to read back unchanged. The result becomes a double
  // precision literal: 2.5 gives "2.5d0", and 1.5e+20 gives "1.5d+20" once the e is replaced.
  std::snprintf(text, sizeof text, "%.17g", input.Var->Value);
  std::string value = text;
  const size_t exponent = value.find('e');
  if (exponent == std::string::npos) {
    return value + "d0";
  }
  value[exponent] = 'd';
  return value;
}
