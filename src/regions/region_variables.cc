// Region variable analysis.
#include "regions/region_variables.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "directives/script.h"
#include "frontend/do_loops.h"
#include "frontend/text.h"

namespace {

bool Passable(const TValData& var) { return !var.IsArray || var.DimCount != 0; }

TToken& At(const TTuneRegion& region, int32_t i) {
  return *(*region.TokenList)[static_cast<size_t>(i)];
}

// What the records met so far in a forward scan of a region say of the
// next one: whether it stands in a setup block (which only the tuning
// driver runs), and whether it is assigned under a WHERE mask. The scans
// after the region are answered by the region index.
class TScanState {
 public:
  explicit TScanState(const TTuneRegion& region) : region_(region) {}

  // Takes in record i; call for every record of the scan, in order.
  void Step(int32_t i) {
    const TToken& t = At(region_, i);
    if (const TScript* script = t.Script.get()) {
      StepNested(i, *script);
      if (script->Mark == DirectiveMark::SubRegionStart) {
        Count(script->Kind, 1);
        open_.push_back(script->Kind);
      } else if (script->Mark == DirectiveMark::SubRegionEnd && !open_.empty()) {
        Count(open_.back(), -1);
        open_.pop_back();
      }
    }
    if (i == 0 || At(region_, i - 1).Kind == EndOfStatement) {
      StartStatement(i);
    }
  }

  // The current record belongs to a setup block: the region's copies in
  // the generated routines and the program around it never run it.
  bool InSetup() const { return setups_ > 0; }

  // The region holds another region; its call site asks for the case of
  // the problem size N.
  bool HoldsRegion() const { return holdsRegion_; }

  // The name is a varied parameter of a region nested here: that region's
  // cases replace it by numbers, so it is no variable of this one.
  bool NestedVaried(const std::string& name) const {
    for (const std::vector<std::string>& names : nestedVaried_) {
      for (const std::string& varied : names) {
        if (SameText(varied, name)) {
          return true;
        }
      }
    }
    return false;
  }

  // A write that keeps part of the old value: an array element or section,
  // a substring, a component (a(i) = 0, s(1:3) = 'abc', p%x = 1) or an
  // assignment under a WHERE mask. The variable stays live, as if read.
  bool PartialWrite(int32_t i) const {
    const int32_t next = i + 1;
    if (next >= static_cast<int32_t>(region_.TokenList->size())) {
      return false;
    }
    const TToken& after = At(region_, next);
    return after.Kind == LParen || after.Text == "%" || (i >= maskedFrom_ && i < maskedTo_);
  }

 private:
  void Count(DirectiveKind kind, int32_t step) {
    if (kind == DirectiveKind::Setup) {
      setups_ += step;
    }
  }

  void StepNested(int32_t i, const TScript& script) {
    if (script.Mark == DirectiveMark::RegionStart && i != region_.StartIndex) {
      holdsRegion_ = true;
      nestedVaried_.emplace_back();
    } else if (script.Mark == DirectiveMark::RegionEnd && i != region_.EndIndex &&
               !nestedVaried_.empty()) {
      nestedVaried_.pop_back();
    } else if (script.Kind == DirectiveKind::Varied && !nestedVaried_.empty() && script.Params) {
      for (const auto& param : *script.Params) {
        nestedVaried_.back().push_back(param->Name);
      }
    }
  }

  void StartStatement(int32_t a) {
    const TWhereStatement where = ClassifyWhere(*region_.TokenList, a);
    if (where.Kind == TWhereStatement::Masked) {
      maskedFrom_ = where.MaskFrom;  // WHERE (mask) y = x
      maskedTo_ = where.MaskTo;
    } else if (where.Kind == TWhereStatement::Opens) {
      ++whereDepth_;
    } else if (where.Kind == TWhereStatement::Ends) {
      whereDepth_ -= whereDepth_ > 0 ? 1 : 0;
    } else if (whereDepth_ > 0) {
      maskedFrom_ = a;
      maskedTo_ = where.End;
    }
  }

