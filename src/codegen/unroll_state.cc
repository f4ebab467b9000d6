// The candidate writers' working state and the names it gives.
#include "codegen/unroll_state.h"

#include <algorithm>

#include "frontend/do_loops.h"
#include "frontend/text.h"

// Masks is filled once, from the region's records, when the state is built; MasksOf answers from
// it.
TUnrollState::TUnrollState(const TTuneRegion& region) {
  RestoreMasks(region, region.StartIndex, region.EndIndex, Masks);
}

// Clears what one preparation leaves behind, including the cached region labels, so the next
// ResetLabels collects them again. A loop with no index variable gets an empty name, so its three
// derived names start from the bare suffixes "m", "i" and "l".
void TUnrollState::PrepareNames(const TTuneRegion& region) {
  UnrollCount = region.VariedCount;
  Shapes.clear();
  StatementLoops.clear();
  regionLabels_.reset();
  LineIndents.clear();
  for (int32_t u = 0; u < region.VariedCount && u < kMaxVaried; ++u) {
    size_t i = static_cast<size_t>(u);
    const TToken* doToken = region.DoToken[i];
    DoTokIndex[i] = doToken != nullptr ? doToken->Index : -1;
    const TToken* index = region.IndexVarToken[i];
    std::string name = index != nullptr && index->Var != nullptr ? index->Var->Name : "";
    IndexName[i] = name;
    IndexRef[i] = name;
    BlockCountName[i] = UniqueName(region, name, "m");
    BlockIndexName[i] = UniqueName(region, name, "i");
    RemainderName[i] = UniqueName(region, name, "l");
  }
}

// Decodes the 1-based case number k as a mixed-radix number, the last loop the least significant
// digit. Example: ranges 3 and 2, k = 4 gives t = 3; loop 1 takes 3 % 2 = 1 (Depth 2), t = 1; loop
// 0 takes 1 % 3 = 1 (Depth 2). A loop is active only when its Depth exceeds 1. The range is
// clamped to 1 so the modulo never divides by zero.
void TUnrollState::SetCase(const TTuneRegion& region, int32_t k) {
  CurCase = k;
  ActiveMask = 0;
  CaseMask = 0;
  int64_t t = k - 1;
  for (int32_t u = std::min(region.VariedCount, kMaxVaried) - 1; u >= 0; --u) {
    size_t i = static_cast<size_t>(u);
    int64_t range = static_cast<int64_t>(region.VariedTo[i]) - region.VariedFrom[i] + 1;
    if (range < 1) {
      range = 1;
    }
    int64_t c = t % range;
    Depth[i] = static_cast<int32_t>(c + 1);
    if (c >= 1) {
      ActiveMask |= 1u << u;
    }
    t /= range;
  }
  CaseMask = ActiveMask;
}

// A variable has copies only over its private loops that are expanded in the current case, and
// none when the region is Plain.
uint32_t TUnrollState::CopyMask(const TValData& var) const {
  auto found = PrivateMask.find(&var);
  return Plain || found == PrivateMask.end() ? 0 : found->second & CaseMask;
}

// Unlike CopyMask, this is not limited to the current case.
uint32_t TUnrollState::LoopsOf(const TValData& var) const {
  auto found = PrivateMask.find(&var);
  return MasksOf(var).DependMask | (found == PrivateMask.end() ? 0 : found->second);
}

// Copy 0 keeps the variable's own name, and copy n is named with n + 1. Names are built on demand
// and cached per variable, and a negative number gives the own name.
const std::string& TUnrollState::NameOfCopy(const TTuneRegion& region, const TValData& var,
                                            int32_t number) const {
  std::vector<std::string>& names = copyNames_[&var];
  if (names.empty()) {
    names.push_back(var.Name);
  }
  while (static_cast<int32_t>(names.size()) <= number) {
    names.push_back(CopyName(region, var.Name, static_cast<int32_t>(names.size()) + 1));
  }
  return names[static_cast<size_t>(number < 0 ? 0 : number)];
}

// Each candidate starts from its own copy of the region's labels, so labels one candidate reserves
// do not carry into the next.
void TUnrollState::ResetLabels(const TTuneRegion& region) {
  if (regionLabels_ == nullptr) {
    // The labels the region holds, the same for every candidate.
    regionLabels_ = std::make_unique<TLabelSource>();
    const TTokenList& list = *region.TokenList;
    for (int32_t a = region.StartIndex; a <= region.EndIndex; a = StatementEnd(list, a) + 1) {
      regionLabels_->Reserve(StatementLabel(list, a));
    }
  }
  Labels = std::make_unique<TLabelSource>(*regionLabels_);
  LabelScopes.clear();
}

const TVarMasks& TUnrollState::MasksOf(const TValData& var) const {
  static const TVarMasks kNone;
  auto found = Masks.find(&var);
  return found != Masks.end() ? found->second : kNone;
}

namespace {

// Compares the name with each region variable's name using SameText.
bool NameTaken(const TTuneRegion& region, const std::string& name) {
  for (const TRegionVar& entry : region.RegionVars) {
    if (SameText(entry.Var->Name, name)) {
      return true;
    }
  }
  return false;
}

// Appends at most 100 underscores; after that the name is returned even if it is still taken.
std::string MadeUnique(const TTuneRegion& region, std::string name) {
  for (int tries = 0; tries < 100 && NameTaken(region, name); ++tries) {
    name += "_";
  }
  return name;
}

// A name without its trailing decimal digits; a name of digits only
// stays whole.
std::string WithoutTrailingDigits(const std::string& name) {
  // Example: "t12" becomes "t", and "12" stays "12".
  size_t end = name.size();
  while (end > 0 && IsDigit(name[end - 1])) {
    --end;
  }
  return end == 0 ? name : name.substr(0, end);
}

}  // namespace

std::string UniqueName(const TTuneRegion& region, const std::string& base,
                       const std::string& suffix) {
  return MadeUnique(region, base + suffix);
}

// Example: with t and t2 in the region, copy 2 of t would start from base "t", which t2 also
// gives; since t is taken, the base becomes "t_" and the result "t_2".
std::string CopyName(const TTuneRegion& region, const std::string& name, int32_t h) {
  std::string base = WithoutTrailingDigits(name);
  // Variables t, t2 and t3 of one region would all name their copies t2,
  // t3, ...: each then keeps its whole name.
  bool shared = false;
  for (const TRegionVar& entry : region.RegionVars) {
    shared = shared || (!SameText(entry.Var->Name, name) &&
                        SameText(WithoutTrailingDigits(entry.Var->Name), base));
  }
  if (shared && NameTaken(region, name)) {
    base = name + "_";
  }
  return MadeUnique(region, base + std::to_string(h));
}

// The cap is checked after each factor, so the int64 product stays far from overflow.
int32_t DepthProduct(const TUnrollState& state, uint32_t mask) {
  int64_t product = 1;
  for (int32_t u = 0; u < kMaxVaried; ++u) {
    if ((mask & (1u << u)) != 0) {
      product *= state.Depth[static_cast<size_t>(u)];
    }
    if (product > 1000000) {
      return 1000000;
    }
  }
  return static_cast<int32_t>(product);
}
