// Writing the body statements of unroll candidates 2 and up, where loops
// are unrolled to the candidate's depths. Each writer is given the index of
// the record that begins a statement, the outer mask d (the expanded loops
// over which the callers already write the statement once per iteration)
// and the copy number e (which iteration of those loops this copy is, see
// unroll_copies.h), and returns the index of the last record it wrote; the
// walk goes on after it. The depths, masks and generated names come from
// the candidate writer's state.
#pragma once

#include <cstdint>
#include <limits>

#include "codegen/code_writer.h"
#include "codegen/unroll_state.h"
#include "regions/tune_region.h"

// What the writers return after a loop without its end: larger than any
// record index, so every walk around it ends too.
constexpr int32_t kNoEnd = std::numeric_limits<int32_t>::max() - 1;

// A DO loop with its body, up to its END DO: unrolled when it is the loop
// of the current unroll level and its depth is 2 or more. A labelled loop
// is written as a block loop.
int32_t WriteDoLoop(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t i,
                    uint32_t outerMask, int32_t copy);

// An IF block up to its END IF, statement by statement; a logical IF is
// one statement.
int32_t WriteIfBlock(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t i,
                     uint32_t outerMask, int32_t copy);

// One statement, with the references to expanded loop indices, the copies
// of scalars and the labels of the copy it belongs to.
int32_t WriteStatement(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t i,
                       uint32_t outerMask, int32_t copy);

// The statement that begins at record i copied unchanged, folded at column
// 72; returns the index of its end record.
int32_t CopyStatement(const TTuneRegion& region, TCodeWriter& w, int32_t i);

// The declarations a candidate adds for its unrolled loops: the copies of
// passed scalars, with their own type, and the generated counters of loops
// whose index does not begin with a letter of the implicit integers.
void WriteCopyDeclarations(const TTuneRegion& region, const TUnrollState& state, TCodeWriter& w);
