// Pass 1, first and last steps: turns the bytes of the source file into
// records (words, delimiters, strings, comment lines, statement ends) with
// fixed-form and free-form comments and continuations, and afterwards gives
// every record its exact slice of the source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/token.h"
#include "platform/reporter.h"

// The source form decides three column rules: in fixed form a "C", "c" or
// "*" in column 1 makes a comment line, a byte in column 6 after five
// blanks continues the previous line, and columns 73 and beyond of a
// statement line (the card columns, which old decks fill with sequence
// numbers) are no part of the statement; in free form none holds. Both
// forms take "!" comments and "&" continuations.
enum class TSourceForm { Fixed, Free };

// Free form for the extensions .f90, .f95, .f03, .f08 and .f18 (in any
// case), fixed form for every other file name.
TSourceForm SourceFormOf(const std::string& path);

// Bytes [Start, End) of the source.
struct TByteRange {
  size_t Start;
  size_t End;
};

class TSourceReader {
 public:
  // Appends the records of the list's source to the list, which already
  // holds the opening Sentinel record. TAB characters are reported as
  // errors.
  void Read(TTokenList& list, TReporter& reporter, TSourceForm form = TSourceForm::Fixed);

  // The position and line counter that the next record would get; the
  // driver's Sentinel records take them. Both are 0 before the first Read.
  int32_t Position() const { return position_; }
  int32_t LineCounter() const { return line_; }

  // The card columns the last Read left out of the statements, in order.
  const std::vector<TByteRange>& CardColumns() const { return cardColumns_; }

 private:
  void SkipCardColumns(TTokenList& list);
  bool ContinuesFixedForm(char b, TTokenList& list);
  void FinishRead(TTokenList& list);
  void ReadTabLine();
  void ReadComment(char first, TTokenList& list);
  void ReadString(char quote, TTokenList& list);
  void ContinueFreeForm(TTokenList& list);
  void ReadContinuationStart(TTokenList& list);
  void ReadCommentLine(TTokenList& list);
  // The rest of the current line, its line end included; the next read
  // starts on the next line.
  // The rest of the line from the byte at from, line end included.
  std::string_view TakeRestOfLine(size_t from);
  void Tokenize(char b, TTokenList& list);
  void AddToWord(char b);
  void AddWordRun();
  void SkipBlanks();
  void CompleteWord(size_t endOffset, TTokenList& list);
  void AppendWordPiece(size_t start, size_t length, TTokenList& list);
  // A record of text, which lives in the source or is a literal.
  void Append(std::string_view text, TokenKind kind, TTokenList& list);
  // A record of a copy of text that the list keeps.
  void AppendKept(std::string_view text, TokenKind kind, TTokenList& list);
  bool AtEnd() const { return next_ >= source_->size(); }
  char Take() { return (*source_)[next_++]; }

  const std::string* source_ = nullptr;
  TSourceForm form_ = TSourceForm::Fixed;
  TReporter* reporter_ = nullptr;
  size_t next_ = 0;       // offset of the next byte to read
  int32_t position_ = 0;  // SrcPos of the next record
  int32_t line_ = 0;      // Line of the next record
  std::string word_;      // the word being collected
  std::vector<size_t> wordEnds_;  // offset just past each byte of the word
  std::string echo_;      // the current physical line, carriage returns left out
  std::vector<TByteRange> cardColumns_;
};

// One record's part of a word: a dotted operator or logical constant
// (.lt., .true.) or the text between them.
struct TWordPiece {
  size_t Start;
  size_t Length;
};

// Cuts a word at its dotted operators and logical constants: a.lt.b gives
// a, .lt. and b; x.and..not.y gives x, .and., .not. and y.
std::vector<TWordPiece> SplitWord(const std::string& word);

// Fills SrcText of every record: the bytes of the list's source from the
// end of the previous record to the end of this one, carriage returns
// removed. The bytes of the left-out ranges (sorted, apart) are not in
// SrcText; a record whose slice holds some keeps its whole slice for
// ExactText.
void SliceSource(TTokenList& list, const std::vector<TByteRange>& leftOut = {});
