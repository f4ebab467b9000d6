// The source reader and the slice step.
#include "frontend/source_reader.h"

#include <algorithm>
#include <cstring>

#include "frontend/frontend_messages.h"
#include "frontend/text.h"

namespace {

// The last column of a fixed-form statement line.
constexpr size_t kLastStatementColumn = 72;

// The bytes that end a word; each but the blank and the line ends also
// makes a record of its own.
constexpr bool IsDelimiter(char b) {
  switch (b) {
    case ' ': case '=': case '+': case '-': case '*': case '/': case '(': case ')':
    case ',': case '\'': case ';': case '"': case '!': case '%': case '&': case ':':
    case '<': case '>': case '?': case '$': case '\n': case '\r': case '\0':
      return true;
    default:
      return false;
  }
}

// Which bytes a word runs up to on its line: the delimiters and the TAB,
// which the main loop reports.
struct TWordEnds {
  bool Ends[256] = {};
  constexpr TWordEnds() {
    for (int b = 0; b < 256; ++b) {
      Ends[b] = IsDelimiter(static_cast<char>(b)) || b == '\t';
    }
  }
  bool operator()(char b) const { return Ends[static_cast<unsigned char>(b)]; }
};
constexpr TWordEnds kEndsWord;

// The words between periods that make a dotted operator or a logical
// constant, as in a.lt.b or .true., in any case.
bool IsDottedWord(std::string_view text) {
  static const char* const kWords[] = {"LT", "LE",  "GT", "GE",  "EQ",   "NE",   "NOT",
                                       "AND", "OR", "EQV", "NEQV", "TRUE", "FALSE"};
  if (text.size() < 2 || text.size() > 5) {
    return false;
  }
  for (const char* word : kWords) {
    if (SameText(text, word)) {
      return true;
    }
  }
  return false;
}

// The length of the dotted operator or logical constant that begins at
// byte i of the word, 0 when none does.
size_t DottedWordAt(std::string_view word, size_t i) {
  if (word[i] != '.') {
    return 0;
  }
  size_t j = i + 1;
  while (j < word.size() && IsLetter(word[j])) {
    ++j;
  }
  if (j < word.size() && word[j] == '.' && IsDottedWord(word.substr(i + 1, j - i - 1))) {
    return j + 1 - i;
  }
  return 0;
}

// Cuts a word at its dotted operators and logical constants (a.lt.b gives
// a, .lt. and b; x.and..not.y gives x, .and., .not. and y) and calls
// take(start, length) for each piece in order.
template <typename TTake>
void ForEachWordPiece(std::string_view word, TTake take) {
  size_t start = 0;
  if (word.find('.') != std::string_view::npos) {
    size_t i = 0;
    while (i < word.size()) {
      const size_t dotted = DottedWordAt(word, i);
      if (dotted == 0) {
        ++i;
        continue;
      }
      if (i > start) {
        take(start, i - start);
      }
      take(i, dotted);
      start = i = i + dotted;
    }
  }
  if (start < word.size()) {
    take(start, word.size() - start);
  }
}

// A number that ends in its exponent letter, as 1.0d in 1.0d-3: its sign
// and digits still belong to it.
bool IsNumberBeforeExponent(std::string_view text) {
  if (text.size() < 2) {
    return false;
  }
  char last = text.back();
  if (last != 'e' && last != 'E' && last != 'd' && last != 'D') {
    return false;
  }
  size_t digits = 0;
  size_t points = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.') {
      ++points;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

bool LastIs(const TTokenList& list, TokenKind kind) {
  return !list.empty() && list.back()->Kind == kind;
}

bool LastTextIs(const TTokenList& list, const char* text) {
  return !list.empty() && list.back()->Text == text;
}

bool IsCommentKind(TokenKind kind) { return kind == BangComment || kind == ColumnComment; }

// A comment record that stands on a line of its own: the record before it
// ends a statement, or begins the list.
bool IsCommentLine(const TTokenList& list, size_t k) {
  return k >= 1 && IsCommentKind(list[k]->Kind) &&
         (list[k - 1]->Kind == EndOfStatement || list[k - 1]->Kind == Sentinel);
}

// Comment lines between a statement line and its fixed-form continuation
// line belong to the statement: the end records of the statement line and
// of every comment line but the last (whose end record the continuation has
// already taken) go. Comment lines with no statement before them stay as
// they are.
void JoinCommentLines(TTokenList& list) {
  std::vector<size_t> ends;
  size_t k = list.size();
  while (k >= 3 && IsCommentKind(list[k - 1]->Kind) && list[k - 2]->Kind == EndOfStatement) {
    ends.push_back(k - 2);
    k -= 2;
  }
  if (ends.empty()) {
    return;
  }
  const TToken& before = *list[k - 1];
  if (before.Kind == Sentinel || before.Kind == EndOfStatement || IsCommentLine(list, k - 1)) {
    return;
  }
  for (size_t end : ends) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(end));
  }
}

