// The declarations of the tuning driver's local copies of a region's
// variables. A copy is declared like the variable in the source, the
// problem-size names N, NX, NY and NZ becoming NN (N in a Dynamic driver);
// a bound that a local cannot have (*, a deferred or assumed shape ":", a
// variable, or the old assumed-size upper bound 1 of a dummy argument)
// becomes NN too, and an assumed or variable character length the fixed
// length kAssumedLength. The copies are explicit-shape arrays: attributes
// only a dummy argument or a deferred shape can have are left out.
#pragma once

#include <string>
#include <vector>

#include "codegen/code_writer.h"
#include "regions/tune_region.h"

// Declares the variables in order, those of one type statement that follow
// each other on one line, with the value of every integer named constant
// after its line. Dynamic drivers size their copies by their argument N.
void WriteDriverCopies(const TTuneRegion& region, const std::vector<const TValData*>& vars,
                       bool dynamic, TCodeWriter& w);

// The same declarations with names[k] in place of the name of vars[k], for
// further arrays shaped like the copies. vars holds no named constants.
void WriteRenamedDriverCopies(const TTuneRegion& region, const std::vector<const TValData*>& vars,
                              const std::vector<std::string>& names, bool dynamic, TCodeWriter& w);
