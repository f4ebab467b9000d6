// Pass 4: system variables, region collection and ordering.
#include "regions/pass4.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "directives/directive_parser.h"
#include "directives/script.h"
#include "frontend/text.h"
#include "platform/threads.h"
#include "regions/region_index.h"
#include "regions/region_variables.h"
#include "regions/regions_messages.h"
#include "regions/system_variables.h"

TPass4::TPass4(TTokenList& tokenList, TValList& valList, TRegionList& regionList,
               TReporter& reporter)
    : TokenList(tokenList), ValList(valList), RegionList(regionList), Reporter(reporter) {}

namespace {

// What a scoping unit says about the names it may use without declaring
// them.
struct TScopeFacts {
  bool ImplicitNone = false;
  // Names may come from elsewhere: a USE statement, or an INCLUDE of a file
  // other than the shared include file.
  bool ForeignNames = false;
  // The unit's heading record (PROGRAM, SUBROUTINE, FUNCTION, MODULE); -1
  // for a main program without one.
  int32_t Heading = -1;
};

// A scoping unit: the program unit's number and the heading record.
using TScope = std::pair<int32_t, int32_t>;

bool IsUnitHeading(TokenKind kind) {
  return kind == KwProgram || kind == KwSubroutine || kind == KwFunction || kind == KwModule;
}

// The facts of the scoping units around each record, walked in order: a
// unit nested in another (a module procedure, an internal procedure)
// starts with the facts of its host. The walk need only step on the
// records that can change them (the first of each run of a unit, headings,
// IMPLICIT, USE, INCLUDE) and on those it is asked about.
class TScopeWalk {
 public:
  explicit TScopeWalk(const TTokenList& list) : list_(list) {}

  void Step(size_t i) {
    const TToken& record = *list_[i];
    if (record.Unit != unit_) {
      unit_ = record.Unit;
      levels_.assign(1, TScopeFacts{});
    }
    const size_t depth = static_cast<size_t>(std::max(record.UnitDepth, 0));
    if (levels_.size() < depth + 2) {
      levels_.resize(depth + 2);
    }
    if (IsUnitHeading(record.Kind)) {
      levels_[depth + 1] = depth >= 1 ? levels_[depth] : TScopeFacts{};
      levels_[depth + 1].Heading = static_cast<int32_t>(i);
    } else if (record.Kind == KwImplicit && SameText(NextText(i), "NONE")) {
      levels_[depth].ImplicitNone = true;
    } else if (record.Kind == KwUse ||
               (record.Kind == KwInclude && !SameText(Unquoted(NextText(i)), "VexnorScript.h"))) {
      levels_[depth].ForeignNames = true;
    }
  }

  const TScopeFacts& At(size_t i) const {
    const size_t depth = static_cast<size_t>(std::max(list_[i]->UnitDepth, 0));
    return levels_[std::min(depth, levels_.size() - 1)];
  }

  TScope ScopeOf(size_t i) const { return {list_[i]->Unit, At(i).Heading}; }

 private:
  std::string_view NextText(size_t i) const {
    return i + 1 < list_.size() ? list_[i + 1]->Text : std::string_view();
  }

  static std::string_view Unquoted(std::string_view text) {
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
  }

