// A case number of a region in the words a user reads in the tuning report:
// the sub region and varied values of a select region's case, or the
// unrolling depth of every loop of an unroll region's candidate.
#pragma once

#include <cstdint>
#include <string>

#include "regions/tune_region.h"

// Case k (from 1) of the region: "sub region 2, nb=2" in a select region
// with sub regions, "nb=2" in one without, "i unrolled 3 times, j not
// unrolled" in an unroll region (depth d for the d-th value of the loop's
// varied range). "" when the case has neither, and for a number outside 1
// to CaseCount.
std::string CaseDescription(const TTuneRegion& region, int32_t k);
