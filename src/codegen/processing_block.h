// The statements of a region's pre-processing ("pripro") or
// post-processing ("postpro") sub regions, which the tuning driver and the
// call site run around the measured or selected case, and of its setup
// sub regions, which only the tuning driver runs, before each timed call.
#pragma once

#include <vector>

#include "codegen/code_writer.h"
#include "codegen/label_map.h"
#include "platform/reporter.h"
#include "regions/tune_region.h"

enum TProcessingKind { Pripro = 0, Postpro = 1, Setup = 2 };

// The records of the region's own sub regions of that kind, in source
// order, directive records among them; the blocks of a region nested in it
// are its own and not among them, while a sub region nested in a block
// belongs to the block. endMissing, when given, is set when a sub region
// runs to the region's end.
std::vector<TRecordRange> ProcessingRanges(const TTuneRegion& region, TProcessingKind which,
                                           bool* endMissing = nullptr);

// Writes the statements of every sub region of that kind, in source order,
// between two bracketing comment lines; nothing when there are none. A
// setup block also takes its "!Vexnor$" statement lines, as statements: the
// untranslated program, to which they are comments, does not run them.
// Returns whether it wrote the block. A sub region without its end is
// reported, at every call. With labels, the statements take the labels of
// that copy (a block written into each case of a dispatcher).
bool WriteProcessingBlock(const TTuneRegion& region, TProcessingKind which, TReporter& reporter,
                          TCodeWriter& w, const TLabelMap* labels = nullptr);

// The sub region start at index start of a region's records opens a block
// of this kind (pripro, postpro or setup), which no case body and no
// candidate holds.
bool IsProcessingBlockStart(const TScript& script);

// The index of the "sub region end" that matches the sub region start at
// index start, nested sub regions counted; the region's end when none does.
int32_t SubRegionEndOf(const TTuneRegion& region, int32_t start);
