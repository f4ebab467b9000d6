// What an unroll region allows before its candidates are written: the
// region is reported when one of its unroll loops cannot be expanded
// without changing what it computes (no loop for the variable, a loop that
// does not count, bounds the body changes, a statement that leaves the
// body). For each loop it decides how the body is written: when the
// iterations touch disjoint data and every scalar the body sets is set
// before it is read, the statements are written one after another, each
// once per iteration of the block, and the scalars that differ between
// iterations take copies of their own ("jammed"); otherwise the whole body
// is written once per iteration, in the order the iterations run.
#pragma once

#include <cstdint>

#include "codegen/unroll_state.h"
#include "platform/reporter.h"
#include "regions/tune_region.h"

// The statements of a DO loop as the candidates write it.
struct TLoopSpan {
  int32_t Do = -1;
  // The first record after the DO statement.
  int32_t BodyStart = -1;
  // The statement that ends the loop: its first and its end record.
  int32_t EndStart = -1;
  int32_t EndStop = -1;
  // DO 10 I = ...: written without its label, as a block loop.
  bool Labelled = false;
  // The loop ends with an END DO statement, which is not part of the body
  // (a labelled loop may end with any action statement instead).
  bool EndsWithEndDo = false;
};

// The loop whose DO or DO WHILE record is at doIndex; false when it does
// not end inside the region.
bool FindLoopSpan(const TTuneRegion& region, int32_t doIndex, TLoopSpan& span);

// A block IF statement (IF (...) THEN) at record a.
bool IsBlockIf(const TTuneRegion& region, int32_t a);

// Fills the plan fields of state (JammedMask, PrivateMask, Restored,
// IndexReadAfter, Plain) once per region, after the names are prepared.
// Reports every reason the region cannot be unrolled and returns false;
// the candidates are then written as the source.
bool PlanUnrolling(const TTuneRegion& region, TUnrollState& state, TReporter& reporter);
