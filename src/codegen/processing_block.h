// The statements of a region's pre-processing ("pripro") or
// post-processing ("postpro") sub regions, which the tuning driver and the
// call site run around the measured or selected case, and of its setup
// sub regions, which only the tuning driver runs, before each timed call.
#pragma once

#include "codegen/code_writer.h"
#include "platform/reporter.h"
#include "regions/tune_region.h"

enum TProcessingKind { Pripro = 0, Postpro = 1, Setup = 2 };

// Writes the statements of every sub region of that kind, in source order,
// between two bracketing comment lines; nothing when there are none. A
// setup block also takes its "!Vexnor$" statement lines, as statements: the
// untranslated program, to which they are comments, does not run them.
// Returns whether it wrote the block. A sub region without its end is
// reported, at every call.
bool WriteProcessingBlock(const TTuneRegion& region, TProcessingKind which, TReporter& reporter,
                          TCodeWriter& w);

// The sub region start at index start of a region's records opens a block
// of this kind (pripro, postpro or setup), which no case body and no
// candidate holds.
bool IsProcessingBlockStart(const TScript& script);

// The index of the "sub region end" that matches the sub region start at
// index start, nested sub regions counted; the region's end when none does.
int32_t SubRegionEndOf(const TTuneRegion& region, int32_t start);
