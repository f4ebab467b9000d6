// Building a tuning region from its directives.
#include "regions/tune_region.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "frontend/do_loops.h"
#include "frontend/labels.h"
#include "frontend/text.h"
#include "regions/driver_inputs.h"
#include "regions/output_size.h"
#include "regions/region_index.h"
#include "regions/region_variables.h"
#include "regions/regions_messages.h"

namespace {

// The longest generated names built from a region name: the tuning driver
// "Vexnor_ATexec" + kind + name, and candidate k, RoutineName + "_" + k.
constexpr size_t kMaxIdentifier = 63;

}  // namespace

TuneKind TuneKindOf(DirectiveKind kind) {
  switch (kind) {
    case DirectiveKind::Install: return TuneKind::Install;
    case DirectiveKind::Static: return TuneKind::Static;
    case DirectiveKind::Dynamic: return TuneKind::Dynamic;
    default: return TuneKind::None;
  }
}

int32_t TuneKindNumber(TuneKind kind) {
  switch (kind) {
    case TuneKind::Install: return 1;
    case TuneKind::Static: return 2;
    case TuneKind::Dynamic: return 3;
    case TuneKind::None: break;
  }
  return 0;
}

const char* TuneKindName(TuneKind kind) {
  switch (kind) {
    case TuneKind::Install: return "Install";
    case TuneKind::Static: return "Static";
    case TuneKind::Dynamic: return "Dynamic";
    case TuneKind::None: break;
  }
  return "";
}

TTuneRegion::TTuneRegion(TTokenList& tokenList, TValList& valList, int32_t startIndex,
                         size_t number, TReporter& reporter, const TRegionIndex& index,
                         TMaskBoard& masks)
    : TokenList(&tokenList),
      ValList(&valList),
      StartIndex(startIndex),
      EndIndex(startIndex),
      reporter_(&reporter),
      index_(&index),
      masks_(&masks) {
  Build(number);
  SetupPlaceRuns = ReadSetupPlaces(*this);
  DriverInputs = FindDriverDefaults(*this);
  reporter_ = nullptr;
  index_ = nullptr;
  masks_ = nullptr;
}

bool TTuneRegion::Build(size_t number) {
  const TScript* start = ScriptAt(StartIndex);
  if (start != nullptr && TuneKindOf(start->Kind) != TuneKind::None) {
    TuneKind = TuneKindOf(start->Kind);
    KindName = TuneKindName(TuneKind);
  } else {
    ReportError(regions_messages::NotATuningKind(start ? start->Text : ""));
  }
  const bool ended = FindEnd();
  Directives = index_->DirectivesIn(StartIndex, EndIndex);
  if (!ended) {
    ReportError(regions_messages::RegionEndMissing());
    return false;
  }
  CheckBlocks();
  const bool unroll = ScriptAt(EndIndex)->RegionWord == RegionWordValue::Unroll;
  RegionType = unroll ? RegionType::Unroll : RegionType::Select;
  SetName(std::to_string(number));
  bool built = RegionType == RegionType::Unroll ? WalkUnroll() : WalkGeneral();
  if (built) {
    CheckName();
  }
  return built;
}

TScript* TTuneRegion::ScriptAt(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(TokenList->size())) {
    return nullptr;
  }
  return (*TokenList)[static_cast<size_t>(i)]->Script.get();
}

