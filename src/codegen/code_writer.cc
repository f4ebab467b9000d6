// The shared writer of generated text.
#include "codegen/code_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "codegen/fold_line.h"
#include "frontend/text.h"

namespace {

// Every line the generators write ends so; a file opened in text mode
// turns it into the platform's line end.
constexpr std::string_view kLineEnd = "\n";

constexpr size_t kLastColumn = TCodeWriter::kLastColumn;
constexpr size_t kContinuationColumn = 6;

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A comment line as the generators write it in fixed form.
bool IsFixedCommentLine(const std::string& line) {
  if (line.empty()) {
    return false;
  }
  if (line[0] == '*') {
    return true;
  }
  return (line[0] == 'c' || line[0] == 'C') && (line.size() == 1 || !IsNameCharacter(line[1]));
}

// A line that holds no statement: empty, blank, or a "!" comment.
bool IsCommentOrBlank(const std::string& line) {
  size_t i = line.find_first_not_of(' ');
  return i == std::string::npos || line[i] == '!';
}

// A continuation line as the generators write it: five blanks and "&".
bool IsContinuationLine(const std::string& line) {
  return line.size() >= kContinuationColumn && line.compare(0, 5, "     ") == 0 &&
         line[kContinuationColumn - 1] == '&';
}

// The statement line given its continuation "&": in column 73 when the
// line ends before it, else right after the statement (before a trailing
// comment). A line that already ends with "&" stays as it is. A
// continuation line that is continued once more (the middle of a statement
// folded into three lines or more) gets its "&" right after its text: it
// was cut inside the statement, perhaps inside a name, where a blank would
// count in free form.
std::string Continued(const std::string& line) {
  size_t comment = TrailingComment(line, false);
  std::string code = line.substr(0, comment);
  size_t last = code.find_last_not_of(' ');
  if (last != std::string::npos && code[last] == '&') {
    return line;
  }
  if (comment != std::string::npos) {
    return code.substr(0, last == std::string::npos ? 0 : last + 1) + " & " + line.substr(comment);
  }
  if (code.size() < kLastColumn && !IsContinuationLine(code)) {
    code.resize(kLastColumn, ' ');
  }
  return code + "&";
}

std::string VFormat(const char* format, va_list args) {
  char line[256];  // most lines fit: they are formatted once
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  if (size <= 0) {
    return "";
  }
  if (static_cast<size_t>(size) < sizeof line) {
    return std::string(line, static_cast<size_t>(size));
  }
  std::string text(static_cast<size_t>(size), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

// A format filled in like printf. One that takes only %d (int) and %s,
// each perhaps with the flag "-" and a width, and %%, as most do, and fits
// the buffer is filled in there without vsnprintf; any other goes through
// VFormat.
class TFormatted {
 public:
  TFormatted(const char* format, va_list args) {
    if (!FillSimply(format, args)) {
      text_ = VFormat(format, args);
      view_ = text_;
    }
  }
  TFormatted(const TFormatted&) = delete;
  TFormatted& operator=(const TFormatted&) = delete;
  std::string_view View() const { return view_; }

 private:
  bool Put(const char* text, size_t size) {
    if (size > sizeof buffer_ - size_) {
      return false;
    }
    std::memcpy(buffer_ + size_, text, size);
    size_ += size;
    return true;
  }

  bool PutBlanks(size_t count) {
    if (count > sizeof buffer_ - size_) {
      return false;
    }
    std::memset(buffer_ + size_, ' ', count);
    size_ += count;
    return true;
  }

  // A converted piece within its field: blanks before it, or after it
  // when left-justified.
  bool PutField(const char* text, size_t size, size_t width, bool left) {
    if (width <= size) {
      return Put(text, size);
    }
    const size_t blanks = width - size;
    return (left || PutBlanks(blanks)) && Put(text, size) && (!left || PutBlanks(blanks));
  }

  // False for another conversion or a text too long, with args untouched.
  bool FillSimply(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    bool simple = true;
    for (const char* p = format; simple;) {
      const char* percent = std::strchr(p, '%');
      if (percent == nullptr) {
        simple = Put(p, std::strlen(p));
        break;
      }
      simple = Put(p, static_cast<size_t>(percent - p));
      const char* spec = percent + 1;
      bool left = false;
      size_t width = 0;
      if (*spec == '-' || IsDigit(*spec)) {
        left = *spec == '-';
        spec += left ? 1 : 0;
        while (IsDigit(*spec) && width < sizeof buffer_) {
          width = width * 10 + static_cast<size_t>(*spec - '0');
          ++spec;
        }
      }
      const bool plain = spec == percent + 1;
      if (simple && *spec == 'd') {
        char digits[16];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, va_arg(copy, int));
        simple = error == std::errc() &&
                 PutField(digits, static_cast<size_t>(end - digits), width, left);
      } else if (simple && *spec == 's') {
        const char* piece = va_arg(copy, const char*);
        piece = piece != nullptr ? piece : "(null)";
        simple = PutField(piece, std::strlen(piece), width, left);
      } else if (simple && plain && *spec == '%') {
        simple = Put("%", 1);
      } else {
        simple = false;
      }
      p = spec + 1;
    }
    va_end(copy);
    view_ = std::string_view(buffer_, size_);
    return simple;
  }

  char buffer_[256];
  size_t size_ = 0;
  std::string text_;
  std::string_view view_;
};

}  // namespace

void TCodeSink::Pass() {
  if (used_ > 0) {
    Take(std::string_view(buffer_.get(), used_));
  }
  used_ = 0;
  room_ = kBuffer;
}

void TCodeSink::Overflow(std::string_view text) {
  Pass();
  if (text.size() <= room_) {
    Copy(text);
  } else {
    Take(text);
  }
}

std::string_view TCodeWriter::Joined(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (std::string_view piece : pieces) {
    size += piece.size();
  }
  if (size > piecesRoom_) {
    piecesRoom_ = std::max<size_t>(2 * size, 256);
    pieces_.reset(new char[piecesRoom_]);
  }
  size_t used = 0;
  for (std::string_view piece : pieces) {
    if (!piece.empty()) {
      std::memcpy(pieces_.get() + used, piece.data(), piece.size());
      used += piece.size();
    }
  }
  return std::string_view(pieces_.get(), used);
}

void TCodeWriter::LineToFit(std::string_view text) {
  Emit(text, TOrigin::Generated);
  Emit(kLineEnd, TOrigin::Generated);
}

void TCodeWriter::LineF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  TFormatted text(format, args);
  va_end(args);
  Line(text.View());
}

