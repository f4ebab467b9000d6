// The type part with which generated routines declare a variable of the
// user's program, so that it keeps its type and kind there.
#pragma once

#include <string>

#include "codegen/code_writer.h"
#include "regions/tune_region.h"

// True when the type part of the variable's own declaration can be copied
// into a generated routine: a type statement that is not a named-constant
// declaration.
bool CopiesDeclarationType(const TValData& var);

// The type part of a declaration for the variable: the source text of its
// type statement when it can be copied; otherwise six blanks and its type
// written out (the IMPLICIT rule's type text for an implicitly typed
// variable, the type and kind alone for a named constant), or the empty
// text for a name known only as a function.
std::string TypeText(const TTuneRegion& region, const TValData& var);

// The last record of the declaration attribute that begins at record i (a
// keyword, with its parenthesised part: INTENT(IN), DIMENSION(:)), looking
// no further than end (exclusive).
int32_t AttributeEnd(const TTokenList& list, int32_t i, int32_t end);

// The source text of the records from..to (exclusive), joined.
std::string JoinSource(const TTuneRegion& region, int32_t from, int32_t to);

// The USE statements of the region's unit, each once, when a generated
// routine needs the module names its copied declarations name: a kind that
// only a module gives (REAL(KIND=DP) with DP from a module) or a derived
// type.
void WriteUseStatements(const TTuneRegion& region, TCodeWriter& w);

// The named constants of the region's unit that give kinds to what the
// region declares or writes (its KindConstant entries), each as an INTEGER
// constant with the expression that defines it in the source, after the
// constants that expression names.
void WriteKindConstants(const TTuneRegion& region, TCodeWriter& w);
