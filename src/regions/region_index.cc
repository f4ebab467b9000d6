// The look-ups of region building, read once from the statement list.
#include "regions/region_index.h"

#include <algorithm>

#include "directives/script.h"
#include "frontend/declarations.h"
#include "frontend/do_loops.h"
#include "frontend/labels.h"
#include "frontend/text.h"

namespace {

constexpr int32_t kAlways = std::numeric_limits<int32_t>::max();
constexpr int32_t kNone = std::numeric_limits<int32_t>::min();

int32_t KindAt(const TTokenList& list, int32_t r) {
  return r >= 0 && static_cast<size_t>(r) < list.size() ? list[static_cast<size_t>(r)]->Kind
                                                        : Sentinel;
}

// A unit heading, IMPLICIT, USE or INCLUDE: what a scoping unit may use
// without declaring it can change there.
bool ChangesScope(int32_t kind) {
  return kind == KwProgram || kind == KwSubroutine || kind == KwFunction || kind == KwModule ||
         kind == KwImplicit || kind == KwUse || kind == KwInclude;
}

// The kinds the walk below looks at besides statement starts, directives
// and variables: scope changes, END, DO and DO WHILE.
bool MarksStructure(int32_t kind) {
  return ChangesScope(kind) || kind == KwEnd || kind == KwDo || kind == KwDoWhile;
}

// A comment record followed by its end record: a line that carries no
// label and refers to none.
bool IsCommentLine(const TTokenList& list, int32_t i) {
  const int32_t kind = KindAt(list, i);
  return (kind == BangComment || kind == ColumnComment) && KindAt(list, i + 1) == EndOfStatement;
}

size_t Leaves(size_t n) {
  size_t leaves = 1;
  while (leaves < n) {
    leaves *= 2;
  }
  return leaves;
}

}  // namespace

TWhereStatement ClassifyWhere(const TTokenList& list, int32_t a) {
  return ClassifyWhere(list, a, StatementEnd(list, a));
}

TWhereStatement ClassifyWhere(const TTokenList& list, int32_t a, int32_t b) {
  const int32_t size = static_cast<int32_t>(list.size());
  TWhereStatement where;
  int32_t s = a;
  while (s < size && KindAt(list, s) == Label) {
    ++s;
  }
  where.End = b;
  if (s >= size) {
    return where;
  }
  const TToken& first = *list[static_cast<size_t>(s)];
  if (first.Kind == KwWhere && s + 1 < b && KindAt(list, s + 1) == LParen) {
    int32_t close = s + 1;
    for (int32_t depth = 0; close < b; ++close) {
      if (KindAt(list, close) == LParen) {
        ++depth;
      }
      if (KindAt(list, close) == RParen && --depth == 0) {
        break;
      }
    }
    if (close + 1 < b) {
      where.Kind = TWhereStatement::Masked;  // WHERE (mask) y = x
      where.MaskFrom = close + 1;
      where.MaskTo = b;
    } else {
      where.Kind = TWhereStatement::Opens;
    }
    return where;
  }
  bool ends = (first.Kind == KwEnd && s + 1 < b &&
               SameText(list[static_cast<size_t>(s + 1)]->Text, "WHERE")) ||
              SameText(first.Text, "ENDWHERE");
  if (ends) {
    where.Kind = TWhereStatement::Ends;
  }
  return where;
}

