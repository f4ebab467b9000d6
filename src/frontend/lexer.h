// Pass 1, middle step: classifies the reader's records. Joins two-word
// keywords and two-character operators, marks statement labels and
// construct names, looks words up in the keyword table, recognises numbers,
// removes merged records, numbers every record and sets operator priorities.
#pragma once

#include <cstddef>
#include <utility>

#include "frontend/token.h"

void Lex(TTokenList& list);

// Lex in its two steps. ClassifyRecords does all but the last; the records
// it merges into others are left empty. A list the reader read in parts is
// classified a part at a time, each part beginning with the end record of
// the statement before it (the opening Sentinel for the first), and the
// parts joined. NumberRecords then closes the gaps, numbers every record
// and sets the operators' priorities.
void ClassifyRecords(TTokenList& list);
void NumberRecords(TTokenList& list);
// The same with visit(record) called for each record kept, in order, once
// it has its number: a later step that goes through every record does it
// there, while the record is at hand. The records of a part of a list
// read in parts are numbered from first, the number of the records kept
// before the part.
template <typename TVisit>
void NumberRecords(TTokenList& list, TVisit visit, size_t first = 0);

// Numbers the record that stands at index and gives an operator its
// priority.
void NumberRecord(TToken& record, size_t index);

template <typename TVisit>
void NumberRecords(TTokenList& list, TVisit visit, size_t first) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) {
      continue;
    }
    if (out != i) {
      list[out] = std::move(list[i]);
    }
    NumberRecord(*list[out], first + out);
    visit(*list[out]);
    ++out;
  }
  list.resize(out);
}

// Reads a numeric constant the way the lexer does ("d" as exponent letter,
// a kind suffix after "_" ignored). Returns whether the whole text is a
// number; value gets the value of its longest numeric prefix (0 when none)
// and isInteger whether the text holds only digits.
bool ReadNumber(std::string_view text, double& value, bool& isInteger);