void TCodeWriter::Folded(std::string_view statement) {
  if (statement.size() < kLastColumn && statement.find('\n') == std::string_view::npos) {
    ShortLine(statement);  // FoldLine leaves it as it is
    return;
  }
  Emit(FoldLine(std::string(statement)), TOrigin::Generated);
  Emit(kLineEnd, TOrigin::Generated);
}

void TCodeWriter::FoldedF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  TFormatted text(format, args);
  va_end(args);
  Folded(text.View());
}

void TCodeWriter::FoldedWithEnd(std::string_view statement) {
  if (form_ == TSourceForm::Free) {
    Folded(statement);
    return;
  }
  if (statement.size() + kLineEnd.size() < kLastColumn &&
      statement.find('\n') == std::string_view::npos) {
    ShortLine(statement);  // FoldLine leaves it and its line end as they are
    return;
  }
  std::string text(statement);
  text.append(kLineEnd);
  Emit(FoldLine(text), TOrigin::Generated);
}

void TCodeWriter::FoldedSource(std::string_view text) {
  if (form_ == TSourceForm::Fixed && text.size() < kLastColumn &&
      text.find("\n     &") == std::string_view::npos) {
    Emit(text, TOrigin::Source);  // no line to fold or to fit
    return;
  }
  if (form_ == TSourceForm::Fixed) {
    Emit(FoldSourceStatement(std::string(text)), TOrigin::Source);
    return;
  }
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    Emit(FitToColumn132(std::string(text.substr(0, end))), TOrigin::Source);
    Emit(kLineEnd, TOrigin::Source);
    text.remove_prefix(end + 1);
  }
  if (!text.empty()) {
    Emit(FitToColumn132(std::string(text)), TOrigin::Source);
  }
}

void TCodeWriter::FoldedSourceLine(std::string_view text) {
  if (form_ == TSourceForm::Fixed && text.size() < kLastColumn &&
      text.find('\n') == std::string_view::npos) {
    ShortLine(text);  // no line to fold or to fit
    return;
  }
  FoldedSource(text);
  Line();
}

