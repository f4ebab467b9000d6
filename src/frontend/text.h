// Small text helpers shared by the passes: ASCII letter classes and case, as
// the system compares keywords, names and directive words, and the one
// reader of integer texts (directive words and system-variable values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ASCII letters and decimal digits only; other bytes (Shift-JIS included)
// are neither. These few run on every byte of a source: they are inline.
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A byte of a Fortran name: an ASCII letter, a digit or "_".
inline bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// The byte with an ASCII letter in upper or lower case; other bytes unchanged.
inline char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with ASCII letters in upper (lower) case; other bytes unchanged.
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);

// Equality ignoring the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);

// The text begins with the prefix, letter case ignored.
bool StartsWithText(std::string_view text, std::string_view prefix);

// A hash that SameText texts share, for tables of names found in any case.
size_t CaseBlindHash(std::string_view text);

// What ReadInteger found at the start of a text.
struct TIntegerText {
  int32_t Value = 0;       // saturated at the int32 limits
  bool Saturated = false;  // the digits gave a value beyond them
  size_t Digits = 0;
  size_t End = 0;  // the position after the last digit
};

// Reads leading blanks, an optional sign, then, when hexPrefix is set, an
// optional hexadecimal mark ("$", "x", "X", "0x" or "0X"), then digits up to
// the first other byte. Without digits the value is 0.
TIntegerText ReadInteger(std::string_view text, bool hexPrefix);

// The integer at the start of a directive word: decimal only, anything after
// the digits ignored, 0 without digits, saturating at the int32 limits.
int32_t LeadingInt(std::string_view word);

// A system-variable value: decimal or hexadecimal as ReadInteger reads it,
// at least one digit and nothing after the digits. False when the text is
// no such int32.
bool ReadIntegerConstant(std::string_view text, int32_t& value);
