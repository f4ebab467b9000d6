// The table of the system variables the translator reads.
#include "regions/system_variables.h"

#include "frontend/text.h"

namespace {

// The sizes keep the tuning loop and its count of sizes within 32-bit
// integers. Vexnor_VERIFY: 1 has every tuning driver check each case
// against case 1 to Vexnor_VERIFYDIGITS significant digits; Vexnor_REPEAT:
// the number of timed runs of which a driver takes the fastest.
const TSystemVariableRange kRanges[] = {
    {"Vexnor_NUMPROCS", 1, 1000000, 1},
    {"Vexnor_STARTTUNESIZE", 1, 1000000000, 1},
    {"Vexnor_ENDTUNESIZE", 1, 1000000000, 1},
    {"Vexnor_SAMPDIST", 1, 1000000000, 1},
    {"Vexnor_DEBUG", 0, 9, 0},
    {"Vexnor_VERIFY", 0, 1, 0},
    {"Vexnor_VERIFYDIGITS", 1, 30, 12},
    {"Vexnor_REPEAT", 1, 1000, 1},
};

}  // namespace

const TSystemVariableRange* FindSystemVariableRange(std::string_view name) {
  for (const TSystemVariableRange& range : kRanges) {
    if (SameText(name, range.Name)) {
      return &range;
    }
  }
  return nullptr;
}

int32_t SystemVariableValue(const TSysVarTable& vars, const char* name) {
  const int32_t index = vars.Find(name);
  if (index >= 0) {
    return vars.Value(index);
  }
  const TSystemVariableRange* range = FindSystemVariableRange(name);
  return range != nullptr ? range->Default : 0;
}
