// The checks and the body analysis of unroll loops.
#include "codegen/unroll_plan.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "codegen/codegen_messages.h"
#include "frontend/do_loops.h"
#include "frontend/labels.h"
#include "frontend/text.h"

namespace {

const TTokenList& ListOf(const TTuneRegion& region) { return *region.TokenList; }

int32_t KindAt(const TTuneRegion& region, int32_t i) {
  const TTokenList& list = ListOf(region);
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)]->Kind
                                                        : Sentinel;
}

const TToken& At(const TTuneRegion& region, int32_t i) {
  return *ListOf(region)[static_cast<size_t>(i)];
}

// The end record of the statement at a, never past the region's end.
int32_t EndOf(const TTuneRegion& region, int32_t a) {
  return std::min(StatementEnd(ListOf(region), a), region.EndIndex);
}

bool IsProcedure(const TValData& var) { return var.IsArray && var.DimCount == 0; }

bool IsComment(int32_t kind) { return kind == BangComment || kind == ColumnComment; }

// The record after the label of the statement at a.
int32_t KeyOf(const TTuneRegion& region, int32_t a) {
  return KindAt(region, a) == Label ? a + 1 : a;
}

// Each variable's first and last record in the region.
using TOccurrences = std::unordered_map<const TValData*, std::pair<int32_t, int32_t>>;

TOccurrences RegionOccurrences(const TTuneRegion& region) {
  TOccurrences spans;
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    const TValData* var = At(region, i).Var;
    if (var == nullptr) {
      continue;
    }
    auto found = spans.find(var);
    if (found == spans.end()) {
      spans[var] = {i, i};
    } else {
      found->second.second = i;
    }
  }
  return spans;
}

// What the checks of one region share.
struct TRegionFacts {
  TOccurrences Occurrences;
  std::unordered_set<const TValData*> Passed;
  std::unordered_set<int32_t> FormatLabels;
};

TRegionFacts FactsOf(const TTuneRegion& region) {
  TRegionFacts facts;
  facts.Occurrences = RegionOccurrences(region);
  for (const TRegionVar& entry : region.RegionVars) {
    if (entry.Passed) {
      facts.Passed.insert(entry.Var);
    }
  }
  const TTokenList& list = ListOf(region);
  for (int32_t a = region.StartIndex; a < region.EndIndex; a = EndOf(region, a) + 1) {
    if (KindAt(region, KeyOf(region, a)) == KwFormat) {
      facts.FormatLabels.insert(StatementLabel(list, a));
    }
  }
  return facts;
}

// The variable is read after the loop: it is passed on, or it occurs in
// the region outside the loop (a loop around it may read it again).
bool LiveAfter(const TRegionFacts& facts, const TValData* var, const TLoopSpan& span) {
  if (facts.Passed.count(var) != 0) {
    return true;
  }
  auto found = facts.Occurrences.find(var);
  return found != facts.Occurrences.end() &&
         (found->second.first < span.Do || found->second.second > span.EndStop);
}

// The last record of the body (the statement before END DO, or the
// terminal action of a labelled loop).
int32_t BodyLast(const TLoopSpan& span) {
  return span.EndsWithEndDo ? span.EndStart - 1 : span.EndStop;
}

}  // namespace

bool FindLoopSpan(const TTuneRegion& region, int32_t doIndex, TLoopSpan& span) {
  const int32_t kind = KindAt(region, doIndex);
  if (kind != KwDo && kind != KwDoWhile) {
    return false;
  }
  const int32_t terminal = At(region, doIndex).EndDoIndex;
  if (terminal <= doIndex || terminal >= region.EndIndex) {
    return false;
  }
  span.Do = doIndex;
  span.BodyStart = EndOf(region, doIndex) + 1;
  span.Labelled = kind == KwDo && KindAt(region, doIndex + 1) == IntConst;
  span.EndStart = StatementStart(ListOf(region), terminal);
  span.EndStop = EndOf(region, terminal);
  span.EndsWithEndDo = KindAt(region, KeyOf(region, span.EndStart)) == KwEndDo;
  return span.EndStart >= span.BodyStart;
}