// One walk over the list. The select sub regions and WHERE constructs open
// at a use are tracked from the list's start: a scan that starts later sees
// exactly those opened at or after its start, the innermost ones.
TRegionIndex::TRegionIndex(const TTokenList& list, const TValList& vars,
                           const platform::TProgress* analysed,
                           const platform::TProgress* parsed,
                           const std::function<bool()>& parse)
    : list_(list), vars_(vars) {
  // The records before ready are read to the end (Pass 2 and Pass 3 are
  // through them).
  size_t ready = analysed == nullptr && parsed == nullptr ? platform::TProgress::kAll : 0;
  auto awaitRecord = [analysed, parsed, &parse, &ready](size_t i) {
    ready = platform::TProgress::kAll;
    if (analysed != nullptr) {
      ready = std::min(ready, analysed->AwaitBeyond(i));
    }
    if (parsed != nullptr) {
      ready = std::min(ready, parsed->AwaitBeyond(i, parse));
    }
  };
  // Every record linked to a variable counted a read or a write of it;
  // while Pass 2 goes on, a quarter of the records is a fair guess.
  size_t linkedRecords = list.size() / 4;
  if (analysed == nullptr) {
    linkedRecords = 0;
    for (const auto& var : vars) {
      linkedRecords += static_cast<size_t>(std::max(var->ReadCount, 0)) +
                       static_cast<size_t>(std::max(var->WriteCount, 0));
    }
  }
  const int32_t size = static_cast<int32_t>(list.size());
  std::vector<int32_t> openRegions;
  // Per level of open sub regions: the latest select and setup sub region
  // starts at or below it.
  struct TOpenSubRegion {
    int32_t Select;
    int32_t Setup;
  };
  std::vector<TOpenSubRegion> openSubRegions;
  std::vector<int32_t> openWheres;  // the statements that opened WHERE constructs
  struct TUse {
    size_t Var;
    int32_t Position;
    int32_t Passes;
    int32_t Local;
    int32_t Setup;
    bool Read;
  };
  std::vector<TUse> uses;
  uses.reserve(std::min(linkedRecords, list.size()));
  int32_t maskFrom = -1;
  int32_t maskTo = -1;
  int32_t maskScanStart = kNone;
  int32_t statementEnd = -1;        // the end record of the statement that holds record i
  std::vector<int32_t> references;  // those of one statement, kept between statements
  // When a scan that starts at F meets a use: a use in a setup block
  // opened at or after F does not count; a read passes the value on; so
  // does a write of a part (a(i) = 0, p%x = 1) or one under a WHERE mask
  // opened at or after F; any other write replaces the value unless a
  // select sub region opened at or after F holds it.
  auto addUse = [&](int32_t i, const TToken& t) {
    int32_t passes = kNone;
    int32_t local = kAlways;
    const bool read = t.Access == AccessKind::Read || t.Access == AccessKind::ReadWrite;
    if (read) {
      passes = kAlways;
    } else if (t.Access == AccessKind::Write) {
      bool part = i + 1 < size &&
                  (KindAt(list, i + 1) == LParen || list[static_cast<size_t>(i + 1)]->Text == "%");
      passes = part ? kAlways : (i >= maskFrom && i < maskTo ? maskScanStart : kNone);
      local = openSubRegions.empty() ? -1 : openSubRegions.back().Select;
    }
    const int32_t setup = openSubRegions.empty() ? -1 : openSubRegions.back().Setup;
    auto number = varNumber_.try_emplace(t.Var, varNumber_.size()).first->second;
    uses.push_back({number, i, passes, local, setup, read});
  };
  // The DO records' runs (the count of run starts up to them): how far a
  // loop reaches is read once Pass 2 has closed every loop.
  std::vector<size_t> loopRuns;
  int32_t previousUnit = 0;
  int32_t previousKind = Sentinel;  // of record i - 1
  for (int32_t i = 0; i < size; ++i) {
    if (static_cast<size_t>(i) >= ready) {
      awaitRecord(static_cast<size_t>(i));
    }
    const TToken& t = *list[static_cast<size_t>(i)];
    // Most records stand inside a statement of their unit and start or end
    // nothing: only their variable counts.
    if (i > 1 && previousKind != EndOfStatement && i <= statementEnd && t.Unit == previousUnit &&
        t.Script == nullptr && !MarksStructure(t.Kind)) {
      previousKind = t.Kind;
      if (t.Var != nullptr) {
        addUse(i, t);
      }
      continue;
    }
    const bool runStart = i >= 1 && (i == 1 || t.Unit != previousUnit);
    const bool statementStart = i > 0 && previousKind == EndOfStatement;
    previousUnit = t.Unit;
    previousKind = t.Kind;
    if (runStart) {
      runStarts_.push_back(i);
    }
    if (i >= 1 && i + 1 < size && (runStart || t.Script != nullptr || ChangesScope(t.Kind))) {
      walkRecords_.push_back(i);
    }
    if (const TScript* script = t.Script.get()) {
      directives_.push_back(i);
      if (script->Mark == DirectiveMark::SubRegionStart) {
        TOpenSubRegion level =
            openSubRegions.empty() ? TOpenSubRegion{-1, -1} : openSubRegions.back();
        level.Select = script->Kind == DirectiveKind::Select ? i : level.Select;
        level.Setup = script->Kind == DirectiveKind::Setup ? i : level.Setup;
        openSubRegions.push_back(level);
      } else if (script->Mark == DirectiveMark::SubRegionEnd && !openSubRegions.empty()) {
        openSubRegions.pop_back();
      } else if (script->Mark == DirectiveMark::RegionStart) {
        openRegions.push_back(i);
      } else if (script->Mark == DirectiveMark::RegionEnd && !openRegions.empty()) {
        matchingEnd_[openRegions.back()] = i;
        matchingStart_[i] = openRegions.back();
        openRegions.pop_back();
      }
    }
    const bool commentLine = (i == 1 || statementStart) && IsCommentLine(list, i);
    if (i > statementEnd) {
      statementEnd = commentLine ? i + 1 : StatementEnd(list, i);
    }
    if (i == 0 || statementStart) {
      // A comment line is no WHERE statement; inside a construct it is
      // masked like any other.
      TWhereStatement where;
      where.End = statementEnd;
      if (!commentLine) {
        where = ClassifyWhere(list, i, statementEnd);
      }
      if (where.Kind == TWhereStatement::Masked) {
        maskFrom = where.MaskFrom;
        maskTo = where.MaskTo;
        maskScanStart = i;
      } else if (where.Kind == TWhereStatement::Opens) {
        openWheres.push_back(i);
      } else if (where.Kind == TWhereStatement::Ends && !openWheres.empty()) {
        openWheres.pop_back();
      } else if (where.Kind != TWhereStatement::Ends && !openWheres.empty()) {
        maskFrom = i;
        maskTo = where.End;
        maskScanStart = openWheres.back();
      }
    }
    if ((i == 1 || statementStart) && !commentLine) {
      ReadStatement(i, statementEnd, statementStart, references);
    }
    if (t.Kind == KwEnd && ClassifyEnd(list, i) == EndsUnit) {
      unitEnds_.push_back(i);
    }
    if (i >= 1 && (t.Kind == KwDo || t.Kind == KwDoWhile)) {
      loops_.push_back(i);
      loopRuns.push_back(runStarts_.size());
    }
    if (t.Var != nullptr) {
      addUse(i, t);
    }
  }
  // Pass 2 is done: the loops' ends and the variables are all there.
  if (analysed != nullptr) {
    analysed->AwaitBeyond(list.size());
  }
  int32_t reach = -1;
  for (size_t k = 0; k < loops_.size(); ++k) {
    if (k == 0 || loopRuns[k] != loopRuns[k - 1]) {
      reach = -1;
    }
    reach = std::max(reach, list[static_cast<size_t>(loops_[k])]->EndDoIndex);
    loopReach_.push_back(reach);
  }
  for (const auto& var : vars) {
    if (SameText(var->Name, "N")) {
      problemSizes_[var->Unit] = var.get();
    }
  }
  // Group the uses by variable, each group in record order.
  useFirst_.assign(varNumber_.size() + 1, 0);
  readFirst_.assign(varNumber_.size() + 1, 0);
  for (const TUse& use : uses) {
    ++useFirst_[use.Var + 1];
    readFirst_[use.Var + 1] += use.Read ? 1 : 0;
  }
  for (size_t v = 0; v < varNumber_.size(); ++v) {
    useFirst_[v + 1] += useFirst_[v];
    readFirst_[v + 1] += readFirst_[v];
  }
  usePosition_.resize(uses.size());
  usePasses_.resize(uses.size());
  useLocal_.resize(uses.size());
  useSetup_.resize(uses.size());
  readPosition_.resize(readFirst_.back());
  std::vector<size_t> nextUse(useFirst_.begin(), useFirst_.end() - 1);
  std::vector<size_t> nextRead(readFirst_.begin(), readFirst_.end() - 1);
  for (const TUse& use : uses) {
    size_t k = nextUse[use.Var]++;
    usePosition_[k] = use.Position;
    usePasses_[k] = use.Passes;
    useLocal_[k] = use.Local;
    useSetup_[k] = use.Setup;
    if (use.Read) {
      readPosition_[nextRead[use.Var]++] = use.Position;
    }
  }
  BuildUseTree();
  BuildTargetTree();
}