  const TTokenList& list_;
  int32_t unit_ = -1;
  std::vector<TScopeFacts> levels_ = std::vector<TScopeFacts>(1);
};

// A Vexnor_DynPefThis directive writes the parameter call of the dynamic
// region it names at its own place; that call uses the problem size N and
// the case variable of the region's scoping unit, so the two must share
// it. A name of no dynamic region would be dropped.
void CheckDynPefThis(const TTokenList& list,
                     const std::vector<std::pair<size_t, TScope>>& directives,
                     const std::vector<std::pair<const TTuneRegion*, TScope>>& regions,
                     TReporter& reporter) {
  // By upper-case name: the scope of the dynamic regions of that name, and
  // whether they stand in more than one.
  struct TNamed {
    TScope Scope;
    bool Mixed = false;
  };
  std::unordered_map<std::string, TNamed> dynamic;
  for (const auto& [region, scope] : regions) {
    if (region->TuneKind == TuneKind::Dynamic) {
      auto entry = dynamic.emplace(UpperAscii(region->Name), TNamed{scope});
      entry.first->second.Mixed = entry.first->second.Mixed || entry.first->second.Scope != scope;
    }
  }
  for (const auto& [i, scope] : directives) {
    const TToken& record = *list[i];
    const std::string name = DynPefThisName(*record.Script);
    if (name.empty()) {
      continue;  // the directive's form is reported
    }
    auto found = dynamic.find(UpperAscii(name));
    if (found == dynamic.end()) {
      reporter.ReportError(regions_messages::DynPefThisWithoutRegion(name, record.Script->Text,
                                                                     DirectiveLine(record)));
    } else if (found->second.Mixed || found->second.Scope != scope) {
      reporter.ReportError(regions_messages::DynPefThisInOtherUnit(name, record.Script->Text,
                                                                   DirectiveLine(record)));
    }
  }
}

// What the walk of the pass does at a directive: set a system variable,
// build a region, check a region end, note a Vexnor_DynPefThis directive,
// or nothing.
enum class TDirectiveStep : uint8_t { Setting, Region, RegionEnd, DynPefThis, None };

// The steps of the directives in the order of the walk. The sub regions
// open inside a setup block, the block's own included: its statement lines
// are statements of the tuning driver, not settings.
class TDirectiveSteps {
 public:
  TDirectiveStep Next(const TScript& script) {
    if (script.Mark == DirectiveMark::SubRegionStart &&
        (setupDepth_ > 0 || script.Kind == DirectiveKind::Setup)) {
      ++setupDepth_;
    } else if (script.Mark == DirectiveMark::SubRegionEnd && setupDepth_ > 0) {
      --setupDepth_;
    } else if (script.Mark == DirectiveMark::RegionEnd) {
      setupDepth_ = 0;  // a block left open ends with its region
    }
    if (script.Kind == DirectiveKind::Statement && setupDepth_ == 0) {
      return TDirectiveStep::Setting;
    }
    if (script.Mark == DirectiveMark::RegionStart) {
      return TDirectiveStep::Region;
    }
    if (script.Mark == DirectiveMark::RegionEnd) {
      return TDirectiveStep::RegionEnd;
    }
    if (script.Kind == DirectiveKind::DynPefThis) {
      return TDirectiveStep::DynPefThis;
    }
    return TDirectiveStep::None;
  }

 private:
  int32_t setupDepth_ = 0;
};

// The regions of the walk, built ahead of their turns on a second thread,
// and on this one while it waits for the second. Each is built on a clear
// mask board of its thread, with what it says kept. At its turn a region is
// taken as built when the regions before it left the board of the walk
// clear and it left its own clear too; otherwise (a region whose building
// stopped early left masks set) it is built again at its turn, on the
// board of the walk. A region not taken yet at its turn is built then.
class TRegionsAhead {
 public:
  TRegionsAhead(TTokenList& list, TValList& vars, const TRegionIndex& index,
                std::vector<int32_t> starts, TPass4::TBuilding building)
      : list_(list),
        vars_(vars),
        index_(index),
        starts_(std::move(starts)),
        built_(starts_.size()),
        jobs_(
            starts_.size(), [](size_t) { return platform::TJobsAhead::TAdmission::MakeAhead; },
            [this](size_t job, size_t thread) { Build(job, thread); }) {
    if (building == TPass4::TBuilding::Ahead && starts_.size() >= 2) {
      second_ = platform::StartSignalFreeThread([this] { jobs_.Work(); });
    } else if (building == TPass4::TBuilding::AllAheadFirst) {
      jobs_.Work();
    }
  }
  ~TRegionsAhead() {
    jobs_.Stop();
    if (second_.joinable()) {
      second_.join();
    }
  }
  TRegionsAhead(const TRegionsAhead&) = delete;
  TRegionsAhead& operator=(const TRegionsAhead&) = delete;