bool IsBlockIf(const TTuneRegion& region, int32_t a) {
  if (KindAt(region, a) != KwIf) {
    return false;
  }
  int32_t last = -1;
  for (int32_t j = a; j < region.EndIndex && KindAt(region, j) != EndOfStatement; ++j) {
    if (!IsComment(KindAt(region, j))) {
      last = j;
    }
  }
  return KindAt(region, last) == KwThen;
}

namespace {

// The record after the condition of the logical IF at key.
int32_t AfterCondition(const TTuneRegion& region, int32_t key) {
  int32_t depth = 0;
  for (int32_t j = key + 1; j < region.EndIndex && KindAt(region, j) != EndOfStatement; ++j) {
    depth += KindAt(region, j) == LParen ? 1 : KindAt(region, j) == RParen ? -1 : 0;
    if (depth == 0) {
      return j + 1;
    }
  }
  return key + 1;
}

// The keyword of what the statement at a does: the action of a logical IF.
int32_t ActionOf(const TTuneRegion& region, int32_t a) {
  const int32_t key = KeyOf(region, a);
  return KindAt(region, key) == KwIf && !IsBlockIf(region, key) ? AfterCondition(region, key) : key;
}

// A definition of a scalar in the body of the loop being checked.
struct TDef {
  int32_t ExprBegin = -1;  // the records it reads, [ExprBegin, ExprEnd)
  int32_t ExprEnd = -1;
  bool Conditional = false;
  // The indices of the inner loops around it, and the innermost one's
  // statements (-1 at the top of the body).
  std::vector<const TValData*> Around;
  int32_t InnerStop = -1;
};

struct TScalar {
  int32_t First = -1;
  int32_t Last = -1;
  bool FirstIsDef = false;
  std::vector<TDef> Defs;
};

struct TArray {
  bool Written = false;
  uint32_t Positions = ~0u;  // subscript positions that are the loop index in every occurrence
};

struct TInnerLoop {
  int32_t EndDo;
  const TValData* Index;
};

// Whether the iterations of loop u can be written statement by statement,
// and which scalars then need copies of their own.
class TJamCheck {
 public:
  TJamCheck(const TTuneRegion& region, const TUnrollState& state, int32_t u, const TLoopSpan& span,
            const TRegionFacts& facts)
      : region_(region),
        state_(state),
        span_(span),
        facts_(facts),
        index_(region.IndexVarToken[static_cast<size_t>(u)]->Var) {}

  // False when the body must be written whole per iteration.
  bool Run();

  std::vector<const TValData*> Private;
  std::vector<const TValData*> Restored;

 private:
  bool ScanStatement(int32_t a, int32_t e);
  bool ScanIf(int32_t a, int32_t e);
  bool ScanDo(int32_t a, int32_t e);
  bool ScanAssignment(int32_t t, int32_t e, bool conditional);
  void Uses(int32_t from, int32_t to, int32_t skip);
  void Occurs(int32_t j, bool def);
  uint32_t IndexPositions(int32_t j) const;
  bool Shared(const std::unordered_set<const TValData*>& shared, const TValData* var) const;
  std::unordered_set<const TValData*> SharedScalars() const;
  bool PlaceCopies();