// The label a statement carries, and the labels it refers to; statements
// that may jump elsewhere are those after an end of statement.
void TRegionIndex::ReadStatement(int32_t a, int32_t b, bool jumps, std::vector<int32_t>& found) {
  const int32_t label = StatementLabel(list_, a);
  if (label != 0) {
    labelled_[label].push_back(a);
  }
  found.clear();
  FindLabelReferences(list_, a, b, found);
  if (found.empty()) {
    return;
  }
  if (jumps) {
    jumpStatements_.push_back(a);
    jumpFirst_.push_back(jumpLabels_.size());
  }
  for (int32_t r : found) {
    const int32_t referred = LeadingInt(list_[static_cast<size_t>(r)]->Text);
    references_[referred].push_back({a, r});
    if (jumps) {
      jumpLabels_.push_back(referred);
    }
  }
}

// A use decides for a scan from F when F > setup and either F <= passes
// (it passes the value on) or F > max(setup, passes, local) (it replaces
// it). A node keeps the smallest setup, the largest passes and the
// smallest of those maxima of its uses: enough to pass over the nodes
// where no use decides.
void TRegionIndex::BuildUseTree() {
  useLeaves_ = Leaves(usePosition_.size());
  setupTree_.assign(2 * useLeaves_, kAlways);
  passesTree_.assign(2 * useLeaves_, kNone);
  replacesTree_.assign(2 * useLeaves_, kAlways);
  for (size_t k = 0; k < usePosition_.size(); ++k) {
    setupTree_[useLeaves_ + k] = useSetup_[k];
    passesTree_[useLeaves_ + k] = usePasses_[k];
    replacesTree_[useLeaves_ + k] = std::max({useSetup_[k], usePasses_[k], useLocal_[k]});
  }
  for (size_t node = useLeaves_ - 1; node >= 1; --node) {
    setupTree_[node] = std::min(setupTree_[2 * node], setupTree_[2 * node + 1]);
    passesTree_[node] = std::max(passesTree_[2 * node], passesTree_[2 * node + 1]);
    replacesTree_[node] = std::min(replacesTree_[2 * node], replacesTree_[2 * node + 1]);
  }
}