void TCodeWriter::Comment(std::string_view text) {
  const bool free = form_ == TSourceForm::Free;
  std::string first(text.substr(0, kLastColumn));
  if (free && !first.empty()) {
    first[0] = '!';
  }
  Line(first);
  for (size_t at = kLastColumn; at < text.size(); at += kLastColumn - 1) {
    Emit(free ? "!" : "c", TOrigin::Generated);
    Line(text.substr(at, kLastColumn - 1));
  }
}

void TCodeWriter::Raw(std::string_view text) { Emit(text, TOrigin::Source); }

void TCodeWriter::Emit(std::string_view text, TOrigin origin) {
  if (form_ == TSourceForm::Fixed) {
    EmitFixed(text);
  } else {
    EmitFree(text, origin);
  }
}

void TCodeWriter::EmitFixed(std::string_view text) {
  if (fitting_ == 0) {
    sink_.Append(text);
    return;
  }
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    if (pendingLine_.empty() && end <= kLastColumn) {
      sink_.Append(text.substr(0, end + 1));  // a whole line that fits
    } else {
      pendingLine_.append(text.substr(0, end));
      if (pendingLine_.size() <= kLastColumn) {
        pendingLine_.push_back('\n');
        sink_.Append(pendingLine_);
      } else {
        std::string fitted = FitToColumn72(std::move(pendingLine_));
        fitted.push_back('\n');
        sink_.Append(fitted);
      }
      pendingLine_.clear();
    }
    text.remove_prefix(end + 1);
  }
  pendingLine_.append(text);
}

// Lines are put together whole; the first text of a line decides whose
// line it is.
void TCodeWriter::EmitFree(std::string_view text, TOrigin origin) {
  while (!text.empty()) {
    if (!lineStarted_) {
      lineStarted_ = true;
      lineOrigin_ = origin;
    }
    size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      line_.append(text);
      return;
    }
    line_.append(text.substr(0, end));
    text.remove_prefix(end + 1);
    std::string line = std::move(line_);
    line_.clear();
    lineStarted_ = false;
    FinishFreeLine(line, lineOrigin_, kLineEnd);
  }
}

void TCodeWriter::FinishFreeLine(const std::string& line, TOrigin origin, std::string_view end) {
  if (origin == TOrigin::Source) {
    CloseStatement();
    sink_.Append(fitting_ > 0 ? FitToColumn132(line) : line);
    sink_.Append(end);
    return;
  }
  std::string fitted = fitting_ > 0 ? FitToColumn72(line) : line;
  size_t start = 0;
  for (size_t cut = fitted.find('\n'); cut != std::string::npos; cut = fitted.find('\n', start)) {
    FreeGeneratedLine(fitted.substr(start, cut - start), kLineEnd);
    start = cut + 1;
  }
  FreeGeneratedLine(fitted.substr(start), end);
}

// One line a generator wrote in fixed form, in the layout both forms take.
void TCodeWriter::FreeGeneratedLine(std::string line, std::string_view end) {
  if (IsFixedCommentLine(line)) {
    line[0] = '!';
  }
  if (IsCommentOrBlank(line)) {
    if (holding_) {
      heldComments_ += line;
      heldComments_ += end;
    } else {
      sink_.Append(line);
      sink_.Append(end);
    }
    return;
  }
  if (IsContinuationLine(line) && holding_) {
    held_ = Continued(held_);
  }
  CloseStatement();
  held_ = std::move(line);
  heldEnd_ = std::string(end);
  holding_ = true;
  if (end.empty()) {
    CloseStatement();
  }
}

void TCodeWriter::CloseStatement() {
  if (holding_) {
    sink_.Append(FitToColumn132(std::move(held_)));
    sink_.Append(heldEnd_);
    holding_ = false;
  }
  held_.clear();
  sink_.Append(heldComments_);
  heldComments_.clear();
}

void TCodeWriter::Flush() {
  if (form_ != TSourceForm::Free) {
    return;
  }
  if (lineStarted_) {
    std::string line = std::move(line_);
    line_.clear();
    lineStarted_ = false;
    FinishFreeLine(line, lineOrigin_, "");
  }
  CloseStatement();
}

void TCodeWriter::EndFitting() {
  if (--fitting_ > 0 || form_ == TSourceForm::Free) {
    return;
  }
  if (!pendingLine_.empty()) {
    sink_.Append(FitToColumn72(std::move(pendingLine_)));
  }
  pendingLine_.clear();
}
