// Label references of a statement, found from its keyword.
#include "frontend/labels.h"

#include "frontend/text.h"

namespace {

class TLabelScanner {
 public:
  TLabelScanner(const TTokenList& list, int32_t b, std::vector<int32_t>& out)
      : list_(list), b_(b), out_(out) {}

  void Statement(int32_t s);

 private:
  int32_t Kind(int32_t r) const {
    return r >= 0 && r < b_ && static_cast<size_t>(r) < list_.size()
               ? list_[static_cast<size_t>(r)]->Kind
               : EndOfStatement;
  }
  bool TextIs(int32_t r, const char* word) const {
    return Kind(r) != EndOfStatement && SameText(list_[static_cast<size_t>(r)]->Text, word);
  }
  bool IsNumber(int32_t r) const { return Kind(r) == IntConst; }
  bool StartsItem(int32_t r) const { return Kind(r - 1) == LParen || Kind(r - 1) == Comma; }
  void Add(int32_t r) { out_.push_back(r); }
  int32_t MatchParen(int32_t open) const;
  void GoTo(int32_t s);
  void If(int32_t s);
  void LabelList(int32_t open);
  void ControlList(int32_t open, bool readOrWrite);
  void AlternateReturns(int32_t open);

  const TTokenList& list_;
  int32_t b_;
  std::vector<int32_t>& out_;
};

// The ")" that closes the "(" at open, or b_ when the statement ends first.
int32_t TLabelScanner::MatchParen(int32_t open) const {
  int32_t depth = 0;
  for (int32_t r = open; r < b_; ++r) {
    if (Kind(r) == LParen) {
      ++depth;
    } else if (Kind(r) == RParen && --depth == 0) {
      return r;
    }
  }
  return b_;
}

void TLabelScanner::Statement(int32_t s) {
  while (Kind(s) == Label) {
    ++s;  // the statement's own label, or a construct name
  }
  switch (Kind(s)) {
    case KwDo:
      if (IsNumber(s + 1)) {
        Add(s + 1);
      }
      break;
    case KwGoto:
      GoTo(s);
      break;
    case KwIf:
      If(s);
      break;
    case KwRead:
    case KwWrite:
    case KwPrint:
    case KwOpen:
    case KwClose:
    case KwInquire:
    case KwBackspace:
    case KwRewind:
    case KwEndFile:
      if (Kind(s + 1) == LParen) {
        ControlList(s + 1, Kind(s) == KwRead || Kind(s) == KwWrite);
      } else if ((Kind(s) == KwRead || Kind(s) == KwPrint) && IsNumber(s + 1) &&
                 (Kind(s + 2) == Comma || Kind(s + 2) == EndOfStatement)) {
        Add(s + 1);  // READ 100, x and PRINT 100, x
      }
      break;
    case KwCall:
      if (Kind(s + 2) == LParen) {
        AlternateReturns(s + 2);
      }
      break;
    case Word:
      if (TextIs(s, "ASSIGN") && IsNumber(s + 1) && TextIs(s + 2, "TO")) {
        Add(s + 1);
      }
      break;
    default:
      break;
  }
}

// GO TO 10, GO TO (10, 20) k, GO TO k [,] (10, 20).
void TLabelScanner::GoTo(int32_t s) {
  int32_t r = s + 1;
  if (IsNumber(r)) {
    Add(r);
  } else if (Kind(r) == LParen) {
    LabelList(r);
  } else if (Kind(r) == Word) {
    ++r;
    if (Kind(r) == Comma) {
      ++r;
    }
    if (Kind(r) == LParen) {
      LabelList(r);
    }
  }
}

// IF (e) 10, 20, 30 names three labels; the action of a logical IF is a
// statement of its own.
void TLabelScanner::If(int32_t s) {
  if (Kind(s + 1) != LParen) {
    return;
  }
  int32_t r = MatchParen(s + 1) + 1;
  if (IsNumber(r)) {
    for (; r < b_; ++r) {
      if (IsNumber(r)) {
        Add(r);
      }
    }
  } else if (Kind(r) != KwThen && r < b_) {
    Statement(r);
  }
}

void TLabelScanner::LabelList(int32_t open) {
  int32_t close = MatchParen(open);
  for (int32_t r = open + 1; r < close; ++r) {
    if (IsNumber(r) && StartsItem(r)) {
      Add(r);
    }
  }
}

// (unit, 100, ERR=200, END=300, EOR=400, FMT=500): keyword labels in every
// control list, the positional format label in READ and WRITE.
void TLabelScanner::ControlList(int32_t open, bool readOrWrite) {
  int32_t close = MatchParen(open);
  int32_t item = 0;
  int32_t start = open + 1;
  for (int32_t r = start, depth = 0; r <= close; ++r) {
    if (Kind(r) == LParen) {
      ++depth;
    } else if (Kind(r) == RParen && r != close) {
      --depth;
    }
    if (!(r == close || (Kind(r) == Comma && depth == 0))) {
      continue;
    }
    bool keyword = TextIs(start, "ERR") || TextIs(start, "END") || TextIs(start, "EOR") ||
                   TextIs(start, "FMT");
    if (keyword && Kind(start + 1) == Assign && IsNumber(start + 2) && start + 3 == r) {
      Add(start + 2);
    } else if (readOrWrite && item == 1 && IsNumber(start) && start + 1 == r) {
      Add(start);
    }
    ++item;
    start = r + 1;
  }
}

// CALL s(x, *10, *20): the labels of the alternate returns.
void TLabelScanner::AlternateReturns(int32_t open) {
  int32_t close = MatchParen(open);
  for (int32_t r = open + 1; r < close; ++r) {
    if (Kind(r) == Operator && TextIs(r, "*") && StartsItem(r) && IsNumber(r + 1)) {
      Add(r + 1);
    }
  }
}

}  // namespace

void FindLabelReferences(const TTokenList& list, int32_t a, int32_t b, std::vector<int32_t>& out) {
  TLabelScanner(list, b, out).Statement(a);
}