void TRegionIndex::BuildTargetTree() {
  jumpFirst_.push_back(jumpLabels_.size());
  targetLeaves_ = Leaves(jumpStatements_.size());
  targetTree_.assign(2 * targetLeaves_, kNever);
  for (size_t k = 0; k < jumpStatements_.size(); ++k) {
    targetTree_[targetLeaves_ + k] = JumpTarget(k, RunStart(jumpStatements_[k]));
  }
  for (size_t node = targetLeaves_ - 1; node >= 1; --node) {
    targetTree_[node] = std::min(targetTree_[2 * node], targetTree_[2 * node + 1]);
  }
}

int32_t TRegionIndex::JumpTarget(size_t statement, int32_t runStart) const {
  int32_t target = kNever;
  for (size_t k = jumpFirst_[statement]; k < jumpFirst_[statement + 1]; ++k) {
    const int32_t at = FirstLabelled(jumpLabels_[k], runStart);
    if (at >= 0) {
      target = std::min(target, at);
    }
  }
  return target;
}

std::vector<int32_t> TRegionIndex::DirectivesIn(int32_t first, int32_t last) const {
  if (first > last) {
    return {};
  }
  return {std::lower_bound(directives_.begin(), directives_.end(), first),
          std::upper_bound(directives_.begin(), directives_.end(), last)};
}

