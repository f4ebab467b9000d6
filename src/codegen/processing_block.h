// The statements of a region's pre-processing ("pripro") or
// post-processing ("postpro") sub regions, which the tuning driver and the
// call site run around the measured or selected case.
#pragma once

#include <vector>

#include "codegen/code_writer.h"
#include "codegen/label_map.h"
#include "platform/reporter.h"
#include "regions/tune_region.h"

enum TProcessingKind { Pripro = 0, Postpro = 1 };

// The records of the region's own sub regions of that kind, in source
// order, directive records among them; the blocks of a region nested in it
// are its own and not among them. endMissing, when given, is set when a
// sub region runs to the region's end.
std::vector<TRecordRange> ProcessingRanges(const TTuneRegion& region, TProcessingKind which,
                                           bool* endMissing = nullptr);

// Writes the statements of every sub region of that kind, in source order,
// between two bracketing comment lines; nothing when there are none.
// Returns whether it wrote the block. A sub region without its end is
// reported, at every call. With labels, the statements take the labels of
// that copy (a block written into each case of a dispatcher).
bool WriteProcessingBlock(const TTuneRegion& region, TProcessingKind which, TReporter& reporter,
                          TCodeWriter& w, const TLabelMap* labels = nullptr);