// Procedures of the unit that the generated routines cannot reach. One the
// unit receives as an argument (EXTERNAL f with f a dummy argument) cannot
// be passed on to them: their copies of the region would call a global
// procedure of that name instead. A CALL names it without a variable
// record, so its name is looked up among the unit's dummy procedures. A
// statement function's definition stays in the unit: the copies would call
// an external function of that name.
void TTuneRegion::CheckUnitProcedures() {
  auto isDummyProcedure = [](const TValData& var) {
    return var.IsArgument && var.IsArray && var.DimCount == 0;
  };
  const TTokenList& list = *TokenList;
  const auto& dummies = index_->DummyProcedures(list[static_cast<size_t>(StartIndex)]->Unit);
  std::unordered_set<const TValData*> reported;
  for (int32_t i = StartIndex; i < EndIndex; ++i) {
    const TValData* var = list[static_cast<size_t>(i)]->Var;
    if (var == nullptr && !dummies.empty() && i > 0 &&
        list[static_cast<size_t>(i - 1)]->Kind == KwCall) {
      auto found = dummies.find(UpperAscii(list[static_cast<size_t>(i)]->Text));
      var = found != dummies.end() ? found->second : nullptr;
    }
    if (var == nullptr || (!isDummyProcedure(*var) && !var->IsStatementFunction) ||
        !reported.insert(var).second) {
      continue;
    }
    const std::string statement = StatementSource(list, i);
    ReportError(var->IsStatementFunction ? regions_messages::StatementFunction(var->Name, statement)
                                         : regions_messages::DummyProcedure(var->Name, statement));
  }
}

// The generated routines receive a passed array of open shape (A(:),
// allocatable or pointer) with the bounds it has when the region starts:
// the region may not give it others.
void TTuneRegion::CheckAllocatedArguments() {
  const TTokenList& list = *TokenList;
  std::unordered_set<const TValData*> open;
  for (const TRegionVar& entry : RegionVars) {
    const int32_t paren = entry.Passed ? DimensionListOpen(list, *entry.Var) : -1;
    if (paren < 0) {
      continue;
    }
    for (const TDimensionBounds& dim : DimensionList(list, paren)) {
      if (dim.Upper.Empty()) {
        open.insert(entry.Var);
      }
    }
  }
  for (int32_t a = StartIndex; a < EndIndex && !open.empty();) {
    const int32_t b = StatementEnd(list, a);
    const int32_t kind = list[static_cast<size_t>(a)]->Kind;
    for (int32_t i = a; i < b && (kind == KwAllocate || kind == KwDeallocate); ++i) {
      const TValData* var = list[static_cast<size_t>(i)]->Var;
      if (var != nullptr && open.erase(var) != 0) {
        ReportError(regions_messages::AllocatesPassedArray(var->Name, StatementSource(list, a)));
      }
    }
    a = b + 1;
  }
}

// The region's statements become comments where it stood, and their copies
// live in generated routines: a GO TO (or any reference) from the rest of
// the unit to a label inside the region would find no statement there.
void TTuneRegion::CheckLabelsReferencedFromOutside() {
  const TTokenList& list = *TokenList;
  const int32_t size = static_cast<int32_t>(list.size());
  std::vector<int32_t> inside;
  for (int32_t a = StartIndex; a >= 0 && a < EndIndex && a < size;) {
    const int32_t b = StatementEnd(list, a);
    const int32_t label = StatementLabel(list, a);
    if (label != 0) {
      inside.push_back(label);
    }
    a = b + 1;
  }
  // The statements of the unit before the region, and those after it up to
  // the first of another unit; each label is reported at its first
  // reference, in the order of the statements.
  const int32_t unit = list[static_cast<size_t>(StartIndex)]->Unit;
  const int32_t after = StatementEnd(list, EndIndex) + 1;
  int32_t afterEnd = after;
  if (after < size - 1 && list[static_cast<size_t>(after)]->Unit == unit) {
    afterEnd = std::min(index_->RunEnd(after), size - 1);
  }
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
  std::vector<std::pair<int32_t, int32_t>> references;  // record, label
  for (int32_t label : inside) {
    int32_t r = index_->FirstReference(label, index_->RunStart(StartIndex), StartIndex);
    if (r < 0) {
      r = index_->FirstReference(label, after, afterEnd);
    }
    if (r >= 0) {
      references.emplace_back(r, label);
    }
  }
  std::sort(references.begin(), references.end());
  for (const auto& [r, label] : references) {
    ReportError(regions_messages::LabelReferencedFromOutside(std::to_string(label),
                                                             StatementSource(list, r)));
  }
}

