// ASCII classes and case, and the integer reader.
#include "frontend/text.h"

#include <algorithm>
#include <limits>

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = UpperChar(c);
  }
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = LowerChar(c);
  }
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperChar(a[i]) != UpperChar(b[i])) {
      return false;
    }
  }
  return true;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// FNV-1a over the upper-case bytes.
size_t CaseBlindHash(std::string_view text) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : text) {
    hash = (hash ^ static_cast<unsigned char>(UpperChar(c))) * 1099511628211ULL;
  }
  return static_cast<size_t>(hash);
}

namespace {

// The value of c as a digit of base, or -1.
int DigitValue(char c, int base) {
  if (IsDigit(c)) {
    return c - '0';
  }
  char upper = UpperChar(c);
  if (base == 16 && upper >= 'A' && upper <= 'F') {
    return upper - 'A' + 10;
  }
  return -1;
}

}  // namespace

TIntegerText ReadInteger(std::string_view text, bool hexPrefix) {
  TIntegerText read;
  size_t i = 0;
  // Only the space byte is skipped here, not tabs or other control bytes.
  while (i < text.size() && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  // The sign comes before the hexadecimal mark, so "-$10" reads as -16, while "$-10" finds no
  // digits and gives 0.
  if (hexPrefix && i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (hexPrefix && i + 1 < text.size() && text[i] == '0' &&
             (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // The magnitude stops at the limit of its sign, so it never overflows.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], base);
    if (digit < 0) {
      break;
    }
    // Each product stays far inside int64, because magnitude is at most limit before it is
    // multiplied by at most 16.
    magnitude = magnitude * base + digit;
    // For "-2147483648" the limit is 2147483648, so the magnitude reaches it without saturating
    // and negates to the int32 minimum. For "2147483648" the limit is 2147483647, so the value
    // clamps and Saturated is set. Any later digits keep clamping but are still counted.
    if (magnitude > limit) {
      magnitude = limit;
      read.Saturated = true;
    }
    ++read.Digits;
  }
  // End stops at the first byte that is not a digit, or at the text's size when the digits run to
  // the end.
  read.End = i;
  read.Value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return read;
}

int32_t LeadingInt(std::string_view word) { return ReadInteger(word, false).Value; }

bool ReadIntegerConstant(std::string_view text, int32_t& value) {
  TIntegerText read = ReadInteger(text, true);
  // "  7" is accepted because leading blanks are read, while "7 " is rejected by End. "$" alone is
  // rejected for having no digits.
  if (read.Digits == 0 || read.End != text.size() || read.Saturated) {
    return false;
  }
  value = read.Value;
  return true;
}
