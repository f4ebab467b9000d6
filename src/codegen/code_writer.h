// The one writer through which every generator emits its text: the Fortran
// of the generated files and the pages of the visualization. A generator
// calls one verb per line, in the order the lines appear, and the writer
// decides the line end, the folding at column 72 and the source form. It
// writes into a sink, so that its output can go to a string (tests, whole
// files) or straight into a file.
//
// Generators write fixed form: statements from column 7, "c" comment
// lines, continuation lines "     &". A writer for a free-form source turns
// what they write with Line, LineF, Folded and Comment into the layout both
// forms accept: a comment line ("c", "C" or "*" in column 1, not followed
// by a letter, digit or "_") begins with "!" instead, and the line before a
// continuation line ("     &") gets its "&" in column 73 (or at its end,
// past column 72). What they copy from the user's source (Raw,
// FoldedSource) is already free form and stays as it is, kept within 132
// columns where it is refitted; so the user's statements never go through
// Line or Folded, where a statement "c = 1" in column 1 would read as a
// comment. The writer holds each such statement line back until it knows
// whether a continuation line follows; Flush, or the writer's end, writes
// it out.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/source_reader.h"
#include "platform/files.h"

// Where a writer's text goes. The text gathers in a buffer of the sink's
// own, so that a line costs one copy, and is passed on (Take) many lines
// at a time: when the buffer is full, and when the sink gives its text.
class TCodeSink {
 public:
  // The buffer is not cleared: only the bytes written to it are read.
  TCodeSink() : buffer_(new char[kBuffer]) {}
  virtual ~TCodeSink() = default;
  TCodeSink(const TCodeSink&) = delete;
  TCodeSink& operator=(const TCodeSink&) = delete;

  void Append(std::string_view text) {
    if (text.size() <= room_) {
      Copy(text);
      return;
    }
    Overflow(text);
  }
  // The text and a line end, in one step.
  void AppendLine(std::string_view text) {
    if (text.size() < room_) {
      Copy(text);
      buffer_[used_] = '\n';
      ++used_;
      --room_;
      return;
    }
    Overflow(text);
    Append("\n");
  }

 protected:
  // Passes on what gathered in the buffer.
  void Pass();
  // Receives the text in order, piece by piece.
  virtual void Take(std::string_view text) = 0;

 private:
  void Copy(std::string_view text) {
    if (!text.empty()) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
      room_ -= text.size();
    }
  }
  // The buffer is passed on; text too long for it goes on by itself.
  void Overflow(std::string_view text);

  static constexpr size_t kBuffer = 1 << 16;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  size_t room_ = kBuffer;
};

// Keeps the text in memory.
class TStringSink final : public TCodeSink {
 public:
  // All the text written so far.
  const std::string& Text() {
    Pass();
    return text_;
  }

 private:
  void Take(std::string_view text) override { text_.append(text); }
  std::string text_;
};

// Writes the text into an open text file; what gathered goes to the file
// at the latest when the sink goes.
class TFileSink final : public TCodeSink {
 public:
  explicit TFileSink(platform::TTextFile& file) : file_(file) {}
  ~TFileSink() override { Pass(); }
  TFileSink(const TFileSink&) = delete;
  TFileSink& operator=(const TFileSink&) = delete;

 private:
  void Take(std::string_view text) override { file_.Write(text); }
  platform::TTextFile& file_;
};

class TCodeWriter {
 public:
  explicit TCodeWriter(TCodeSink& sink, TSourceForm form = TSourceForm::Fixed)
      : sink_(sink), form_(form) {}
  ~TCodeWriter() { Flush(); }
  TCodeWriter(const TCodeWriter&) = delete;
  TCodeWriter& operator=(const TCodeWriter&) = delete;

  // The last column of a fixed-form line.
  static constexpr size_t kLastColumn = 72;

  // The form of the source whose code is written.
  TSourceForm Form() const { return form_; }
  // Writes out what free form holds back; to be called before the sink's
  // text is read while the writer lives.
  void Flush();