namespace {

// The record of what the statement whose first record (after its label) is
// s does: the action of a logical IF, s itself otherwise; -1 for a block IF.
int32_t ActionRecord(const TTokenList& list, int32_t s, int32_t b) {
  auto kindAt = [&list](int32_t r) { return list[static_cast<size_t>(r)]->Kind; };
  if (kindAt(s) != KwIf || s + 1 >= b || kindAt(s + 1) != LParen) {
    return s;
  }
  int32_t depth = 0;
  for (int32_t j = s + 1; j < b; ++j) {
    depth += kindAt(j) == LParen ? 1 : kindAt(j) == RParen ? -1 : 0;
    if (depth == 0) {
      return j + 1 < b && kindAt(j + 1) != KwThen ? j + 1 : -1;
    }
  }
  return -1;
}

}  // namespace

// Whether the unit may run a statement after the region: anything but an
// unlabelled CONTINUE or RETURN, END IF, FORMAT or the END of the unit
// follows it. The ELSE branches of a block IF whose branch holds the
// region are jumped over.
bool TTuneRegion::StatementsRunAfter() const {
  const TTokenList& list = *TokenList;
  const int32_t size = static_cast<int32_t>(list.size());
  const int32_t unit = list[static_cast<size_t>(StartIndex)]->Unit;
  int32_t skipped = -1;  // in an ELSE branch: the block IFs open in it
  for (int32_t a = EndIndex + 1; a < size && list[static_cast<size_t>(a)]->Unit == unit;) {
    const int32_t b = StatementEnd(list, a);
    const TToken& first = *list[static_cast<size_t>(a)];
    const int32_t s = first.Kind == Label && a + 1 < b ? a + 1 : a;
    const int32_t kind = list[static_cast<size_t>(s)]->Kind;
    if (skipped >= 0) {
      if (kind == KwIf && s < b && ActionRecord(list, s, b) < 0) {
        ++skipped;
      } else if (kind == KwEndIf) {
        --skipped;
      }
      a = b + 1;
      continue;
    }
    if (kind == KwElse || kind == KwElseIf) {
      skipped = 0;
      a = b + 1;
      continue;
    }
    // A label may end a DO loop around the region: only a labelled FORMAT,
    // END IF or END is as inert as without it.
    const bool inert = first.Kind == EndOfStatement || first.Kind == BangComment ||
                       first.Kind == ColumnComment || first.Script != nullptr ||
                       first.Kind == KwContinue || first.Kind == KwReturn ||
                       kind == KwEndIf || kind == KwFormat;
    if (kind == KwEnd) {
      return false;
    }
    if (!inert) {
      return true;
    }
    a = b + 1;
  }
  return false;
}

// The region's statements move into generated routines: a RETURN there
// (RETURN 1 too) leaves only the generated routine, after which the unit
// goes on behind the region, and an ENTRY there is no entry of the unit.
// A RETURN among the statements of the cases is harmless where nothing
// runs after the region but the END of the unit; one in a setup, pripro or
// postpro block would leave the tuning driver. A region nested in this one
// reports its own statements.
void TTuneRegion::CheckUnitStatements() {
  const TTokenList& list = *TokenList;
  int32_t blocks = 0;  // depth of setup, pripro and postpro blocks
  int runsAfter = -1;  // StatementsRunAfter(), once asked
  for (int32_t a = StartIndex + 1; a < EndIndex;) {
    const TScript* script = ScriptAt(a);
    if (script != nullptr && script->Mark == DirectiveMark::RegionStart) {
      a = StatementEnd(list, std::max(index_->MatchingEnd(a), a)) + 1;
      continue;
    }
    if (script != nullptr && script->Kind != DirectiveKind::Select) {
      blocks += script->Mark == DirectiveMark::SubRegionStart ? 1
                : script->Mark == DirectiveMark::SubRegionEnd ? -1
                                                              : 0;
    }
    const int32_t b = StatementEnd(list, a);
    const int32_t s = list[static_cast<size_t>(a)]->Kind == Label ? a + 1 : a;
    const int32_t action = s < b ? ActionRecord(list, s, b) : -1;
    if (action >= 0) {
      const TToken& record = *list[static_cast<size_t>(action)];
      const int32_t line = list[static_cast<size_t>(b)]->Line;  // where the statement ends
      if (record.Kind == KwReturn && record.Var == nullptr) {
        if (blocks == 0 && runsAfter < 0) {
          runsAfter = StatementsRunAfter() ? 1 : 0;
        }
        if (blocks != 0 || runsAfter == 1) {
          ReportError(regions_messages::ReturnInRegion(Name, StatementSource(list, a), line));
        }
      } else if (action == s && record.Kind == Word && SameText(record.Text, "ENTRY") &&
                 action + 1 < b && list[static_cast<size_t>(action + 1)]->Kind == Word) {
        ReportError(regions_messages::EntryInRegion(Name, StatementSource(list, a), line));
      }
    }
    a = b + 1;
  }
}

