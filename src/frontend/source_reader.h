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

  // A source read in two parts, the second by another reader beside the
  // first, gives the records of one Read. ReadUpTo reads the list's source
  // up to the line that begins at stop and returns true when it stands
  // there just after a statement's end record, as a Read stands before
  // that line; ReadFrom then reads the rest into a list of its own.
  // Otherwise it reads on to the end, as Read does, and returns false.
  bool ReadUpTo(TTokenList& list, TReporter& reporter, TSourceForm form, size_t stop);
  // The rest of source from the line that begins at from, whose line
  // number is line, as ReadUpTo's reader goes on from there when that line
  // begins a statement (BeginsStatement). list holds one end record, which
  // stands for the records before from.
  void ReadFrom(const std::string& source, size_t from, int32_t line, TTokenList& list,
                TReporter& reporter, TSourceForm form);
  // The line that begins at offset at begins a statement with a name: in
  // fixed form six blanks and then a letter, in free form blanks and then
  // a letter.
  static bool BeginsStatement(const std::string& source, size_t at, TSourceForm form);

  // The position and line counter that the next record would get; the
  // driver's Sentinel records take them. Both are 0 before the first Read.
  int32_t Position() const { return position_; }
  int32_t LineCounter() const { return line_; }

  // The card columns the last Read left out of the statements, in order.
  const std::vector<TByteRange>& CardColumns() const { return cardColumns_; }

 private:
  // Where the reader begins: offset from, line line.
  void Begin(const std::string& source, TReporter& reporter, TSourceForm form, size_t from,
             int32_t line);
  // Reads on to the end, or to stop when the reader stands there just after
  // a statement's end record (then true).
  bool ReadOn(TTokenList& list, size_t stop);
  void SkipCardColumns(TTokenList& list);
  bool ContinuesFixedForm(char b, TTokenList& list);
  void FinishRead(TTokenList& list);
  void ReadTabLine();
  void ReadComment(char first, TTokenList& list);
  void ReadString(char quote, TTokenList& list);
  void ContinueFreeForm(TTokenList& list);
  void ReadContinuationStart(TTokenList& list);
  void ReadCommentLine(TTokenList& list);
  // The rest of the line from the byte at from, line end included; the
  // next read starts on the next line.
  std::string_view TakeRestOfLine(size_t from);
  void Tokenize(char b, TTokenList& list);
  void AddWordRun(size_t from);
  // Where a run of blanks or word bytes that begins at next_ must end on
  // its line: at the card columns of fixed form, or at the end of the
  // source.
  size_t RunEnd() const;
  // Bytes [from, end) of the source join the word.
  void AddToWord(size_t from, size_t end) {
    if (wordApart_ || (wordStart_ != wordEnd_ && from != wordEnd_)) {
      AddApart(from, end);
    } else if (wordStart_ == wordEnd_) {
      wordStart_ = from;
      wordEnd_ = end;
    } else {
      wordEnd_ = end;
    }
  }
  // The word goes on with bytes apart from the bytes it has: from here on
  // it is a copy.
  void AddApart(size_t from, size_t end);
  void SkipBlanks();
  void CompleteWord(size_t endOffset, TTokenList& list);
  void AppendWordPiece(size_t start, size_t length, size_t endOffset, TTokenList& list);
  // A record of text, which lives in the source or is a literal.
  void Append(std::string_view text, TokenKind kind, TTokenList& list);
  // A record of a copy of text that the list keeps.
  void AppendKept(std::string_view text, TokenKind kind, TTokenList& list);
  bool AtEnd() const { return next_ >= source_->size(); }
  char Take() { return (*source_)[next_++]; }
  // The next read starts a physical line.
  void StartLine() {
    lineStart_ = next_;
    lineReturns_ = 0;
  }
  // The bytes of the current line read so far, carriage returns left out:
  // the column of the last byte read.
  size_t Column() const { return next_ - lineStart_ - lineReturns_; }
  bool WordEmpty() const { return wordStart_ == wordEnd_ && !wordApart_; }
  std::string_view WordText() const;
  // The offset just past byte i of the word.
  size_t WordByteEnd(size_t i) const { return wordApart_ ? wordEnds_[i] : wordStart_ + i + 1; }

  const std::string* source_ = nullptr;
  TSourceForm form_ = TSourceForm::Fixed;
  TReporter* reporter_ = nullptr;
  size_t next_ = 0;         // offset of the next byte to read
  int32_t position_ = 0;    // SrcPos of the next record
  int32_t line_ = 0;        // Line of the next record
  size_t lineStart_ = 0;    // offset of the first byte of the current line
  size_t lineReturns_ = 0;  // carriage returns read on the current line
  // The word being collected. Mostly its bytes are one run of the source,
  // [wordStart_, wordEnd_); a word whose bytes lie apart (a carriage return
  // or a TAB line inside it) is copied into word_, with the offset just past
  // each of its bytes in wordEnds_.
  size_t wordStart_ = 0;
  size_t wordEnd_ = 0;
  bool wordApart_ = false;
  std::string word_;
  std::vector<size_t> wordEnds_;
  std::vector<TByteRange> cardColumns_;
};

// Fills SrcText of every record: the bytes of the list's source from the
// end of the previous record to the end of this one, carriage returns
// removed. The bytes of the left-out ranges (sorted, apart) are not in
// SrcText; a record whose slice holds some keeps its whole slice for
// ExactText.
void SliceSource(TTokenList& list, const std::vector<TByteRange>& leftOut = {});

// The same a record at a time, the records in list order.
class TSourceSlicer {
 public:
  TSourceSlicer(TTokenList& list, const std::vector<TByteRange>& leftOut);
  // The records of source from offset from on, where the record before
  // them ends; the slices that are no plain views are kept in store.
  TSourceSlicer(TTextStore& store, const std::string& source,
                const std::vector<TByteRange>& leftOut, size_t from);
  void Slice(TToken& record);

 private:
  // The end of the plain view ahead: the next carriage return or left-out
  // byte.
  void FindPlainEnd();

  TTextStore& store_;
  const std::vector<TByteRange>& leftOut_;
  const std::string& source_;
  size_t p_ = 0;       // where the next slice begins
  size_t range_ = 0;   // the first left-out range that ends after p_
  size_t nextReturn_;  // the next carriage return from p_
  // A slice that ends by plainEnd_, before the next carriage return and the
  // next left-out byte, is a plain view of the source; in most sources
  // every slice is.
  size_t plainEnd_ = 0;
};
