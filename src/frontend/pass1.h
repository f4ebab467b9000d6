// Pass 1 as one step: the source's records between two Sentinel records,
// read, classified by the lexer and given their slices of the source. The
// driver, the tests and the benchmark all build their record lists here.
#pragma once

#include <cstddef>
#include <string>

#include "frontend/source_reader.h"
#include "frontend/token.h"
#include "platform/reporter.h"

// Reads the bytes of a source into records, lexes and slices them. The
// opening Sentinel has position and line 0; the closing one carries the
// reader's final position and line counter. TAB characters are reported.
// The list keeps the source: a caller done with it moves it in.
TTokenList BuildTokenList(std::string source, TReporter& reporter,
                          TSourceForm form = TSourceForm::Fixed);

// The same with the source read in two parts at once, the second on a
// thread beside from the line that begins at offset secondPart, when that
// line begins a statement; the records, the messages and their order are
// those of one part. BuildTokenList reads a large source so, from a line
// past its middle. readInParts, when given, tells whether the source was
// read in two parts (or in one, the second part dropped: a string or a
// continuation ran on past its start).
TTokenList BuildTokenListInParts(std::string source, TReporter& reporter, TSourceForm form,
                                 size_t secondPart, bool* readInParts = nullptr);