// The region becomes a call where it stands and its statements move into
// generated routines: it must hold whole DO, IF and SELECT CASE blocks
// (no END DO, END IF, ELSE or CASE of a block around it) and stay within
// its program unit.
void TTuneRegion::CheckBlocks() {
  const TTokenList& list = *TokenList;
  const TToken& start = *list[static_cast<size_t>(StartIndex)];
  const TToken& end = *list[static_cast<size_t>(EndIndex)];
  bool acrossUnits = end.Unit != start.Unit || end.UnitDepth != start.UnitDepth;
  bool acrossBlocks = end.BlockDepth != start.BlockDepth;
  for (int32_t i = StartIndex + 1; i < EndIndex; ++i) {
    const TToken& t = *list[static_cast<size_t>(i)];
    const int32_t before = list[static_cast<size_t>(i - 1)]->Kind;
    const bool leading = before == EndOfStatement || before == Label;
    const bool branch = t.Kind == KwElse || t.Kind == KwElseIf || t.Kind == KwCase;
    acrossUnits = acrossUnits || t.UnitDepth < start.UnitDepth;
    acrossBlocks = acrossBlocks || t.BlockDepth < start.BlockDepth ||
                   (leading && branch && t.BlockDepth == start.BlockDepth);
  }
  if (acrossUnits) {
    ReportError(regions_messages::RegionAcrossUnits(start.Script->Text, DirectiveLine(start)));
  } else if (acrossBlocks) {
    ReportError(regions_messages::RegionAcrossBlocks(start.Script->Text, DirectiveLine(start)));
  }
}

void TTuneRegion::ReportError(const std::string& text) {
  if (reporter_ != nullptr) {
    reporter_->ReportError(text);
  }
}

// The region-end directive that brings the count of region starts and ends
// back to zero.
bool TTuneRegion::FindEnd() {
  const int32_t end = index_->MatchingEnd(StartIndex);
  EndIndex = end >= 0 ? end : StartIndex;
  return end >= 0;
}

void TTuneRegion::SetName(const std::string& name) {
  Name = name;
  RoutineName = (TuneKind == TuneKind::None ? std::string() : "Vexnor_" + KindName) + Name;
}

// A region name becomes part of Fortran names and of file names, so it may
// hold only letters, digits and "_", and the names made from it must fit.
void TTuneRegion::CheckName() {
  bool ok = !Name.empty();
  for (char c : Name) {
    ok = ok && IsNameChar(c);
  }
  size_t driver = std::string("Vexnor_ATexecDynamic").size() + Name.size();
  size_t candidate = RoutineName.size() + 1 + std::to_string(CaseCount).size();
  if (!ok || driver > kMaxIdentifier || candidate > kMaxIdentifier) {
    ReportError(regions_messages::BadRegionName(Name));
  }
}