  const TTuneRegion& region_;
  std::vector<DirectiveKind> open_;  // the sub regions opened during the scan
  bool holdsRegion_ = false;
  std::vector<std::vector<std::string>> nestedVaried_;  // per open nested region
  int32_t setups_ = 0;
  int32_t whereDepth_ = 0;
  int32_t maskedFrom_ = -1;  // the records assigned under a mask: [from, to)
  int32_t maskedTo_ = -1;
};

}  // namespace

namespace {

// The records of a type part that give a kind: inside the parentheses after
// a type keyword other than CHARACTER (REAL(8), REAL(KIND=DP)), and after
// KIND= in those of CHARACTER.
void KindSelectorNames(const TTuneRegion& region, const TValData& var,
                       std::vector<TValData*>& names, std::unordered_set<TValData*>& seen) {
  for (int32_t i = var.TypeStart; i >= 0 && i + 1 < var.TypeEnd; ++i) {
    const int32_t kind = At(region, i).Kind;
    const bool typeKeyword = kind == KwInteger || kind == KwReal || kind == KwLogical ||
                             kind == KwComplex || kind == KwCharacter;
    if (!typeKeyword || At(region, i + 1).Kind != LParen) {
      continue;
    }
    bool selector = kind != KwCharacter;
    for (int32_t j = i + 2, depth = 1; j < var.TypeEnd && depth > 0; ++j) {
      const TToken& t = At(region, j);
      depth += t.Kind == LParen ? 1 : t.Kind == RParen ? -1 : 0;
      if (t.Kind == Comma && depth == 1) {
        selector = kind != KwCharacter;
      } else if (SameText(t.Text, "KIND") && At(region, j + 1).Kind == Assign) {
        selector = true;
      } else if (SameText(t.Text, "LEN") && At(region, j + 1).Kind == Assign) {
        selector = false;
      } else if (selector && t.Var != nullptr && seen.insert(t.Var).second) {
        names.push_back(t.Var);
      }
    }
  }
}

// The kind after the "_" of a literal (1.0_DP), or "".
std::string LiteralKind(const TToken& t) {
  if (t.Kind != IntConst && t.Kind != RealConst && t.Kind != StringConst) {
    return "";
  }
  const size_t underscore = t.Text.rfind('_');
  if (underscore == std::string::npos || underscore + 1 >= t.Text.size() ||
      !IsNameChar(t.Text[underscore + 1]) || IsDigit(t.Text[underscore + 1])) {
    return "";
  }
  return std::string(t.Text.substr(underscore + 1));
}

// Marks the named constants that give a kind to a declaration of the
// region's variables or to a literal in the region, and the names a module
// gives in their place: they become KindConstant entries, not passed.
// listed maps every variable of RegionVars to its position.
void MarkKindConstants(TTuneRegion& region, const TRegionIndex& index,
                       std::unordered_map<const TValData*, size_t>& listed) {
  std::vector<TValData*> kinds;
  std::unordered_set<TValData*> seen;
  std::unordered_set<std::string> suffixes;
  for (size_t k = 0; k < region.RegionVars.size(); ++k) {
    KindSelectorNames(region, *region.RegionVars[k].Var, kinds, seen);
  }
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    const std::string name = LiteralKind(At(region, i));
    if (!name.empty()) {
      suffixes.insert(UpperAscii(name));
    }
  }
  // The kinds of literals, by name among the unit's variables, taken in the
  // order of the variable list.
  const int32_t unit = At(region, region.StartIndex).Unit;
  std::vector<size_t> named;
  for (const std::string& suffix : suffixes) {
    const size_t position = index.FirstNamed(unit, suffix);
    if (position < region.ValList->size()) {
      named.push_back(position);
    }
  }
  std::sort(named.begin(), named.end());
  for (size_t position : named) {
    TValData* var = (*region.ValList)[position].get();
    if (seen.insert(var).second) {
      kinds.push_back(var);
    }
  }
  for (TValData* var : kinds) {
    if (!var->IsParameter && var->DeclIndex >= 0) {
      continue;  // a variable: the source does not compile
    }
    auto entry = listed.find(var);
    if (entry == listed.end()) {
      listed[var] = region.RegionVars.size();
      region.RegionVars.push_back({var->Name, var, false, true});
    } else {
      region.RegionVars[entry->second].Passed = false;
      region.RegionVars[entry->second].KindConstant = true;
    }
  }
}

}  // namespace