  // Region k (from 0) at its turn, with what it says said to the reporter.
  std::unique_ptr<TTuneRegion> Take(size_t k, TMaskBoard& board, TReporter& reporter) {
    TBuilt& built = built_[k];
    if (jobs_.AwaitTurn(k) && !built.LeftMasks && board.Empty()) {
      built.Said.ReplayTo(reporter);
      return std::move(built.Region);
    }
    built = TBuilt();
    return std::make_unique<TTuneRegion>(list_, vars_, starts_[k], k + 1, reporter, index_,
                                         board);
  }

 private:
  struct TBuilt {
    std::unique_ptr<TTuneRegion> Region;
    TReporterRecord Said;
    bool LeftMasks = false;
  };

  // Region j ahead of its turn, on thread 0 (the walk's) or 1.
  void Build(size_t j, size_t thread) {
    TBuilt& built = built_[j];
    TMaskBoard& board = boards_[thread];
    built.Region = std::make_unique<TTuneRegion>(list_, vars_, starts_[j], j + 1, built.Said,
                                                 index_, board);
    built.LeftMasks = !board.Empty();
    board.Clear();
  }

  TTokenList& list_;
  TValList& vars_;
  const TRegionIndex& index_;
  const std::vector<int32_t> starts_;
  std::vector<TBuilt> built_;
  TMaskBoard boards_[2];
  platform::TJobsAhead jobs_;
  platform::TThread second_;
};

}  // namespace

void TPass4::Run() {
  std::unique_ptr<TRegionIndex> ownIndex;
  if (Index == nullptr) {
    ownIndex = std::make_unique<TRegionIndex>(TokenList, ValList);
  }
  const TRegionIndex& index = Index != nullptr ? *Index : *ownIndex;
  std::unordered_set<int32_t> unitsDeclaringN;
  for (const auto& var : ValList) {
    if (SameText(var->Name, "N") && (var->DeclIndex >= 0 || var->TypeDeclared)) {
      unitsDeclaringN.insert(var->Unit);
    }
  }
  // The regions are built ahead of the walk that places them.
  std::vector<int32_t> starts;
  TDirectiveSteps steps;
  for (const int32_t record : index.WalkRecords()) {
    const TScript* script = TokenList[static_cast<size_t>(record)]->Script.get();
    if (script != nullptr && steps.Next(*script) == TDirectiveStep::Region) {
      starts.push_back(record);
    }
  }
  TRegionsAhead ahead(TokenList, ValList, index, std::move(starts), Building);
  TMaskBoard masks;
  TScopeWalk scopes(TokenList);
  int32_t reach = -1;  // the end of the last outermost region
  steps = TDirectiveSteps();
  // The Vexnor_DynPefThis directives and the regions, with their scopes.
  std::vector<std::pair<size_t, TScope>> dynPefThis;
  std::vector<std::pair<const TTuneRegion*, TScope>> placed;
  // Records between those of the walk change neither the scope facts nor
  // anything below.
  for (const int32_t record : index.WalkRecords()) {
    const size_t i = static_cast<size_t>(record);
    scopes.Step(i);
    TScript* script = TokenList[i]->Script.get();
    if (script == nullptr) {
      continue;
    }
    const std::string problem = CheckDirectiveForm(*script, DirectiveLine(*TokenList[i]));
    if (!problem.empty()) {
      Reporter.ReportError(problem);
    }
    const TDirectiveStep step = steps.Next(*script);
    if (step == TDirectiveStep::Setting) {
      if (!script->Words.empty() && !ReadSystemVariable(script->Words[0])) {
        return;
      }
    } else if (step == TDirectiveStep::Region) {
      RegionList.push_back(ahead.Take(RegionList.size(), masks, Reporter));
      script->Region = RegionList.back().get();
      // The call site that replaces an outermost region hands the problem
      // size N of its unit to the lookup.
      const TTuneRegion& region = *RegionList.back();
      const TScopeFacts& facts = scopes.At(i);
      if (static_cast<int32_t>(i) > reach && facts.ImplicitNone && !facts.ForeignNames &&
          unitsDeclaringN.count(TokenList[i]->Unit) == 0) {
        Reporter.ReportError(regions_messages::ProblemSizeUndeclared(region.Name));
      }
      reach = std::max(reach, region.EndIndex);
      placed.emplace_back(&region, scopes.ScopeOf(i));
    } else if (step == TDirectiveStep::RegionEnd) {
      CheckRegionEnd(index, static_cast<int32_t>(i));
    } else if (step == TDirectiveStep::DynPefThis) {
      dynPefThis.emplace_back(i, scopes.ScopeOf(i));
    }
  }
  CheckDynPefThis(TokenList, dynPefThis, placed, Reporter);
  CheckTuningSizes();
  SortRegions();
}