// Select, variable and define regions: the directives at the region's own
// depth, with select sub regions.
bool TTuneRegion::WalkGeneral() {
  int32_t depth = 0;
  bool inSub = false;
  for (const int32_t i : Directives) {
    const TScript* script = ScriptAt(i);
    if (depth != 1) {
      if (script != nullptr && script->Mark == DirectiveMark::RegionStart) {
        ++depth;
      }
      if (script != nullptr && script->Mark == DirectiveMark::RegionEnd) {
        --depth;
      }
      continue;
    }
    if (script == nullptr) {
      continue;
    }
    if (script->Mark == DirectiveMark::RegionStart) {
      depth = 2;
    } else if (script->Kind == DirectiveKind::Name) {
      if (script->Words.size() > 2) {
        SetName(script->Words[2]);
      }
    } else if (script->Kind == DirectiveKind::Number) {
      if (script->Words.size() > 2) {
        Number = LeadingInt(script->Words[2]);
      }
    } else if (script->Kind == DirectiveKind::According) {
      if (!inSub) {
        HasAccording = true;
        AccordingStr = (*TokenList)[static_cast<size_t>(i)]->SrcText;
      }
    } else if (script->Kind == DirectiveKind::Varied) {
      if (!inSub && !ReadVaried(*script, *this, true)) {
        return false;
      }
    } else if (script->Kind == DirectiveKind::Fitting) {
      ReadFitting(*script);
    } else if (script->Kind == DirectiveKind::Select &&
               script->Mark == DirectiveMark::SubRegionStart) {
      inSub = true;
      if (!BuildSubRegion(i)) {
        return false;
      }
    } else if (script->Mark == DirectiveMark::SubRegionEnd) {
      inSub = false;
    }
  }
  CollectRegionVars(*this, *index_);
  CheckUnitProcedures();
  CheckAllocatedArguments();
  CheckLabelsReferencedFromOutside();
  CheckUnitStatements();
  if (!ComputeCaseCount() || !CheckOutputSize()) {
    return false;
  }
  RemoveVariedNames();
  OrderRegionVars(*this);
  BuildRefValStr(*this, *masks_);
  CheckSampledPoints();
  return true;
}

bool TTuneRegion::BuildSubRegion(int32_t i) {
  SubRegions.push_back(std::make_unique<TSubRegion>());
  TSubRegion& sub = *SubRegions.back();
  sub.Kind = DirectiveKind::Select;
  sub.StartIndex = i;
  sub.AccordingStr = AccordingStr;
  static_cast<TVariedList&>(sub) = static_cast<const TVariedList&>(*this);
  int32_t j = i;
  for (; j <= EndIndex; ++j) {
    const TScript* script = ScriptAt(j);
    if (script == nullptr) {
      continue;
    }
    if (script->Mark == DirectiveMark::RegionStart) {
      // A region nested in the sub region: nothing of it is read.
      for (++j; j <= EndIndex; ++j) {
        const TScript* inner = ScriptAt(j);
        if (inner != nullptr && inner->Mark == DirectiveMark::RegionEnd) {
          break;
        }
      }
      continue;
    }
    if (script->Mark == DirectiveMark::SubRegionEnd) {
      break;
    }
    if (script->Kind == DirectiveKind::According) {
      HasAccording = true;
      sub.AccordingStr = (*TokenList)[static_cast<size_t>(j)]->SrcText;
    } else if (script->Kind == DirectiveKind::Varied) {
      if (!ReadVaried(*script, sub, false)) {
        return false;
      }
    }
  }
  sub.EndIndex = j;
  if (j >= EndIndex) {
    ReportError(regions_messages::SubRegionEndMissing());
  }
  return true;
}

// The names of a varied directive with the range its "from" and "to" words
// give. Returns false when building must stop.
bool TTuneRegion::ReadVaried(const TScript& script, TVariedList& list, bool regionLevel) {
  if (!script.Params || script.Params->empty()) {
    ReportError(regions_messages::VariedNamesMissing());
    return false;
  }
  int32_t from = 0;
  int32_t to = 0;
  const std::vector<std::string>& words = script.Words;
  for (size_t j = 0; j + 1 < words.size(); ++j) {
    if (SameText(words[j], "from")) {
      from = LeadingInt(words[j + 1]);
    }
    if (SameText(words[j], "to")) {
      to = LeadingInt(words[j + 1]);
    }
  }
  if (to < from) {
    ReportError(regions_messages::VariedRangeReversed(script.Text));
    return false;
  }
  for (const std::shared_ptr<TScValData>& param : *script.Params) {
    if (list.VariedCount >= kMaxVaried) {
      ReportError(regions_messages::TooManyVaried());
      return false;
    }
    size_t u = static_cast<size_t>(list.VariedCount);
    list.VariedName[u] = param->Name;
    list.VariedVal[u] = param.get();
    list.VariedFrom[u] = from;
    list.VariedTo[u] = to;
    if (regionLevel) {
      DoToken[u] = nullptr;
    }
    ++list.VariedCount;
  }
  return true;
}

