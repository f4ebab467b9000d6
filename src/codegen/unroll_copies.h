// The copy-number arithmetic of unrolled loop bodies and the one text
// helper the unroll writers share. A statement written once per iteration
// of a block of expanded loops carries a copy number: a mixed-radix number
// with one digit per loop of its outer mask, the digit of loop u running
// from 0 to its depth - 1, the highest-numbered loop the least significant
// digit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "regions/tune_region.h"

using TDepths = std::array<int32_t, kMaxVaried>;

// The smallest u from 0 to 31 whose bit is set; 0 when none is.
int32_t LowestBit(uint32_t mask);

// The copy number over maskA | maskB made of the digits of a over maskA and
// of b over maskB (a loop in both masks takes b's digit).
int32_t CombineCopies(const TDepths& depths, int32_t a, uint32_t maskA, int32_t b, uint32_t maskB);

// The digit of loop u in copy a over outerMask; 0 when u is not in it.
int32_t IndexOffset(const TDepths& depths, int32_t a, uint32_t outerMask, int32_t u);

// The copy of a variable whose own copies run over the loops of mask: the
// digits of a over outerMask, read for the loops of mask (loops outside
// outerMask count as digit 0), as one number with the lowest-numbered loop
// the most significant digit, as the declarations number the copies.
int32_t CopyNumber(const TDepths& depths, int32_t a, uint32_t outerMask, uint32_t mask);

// The layout of text before its first visible byte (33 to 127) followed by
// replacement; the visible bytes are not copied. So a record's layout stays
// and its token is replaced.
std::string LeadingText(std::string_view text, std::string_view replacement);
// LeadingText appended to out.
void AppendLeadingText(std::string_view text, std::string_view replacement, std::string& out);