// A region end closes the latest region start still open; one of another
// keyword than install, static or dynamic is reported where its start was
// not (that start is reported itself).
void TPass4::CheckRegionEnd(const TRegionIndex& index, int32_t end) {
  const TToken& record = *TokenList[static_cast<size_t>(end)];
  const int32_t start = index.MatchingStart(end);
  if (start < 0) {
    Reporter.ReportError(
        regions_messages::RegionEndWithoutStart(record.Script->Text, DirectiveLine(record)));
    return;
  }
  if (TuneKindOf(record.Script->Kind) == TuneKind::None &&
      TuneKindOf(TokenList[static_cast<size_t>(start)]->Script->Kind) != TuneKind::None) {
    Reporter.ReportError(
        regions_messages::NotATuningKindAtEnd(record.Script->Text, DirectiveLine(record)));
  }
}

// The tuning runs go from the start size up to the end size.
void TPass4::CheckTuningSizes() {
  const int32_t start = SysVars.Find("Vexnor_STARTTUNESIZE");
  const int32_t end = SysVars.Find("Vexnor_ENDTUNESIZE");
  if (start >= 0 && end >= 0 && SysVars.Value(start) > SysVars.Value(end)) {
    Reporter.ReportError(
        regions_messages::StartSizeAboveEndSize(SysVars.Value(start), SysVars.Value(end)));
  }
}

// A statement directive of the form name = integer sets a system variable.
// Returns false when the pass must end.
bool TPass4::ReadSystemVariable(const std::string& statement) {
  size_t equals = statement.find('=');
  if (equals == std::string::npos) {
    return true;
  }
  std::string name = TrimControl(statement.substr(0, equals));
  int32_t value = 0;
  if (!ReadIntegerConstant(TrimControl(statement.substr(equals + 1)), value)) {
    Reporter.ReportError(regions_messages::NotAnIntegerConstant(statement));
    return false;
  }
  if (!SysVars.Add(name, value)) {
    Reporter.ReportError(regions_messages::SetTwice(statement));
    return false;
  }
  Reporter.LogLine(regions_messages::SystemVariable(statement));
  // The settings take values the generated code can work with; the other
  // names of the shared include file are no settings. The pass goes on,
  // and the run stops after it.
  if (const TSystemVariableRange* range = FindSystemVariableRange(name)) {
    if (value < range->Least || value > range->Most) {
      Reporter.ReportError(
          regions_messages::SystemVariableOutside(range->Name, range->Least, range->Most, statement));
    }
    return true;
  }
  if (StartsWithText(name, "VEXNOR_") || StartsWithText(name, "VEXNORLSM_")) {
    Reporter.ReportError(regions_messages::UnknownSystemVariable(name, statement));
  }
  return true;
}

