// Copy numbers of unrolled statements.
#include "codegen/unroll_copies.h"

namespace {

bool HasBit(uint32_t mask, int32_t n) { return (mask & (1u << n)) != 0; }

int32_t DepthOf(const TDepths& depths, int32_t n) {
  int32_t depth = depths[static_cast<size_t>(n)];
  return depth < 1 ? 1 : depth;
}

// The digits of a over mask, least significant at the highest loop.
void SplitDigits(const TDepths& depths, int32_t a, uint32_t mask, TDepths& digits) {
  for (int32_t n = kMaxVaried - 1; n >= 0; --n) {
    if (HasBit(mask, n)) {
      digits[static_cast<size_t>(n)] = a % DepthOf(depths, n);
      a /= DepthOf(depths, n);
    }
  }
}

// The number the digits of the loops of mask make.
int32_t JoinDigits(const TDepths& depths, const TDepths& digits, uint32_t mask) {
  int32_t result = 0;
  for (int32_t n = 0; n < kMaxVaried; ++n) {
    if (HasBit(mask, n)) {
      result = result * DepthOf(depths, n) + digits[static_cast<size_t>(n)];
    }
  }
  return result;
}

}  // namespace

int32_t LowestBit(uint32_t mask) {
  for (int32_t u = 0; u < kMaxVaried; ++u) {
    if (HasBit(mask, u)) {
      return u;
    }
  }
  return 0;
}

int32_t CombineCopies(const TDepths& depths, int32_t a, uint32_t maskA, int32_t b, uint32_t maskB) {
  TDepths digits{};
  SplitDigits(depths, a, maskA, digits);
  SplitDigits(depths, b, maskB, digits);
  return JoinDigits(depths, digits, maskA | maskB);
}

int32_t IndexOffset(const TDepths& depths, int32_t a, uint32_t outerMask, int32_t u) {
  if (u < 0 || u >= kMaxVaried || !HasBit(outerMask, u)) {
    return 0;
  }
  TDepths digits{};
  SplitDigits(depths, a, outerMask, digits);
  return digits[static_cast<size_t>(u)];
}

int32_t CopyNumber(const TDepths& depths, int32_t a, uint32_t outerMask, uint32_t mask) {
  TDepths digits{};
  SplitDigits(depths, a, outerMask, digits);
  return JoinDigits(depths, digits, mask);
}

std::string LeadingText(std::string_view text, const std::string& replacement) {
  std::string result;
  bool replaced = false;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 33 && byte <= 127) {
      if (!replaced) {
        result += replacement;
        replaced = true;
      }
    } else {
      result += c;
    }
  }
  if (!replaced) {
    result += replacement;
  }
  return result;
}