bool HasSuffix(const std::string& text, const char* suffix) {
  std::string tail(suffix);
  return text.size() >= tail.size() &&
         SameText(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

TSourceForm SourceFormOf(const std::string& path) {
  for (const char* extension : {".f90", ".f95", ".f03", ".f08", ".f18"}) {
    if (HasSuffix(path, extension)) {
      return TSourceForm::Free;
    }
  }
  return TSourceForm::Fixed;
}

void TSourceReader::Read(TTokenList& list, TReporter& reporter, TSourceForm form) {
  Begin(list.Texts().Source(), reporter, form, 0, 1);
  ReadOn(list, std::string::npos);
}

bool TSourceReader::ReadUpTo(TTokenList& list, TReporter& reporter, TSourceForm form,
                             size_t stop) {
  Begin(list.Texts().Source(), reporter, form, 0, 1);
  return ReadOn(list, stop);
}

void TSourceReader::ReadFrom(const std::string& source, size_t from, int32_t line,
                             TTokenList& list, TReporter& reporter, TSourceForm form) {
  Begin(source, reporter, form, std::min(from, source.size()), line);
  ReadOn(list, std::string::npos);
}

bool TSourceReader::BeginsStatement(const std::string& source, size_t at, TSourceForm form) {
  size_t i = at;
  if (form == TSourceForm::Fixed) {
    for (; i < at + 6; ++i) {
      if (i >= source.size() || source[i] != ' ') {
        return false;
      }
    }
  } else {
    while (i < source.size() && source[i] == ' ') {
      ++i;
    }
  }
  return i < source.size() && IsLetter(source[i]);
}

void TSourceReader::Begin(const std::string& source, TReporter& reporter, TSourceForm form,
                          size_t from, int32_t line) {
  source_ = &source;
  reporter_ = &reporter;
  form_ = form;
  next_ = from;
  position_ = static_cast<int32_t>(from);
  line_ = line;
  StartLine();
  wordStart_ = wordEnd_ = 0;
  wordApart_ = false;
  word_.clear();
  wordEnds_.clear();
  cardColumns_.clear();
}

bool TSourceReader::ReadOn(TTokenList& list, size_t stop) {
  while (!AtEnd()) {
    if (next_ == stop && lineStart_ == next_ && WordEmpty() && LastIs(list, EndOfStatement) &&
        position_ == static_cast<int32_t>(next_)) {
      return true;
    }
    char b = Take();
    if (b == '\t') {
      ReadTabLine();
      continue;
    }
    if (b == '\r') {
      ++lineReturns_;
      continue;
    }
    if (b == '\n') {
      StartLine();
      ++line_;
      Tokenize(b, list);
      continue;
    }
    const size_t column = Column();
    if (column == 6 && ContinuesFixedForm(b, list)) {
      continue;
    }
    if (form_ == TSourceForm::Fixed && column > kLastStatementColumn) {
      SkipCardColumns(list);
      continue;
    }
    bool columnOne = form_ == TSourceForm::Fixed && column == 1;
    if (b == '!' || (columnOne && (b == 'C' || b == 'c' || b == '*'))) {
      ReadComment(b, list);
      continue;
    }
    if (b == ' ' && WordEmpty()) {
      SkipBlanks();
      continue;
    }
    Tokenize(b, list);
  }
  FinishRead(list);
  source_ = nullptr;
  reporter_ = nullptr;
  return false;
}

// Blanks between records (the indentation of a statement) make no record,
// up to the card columns of fixed form.
void TSourceReader::SkipBlanks() {
  const size_t end = RunEnd();
  while (next_ < end && (*source_)[next_] == ' ') {
    ++next_;
  }
}

// A byte in column 6 after five blanks continues the previous statement
// (fixed form), unless it is a blank or "0": the end record of the previous
// line goes and the byte makes no record.
bool TSourceReader::ContinuesFixedForm(char b, TTokenList& list) {
  if (form_ != TSourceForm::Fixed || Column() != 6 || b == ' ' || b == '0' ||
      !LastIs(list, EndOfStatement)) {
    return false;
  }
  for (size_t i = lineStart_; i + 1 < next_; ++i) {
    if ((*source_)[i] != ' ' && (*source_)[i] != '\r') {
      return false;
    }
  }
  list.pop_back();
  JoinCommentLines(list);
  return true;
}

// The byte just taken stands in column 73 of a fixed-form statement line:
// it and the rest of the line up to its line end (or a TAB, which the main
// loop reports) make no records, and a word before them ends there. The
// blanks between the statement and the card columns are left out with
// them (a blank inside a character constant is part of its record), so
// that a copy of the statement ends where its text ends.
void TSourceReader::SkipCardColumns(TTokenList& list) {
  size_t start = next_ - 1;
  CompleteWord(start, list);
  const size_t statementEnd = static_cast<size_t>(std::max(position_, 0));
  while (start > statementEnd && (*source_)[start - 1] == ' ') {
    --start;
  }
  --next_;
  while (!AtEnd() && (*source_)[next_] != '\n' && (*source_)[next_] != '\t') {
    if (Take() == '\r') {
      ++lineReturns_;
    }
  }
  cardColumns_.push_back({start, next_});
}

// The last word, and an end record when the source does not end with one.
void TSourceReader::FinishRead(TTokenList& list) {
  const int32_t size = static_cast<int32_t>(source_->size());
  CompleteWord(source_->size(), list);
  if (!LastIs(list, EndOfStatement)) {
    position_ = size;
    Append("\n", EndOfStatement, list);
  }
  // Trailing empty lines belong to the last record, so that the slices of
  // the records together hold every byte of the source.
  if (list.back()->SrcPos < size) {
    position_ = size;
    list.back()->SrcPos = position_;
  }
}

// A TAB: the physical line, carriage returns left out and every TAB shown
// as "[TAB]", is reported with its line number; the rest of the line makes
// no records.
void TSourceReader::ReadTabLine() {
  std::string echo;
  for (size_t i = lineStart_; i + 1 < next_; ++i) {
    if ((*source_)[i] != '\r') {
      echo.push_back((*source_)[i]);
    }
  }
  echo += "[TAB]";
  while (!AtEnd()) {
    char c = Take();
    if (c == '\t') {
      echo += "[TAB]";
    } else if (c != '\r') {
      echo.push_back(c);
    }
    if (c == '\n') {
      break;
    }
  }
  reporter_->ReportError(frontend_messages::TabFound());
  reporter_->ReportError(frontend_messages::TabLine(line_));
  reporter_->ReportError(echo);
  StartLine();
  ++line_;
}

// A comment runs to the end of its line and is followed by its own
// end-of-statement record.
void TSourceReader::ReadComment(char first, TTokenList& list) {
  size_t startOffset = next_ - 1;
  std::string_view text = TakeRestOfLine(startOffset);
  if (first == '!') {
    CompleteWord(startOffset, list);
    // a = b + & ! note: the comment stays inside the continued statement.
    bool continued = LastTextIs(list, "&");
    if (continued) {
      list.pop_back();
    }
    position_ = static_cast<int32_t>(next_);
    Append(text, BangComment, list);
    if (continued) {
      ReadContinuationStart(list);
      return;
    }
  } else {
    position_ = static_cast<int32_t>(next_);
    Append(text, ColumnComment, list);
  }
  Append("", EndOfStatement, list);
}

// A quoted string. In an apostrophe string a doubled apostrophe stands for
// one; a double-quote string ends at the next double quote. An unclosed
// string runs to the end of the source.
void TSourceReader::ReadString(char quote, TTokenList& list) {
  CompleteWord(next_ - 1, list);
  std::string text(1, quote);
  while (!AtEnd()) {
    char c = Take();
    if (c == '\n') {
      // A string may run over a line end (fixed-form continuation).
      StartLine();
      ++line_;
    } else if (c == '\r') {
      ++lineReturns_;
    }
    if (c == quote && quote == '\'' && !AtEnd() && (*source_)[next_] == '\'') {
      ++next_;
      text.push_back('\'');
      continue;
    }
    text.push_back(c);
    if (c == quote) {
      break;
    }
  }
  position_ = static_cast<int32_t>(next_);
  AppendKept(text, StringConst, list);
}

// A free-form continuation: the "&" record goes and no end record is made.
void TSourceReader::ContinueFreeForm(TTokenList& list) {
  list.pop_back();
  ReadContinuationStart(list);
}

// The lines after a free-form "&": lines of blanks are skipped, comment
// lines become comment records inside the statement, and on the first other
// line the blanks and one "&" before its first byte are dropped. That first
// byte is read here, so that no column rule of fixed form applies to it.
void TSourceReader::ReadContinuationStart(TTokenList& list) {
  while (!AtEnd()) {
    char c = (*source_)[next_];
    if (c == ' ' || c == '\r') {
      ++next_;
      if (c == '\r') {
        ++lineReturns_;
      }
      continue;
    }
    if (c == '\n') {
      ++next_;
      StartLine();
      ++line_;
      continue;
    }
    if (c == '!') {
      ReadCommentLine(list);
      continue;
    }
    if (c == '\t') {
      return;  // the main loop reports it
    }
    ++next_;
    if (c != '&') {
      Tokenize(c, list);
    }
    return;
  }
}

// A "!" comment line between continued lines: its record, without an end
// record.
void TSourceReader::ReadCommentLine(TTokenList& list) {
  std::string_view text = TakeRestOfLine(next_);
  position_ = static_cast<int32_t>(next_);
  Append(text, BangComment, list);
}

std::string_view TSourceReader::TakeRestOfLine(size_t from) {
  const void* lineEnd = std::memchr(source_->data() + next_, '\n', source_->size() - next_);
  next_ = lineEnd == nullptr ? source_->size()
                             : static_cast<size_t>(static_cast<const char*>(lineEnd) - source_->data()) + 1;
  StartLine();
  ++line_;
  return std::string_view(*source_).substr(from, next_ - from);
}

void TSourceReader::Tokenize(char b, TTokenList& list) {
  if (b == '\'' || b == '"') {
    ReadString(b, list);
    return;
  }
  if (!IsDelimiter(b)) {
    AddWordRun(next_ - 1);
    return;
  }
  if ((b == '+' || b == '-') && !AtEnd() && IsDigit((*source_)[next_]) && !WordEmpty()) {
    // The sign goes with the word when the word's last record is a number
    // before its exponent.
    size_t lastStart = 0;
    ForEachWordPiece(WordText(), [&lastStart](size_t start, size_t) { lastStart = start; });
    if (IsNumberBeforeExponent(WordText().substr(lastStart))) {
      AddToWord(next_ - 1, next_);
      return;
    }
  }
  CompleteWord(next_ - 1, list);
  if (b == ' ') {
    return;
  }
  if (b == '\n') {
    if (LastTextIs(list, "&")) {
      ContinueFreeForm(list);
    } else if (!LastIs(list, EndOfStatement)) {
      position_ = static_cast<int32_t>(next_);
      Append("\n", EndOfStatement, list);
    }
    return;
  }
  position_ = static_cast<int32_t>(next_);
  Append(std::string_view(*source_).substr(next_ - 1, 1), Word, list);
}

std::string_view TSourceReader::WordText() const {
  if (wordApart_) {
    return word_;
  }
  return std::string_view(*source_).substr(wordStart_, wordEnd_ - wordStart_);
}

// Dotted operators and logical constants inside the word become records of
// their own, each ending where its last byte ends; the last record of the
// word ends at endOffset.
void TSourceReader::CompleteWord(size_t endOffset, TTokenList& list) {
  if (WordEmpty()) {
    return;
  }
  const std::string_view word = WordText();
  ForEachWordPiece(word, [&](size_t start, size_t length) {
    const size_t end = start + length;
    AppendWordPiece(start, length, end == word.size() ? endOffset : WordByteEnd(end - 1), list);
  });
  wordStart_ = wordEnd_ = 0;
  wordApart_ = false;
  word_.clear();
  wordEnds_.clear();
}

void TSourceReader::AddApart(size_t from, size_t end) {
  if (!wordApart_) {
    word_.assign(*source_, wordStart_, wordEnd_ - wordStart_);
    for (size_t i = wordStart_; i < wordEnd_; ++i) {
      wordEnds_.push_back(i + 1);
    }
    wordApart_ = true;
  }
  for (size_t i = from; i < end; ++i) {
    word_.push_back((*source_)[i]);
    wordEnds_.push_back(i + 1);
  }
}

// The byte at from, just read, and the bytes after it that go on with the
// word on its line (up to a delimiter, a TAB or the card columns), taken
// together as the main loop would take them one by one.
void TSourceReader::AddWordRun(size_t from) {
  const size_t end = RunEnd();
  size_t last = next_;
  while (last < end && !kEndsWord((*source_)[last])) {
    ++last;
  }
  AddToWord(from, last);
  next_ = last;
}

size_t TSourceReader::RunEnd() const {
  if (form_ == TSourceForm::Free) {
    return source_->size();
  }
  const size_t column = Column();
  if (column >= kLastStatementColumn) {
    return next_;
  }
  return std::min(source_->size(), next_ + (kLastStatementColumn - column));
}

// Bytes [start, start + length) of the word, a record that ends at
// endOffset: mostly a run of the source that the record can point into; a
// piece with a carriage return inside it, which the reader leaves out, is
// kept whole in the list's store.
void TSourceReader::AppendWordPiece(size_t start, size_t length, size_t endOffset,
                                    TTokenList& list) {
  position_ = static_cast<int32_t>(endOffset);
  if (!wordApart_) {
    Append(std::string_view(*source_).substr(wordStart_ + start, length), Word, list);
    return;
  }
  std::string_view piece = std::string_view(word_).substr(start, length);
  const size_t first = wordEnds_[start] - 1;
  if (wordEnds_[start + length - 1] - first == length &&
      std::string_view(*source_).substr(first, length) == piece) {
    Append(std::string_view(*source_).substr(first, length), Word, list);
  } else {
    AppendKept(piece, Word, list);
  }
}

void TSourceReader::Append(std::string_view text, TokenKind kind, TTokenList& list) {
  list.push_back(std::make_unique<TToken>(text, kind, position_, line_));
}

void TSourceReader::AppendKept(std::string_view text, TokenKind kind, TTokenList& list) {
  Append(list.Keep(TrimmedView(text)), kind, list);
}

TSourceSlicer::TSourceSlicer(TTokenList& list, const std::vector<TByteRange>& leftOut)
    : TSourceSlicer(list.Store(), list.Texts().Source(), leftOut, 0) {}

TSourceSlicer::TSourceSlicer(TTextStore& store, const std::string& source,
                             const std::vector<TByteRange>& leftOut, size_t from)
    : store_(store),
      leftOut_(leftOut),
      source_(source),
      p_(from),
      nextReturn_(source_.find('\r', from)) {
  FindPlainEnd();
}

void TSourceSlicer::FindPlainEnd() {
  while (range_ < leftOut_.size() && leftOut_[range_].End <= p_) {
    ++range_;
  }
  if (nextReturn_ < p_) {
    nextReturn_ = source_.find('\r', p_);
  }
  plainEnd_ = std::min(nextReturn_, range_ < leftOut_.size() ? leftOut_[range_].Start : source_.size());
}

void TSourceSlicer::Slice(TToken& record) {
  const size_t size = source_.size();
  const size_t end = std::min(static_cast<size_t>(std::max(record.SrcPos, 0)), size);
  if (end <= p_) {
    return;
  }
  if (end <= plainEnd_) {
    record.SrcText = std::string_view(source_.data() + p_, end - p_);  // p_ < end <= size
    record.SliceCut = false;
    p_ = end;
    return;
  }
  std::string slice;
  std::string exact;
  slice.reserve(end - p_);
  bool cut = false;
  for (size_t i = p_; i < end; ++i) {
    while (range_ < leftOut_.size() && leftOut_[range_].End <= i) {
      ++range_;
    }
    if (source_[i] == '\r') {
      continue;
    }
    if (range_ < leftOut_.size() && leftOut_[range_].Start <= i) {
      if (!cut) {
        exact = slice;
        cut = true;
      }
      exact.push_back(source_[i]);
      continue;
    }
    slice.push_back(source_[i]);
    if (cut) {
      exact.push_back(source_[i]);
    }
  }
  record.SrcText = cut ? store_.KeepCutSlice(slice, exact) : store_.Keep(slice);
  record.SliceCut = cut;
  p_ = end;
  FindPlainEnd();
}

void SliceSource(TTokenList& list, const std::vector<TByteRange>& leftOut) {
  TSourceSlicer slicer(list, leftOut);
  for (auto& record : list) {
    slicer.Slice(*record);
  }
}
