// Folding of generated Fortran lines at column 72.
#include "codegen/fold_line.h"

namespace {

const char kContinuation[] = "\n     &";
constexpr size_t kMarkLength = sizeof kContinuation - 1;
constexpr size_t kFirstPiece = 72;
constexpr size_t kNextPiece = kFirstPiece - kMarkLength;

constexpr size_t kLastColumn = 72;
// Columns 7 to 72 of a continuation line.
constexpr size_t kContinuedColumns = kLastColumn - 6;

// Removes continuation marks until none is left. A mark is dropped as soon
// as its last character has been copied, so a mark that closes only after
// an inner one went is removed too; the mark cannot overlap itself, so the
// order of removal does not change the outcome.
std::string Unfold(const std::string& text) {
  if (text.find(kContinuation) == std::string::npos) {
    return text;
  }
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    if (c == '&' && out.size() >= kMarkLength &&
        out.compare(out.size() - kMarkLength, kMarkLength, kContinuation) == 0) {
      out.resize(out.size() - kMarkLength);
    }
  }
  return out;
}

bool IsCommentLine(const std::string& line) {
  if (line.empty()) {
    return true;
  }
  char first = line[0];
  if (first == 'c' || first == 'C' || first == '*' || first == '!') {
    return true;
  }
  size_t i = line.find_first_not_of(' ');
  return i == std::string::npos || line[i] == '!';
}

bool IsFreeCommentLine(const std::string& line) {
  size_t i = line.find_first_not_of(' ');
  return i == std::string::npos || line[i] == '!';
}

// Drops a trailing comment and the blanks before it.
void DropTrailingComment(std::string& line, bool fixedForm) {
  size_t comment = TrailingComment(line, fixedForm);
  if (comment == std::string::npos) {
    return;
  }
  line.erase(comment);
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
}

constexpr size_t kFreeLastColumn = 132;
// A further line of a cut free-form statement: "     &" and the text, up
// to an "&" in column 132 when yet another line follows.
const char kFreeContinuation[] = "\n     &";
constexpr size_t kFreeMarkLength = sizeof kFreeContinuation - 1;
constexpr size_t kFreeContinuedColumns = kFreeLastColumn - (kFreeMarkLength - 1);

}  // namespace

size_t TrailingComment(const std::string& line, bool fixedForm) {
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (fixedForm && i == 5) {
      continue;
    }
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '!') {
      return i;
    }
  }
  return std::string::npos;
}

std::string FoldLine(const std::string& text) {
  std::string flat = Unfold(text);
  if (flat.size() < kFirstPiece) {
    return flat;
  }
  size_t rest = flat.size() - kFirstPiece;
  std::string folded;
  folded.reserve(flat.size() + (rest / kNextPiece + 1) * kMarkLength);
  folded.append(flat, 0, kFirstPiece);
  for (size_t at = kFirstPiece; at < flat.size(); at += kNextPiece) {
    folded.append(kContinuation, kMarkLength);
    folded.append(flat, at, kNextPiece);
  }
  return folded;
}

std::string FoldSourceStatement(const std::string& text) {
  const std::string flat = Unfold(text);
  const size_t first = flat.find_first_not_of(" \n");
  const size_t last = flat.find_last_not_of(" \n");
  if (first == std::string::npos || flat.find('\n', first) > last) {
    return FoldLine(text);
  }
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t end = text.find('\n'); ; end = text.find('\n', start)) {
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    out += line.size() > kLastColumn ? FitToColumn72(std::move(line)) : line;
    if (end == std::string::npos) {
      break;
    }
    out.push_back('\n');
    start = end + 1;
  }
  return out;
}

std::string FitToColumn72(std::string line) {
  if (line.size() <= kLastColumn || IsCommentLine(line)) {
    return line;
  }
  DropTrailingComment(line, true);
  if (line.size() <= kLastColumn || IsCommentLine(line)) {
    return line;
  }
  std::string out(line, 0, kLastColumn);
  for (size_t at = kLastColumn; at < line.size(); at += kContinuedColumns) {
    out.append(kContinuation, kMarkLength);
    out.append(line, at, kContinuedColumns);
  }
  return out;
}

std::string FitToColumn132(std::string line) {
  if (line.size() <= kFreeLastColumn) {
    return line;
  }
  if (IsFreeCommentLine(line)) {
    std::string out(line, 0, kFreeLastColumn);
    for (size_t at = kFreeLastColumn; at < line.size(); at += kFreeLastColumn - 1) {
      out += "\n!";
      out.append(line, at, kFreeLastColumn - 1);
    }
    return out;
  }
  DropTrailingComment(line, false);
  if (line.size() <= kFreeLastColumn) {
    return line;
  }
  std::string out(line, 0, kFreeLastColumn - 1);
  size_t at = kFreeLastColumn - 1;
  while (at < line.size()) {
    out += "&";
    out.append(kFreeContinuation, kFreeMarkLength);
    size_t rest = line.size() - at;
    size_t piece = rest <= kFreeContinuedColumns ? rest : kFreeContinuedColumns - 1;
    out.append(line, at, piece);
    at += piece;
  }
  return out;
}
