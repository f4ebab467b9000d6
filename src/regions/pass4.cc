// Pass 4: system variables, region collection and ordering.
#include "regions/pass4.h"

#include <algorithm>
#include <unordered_set>

#include "directives/script.h"
#include "frontend/text.h"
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
};

bool IsUnitHeading(TokenKind kind) {
  return kind == KwProgram || kind == KwSubroutine || kind == KwFunction || kind == KwModule;
}

// The facts of the scoping units around each record, walked in order: a
// unit nested in another (a module procedure, an internal procedure)
// starts with the facts of its host.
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

 private:
  std::string NextText(size_t i) const { return i + 1 < list_.size() ? list_[i + 1]->Text : ""; }

  static std::string Unquoted(const std::string& text) {
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
  }

  const TTokenList& list_;
  int32_t unit_ = -1;
  std::vector<TScopeFacts> levels_ = std::vector<TScopeFacts>(1);
};

}  // namespace

void TPass4::Run() {
  std::unordered_set<int32_t> unitsDeclaringN;
  for (const auto& var : ValList) {
    if (SameText(var->Name, "N") && (var->DeclIndex >= 0 || var->TypeDeclared)) {
      unitsDeclaringN.insert(var->Unit);
    }
  }
  TScopeWalk scopes(TokenList);
  int32_t reach = -1;  // the end of the last outermost region
  // The sub regions open inside a setup block, the block's own included:
  // its statement lines are statements of the tuning driver, not settings.
  int32_t setupDepth = 0;
  for (size_t i = 1; i + 1 < TokenList.size(); ++i) {
    scopes.Step(i);
    TScript* script = TokenList[i]->Script.get();
    if (script == nullptr) {
      continue;
    }
    if (script->Mark == DirectiveMark::SubRegionStart &&
        (setupDepth > 0 || script->Kind == DirectiveKind::Setup)) {
      ++setupDepth;
    } else if (script->Mark == DirectiveMark::SubRegionEnd && setupDepth > 0) {
      --setupDepth;
    } else if (script->Mark == DirectiveMark::RegionEnd) {
      setupDepth = 0;  // a block left open ends with its region
    }
    if (script->Kind == DirectiveKind::Statement && setupDepth == 0) {
      if (!script->Words.empty() && !ReadSystemVariable(script->Words[0])) {
        return;
      }
    } else if (script->Mark == DirectiveMark::RegionStart) {
      RegionList.push_back(std::make_unique<TTuneRegion>(
          TokenList, ValList, static_cast<int32_t>(i), RegionList.size() + 1, Reporter));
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
    }
  }
  SortRegions();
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
  // A value outside its range is reported and not recorded; the pass goes
  // on, and the run stops after it.
  const TSystemVariableRange* range = FindSystemVariableRange(name);
  if (range != nullptr && (value < range->Least || value > range->Most)) {
    Reporter.ReportError(
        regions_messages::SystemVariableOutOfRange(statement, range->Least, range->Most));
    return true;
  }
  if (!SysVars.Add(name, value)) {
    Reporter.ReportError(regions_messages::SetTwice(statement));
    return false;
  }
  Reporter.LogLine(regions_messages::SystemVariable(statement));
  return true;
}

bool TSysVarTable::Add(const std::string& name, int32_t value) {
  if (!index_.emplace(UpperAscii(name), static_cast<int32_t>(entries_.size())).second) {
    return false;
  }
  entries_.emplace_back(name, value);
  return true;
}

int32_t TSysVarTable::Find(const std::string& name) const {
  auto found = index_.find(UpperAscii(name));
  return found == index_.end() ? -1 : found->second;
}

// Exchange sort by Number: regions without a number (0) come first.
void TPass4::SortRegions() {
  for (size_t i = 0; i < RegionList.size(); ++i) {
    for (size_t j = i + 1; j < RegionList.size(); ++j) {
      if (RegionList[j]->Number < RegionList[i]->Number) {
        std::swap(RegionList[i], RegionList[j]);
      }
    }
  }
}