bool ProvidedBySharedInclude(std::string_view name) {
  return SameText(name, "MYID") || SameText(name, "IERR") || StartsWithText(name, "VEXNOR_") ||
         StartsWithText(name, "VEXNORLSM_") || StartsWithText(name, "MPI_") ||
         StartsWithText(name, "PMPI_");
}

void CollectRegionVars(TTuneRegion& region, const TRegionIndex& index) {
  std::vector<TRegionVar>& vars = region.RegionVars;
  vars.clear();
  std::unordered_map<const TValData*, size_t> listed;
  // Per entry: written inside and not yet known to be used afterwards.
  std::vector<bool> undecided;
  TScanState inside(region);
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    inside.Step(i);
    const TToken& t = At(region, i);
    if (t.Var == nullptr || listed.count(t.Var) != 0 || !Passable(*t.Var) || inside.InSetup() ||
        inside.NestedVaried(t.Var->Name)) {
      continue;
    }
    if (ProvidedBySharedInclude(t.Var->Name)) {
      region.UsesSharedNames = true;
      continue;
    }
    // Dummy arguments and variables whose value outlives the call (COMMON,
    // SAVE, DATA) are passed whatever the unit does afterwards.
    if (t.Var->IsArgument || t.Var->Persistent || t.Access == AccessKind::Read ||
        t.Access == AccessKind::ReadWrite ||
        (t.Access == AccessKind::Write && inside.PartialWrite(i))) {
      listed[t.Var] = vars.size();
      vars.push_back({t.Var->Name, t.Var, true});
      undecided.push_back(false);
    } else if (t.Access == AccessKind::Write) {
      listed[t.Var] = vars.size();
      vars.push_back({t.Var->Name, t.Var, false});
      undecided.push_back(true);
    }
  }

  // The call site of a nested region hands N to the lookup: the copies of
  // this region must have it.
  TValData* size = index.ProblemSize(At(region, region.StartIndex).Unit);
  if (inside.HoldsRegion() && size != nullptr && listed.count(size) == 0) {
    listed[size] = vars.size();
    vars.push_back({size->Name, size, true});
    undecided.push_back(false);
  }

  // A variable written inside is passed when its value is used afterwards:
  // the first use after the region decides, up to the end of the unit. A
  // write decides only where it certainly happens after the region: not in
  // a select sub region that does not hold the region. Uses in a setup
  // block opened after the region do not count. Inside a loop, the
  // statements of the loop before the region run again after it, before
  // those after the loop; a labelled loop ends with the whole of its
  // terminal statement. The END of a block construct (end select, end
  // where, ...) ends no unit.
  const TTokenList& list = *region.TokenList;
  const int32_t unitEnd = index.UnitEnd(region.EndIndex);
  const int32_t loop = index.OuterLoop(region.StartIndex, region.EndIndex);
  int32_t loopEnd = unitEnd;
  if (loop >= 0) {
    loopEnd = std::min(StatementEnd(list, At(region, loop).EndDoIndex) + 1, unitEnd);
  }
  const std::pair<int32_t, int32_t> parts[] = {
      {region.EndIndex, loopEnd}, {loop, loop >= 0 ? region.StartIndex : loop}, {loopEnd, unitEnd}};
  // A jump back to a label above the region (GO TO 30 with 30 before it)
  // runs the statements from that label to the region again: their reads
  // are later uses too, if the jump comes before the use that decides.
  const int32_t runStart = index.RunStart(region.StartIndex);
  for (size_t k = 0; k < vars.size(); ++k) {
    if (!undecided[k]) {
      continue;
    }
    int32_t target = TRegionIndex::kNever;
    for (const auto& [from, to] : parts) {
      if (from >= to) {
        continue;
      }
      TRegionIndex::TDecision decision = index.FirstDecision(vars[k].Var, from, to);
      target = std::min(
          target,
          index.LowestTarget(from, decision.Position >= 0 ? decision.Position + 1 : to, runStart));
      if (decision.Position >= 0) {
        vars[k].Passed = decision.Read;
        break;
      }
    }
    if (!vars[k].Passed && target < region.StartIndex) {
      vars[k].Passed = index.ReadIn(vars[k].Var, target, region.StartIndex);
    }
  }
  // Entries still undecided are locals: they were never marked Passed.

  // A passed array brings the variables of its type and dimension text, and
  // so does every declared variable that the generated routines declare
  // themselves (a local w(n) needs n).
  for (size_t k = 0; k < vars.size(); ++k) {
    const TValData* var = vars[k].Var;
    bool passedArray = vars[k].Passed && var->IsArray && var->DimCount != 0;
    if (!passedArray && var->TypeStart < 0) {
      continue;
    }
    auto bring = [&](int32_t from, int32_t to) {
      for (int32_t i = from; i >= 0 && i < to; ++i) {
        TValData* needed = At(region, i).Var;
        if (needed == nullptr || listed.count(needed) != 0 || !Passable(*needed)) {
          continue;
        }
        if (ProvidedBySharedInclude(needed->Name)) {
          region.UsesSharedNames = true;
          continue;
        }
        listed[needed] = vars.size();
        vars.push_back({needed->Name, needed, true});
      }
    };
    bring(var->TypeStart, var->TypeEnd);
    bring(var->DimStart, var->DimEnd);
  }
  MarkKindConstants(region, index, listed);
}