  // The text and a line end; an empty line without text.
  void Line(std::string_view text = {}) {
    if (form_ == TSourceForm::Fixed && pendingLine_.empty() && text.size() <= kLastColumn &&
        text.find('\n') == std::string_view::npos) {
      // A whole line that fits: nothing to fold or to fit.
      sink_.AppendLine(text);
      return;
    }
    LineToFit(text);
  }
  // The format filled like printf, and a line end.
  void LineF(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The same for a line made of pieces, put together in the writer's
  // own buffer instead of a string of the caller's.
  void Line(std::initializer_list<std::string_view> pieces) { Line(Joined(pieces)); }

  // A statement the generator built, folded at column 72 (FoldLine: 72
  // columns, then "     &" continuation lines of 65), and a line end.
  void Folded(std::string_view statement);
  void FoldedF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Folded(std::initializer_list<std::string_view> pieces) { Folded(Joined(pieces)); }
  // The same with the line end folded as the statement's last character,
  // the way the driver heading and the call-site calls have always been
  // written: a statement that fills its last line exactly is followed by
  // an empty continuation line, which fixed-form compilers accept (free
  // form does not, and gets no such line).
  void FoldedWithEnd(std::string_view statement);
  void FoldedWithEnd(std::initializer_list<std::string_view> pieces) {
    FoldedWithEnd(Joined(pieces));
  }
  // A statement copied from the source, with the line ends it has there:
  // folded as one text when it is one line, else line by line
  // (FoldSourceStatement; in free form each line fitted to column 132).
  void FoldedSource(std::string_view text);
  // A statement copied from the source and put on one line, folded like
  // FoldedSource, and a line end.
  void FoldedSourceLine(std::string_view text);

  // A comment line (text begins with its comment mark); past column 72
  // the comment goes on in further lines that begin with "c" ("!").
  void Comment(std::string_view text);

  // Text as it stands, line ends included: the source slices the
  // generators copy, and copied files.
  void Raw(std::string_view text);

 private:
  friend class TFittedLines;
  // Who wrote a line: a generator in fixed form, or the user's source.
  enum class TOrigin { Generated, Source };

  // Line for a text known to fit within column 72 without a line end.
  void ShortLine(std::string_view text) {
    if (form_ == TSourceForm::Fixed && pendingLine_.empty()) {
      sink_.AppendLine(text);
      return;
    }
    LineToFit(text);
  }
  // The pieces joined in pieces_, valid until the next call.
  std::string_view Joined(std::initializer_list<std::string_view> pieces);
  void LineToFit(std::string_view text);
  void Emit(std::string_view text, TOrigin origin);
  void EmitFixed(std::string_view text);
  void EmitFree(std::string_view text, TOrigin origin);
  void FinishFreeLine(const std::string& line, TOrigin origin, std::string_view end);
  void FreeGeneratedLine(std::string line, std::string_view end);
  void CloseStatement();
  void EndFitting();

  TCodeSink& sink_;
  TSourceForm form_;
  int fitting_ = 0;
  // The line Joined put together, in a buffer that grows as needed.
  std::unique_ptr<char[]> pieces_;
  size_t piecesRoom_ = 0;
  std::string pendingLine_;  // while fitting: the line not yet ended

  // Free form: the line being assembled and who began it; the generated
  // statement line held back with its line end, and the comment lines
  // written after it.
  std::string line_;
  bool lineStarted_ = false;
  TOrigin lineOrigin_ = TOrigin::Generated;
  bool holding_ = false;
  std::string held_;
  std::string heldEnd_;
  std::string heldComments_;
};

// While an object of this class lives, every line that reaches the writer
// is fitted to column 72 as a finished line (FitToColumn72; in free form
// the user's lines to column 132): the generated routines that hold the
// user's statements, moved right inside a case body, keep within the
// columns of their form without their comments turning into code. In
// fixed form the last, unended line is fitted when the object goes.
class TFittedLines {
 public:
  explicit TFittedLines(TCodeWriter& writer) : writer_(writer) { ++writer_.fitting_; }
  ~TFittedLines() { writer_.EndFitting(); }
  TFittedLines(const TFittedLines&) = delete;
  TFittedLines& operator=(const TFittedLines&) = delete;

 private:
  TCodeWriter& writer_;
};

// Text copied as it stands (Raw), gathered so that a run of records
// reaches the writer in a few pieces instead of one per record. Raw text
// cut anywhere and written piece by piece reads the same, so the run may
// go out at any time: it goes before any other line of the writer
// (Flush), when it grows past a size, and when the object goes.
//
// Text that stays in place while the object lives (the record list's copy
// of the source) may be given with AppendKept: pieces that follow each
// other in memory are then gathered as one view and copied once, by the
// writer.
class TCopiedText {
 public:
  explicit TCopiedText(TCodeWriter& writer) : writer_(writer) {}
  ~TCopiedText() { Flush(); }
  TCopiedText(const TCopiedText&) = delete;
  TCopiedText& operator=(const TCopiedText&) = delete;

  void Append(std::string_view text) { Text() += text; }
  // text must stay unchanged, where it is, until the object's Flush.
  void AppendKept(std::string_view text) {
    if (text.empty()) {
      return;
    }
    if (!kept_.empty() && kept_.data() + kept_.size() == text.data()) {
      kept_ = std::string_view(kept_.data(), kept_.size() + text.size());
      return;
    }
    SettleKept();
    kept_ = text;
  }
  // The run, to append to.
  std::string& Text() {
    SettleKept();
    if (text_.size() >= kRun) {
      Flush();
    }
    return text_;
  }
  void Flush() {
    SettleKept();
    if (!text_.empty()) {
      writer_.Raw(text_);
      text_.clear();
    }
  }

 private:
  // The kept view, which follows the gathered text, joins it: a short one
  // is copied onto it, a long one goes to the writer right after it.
  void SettleKept() {
    if (kept_.empty()) {
      return;
    }
    if (kept_.size() < kShortKept) {
      text_ += kept_;
    } else {
      if (!text_.empty()) {
        writer_.Raw(text_);
        text_.clear();
      }
      writer_.Raw(kept_);
    }
    kept_ = {};
  }

  static constexpr size_t kRun = 1 << 16;
  static constexpr size_t kShortKept = 256;
  TCodeWriter& writer_;
  std::string text_;
  std::string_view kept_;  // follows text_
};
