// Copy numbers of unrolled statements.
#include "codegen/unroll_copies.h"

namespace {

bool HasBit(uint32_t mask, int32_t n) { return (mask & (1u << n)) != 0; }

int32_t DepthOf(const TDepths& depths, int32_t n) {
  int32_t depth = depths[static_cast<size_t>(n)];
  return depth < 1 ? 1 : depth;
}

// The highest-numbered loop of a mask that is not 0.
int32_t HighestBit(uint32_t mask) { return 31 - __builtin_clz(mask); }

// The digits of a over mask, least significant at the highest loop. Only
// the loops of the mask are visited.
void SplitDigits(const TDepths& depths, int32_t a, uint32_t mask, TDepths& digits) {
  static_assert(kMaxVaried == 32, "one bit of a mask per unroll variable");
  for (uint32_t rest = mask; rest != 0;) {
    const int32_t n = HighestBit(rest);
    rest &= ~(1u << n);
    digits[static_cast<size_t>(n)] = a % DepthOf(depths, n);
    a /= DepthOf(depths, n);
  }
}

// The number the digits of the loops of mask make.
int32_t JoinDigits(const TDepths& depths, const TDepths& digits, uint32_t mask) {
  int32_t result = 0;
  for (uint32_t rest = mask; rest != 0; rest &= rest - 1) {
    const int32_t n = __builtin_ctz(rest);
    result = result * DepthOf(depths, n) + digits[static_cast<size_t>(n)];
  }
  return result;
}

}  // namespace

int32_t LowestBit(uint32_t mask) { return mask == 0 ? 0 : __builtin_ctz(mask); }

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

void AppendLeadingText(std::string_view text, std::string_view replacement, std::string& out) {
  auto visible = [](char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 33 && byte <= 127;
  };
  bool replaced = false;
  size_t i = 0;
  while (i < text.size()) {
    // A run of layout, copied; then a run of visible bytes, replaced once.
    size_t end = i;
    while (end < text.size() && !visible(text[end])) {
      ++end;
    }
    out.append(text.data() + i, end - i);
    if (end < text.size() && !replaced) {
      out += replacement;
      replaced = true;
    }
    while (end < text.size() && visible(text[end])) {
      ++end;
    }
    i = end;
  }
  if (!replaced) {
    out += replacement;
  }
}

std::string LeadingText(std::string_view text, std::string_view replacement) {
  std::string result;
  AppendLeadingText(text, replacement, result);
  return result;
}
