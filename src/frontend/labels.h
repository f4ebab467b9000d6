// Statement labels among the records: which records define a label and
// which name one (GO TO targets, DO labels, format labels, ...), so that
// code that copies statements can renumber them consistently.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/token.h"

// The records of the statement [a, b] (a its first record, b its end
// record) that refer to a statement label, in order: the label of a DO
// statement; the targets of GO TO, computed GO TO and assigned GO TO; the
// three labels of an arithmetic IF; the label of ASSIGN; ERR=, END=, EOR=
// and the format label (FMT= or the second item of the control list, or
// the first item of READ f, ... and PRINT f, ...) of input/output
// statements; the alternate returns (*10) of CALL. The action of a logical
// IF counts as a statement of its own. Each such record is an IntConst.
void FindLabelReferences(const TTokenList& list, int32_t a, int32_t b, std::vector<int32_t>& out);