// A selection by declaration position: at each passed entry, the later
// passed entry with the smallest declaration index below its own (the first
// such entry on ties) is exchanged with it. A segment tree over the entries
// finds that entry without a scan.
void OrderRegionVars(TTuneRegion& region) {
  std::vector<TRegionVar>& vars = region.RegionVars;
  const size_t n = vars.size();
  if (n < 2) {
    return;
  }
  const int32_t none = std::numeric_limits<int32_t>::max();
  size_t leaves = 1;
  while (leaves < n) {
    leaves *= 2;
  }
  // Each node: the smallest key of its range and the first position holding it.
  std::vector<std::pair<int32_t, size_t>> tree(2 * leaves, {none, n});
  auto key = [&](size_t k) { return vars[k].Passed ? vars[k].Var->DeclIndex : none; };
  auto set = [&](size_t k) {
    size_t node = leaves + k;
    tree[node] = {key(k), k};
    for (node /= 2; node >= 1; node /= 2) {
      const auto& left = tree[2 * node];
      const auto& right = tree[2 * node + 1];
      tree[node] = right.first < left.first ? right : left;
    }
  };
  for (size_t k = 0; k < n; ++k) {
    set(k);
  }
  auto minimumFrom = [&](size_t from) {
    std::pair<int32_t, size_t> best{none, n};
    size_t lo = from + leaves;
    size_t hi = n - 1 + leaves;
    std::vector<size_t> rightNodes;
    while (lo <= hi) {
      if (lo % 2 == 1) {
        if (tree[lo].first < best.first) {
          best = tree[lo];
        }
        ++lo;
      }
      if (hi % 2 == 0) {
        rightNodes.push_back(hi);
        --hi;
      }
      lo /= 2;
      hi /= 2;
    }
    for (auto it = rightNodes.rbegin(); it != rightNodes.rend(); ++it) {
      if (tree[*it].first < best.first) {
        best = tree[*it];
      }
    }
    return best;
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    if (!vars[i].Passed) {
      continue;
    }
    std::pair<int32_t, size_t> best = minimumFrom(i + 1);
    if (best.second < n && best.first < vars[i].Var->DeclIndex) {
      std::swap(vars[i], vars[best.second]);
      set(i);
      set(best.second);
    }
  }
}

