// The system variables the translator reads itself, with the values a
// directive may give them and the value each has when no directive sets
// it. Pass 4 checks a directive's value against this table; the code
// generators take their settings from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "regions/pass4.h"

struct TSystemVariableRange {
  const char* Name;
  int32_t Least;
  int32_t Most;
  int32_t Default;
};

// The entry of the table for the name (ignoring letter case), or nullptr
// for a name the table does not bound.
const TSystemVariableRange* FindSystemVariableRange(std::string_view name);

// The value a directive gave the variable of the table named name, or its
// default when none did.
int32_t SystemVariableValue(const TSysVarTable& vars, const char* name);
