// Arrays whose shape a generated routine cannot receive as the source
// declares them: assumed-shape dummy arguments (A(:), B(0:,:)) and
// allocatable or pointer arrays (C(:)). The generated routines are external
// procedures called without an explicit interface, so such an array is
// passed as its first element (a contiguous copy when it is not
// contiguous) and received as an explicit-shape array; the lower and upper
// bound of each of its open dimensions follow it as two integer arguments.
#pragma once

#include <string>
#include <vector>

#include "codegen/code_writer.h"
#include "regions/tune_region.h"

// The dimensions (counted from 1) whose upper bound the variable's
// declaration leaves open; empty for every other variable.
std::vector<int32_t> OpenDimensions(const TTuneRegion& region, const TValData& var);

// The arguments that follow the array in a call of a generated routine,
// lower and upper bound per open dimension: LBOUND(A,d) and UBOUND(A,d), or
// LBOUND(A,d) and upper when upper is given (the tuning driver hands its
// copy's lower bounds and the problem size).
std::vector<std::string> BoundArguments(const TTuneRegion& region, const TValData& var,
                                        const std::string& upper = "");

// The names of the dummy arguments that receive those bounds in the
// generated routines: A_lb1, A_ub1, ..., made unique among the region's
// variables.
std::vector<std::string> BoundDummies(const TTuneRegion& region, const TValData& var);

// The declaration of the bound dummies and then that of the array,
// explicit-shape: its type part without the attributes of an open shape
// (ALLOCATABLE, POINTER, DIMENSION), its name and its dimensions, each open
// one bounded by its dummies. Appended to statements, each a statement to
// be written folded.
void AddExplicitShapeDeclaration(const TTuneRegion& region, const TValData& var,
                                 std::vector<std::string>& statements);