TVarMasks& TMaskBoard::Of(const TValData& var) {
  const size_t place = var.Position;
  if (place >= masks_.size()) {
    const size_t size = std::max(place + 1, 2 * masks_.size());
    masks_.resize(size);
    listed_.resize(size);
  }
  if (!listed_[place]) {
    listed_[place] = true;
    listedPlaces_.push_back(place);
  }
  return masks_[place];
}

bool TMaskBoard::Empty() {
  size_t kept = 0;
  for (const size_t place : listedPlaces_) {
    if (masks_[place].Any()) {
      listedPlaces_[kept++] = place;
    } else {
      listed_[place] = false;
    }
  }
  listedPlaces_.resize(kept);
  return kept == 0;
}

void TMaskBoard::Clear() {
  for (const size_t place : listedPlaces_) {
    masks_[place] = TVarMasks{};
    listed_[place] = false;
  }
  listedPlaces_.clear();
}

void PropagateDependence(TTuneRegion& region, TMaskBoard& masks) {
  const int32_t end = region.EndIndex;
  for (int32_t i = region.StartIndex; i <= end; ++i) {
    TToken& target = At(region, i);
    if (target.Var == nullptr || target.Access != AccessKind::Write) {
      continue;
    }
    uint32_t subscripts = 0;
    uint32_t values = 0;
    int32_t j = i + 1;
    for (; j < end && At(region, j).Kind != Assign && At(region, j).Kind != EndOfStatement; ++j) {
      if (At(region, j).Var != nullptr) {
        subscripts |= masks.Read(*At(region, j).Var).DependMask;
      }
    }
    for (; j < end && At(region, j).Kind != EndOfStatement; ++j) {
      if (At(region, j).Var != nullptr) {
        values |= masks.Read(*At(region, j).Var).DependMask;
      }
    }
    const uint32_t depends = values & ~subscripts;
    if (depends != 0) {
      masks.Of(*target.Var).DependMask |= depends;
    }
    i = j;
  }
}

void BuildRefValStr(TTuneRegion& region, TMaskBoard& masks) {
  region.SavedMasks.clear();
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    const TValData* var = At(region, i).Var;
    if (var == nullptr) {
      continue;
    }
    const TVarMasks saved = masks.Read(*var);
    region.SavedMasks.push_back(saved.LoopMask);
    region.SavedMasks.push_back(saved.BoundMask);
    region.SavedMasks.push_back(saved.DependMask);
  }
  region.RefValStr.clear();
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    TToken& t = At(region, i);
    if (t.Var == nullptr) {
      continue;
    }
    const TVarMasks masked = masks.Read(*t.Var);
    if (masked.DependMask != 0) {
      region.RefValStr += t.Text;
      region.RefValStr += ",";
    }
    if (masked.Any()) {
      masks.Of(*t.Var) = TVarMasks{};
    }
  }
}

void RestoreMasks(const TTuneRegion& region, int32_t from, int32_t to, TMaskTable& masks) {
  const int32_t size = static_cast<int32_t>(region.TokenList->size());
  size_t next = 0;
  for (int32_t i = std::max(from, 0); i <= to && i < size && next + 3 <= region.SavedMasks.size();
       ++i) {
    const TValData* var = At(region, i).Var;
    if (var == nullptr) {
      continue;
    }
    TVarMasks& restored = masks[var];
    restored.LoopMask = region.SavedMasks[next];
    restored.BoundMask = region.SavedMasks[next + 1];
    restored.DependMask = region.SavedMasks[next + 2];
    next += 3;
  }
}