bool TSysVarTable::Add(const std::string& name, int32_t value) {
  if (Find(name) >= 0) {
    return false;
  }
  index_.emplace(CaseBlindHash(name), static_cast<int32_t>(entries_.size()));
  entries_.emplace_back(name, value);
  return true;
}

int32_t TSysVarTable::Find(std::string_view name) const {
  const auto [first, last] = index_.equal_range(CaseBlindHash(name));
  for (auto at = first; at != last; ++at) {
    if (SameText(entries_[static_cast<size_t>(at->second)].first, name)) {
      return at->second;
    }
  }
  return -1;
}

void TPass4::SortRegions() {
  std::vector<int32_t> numbers;
  for (const auto& region : RegionList) {
    numbers.push_back(region->Number);
  }
  TRegionList sorted;
  for (size_t k : ExchangeSortOrder(numbers)) {
    sorted.push_back(std::move(RegionList[k]));
  }
  RegionList = std::move(sorted);
}

// The exchange sort (for each position i, for each later j: exchange when
// key j < key i) puts at each position the first smallest key of the rest
// and moves the earlier smaller keys one such place on. So, for every key
// x, the entries with keys up to x keep the places they hold, less the
// first at each step; an entry of key x moves only when it is the first of
// its key with no smaller key before it, and then to the place of the
// first smaller key after it. In ranks among the places of keys up to x:
// an entry of key x at rank r (while r < L, the count of smaller keys)
// moves to rank r + c(r), c(r) being the count of entries of key x with at
// most r smaller keys before them; entries of key x leave in rank order
// once the smaller ones are gone.
std::vector<size_t> ExchangeSortOrder(const std::vector<int32_t>& keys) {
  const size_t n = keys.size();
  std::vector<size_t> byKey(n);
  for (size_t k = 0; k < n; ++k) {
    byKey[k] = k;
  }
  std::stable_sort(byKey.begin(), byKey.end(),
                   [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<size_t> placed(n + 1, 0);  // Fenwick tree of the entries of smaller keys
  auto smallerBefore = [&placed](size_t k) {
    size_t count = 0;
    for (size_t i = k; i > 0; i -= i & (~i + 1)) {
      count += placed[i];
    }
    return count;
  };
  std::vector<size_t> order;
  order.reserve(n);
  for (size_t first = 0; first < n;) {
    size_t last = first;
    while (last < n && keys[byKey[last]] == keys[byKey[first]]) {
      ++last;
    }
    const int64_t smaller = static_cast<int64_t>(first);
    const size_t count = last - first;
    std::vector<int64_t> before(count);  // non-decreasing
    for (size_t m = 0; m < count; ++m) {
      before[m] = static_cast<int64_t>(smallerBefore(byKey[first + m]));
    }
    std::vector<std::pair<int64_t, size_t>> ranks;
    for (size_t m = 0; m < count; ++m) {
      int64_t r = before[m] + static_cast<int64_t>(m);
      while (r < smaller) {
        // c(r) stays the same up to the next entry with more smaller keys
        // before it: jump over the steps in between at once.
        const auto next = std::upper_bound(before.begin(), before.end(), r);
        const int64_t step = next - before.begin();
        const int64_t limit = std::min(next == before.end() ? smaller : *next, smaller);
        r += std::max<int64_t>(1, (limit - r + step - 1) / step) * step;
      }
      ranks.emplace_back(r, byKey[first + m]);
    }
    std::sort(ranks.begin(), ranks.end());
    for (const auto& entry : ranks) {
      order.push_back(entry.second);
    }
    for (size_t m = first; m < last; ++m) {
      for (size_t i = byKey[m] + 1; i <= n; i += i & (~i + 1)) {
        ++placed[i];
      }
    }
    first = last;
  }
  return order;
}