  const TTuneRegion& region_;
  const TUnrollState& state_;
  const TLoopSpan& span_;
  const TRegionFacts& facts_;
  const TValData* index_;
  int32_t ifDepth_ = 0;
  bool indexWritten_ = false;
  std::vector<TInnerLoop> inner_;
  std::unordered_map<const TValData*, TScalar> scalars_;
  std::vector<const TValData*> order_;  // scalars in order of their first occurrence
  std::unordered_map<const TValData*, TArray> arrays_;
  std::unordered_map<const TValData*, int32_t> loopEnd_;  // inner loop index -> its END DO
};

bool TJamCheck::Run() {
  const int32_t last = BodyLast(span_);
  for (int32_t a = span_.BodyStart; a <= last && a < region_.EndIndex; a = EndOf(region_, a) + 1) {
    const int32_t kind = KindAt(region_, a);
    if (At(region_, a).Script || IsComment(kind) || kind == EndOfStatement) {
      continue;
    }
    if (!ScanStatement(a, EndOf(region_, a))) {
      return false;
    }
  }
  if (indexWritten_ || !inner_.empty() || ifDepth_ != 0) {
    return false;
  }
  for (const auto& entry : arrays_) {
    if (entry.second.Written && entry.second.Positions == 0) {
      return false;
    }
  }
  return PlaceCopies();
}

// Assignments, IF blocks, logical IFs with an assignment, block DO loops
// that count, END DO and CONTINUE; nothing else, and no labels.
bool TJamCheck::ScanStatement(int32_t a, int32_t e) {
  switch (KindAt(region_, a)) {
    case KwIf:
      return ScanIf(a, e);
    case KwElseIf:
      Uses(a + 1, e, -1);
      return true;
    case KwElse:
    case KwContinue:
      return true;
    case KwEndIf:
      --ifDepth_;
      return ifDepth_ >= 0;
    case KwDo:
      return ScanDo(a, e);
    case KwEndDo:
      if (inner_.empty() || inner_.back().EndDo != a) {
        return false;
      }
      inner_.pop_back();
      return true;
    case Word:
      return ScanAssignment(a, e, ifDepth_ > 0);
    default:
      return false;
  }
}

bool TJamCheck::ScanIf(int32_t a, int32_t e) {
  if (IsBlockIf(region_, a)) {
    Uses(a + 1, e, -1);
    ++ifDepth_;
    return true;
  }
  const int32_t action = AfterCondition(region_, a);
  Uses(a + 1, action, -1);
  if (KindAt(region_, action) == KwContinue) {
    return true;
  }
  return KindAt(region_, action) == Word && ScanAssignment(action, e, true);
}

bool TJamCheck::ScanDo(int32_t a, int32_t e) {
  TLoopSpan inner;
  if (KindAt(region_, a + 1) != Word || KindAt(region_, a + 2) != Assign ||
      !FindLoopSpan(region_, a, inner) || inner.Labelled || !inner.EndsWithEndDo ||
      inner.EndStart != inner.EndStop - 1 || At(region_, a + 1).Var == nullptr) {
    return false;
  }
  TDef def;
  def.ExprBegin = a + 3;
  def.ExprEnd = e;
  def.Conditional = ifDepth_ > 0;
  const TValData* var = At(region_, a + 1).Var;
  indexWritten_ = indexWritten_ || var == index_;
  for (const TInnerLoop& loop : inner_) {
    def.Around.push_back(loop.Index);
  }
  def.InnerStop = inner_.empty() ? -1 : inner_.back().EndDo;
  Occurs(a + 1, true);
  scalars_[var].Defs.push_back(def);
  Uses(a + 2, e, -1);
  inner_.push_back({inner.EndStart, var});
  loopEnd_[var] = std::max(loopEnd_[var], inner.EndStart);
  return true;
}

bool TJamCheck::ScanAssignment(int32_t t, int32_t e, bool conditional) {
  const TValData* var = At(region_, t).Var;
  int32_t assign = t;
  for (int32_t depth = 0; assign < e; ++assign) {
    int32_t kind = KindAt(region_, assign);
    depth += kind == LParen ? 1 : kind == RParen ? -1 : 0;
    if (kind == Assign && depth == 0) {
      break;
    }
  }
  if (var == nullptr || IsProcedure(*var) || assign >= e) {
    return false;
  }
  if (var->DimCount != 0) {
    arrays_[var].Written = true;
    Uses(t, e, -1);
    return true;
  }
  if (assign != t + 1) {
    return false;  // a substring or component: the scalar is set only in part
  }
  indexWritten_ = indexWritten_ || var == index_;
  TDef def;
  def.ExprBegin = assign + 1;
  def.ExprEnd = e;
  def.Conditional = conditional;
  for (const TInnerLoop& loop : inner_) {
    def.Around.push_back(loop.Index);
  }
  def.InnerStop = inner_.empty() ? -1 : inner_.back().EndDo;
  Occurs(t, true);
  scalars_[var].Defs.push_back(def);
  Uses(t + 1, e, -1);
  return true;
}

void TJamCheck::Uses(int32_t from, int32_t to, int32_t skip) {
  for (int32_t j = from; j < to; ++j) {
    if (j != skip && At(region_, j).Var != nullptr) {
      Occurs(j, false);
    }
  }
}

void TJamCheck::Occurs(int32_t j, bool def) {
  const TValData* var = At(region_, j).Var;
  if (IsProcedure(*var) || var == index_) {
    return;
  }
  if (var->DimCount != 0) {
    arrays_[var].Positions &= IndexPositions(j);
    return;
  }
  TScalar& scalar = scalars_[var];
  if (scalar.First < 0) {
    scalar.First = j;
    scalar.FirstIsDef = def;
    order_.push_back(var);
  }
  scalar.Last = j;
}

// The subscript positions of the array reference at j that are the loop
// index alone.
uint32_t TJamCheck::IndexPositions(int32_t j) const {
  if (KindAt(region_, j + 1) != LParen) {
    return 0;
  }
  uint32_t positions = 0;
  int32_t position = 0;
  int32_t records = 0;
  bool isIndex = false;
  int32_t depth = 1;
  for (int32_t k = j + 2; k < region_.EndIndex && KindAt(region_, k) != EndOfStatement; ++k) {
    const int32_t kind = KindAt(region_, k);
    depth += kind == LParen ? 1 : kind == RParen ? -1 : 0;
    if (depth == 0 || (kind == Comma && depth == 1)) {
      if (records == 1 && isIndex && position < 32) {
        positions |= 1u << position;
      }
      if (depth == 0) {
        break;
      }
      ++position;
      records = 0;
      continue;
    }
    isIndex = ++records == 1 && At(region_, k).Var == index_;
  }
  return positions;
}

bool ReadsItself(const TTuneRegion& region, const TDef& def, const TValData* var) {
  for (int32_t j = def.ExprBegin; j < def.ExprEnd; ++j) {
    if (At(region, j).Var == var) {
      return true;
    }
  }
  return false;
}

// A variable whose value is the same in every iteration while the body
// runs.
bool TJamCheck::Shared(const std::unordered_set<const TValData*>& shared,
                       const TValData* var) const {
  if (var == index_) {
    return false;
  }
  if (var->DimCount != 0) {
    auto found = arrays_.find(var);
    return found == arrays_.end() || !found->second.Written;
  }
  auto found = scalars_.find(var);
  return found == scalars_.end() || found->second.Defs.empty() || shared.count(var) != 0;
}

// The scalars the body sets to the same value in every iteration: set
// unconditionally before any read, from shared values only.
std::unordered_set<const TValData*> TJamCheck::SharedScalars() const {
  std::unordered_set<const TValData*> shared;
  for (const TValData* var : order_) {
    const TScalar& scalar = scalars_.at(var);
    bool eligible = scalar.FirstIsDef && !scalar.Defs.empty() &&
                    !ReadsItself(region_, scalar.Defs.front(), var);
    for (const TDef& def : scalar.Defs) {
      eligible = eligible && !def.Conditional;
    }
    if (eligible) {
      shared.insert(var);
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (const TValData* var : order_) {
      if (shared.count(var) == 0) {
        continue;
      }
      bool invariant = true;
      for (const TDef& def : scalars_.at(var).Defs) {
        for (int32_t j = def.ExprBegin; j < def.ExprEnd && invariant; ++j) {
          const TValData* read = At(region_, j).Var;
          invariant = read == nullptr || IsProcedure(*read) || Shared(shared, read);
        }
        for (const TValData* around : def.Around) {
          invariant = invariant && shared.count(around) != 0;
        }
      }
      if (!invariant) {
        shared.erase(var);
        changed = true;
      }
    }
  }
  return shared;
}

// Every other scalar the body sets takes a copy per iteration; it must be
// set before it is read in each iteration, and a value read after the loop
// must come from an assignment at the top of the body.
bool TJamCheck::PlaceCopies() {
  const std::unordered_set<const TValData*> shared = SharedScalars();
  for (const TValData* var : order_) {
    const TScalar& scalar = scalars_.at(var);
    if (scalar.Defs.empty() || shared.count(var) != 0) {
      continue;
    }
    const TDef& first = scalar.Defs.front();
    const bool live = LiveAfter(facts_, var, span_);
    if (!scalar.FirstIsDef || first.Conditional || ReadsItself(region_, first, var) ||
        (first.InnerStop >= 0 && scalar.Last > first.InnerStop)) {
      return false;
    }
    if (state_.MasksOf(*var).LoopMask != 0) {
      // The index of an inner unroll loop keeps its name: its loop is
      // written whole per iteration and nothing else reads it.
      auto end = loopEnd_.find(var);
      if (live || end == loopEnd_.end() || scalar.Last > end->second) {
        return false;
      }
      continue;
    }
    if (live && first.InnerStop >= 0) {
      return false;
    }
    Private.push_back(var);
    if (live) {
      Restored.push_back(var);
    }
  }
  return true;
}

}  // namespace

namespace {

std::string Statement(const TTuneRegion& region, int32_t r) {
  return StatementSource(ListOf(region), r);
}

// The loop of unroll variable u counts with the variable the region found.
bool CountsWithIndex(const TTuneRegion& region, int32_t u, const TLoopSpan& span) {
  int32_t r = span.Do + 1;
  if (span.Labelled) {
    r += KindAt(region, r + 1) == Comma ? 2 : 1;
  }
  return KindAt(region, span.Do) == KwDo && KindAt(region, r + 1) == Assign &&
         &At(region, r) == region.IndexVarToken[static_cast<size_t>(u)] &&
         At(region, r).Var != nullptr;
}

// The bounds are evaluated again for the remainder: nothing in the body
// may change them.
bool BoundsKept(const TTuneRegion& region, int32_t u, const TLoopSpan& span, TReporter& reporter) {
  const size_t k = static_cast<size_t>(u);
  std::unordered_set<const TValData*> bounds;
  for (int32_t j = region.InitBegin[k]; j >= 0 && j < span.BodyStart; ++j) {
    const TValData* var = At(region, j).Var;
    if (var != nullptr && !IsProcedure(*var)) {
      bounds.insert(var);
    }
  }
  const TValData* index = region.IndexVarToken[k]->Var;
  if (bounds.count(index) != 0) {
    reporter.ReportError(
        codegen_messages::UnrollBoundChanged(region.Name, index->Name, Statement(region, span.Do)));
    return false;
  }
  for (int32_t a = span.BodyStart; a <= BodyLast(span); a = EndOf(region, a) + 1) {
    const int32_t key = KindAt(region, ActionOf(region, a));
    const int32_t end = EndOf(region, a);
    int32_t depth = 0;
    for (int32_t j = a; j < end; ++j) {
      const TToken& record = At(region, j);
      depth += record.Kind == LParen ? 1 : record.Kind == RParen ? -1 : 0;
      // A call may change a variable it is given whole; READ what it reads.
      const bool given = key == KwCall && depth == 1 &&
                         (KindAt(region, j - 1) == LParen || KindAt(region, j - 1) == Comma) &&
                         (KindAt(region, j + 1) == RParen || KindAt(region, j + 1) == Comma);
      if (record.Var != nullptr && bounds.count(record.Var) != 0 &&
          (given || key == KwRead || record.Access == AccessKind::Write ||
           record.Access == AccessKind::ReadWrite)) {
        reporter.ReportError(codegen_messages::UnrollBoundChanged(
            region.Name, std::string(record.Text), Statement(region, span.Do)));
        return false;
      }
    }
  }
  return true;
}

// No statement of the body may leave it: a jump to a label outside, EXIT
// or CYCLE of the loop itself (or of a named construct), RETURN.
bool StaysInside(const TTuneRegion& region, const TLoopSpan& span, const TRegionFacts& facts,
                 TReporter& reporter) {
  const TTokenList& list = ListOf(region);
  std::unordered_set<int32_t> labels;  // a jump to the END DO stays inside too
  for (int32_t a = span.BodyStart; a <= span.EndStop; a = EndOf(region, a) + 1) {
    labels.insert(StatementLabel(list, a));
  }
  std::vector<int32_t> innerEnds;
  for (int32_t a = span.BodyStart; a <= BodyLast(span); a = EndOf(region, a) + 1) {
    while (!innerEnds.empty() && innerEnds.back() < a) {
      innerEnds.pop_back();
    }
    const int32_t key = ActionOf(region, a);
    const int32_t kind = KindAt(region, key);
    TLoopSpan inner;
    if ((kind == KwDo || kind == KwDoWhile) && FindLoopSpan(region, key, inner)) {
      innerEnds.push_back(inner.EndStop);
    }
    bool leaves = kind == KwReturn || ((kind == KwExit || kind == KwCycle) &&
                                       (innerEnds.empty() || KindAt(region, key + 1) == Word));
    std::vector<int32_t> references;
    FindLabelReferences(list, a, EndOf(region, a), references);
    for (int32_t r : references) {
      int32_t label = LeadingInt(At(region, r).Text);
      leaves = leaves || (labels.count(label) == 0 && facts.FormatLabels.count(label) == 0);
    }
    if (leaves) {
      reporter.ReportError(codegen_messages::UnrollLoopLeft(region.Name, Statement(region, a)));
      return false;
    }
  }
  return true;
}

// The checks of unroll variable u; false when the region was reported.
bool PlanLoop(const TTuneRegion& region, TUnrollState& state, int32_t u, const TRegionFacts& facts,
              TReporter& reporter) {
  const size_t k = static_cast<size_t>(u);
  if (state.DoTokIndex[k] < 0 || region.IndexVarToken[k] == nullptr) {
    reporter.ReportError(codegen_messages::UnrollLoopMissing(region.Name, region.VariedName[k]));
    return false;
  }
  TLoopSpan span;
  if (!FindLoopSpan(region, state.DoTokIndex[k], span)) {
    return true;  // the writers report the missing END DO
  }
  if (!CountsWithIndex(region, u, span)) {
    reporter.ReportError(
        codegen_messages::UnrollLoopNotCounted(region.Name, Statement(region, span.Do)));
    return false;
  }
  if (!BoundsKept(region, u, span, reporter) || !StaysInside(region, span, facts, reporter)) {
    return false;
  }
  const TValData* index = region.IndexVarToken[k]->Var;
  if (LiveAfter(facts, index, span)) {
    state.IndexReadAfter |= 1u << u;
  }
  TJamCheck check(region, state, u, span, facts);
  if (!span.Labelled && check.Run()) {
    state.JammedMask |= 1u << u;
    for (const TValData* var : check.Private) {
      state.PrivateMask[var] |= 1u << u;
    }
    state.Restored[k] = check.Restored;
  }
  return true;
}

}  // namespace

bool PlanUnrolling(const TTuneRegion& region, TUnrollState& state, TReporter& reporter) {
  state.JammedMask = 0;
  state.IndexReadAfter = 0;
  state.PrivateMask.clear();
  const TRegionFacts facts = FactsOf(region);
  bool planned = true;
  for (int32_t u = 0; u < region.VariedCount && u < kMaxVaried; ++u) {
    const size_t k = static_cast<size_t>(u);
    state.Restored[k].clear();
    if (static_cast<int64_t>(region.VariedTo[k]) - region.VariedFrom[k] < 1) {
      continue;  // never expanded
    }
    planned = PlanLoop(region, state, u, facts, reporter) && planned;
  }
  state.Plain = !planned;
  return planned;
}