int32_t TRegionIndex::MatchingEnd(int32_t start) const {
  auto found = matchingEnd_.find(start);
  return found == matchingEnd_.end() ? -1 : found->second;
}

int32_t TRegionIndex::MatchingStart(int32_t end) const {
  auto found = matchingStart_.find(end);
  return found == matchingStart_.end() ? -1 : found->second;
}

int32_t TRegionIndex::RunStart(int32_t i) const {
  auto after = std::upper_bound(runStarts_.begin(), runStarts_.end(), i);
  return after == runStarts_.begin() ? i : *(after - 1);
}

int32_t TRegionIndex::RunEnd(int32_t i) const {
  auto after = std::upper_bound(runStarts_.begin(), runStarts_.end(), i);
  return after == runStarts_.end() ? static_cast<int32_t>(list_.size()) : *after;
}

int32_t TRegionIndex::UnitEnd(int32_t i) const {
  auto found = std::lower_bound(unitEnds_.begin(), unitEnds_.end(), i);
  return found == unitEnds_.end() ? static_cast<int32_t>(list_.size()) : *found;
}

int32_t TRegionIndex::OuterLoop(int32_t start, int32_t end) const {
  auto first = std::lower_bound(loops_.begin(), loops_.end(), RunStart(start));
  auto last = std::lower_bound(first, loops_.end(), start);
  auto reachFirst = loopReach_.begin() + (first - loops_.begin());
  auto reachLast = loopReach_.begin() + (last - loops_.begin());
  // Within a run the reach only grows.
  auto found =
      std::partition_point(reachFirst, reachLast, [end](int32_t reach) { return reach <= end; });
  return found == reachLast ? -1 : loops_[static_cast<size_t>(found - loopReach_.begin())];
}

int32_t TRegionIndex::FirstLabelled(int32_t label, int32_t from) const {
  auto found = labelled_.find(label);
  if (found == labelled_.end()) {
    return -1;
  }
  auto at = std::lower_bound(found->second.begin(), found->second.end(), from);
  return at == found->second.end() ? -1 : *at;
}

int32_t TRegionIndex::FirstReference(int32_t label, int32_t from, int32_t to) const {
  auto found = references_.find(label);
  if (found == references_.end()) {
    return -1;
  }
  const std::vector<TReference>& refs = found->second;
  auto at =
      std::lower_bound(refs.begin(), refs.end(), from,
                       [](const TReference& ref, int32_t value) { return ref.Statement < value; });
  return at != refs.end() && at->Statement < to ? at->Record : -1;
}

int32_t TRegionIndex::LowestTarget(int32_t from, int32_t to, int32_t runStart) const {
  const size_t lo =
      static_cast<size_t>(std::lower_bound(jumpStatements_.begin(), jumpStatements_.end(), from) -
                          jumpStatements_.begin());
  const size_t hi =
      static_cast<size_t>(std::lower_bound(jumpStatements_.begin(), jumpStatements_.end(), to) -
                          jumpStatements_.begin());
  int32_t target = kNever;
  // Statements of the run itself come with their targets; any other one
  // looks its labels up in the run.
  const int32_t runEnd = RunEnd(runStart);
  size_t k = lo;
  for (; k < hi && jumpStatements_[k] < runStart; ++k) {
    target = std::min(target, JumpTarget(k, runStart));
  }
  size_t inside = k;
  while (k < hi && jumpStatements_[k] < runEnd) {
    ++k;
  }
  for (size_t a = inside + targetLeaves_, b = k + targetLeaves_; a < b; a /= 2, b /= 2) {
    if (a % 2 == 1) {
      target = std::min(target, targetTree_[a++]);
    }
    if (b % 2 == 1) {
      target = std::min(target, targetTree_[--b]);
    }
  }
  for (; k < hi; ++k) {
    target = std::min(target, JumpTarget(k, runStart));
  }
  return target;
}

