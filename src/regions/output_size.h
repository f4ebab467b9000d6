// How much code the candidates of a region would write, estimated from the
// region's source before anything is written: a region whose varied ranges
// multiply its statements into more than the bound is reported instead of
// being written (an unroll region over depths 1 to 100000 would write tens
// of gigabytes).
#pragma once

#include <cstdint>

#include "regions/tune_region.h"

// The most bytes the candidates of one region may write: far above what
// real tuning needs (a loop of a thousand lines unrolled to every depth
// from 1 to 16 writes about 6 MB), far below what fills a disk.
constexpr int64_t kMaxRegionBytes = int64_t{64} << 20;

// The bytes the candidates would write. Each statement counts its source
// bytes once per copy: an unroll loop writes its body d times in a block
// loop and once more in the loop of the remaining iterations, and a select
// region writes the common statements and those of a sub region once per
// case of that sub region. Each case adds what its routine heading,
// declarations and call cost. Within a few tens of per cent of what is
// written; meant to tell megabytes from gigabytes.
double EstimatedOutputBytes(const TTuneRegion& region);