void TTuneRegion::ReadFitting(const TScript& script) {
  FitMethod = script.FitMethod;
  FitOrder = script.FitOrder;
  SampledPoints = script.SampledPoints.get();
  sampledCut_ = script.SampledCut;
}

// Unroll regions: the DO loop of every unroll variable, with no select sub
// regions and no cost rules.
bool TTuneRegion::WalkUnroll() {
  int32_t starts = 0;
  for (int32_t i = StartIndex; i <= EndIndex; ++i) {
    const TScript* script = ScriptAt(i);
    if (script == nullptr) {
      if ((*TokenList)[static_cast<size_t>(i)]->Kind == KwDo) {
        MatchDoLoop(i);
      }
      continue;
    }
    if (script->Mark == DirectiveMark::RegionStart) {
      if (++starts >= 2) {
        ReportError(regions_messages::NestedInUnroll());
      }
    } else if (script->Kind == DirectiveKind::Name) {
      if (script->Words.size() > 2) {
        SetName(script->Words[2]);
      }
    } else if (script->Kind == DirectiveKind::Number) {
      if (script->Words.size() > 2) {
        Number = LeadingInt(script->Words[2]);
      }
    } else if (script->Kind == DirectiveKind::Varied) {
      if (!ReadVaried(*script, *this, true)) {
        return false;
      }
    } else if (script->Kind == DirectiveKind::Fitting) {
      ReadFitting(*script);
    }
  }
  CollectRegionVars(*this, *index_);
  CheckUnitProcedures();
  CheckAllocatedArguments();
  CheckLabelsReferencedFromOutside();
  CheckUnitStatements();
  if (!ComputeCaseCount() || !CheckOutputSize()) {
    return false;
  }
  MarkBoundVariables();
  OrderRegionVars(*this);
  PropagateDependence(*this, *masks_);
  BuildRefValStr(*this, *masks_);
  CheckSampledPoints();
  return true;
}

namespace {

// The first "," outside parentheses or end of statement at or after from,
// -1 when the list ends first.
int32_t ExpressionEnd(const TTokenList& list, int32_t from) {
  int32_t depth = 0;
  for (int32_t i = from; i >= 0 && i < static_cast<int32_t>(list.size()); ++i) {
    int32_t kind = list[static_cast<size_t>(i)]->Kind;
    if (kind == LParen) {
      ++depth;
    }
    if (kind == RParen) {
      --depth;
    }
    if ((kind == Comma && depth == 0) || kind == EndOfStatement) {
      return i;
    }
  }
  return -1;
}

}  // namespace

// A DO loop whose index is an unroll variable: its records and ranges.
void TTuneRegion::MatchDoLoop(int32_t doIndex) {
  const TTokenList& list = *TokenList;
  const int32_t size = static_cast<int32_t>(list.size());
  int32_t assign = -1;
  for (int32_t i = doIndex + 1; i < size && i <= doIndex + 100; ++i) {
    if (list[static_cast<size_t>(i)]->Kind == Assign) {
      assign = i;
      break;
    }
  }
  if (assign < 0) {
    return;
  }
  TToken* index = list[static_cast<size_t>(assign - 1)].get();
  for (int32_t u = 0; u < VariedCount; ++u) {
    if (!SameText(index->Text, VariedName[static_cast<size_t>(u)])) {
      continue;
    }
    size_t k = static_cast<size_t>(u);
    DoToken[k] = list[static_cast<size_t>(doIndex)].get();
    IndexVarToken[k] = index;
    if (index->Var != nullptr) {
      TVarMasks& masks = masks_->Of(*index->Var);
      masks.LoopMask = masks.DependMask = 1u << u;
    }
    InitBegin[k] = assign + 1;
    InitStop[k] = ExpressionEnd(list, doIndex);
    LimitBegin[k] = InitStop[k] < 0 ? -1 : InitStop[k] + 1;
    LimitStop[k] = LimitBegin[k] < 0 ? -1 : ExpressionEnd(list, LimitBegin[k]);
    if (LimitStop[k] >= 0 && list[static_cast<size_t>(LimitStop[k])]->Kind == Comma) {
      StepBegin[k] = LimitStop[k] + 1;
      StepStop[k] = ExpressionEnd(list, StepBegin[k]);
    } else {
      StepBegin[k] = StepStop[k] = -1;
    }
    return;
  }
}

