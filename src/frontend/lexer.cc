// The lexer with its keyword and pair tables.
#include "frontend/lexer.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "frontend/keywords.h"
#include "frontend/text.h"

namespace {

// A record's text in upper case, for the keyword and pair tables. No
// keyword, symbol or pair is longer than kMax bytes: a longer text keeps no
// bytes and matches nothing.
class TUpperKey {
 public:
  static constexpr size_t kMax = 24;

  TUpperKey() = default;
  explicit TUpperKey(std::string_view text) {
    if (text.size() > kMax) {
      return;
    }
    for (char c : text) {
      bytes_[size_++] = UpperChar(c);
    }
  }
  // This key followed by other, as two joined words look their pair up.
  TUpperKey Joined(const TUpperKey& other) const {
    TUpperKey joined = *this;
    if (size_ + other.size_ > kMax) {
      joined.size_ = 0;
      return joined;
    }
    for (size_t i = 0; i < other.size_; ++i) {
      joined.bytes_[joined.size_++] = other.bytes_[i];
    }
    return joined;
  }
  std::string_view View() const { return std::string_view(bytes_, size_); }
  bool Empty() const { return size_ == 0; }
  char First() const { return size_ > 0 ? bytes_[0] : '\0'; }

 private:
  char bytes_[kMax] = {};
  size_t size_ = 0;
};

// The keyword table: every keyword and symbol the lexer classifies, in
// upper case, looked up among the entries of the same length.
class TKeywordTable {
 public:
  TKeywordTable() {
    for (int kind = KwProgram; kind <= KwParameter; ++kind) {
      Add(KeywordWord(static_cast<TokenKind>(kind)), static_cast<TokenKind>(kind));
    }
    Add(",", Comma);
    Add(";", EndOfStatement);
    Add(":", Colon);
    Add("::", DoubleColon);
    Add("=", Assign);
    Add("(", LParen);
    Add(")", RParen);
    for (const char* op : {"+", "-", "*", "/", "**", "<", ".LT.", "<=", ".LE.", ">", ".GT.", ">=",
                           ".GE.", "==", ".EQ.", "/=", ".NE.", ".NOT.", ".AND.", ".OR.", ".EQV.",
                           ".NEQV.", "//"}) {
      Add(op, Operator);
    }
  }

  // The kind of the upper-case text, or Word when the table has none.
  TokenKind Find(std::string_view upper) const {
    if (upper.empty() || upper.size() > TUpperKey::kMax) {
      return Word;
    }
    for (const TEntry& entry : byLength_[upper.size()]) {
      if (entry.Text[0] == upper[0] && entry.Text == upper) {
        return entry.Kind;
      }
    }
    return Word;
  }

 private:
  struct TEntry {
    std::string_view Text;
    TokenKind Kind;
  };
  void Add(std::string_view text, TokenKind kind) { byLength_[text.size()].push_back({text, kind}); }

  std::vector<TEntry> byLength_[TUpperKey::kMax + 1];
};

struct TPair {
  std::string_view First;
  std::string_view Second;
};

// Two records that the lexer joins into one.
const TPair kPairs[] = {
    {"DO", "WHILE"}, {"GO", "TO"}, {"ELSE", "IF"}, {"END", "IF"}, {"END", "DO"},
    {"DOUBLE", "PRECISION"}, {"*", "*"}, {"/", "/"}, {"<", "="}, {">", "="},
    {"=", "="}, {"/", "="}, {":", ":"},
};

// The longest word of a pair ("PRECISION"): a longer record is in none.
constexpr size_t kLongestPairWord = 9;

bool StartsPair(const TUpperKey& upperKey) {
  if (upperKey.Empty() || std::strchr("DGE*/<>=:", upperKey.First()) == nullptr) {
    return false;
  }
  for (const TPair& pair : kPairs) {
    if (upperKey.View() == pair.First) {
      return true;
    }
  }
  return false;
}

bool IsPair(const TUpperKey& upperFirst, const TUpperKey& upperSecond) {
  if (upperSecond.Empty() || std::strchr("WTIDP*/=:", upperSecond.First()) == nullptr) {
    return false;
  }
  for (const TPair& pair : kPairs) {
    if (upperFirst.View() == pair.First && upperSecond.View() == pair.Second) {
      return true;
    }
  }
  return false;
}

int32_t PriorityOf(std::string_view text) {
  if (text == "+" || text == "-") {
    return 1;
  }
  if (text == "*") {
    return 2;
  }
  if (text == "/") {
    return 3;
  }
  if (text == "**") {
    return 4;
  }
  std::string upper = UpperAscii(text);
  if (upper == ".EQV." || upper == ".NEQV.") {
    return 0;
  }
  return 1;
}

}  // namespace

