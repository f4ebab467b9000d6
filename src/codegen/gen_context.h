// What the code generators need of the run besides the region they write:
// the switches, the source form, the region list, the length of the
// region-name list, the system variables, whether the drivers write the
// timing table, the flag a close request sets, and (TGenContext) the
// reporter.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "frontend/source_reader.h"
#include "frontend/text.h"
#include "platform/reporter.h"
#include "regions/pass4.h"

struct TGenSettings {
  bool VisualFlag = false;
  bool DebugFlag = true;
  // The form of the source; the writers of the generated files and of the
  // transformed source take it (TCodeWriter), so that everything written
  // compiles included in the source.
  TSourceForm SourceForm = TSourceForm::Fixed;
  // Length of the comma-separated list of all region names (at least 1).
  int32_t RoutineListLength = 1;
  const TRegionList* RegionList = nullptr;
  // The system variables the directive lines set, copied from Pass 4 when
  // it ends, so that nothing here depends on the pass object's lifetime.
  TSysVarTable SysVars;
  // Process 0 of every tuning driver writes the timing table. Without it
  // the drivers are written as they were before the table existed.
  bool TimingTable = true;
  // Set while a run is asked to stop; read after progress lines.
  const bool* AbortFlag = nullptr;
};

struct TGenContext : TGenSettings {
  explicit TGenContext(TReporter& reporter) : Reporter(reporter) {}
  // The same settings with another reporter and lookups of its own: a
  // generator that runs beside the others keeps its messages apart.
  TGenContext(const TGenSettings& settings, TReporter& reporter)
      : TGenSettings(settings), Reporter(reporter) {}

  TReporter& Reporter;

  bool Aborted() const { return AbortFlag != nullptr && *AbortFlag; }

  // The place of a region in RegionList, from 1; 0 when it is not there.
  // Looked up in a table made once for the list.
  int32_t PositionOf(const TTuneRegion& region) const {
    if (RegionList == nullptr) {
      return 0;
    }
    auto found = positions_.find(&region);
    if (found == positions_.end() || found->second > RegionList->size() ||
        (*RegionList)[found->second - 1].get() != &region) {
      positions_.clear();
      for (size_t i = 0; i < RegionList->size(); ++i) {
        positions_[(*RegionList)[i].get()] = i + 1;
      }
      found = positions_.find(&region);
    }
    return found == positions_.end() ? 0 : static_cast<int32_t>(found->second);
  }

  // The value of the first variable of vars named N or NN (any case) that
  // has one: the drivers' largest problem size when no setting gives it.
  // Found once per list, not once per region.
  bool SizeVariableValue(const TValList& vars, double& value) const {
    if (sizeVarsOf_ != &vars || sizeVarsCount_ != vars.size()) {
      sizeVarsOf_ = &vars;
      sizeVarsCount_ = vars.size();
      sizeVar_ = nullptr;
      for (const auto& var : vars) {
        if (var->HasValue && (SameText(var->Name, "N") || SameText(var->Name, "NN"))) {
          sizeVar_ = var.get();
          break;
        }
      }
    }
    if (sizeVar_ == nullptr) {
      return false;
    }
    value = sizeVar_->Value;
    return true;
  }

 private:
  mutable std::unordered_map<const TTuneRegion*, size_t> positions_;
  mutable const TValList* sizeVarsOf_ = nullptr;
  mutable size_t sizeVarsCount_ = 0;
  mutable const TValData* sizeVar_ = nullptr;
};
