// Statements and DO loops as later passes walk them: where a statement
// ends, its label, and what a DO loop is made of (label, loop control and
// the statement that ends it), read from the records Pass 2 has marked.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/token.h"

// The EndOfStatement record at or after record r; the last record of the
// list when none follows.
int32_t StatementEnd(const TTokenList& list, int32_t r);

// The first record of the statement that holds record r.
int32_t StatementStart(const TTokenList& list, int32_t r);

// The number of the statement label at record a (the first record of a
// statement), 0 when there is none; a construct name is no label.
int32_t StatementLabel(const TTokenList& list, int32_t a);

// The source text of the statement that holds record r, from its first
// record to its end, without the blanks and line ends around it.
std::string StatementSource(const TTokenList& list, int32_t r);

// A DO or DO WHILE loop. Pass 2 gives the DO record the first record of
// the statement that ends the loop (EndDoIndex): the END DO record of a
// block loop, the label record of the terminal statement of a labelled
// loop.
struct TDoLoop {
  int32_t Do = -1;
  // DO 10 I = ...: the label 10 and its record; 0 and -1 for a block loop.
  int32_t Label = 0;
  int32_t LabelIndex = -1;
  // A counted loop: the loop variable record and the "=" after it; -1 for
  // DO WHILE, DO CONCURRENT and DO without control.
  int32_t Variable = -1;
  int32_t Assign = -1;
  // The first record after the DO statement's end record.
  int32_t BodyStart = -1;
  // The statement that ends the loop, [Terminal, TerminalEnd]; both -1 when
  // the loop is never closed.
  int32_t Terminal = -1;
  int32_t TerminalEnd = -1;
  // The terminal statement of a labelled loop is an action that runs in
  // every iteration (DO 20 ... 20 X(I) = 0), not CONTINUE or END DO.
  bool TerminalRuns = false;
  // Another loop, enclosing or enclosed, ends on the same statement
  // (DO 10 I ... DO 10 J ... 10 CONTINUE).
  bool SharedTerminal = false;
};

// The loop whose DO or DO WHILE record is at doIndex.
TDoLoop DescribeDoLoop(const TTokenList& list, int32_t doIndex);