void TTuneRegion::MarkBoundVariables() {
  for (int32_t u = 0; u < VariedCount; ++u) {
    size_t k = static_cast<size_t>(u);
    if (DoToken[k] == nullptr || LimitBegin[k] < 0) {
      continue;
    }
    for (int32_t i = LimitBegin[k]; i < LimitStop[k]; ++i) {
      const TValData* var = (*TokenList)[static_cast<size_t>(i)]->Var;
      if (var != nullptr) {
        masks_->Of(*var).BoundMask |= 1u << u;
      }
    }
  }
}

namespace {

// The number of cases of a varied list, or -1 beyond the limit.
int64_t CasesOf(const TVariedList& list) {
  int64_t cases = 1;
  for (int32_t u = 0; u < list.VariedCount; ++u) {
    size_t k = static_cast<size_t>(u);
    cases *= static_cast<int64_t>(list.VariedTo[k]) - list.VariedFrom[k] + 1;
    if (cases > kMaxCaseCount) {
      return -1;
    }
  }
  return cases;
}

}  // namespace

bool TTuneRegion::ComputeCaseCount() {
  int64_t cases = 0;
  if (SubRegions.empty() || RegionType == RegionType::Unroll) {
    cases = CasesOf(*this);
  } else {
    for (auto& sub : SubRegions) {
      int64_t own = CasesOf(*sub);
      if (own < 0) {
        cases = -1;
        break;
      }
      sub->CaseCount = static_cast<int32_t>(own);
      cases += own;
      if (cases > kMaxCaseCount) {
        cases = -1;
        break;
      }
    }
  }
  if (cases < 0) {
    ReportError(regions_messages::TooManyCases(kMaxCaseCount));
    return false;
  }
  CaseCount = static_cast<int32_t>(cases);
  return true;
}

// The candidates of a region are written only when their estimated size
// stays within the bound.
bool TTuneRegion::CheckOutputSize() {
  const double bytes = EstimatedOutputBytes(*this);
  EstimatedBytes = bytes;
  if (bytes <= static_cast<double>(kMaxRegionBytes)) {
    return true;
  }
  constexpr double kMegabyte = 1 << 20;
  const double megabytes = std::min(bytes / kMegabyte + 0.5, 1e15);
  ReportError(regions_messages::TooMuchOutput(Name, static_cast<int64_t>(megabytes),
                                              kMaxRegionBytes >> 20));
  return false;
}

// The cases a fitting rule samples must be cases of the region.
void TTuneRegion::CheckSampledPoints() {
  if (sampledCut_) {
    ReportError(regions_messages::SampledListCut());
    return;
  }
  if (SampledPoints == nullptr) {
    return;
  }
  for (int32_t point : *SampledPoints) {
    if (point < 1 || point > CaseCount) {
      ReportError(regions_messages::SampledPointOutside(point, CaseCount));
      return;
    }
  }
}

// Varied parameters of select regions are case numbers, not variables the
// candidates receive.
void TTuneRegion::RemoveVariedNames() {
  auto clear = [this](const TVariedList& list) {
    for (int32_t u = 0; u < list.VariedCount; ++u) {
      for (TRegionVar& entry : RegionVars) {
        if (SameText(entry.Name, list.VariedName[static_cast<size_t>(u)])) {
          entry.Passed = false;
        }
      }
    }
  };
  for (const auto& sub : SubRegions) {
    clear(*sub);
  }
  clear(*this);
}