TValData* TRegionIndex::ProblemSize(int32_t unit) const {
  auto found = problemSizes_.find(unit);
  return found != problemSizes_.end() ? found->second : nullptr;
}

const std::unordered_map<std::string, const TValData*>& TRegionIndex::DummyProcedures(
    int32_t unit) const {
  std::call_once(dummiesRead_, [this] {
    for (const auto& var : vars_) {
      if (var->IsArgument && var->IsArray && var->DimCount == 0) {
        dummies_[var->Unit][UpperAscii(var->Name)] = var.get();
      }
    }
  });
  static const std::unordered_map<std::string, const TValData*> kNone;
  const auto found = dummies_.find(unit);
  return found == dummies_.end() ? kNone : found->second;
}

size_t TRegionIndex::FirstNamed(int32_t unit, const std::string& upperName) const {
  std::call_once(namedRead_, [this] {
    for (size_t v = 0; v < vars_.size(); ++v) {
      named_[vars_[v]->Unit].try_emplace(UpperAscii(vars_[v]->Name), v);
    }
  });
  auto names = named_.find(unit);
  if (names == named_.end()) {
    return vars_.size();
  }
  auto found = names->second.find(upperName);
  return found == names->second.end() ? vars_.size() : found->second;
}

int32_t TRegionIndex::FirstDeciding(size_t node, size_t lo, size_t hi, size_t from, size_t to,
                                    int32_t scanStart) const {
  const bool mayPass = setupTree_[node] < scanStart && passesTree_[node] >= scanStart;
  if (hi <= from || to <= lo || (!mayPass && replacesTree_[node] >= scanStart)) {
    return -1;
  }
  if (hi - lo == 1) {
    return static_cast<int32_t>(lo);
  }
  const size_t mid = lo + (hi - lo) / 2;
  int32_t found = FirstDeciding(2 * node, lo, mid, from, to, scanStart);
  return found >= 0 ? found : FirstDeciding(2 * node + 1, mid, hi, from, to, scanStart);
}

TRegionIndex::TDecision TRegionIndex::FirstDecision(const TValData* var, int32_t from,
                                                    int32_t to) const {
  TDecision decision;
  auto number = varNumber_.find(var);
  if (number == varNumber_.end() || from >= to) {
    return decision;
  }
  auto first = usePosition_.begin() + static_cast<std::ptrdiff_t>(useFirst_[number->second]);
  auto last = usePosition_.begin() + static_cast<std::ptrdiff_t>(useFirst_[number->second + 1]);
  const size_t lo = static_cast<size_t>(std::lower_bound(first, last, from) - usePosition_.begin());
  const size_t hi = static_cast<size_t>(std::lower_bound(first, last, to) - usePosition_.begin());
  const int32_t k = FirstDeciding(1, 0, useLeaves_, lo, hi, from);
  if (k >= 0) {
    decision.Position = usePosition_[static_cast<size_t>(k)];
    decision.Read =
        useSetup_[static_cast<size_t>(k)] < from && usePasses_[static_cast<size_t>(k)] >= from;
  }
  return decision;
}

bool TRegionIndex::ReadIn(const TValData* var, int32_t from, int32_t to) const {
  auto number = varNumber_.find(var);
  if (number == varNumber_.end()) {
    return false;
  }
  auto first = readPosition_.begin() + static_cast<std::ptrdiff_t>(readFirst_[number->second]);
  auto last = readPosition_.begin() + static_cast<std::ptrdiff_t>(readFirst_[number->second + 1]);
  auto at = std::lower_bound(first, last, from);
  return at != last && *at < to;
}
