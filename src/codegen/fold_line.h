// How generated Fortran is kept inside the columns of its source form.
// FoldLine cuts a statement the generators build themselves (a heading, a
// call, a declaration: no comment, no line feed inside) as a flat run of
// characters at column 72. FitToColumn72 works on one finished line that
// may hold the user's own text, moved right inside a case body: it knows
// comment lines and trailing "!" comments, which a flat cut would turn
// into code on the continuation line. FitToColumn132 does the same for a
// line of free form. The shared writer applies them.
#pragma once

#include <string>

// Returns text folded at 72 characters. Earlier folding is undone first:
// every continuation mark "\n     &" (a line feed, five blanks and "&" in
// column 6) is removed, also marks that only appear once an inner one is
// gone, so folding a folded text gives the same as folding the unfolded
// one. A text of fewer than 72 characters then comes back as it is;
// otherwise the result is its first 72 characters followed by pieces of a
// continuation mark and the next 65 characters (the last piece may be
// shorter). Every character counts, line feeds included. Linear time.
std::string FoldLine(const std::string& text);

// A statement copied from a fixed-form source, with its line ends:
// FoldLine when it is one line once its "     &" marks are undone;
// otherwise (continuation lines marked with another character, comment
// lines between them) every line stays where the user broke it and only a
// line past column 72 is fitted (FitToColumn72), since refolding across
// the user's line breaks would shift their continuation marks into the
// statement.
std::string FoldSourceStatement(const std::string& text);

// One line without its line end, made to fit column 72: a comment line
// comes back as it is; a statement line longer than 72 columns loses its
// trailing "!" comment (so that its words never become code), and if it is
// still longer it is cut at column 72 and continued on lines "     &" + 66
// columns.
std::string FitToColumn72(std::string line);

// One line of free form without its line end, made to fit column 132: a
// comment line longer than that goes on in further "!" lines; a statement
// line longer than that loses its trailing "!" comment and, if still
// longer, is cut into lines that end with "&" in column 132, each further
// line beginning with "&" in column 6, so that a cut inside a name or a
// character constant joins up again.
std::string FitToColumn132(std::string line);

// The position of a "!" that starts a trailing comment of a statement line
// (not inside a character constant), or npos. In fixed form the
// continuation mark in column 6 is no comment.
size_t TrailingComment(const std::string& line, bool fixedForm);