bool ReadNumber(std::string_view text, double& value, bool& isInteger) {
  if (!text.empty() && IsLetter(text[0])) {
    // A name, as most words are: no digits before the first letter.
    value = 0.0;
    isInteger = false;
    return false;
  }
  std::string n;
  for (char c : text) {
    if (c == '_') {
      break;
    }
    n.push_back(c == 'D' || c == 'd' ? 'e' : c);
  }
  isInteger = true;
  for (char c : n) {
    if (!IsDigit(c)) {
      isInteger = false;
    }
  }
  // Longest prefix: digits, an optional point with digits, then an optional
  // exponent letter with an optional sign and digits.
  size_t i = 0;
  size_t digits = 0;
  while (i < n.size() && IsDigit(n[i])) { ++i; ++digits; }
  if (i < n.size() && n[i] == '.') {
    ++i;
    while (i < n.size() && IsDigit(n[i])) { ++i; ++digits; }
  }
  size_t prefix = digits > 0 ? i : 0;
  if (prefix > 0 && i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
    size_t j = i + 1;
    if (j < n.size() && (n[j] == '+' || n[j] == '-')) {
      ++j;
    }
    size_t expStart = j;
    while (j < n.size() && IsDigit(n[j])) {
      ++j;
    }
    if (j > expStart) {
      prefix = j;
    }
  }
  value = prefix > 0 ? std::strtod(n.substr(0, prefix).c_str(), nullptr) : 0.0;
  return prefix == n.size();
}

namespace {

// What the join and label rules look back to.
struct TLookBack {
  size_t Prev = 0;           // the last record kept, at first the opening Sentinel
  TUpperKey PendingFirst;    // upper-cased first word of a pair Prev may start
  bool Pending = false;
  std::string_view JoinedText;  // the text a record had before the last join
};

// A name followed by ":" at the start of a statement is a construct name:
// the name becomes a Label record with the ":" joined to it. A ":" that is
// the first half of "::", or that follows a label, is not.
bool IsColon(std::string_view text) { return text.size() == 1 && text[0] == ':'; }

bool JoinConstructName(TTokenList& list, size_t k, TLookBack& back) {
  if (!IsColon(list[k]->Text)) {
    return false;
  }
  bool doubleColon = k + 1 < list.size() && IsColon(list[k + 1]->Text);
  if (k < 2 || back.Prev != k - 1 || !list[k - 2] || list[k - 2]->Kind != EndOfStatement ||
      doubleColon) {
    return false;
  }
  list[back.Prev]->Kind = Label;
  list[back.Prev]->Text = list.Keep(std::string(list[back.Prev]->Text) + ":");
  list[k].reset();
  back.Pending = false;
  return true;
}

// A number at the start of a statement is its label.
bool MarkStatementLabel(TTokenList& list, size_t k, TLookBack& back) {
  std::string_view key = list[k]->Text;
  if (key.empty() || !IsDigit(key[0]) || list[back.Prev]->Kind != EndOfStatement) {
    return false;
  }
  list[k]->Kind = Label;
  back.Pending = false;
  return true;
}

// Joins the record at k to the one before it when the two make a pair
// ("end" "if" gives "end if", "*" "*" gives "**"); returns the upper-cased
// lookup key of the record, the two words without a blank after a join,
// and sets joined when it joined (the record's own text is then kept in
// back.JoinedText).
TUpperKey JoinPair(TTokenList& list, size_t k, TLookBack& back, bool& joined) {
  TToken& r = *list[k];
  // Only words need their key beyond the pairs, which hold short texts.
  const bool inPairs = r.Text.size() <= kLongestPairWord;
  TUpperKey upperKey = inPairs || r.Kind == Word ? TUpperKey(r.Text) : TUpperKey();
  joined = false;
  if (back.Pending && inPairs && IsPair(back.PendingFirst, upperKey)) {
    TToken& first = *list[back.Prev];
    bool words = IsLetter(back.PendingFirst.First());
    upperKey = back.PendingFirst.Joined(upperKey);
    back.JoinedText = r.Text;
    r.Text = list.Keep(words ? std::string(first.Text) + " " + std::string(r.Text)
                             : std::string(upperKey.View()));
    list[back.Prev].reset();
    back.Pending = false;
    joined = true;
  } else {
    back.Pending = inPairs && StartsPair(upperKey);
    if (back.Pending) {
      back.PendingFirst = upperKey;
    }
  }
  back.Prev = k;
  return upperKey;
}

// A word is a keyword or symbol of the table, a number, or stays a word.
// The number is read from the record's text as the reader made it.
void Classify(TToken& r, std::string_view key, const TUpperKey& upperKey,
              const TKeywordTable& keywords) {
  if (r.Kind != Word) {
    return;
  }
  TokenKind found = keywords.Find(upperKey.View());
  if (found != Word) {
    r.Kind = found;
    return;
  }
  bool isInteger = false;
  double value = 0.0;
  if (ReadNumber(key, value, isInteger)) {
    r.Kind = isInteger ? IntConst : RealConst;
  }
}

// Closes the gaps of the merged records, then numbers every record and
// gives the operators their priorities.
void CloseGapsAndNumber(TTokenList& list) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]) {
      list[out++] = std::move(list[i]);
    }
  }
  list.resize(out);
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->Index = static_cast<int32_t>(i);
    if (list[i]->Kind == Operator) {
      list[i]->Priority = static_cast<int8_t>(PriorityOf(list[i]->Text));
    }
  }
}

}  // namespace

void Lex(TTokenList& list) {
  if (list.empty()) {
    return;
  }
  const TKeywordTable keywords;
  TLookBack back;
  for (size_t k = 0; k < list.size(); ++k) {
    if (JoinConstructName(list, k, back) || MarkStatementLabel(list, k, back)) {
      continue;
    }
    bool joined = false;
    if (list[k]->Kind != Word) {
      JoinPair(list, k, back, joined);
      continue;
    }
    TUpperKey upperKey = JoinPair(list, k, back, joined);
    Classify(*list[k], joined ? back.JoinedText : list[k]->Text, upperKey, keywords);
  }
  CloseGapsAndNumber(list);
}
