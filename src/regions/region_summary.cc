// Region summary text.
#include "regions/region_summary.h"

#include "regions/driver_inputs.h"
#include "regions/system_variables.h"

namespace {

// Gives the word shown for each RegionType. A value outside the four enumerators falls through the
// switch and yields an empty string, so the first summary line then has two adjacent spaces.
const char* RegionTypeName(RegionType type) {
  switch (type) {
    case RegionType::Define: return "Define";
    case RegionType::Variable: return "Variable";
    case RegionType::Select: return "Select";
    case RegionType::Unroll: return "Unroll";
  }
  return "";
}

}  // namespace

std::string RegionSummary(const TTuneRegion& region, const TSysVarTable* sysVars) {
  std::string out;
  // Reserving 512 characters up front spares the first appends from reallocating; longer summaries
  // still grow as needed.
  out.reserve(512);
  out += TuneKindName(region.TuneKind);
  out += " ";
  out += RegionTypeName(region.RegionType);
  out += " " + region.Name + "\r\n";
  out += region.RoutineName + "(";
  for (size_t k = 0; k < region.RegionVars.size(); ++k) {
    if (k > 0) {
      out += ",";
    }
    const TRegionVar& entry = region.RegionVars[k];
    // An entry that is not passed still takes its comma but prints no name, so entries a (passed),
    // w (local) and n (passed) give "(a,,n)".
    out += entry.Passed ? entry.Name : std::string();
  }
  out += ") \r\n";
  // Appended piece by piece: a run shows thousands of these.
  for (int32_t u = 0; u < region.VariedCount; ++u) {
    // VariedName, VariedFrom and VariedTo are read at the same index, so each must hold at least
    // VariedCount entries.
    size_t k = static_cast<size_t>(u);
    out += "    varied ";
    out += region.VariedName[k];
    out += " from ";
    out += std::to_string(region.VariedFrom[k]);
    out += " to ";
    out += std::to_string(region.VariedTo[k]);
    out += "\r\n";
  }
  out += "  RefValStr = ( ";
  out += region.RefValStr;
  out += " )\r\n  Case Count = ";
  out += std::to_string(region.CaseCount);
  out += "\r\n    SubRegion Count = ";
  out += std::to_string(region.SubRegions.size());
  out += "\r\n";
  for (size_t i = 0; i < region.SubRegions.size(); ++i) {
    out += "    AccordingStr(";
    out += std::to_string(i);
    out += ") = ";
    out += region.SubRegions[i]->AccordingStr;
    out += "\r\n";
  }
  // What the tuning driver runs the region on.
  out += "  Driver defaults = ( ";
  // first keeps the separator off the first input; with no inputs the line reads "Driver defaults
  // = (  )".
  bool first = true;
  for (const TDriverInput& input : DriverDefaults(region)) {
    out += first ? "" : ", ";
    out += input.Var->Name;
    out += "=";
    out += ValueText(input, "size");
    first = false;
  }
  out += " )\r\n";
  std::string setup;
  for (const std::string& name : SetupAssigned(region)) {
    setup += setup.empty() ? "" : ", ";
    setup += name;
  }
  // The setup line is written only when at least one name was collected.
  if (!setup.empty()) {
    out += "  Setup sets = ( ";
    out += setup;
    out += " )\r\n";
  }
  if (sysVars != nullptr) {
    const int32_t verify = SystemVariableValue(*sysVars, "Vexnor_VERIFY");
    const int32_t repeat = SystemVariableValue(*sysVars, "Vexnor_REPEAT");
    // The check line appears only when verify is nonzero or repeat is not 1. Verify 0 with repeat
    // 3 still prints it, VERIFYDIGITS value included.
    if (verify != 0 || repeat != 1) {
      out += "  Vexnor_VERIFY = " + std::to_string(verify) + ", Vexnor_VERIFYDIGITS = " +
             std::to_string(SystemVariableValue(*sysVars, "Vexnor_VERIFYDIGITS")) +
             ", Vexnor_REPEAT = " + std::to_string(repeat) + "\r\n";
    }
  }
  return out;
}
