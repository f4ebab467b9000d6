// The lexer with its keyword and pair tables.
#include "frontend/lexer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/keywords.h"
#include "frontend/text.h"

namespace {

// The longest keyword, symbol or word of a pair; a longer text matches
// nothing.
constexpr size_t kLongestEntry = 24;
// The longest word of a pair ("PRECISION"): a longer record is in none.
constexpr size_t kLongestPair = 9;

// Two records that the lexer joins into one, in upper case.
struct TPair {
  std::string_view First;
  std::string_view Second;
};
const TPair kPairs[] = {
    {"DO", "WHILE"}, {"GO", "TO"}, {"ELSE", "IF"}, {"END", "IF"}, {"END", "DO"},
    {"DOUBLE", "PRECISION"}, {"*", "*"}, {"/", "/"}, {"<", "="}, {">", "="},
    {"=", "="}, {"/", "="}, {":", ":"},
};

int8_t PriorityOf(std::string_view text) {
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
  if (SameText(text, ".EQV.") || SameText(text, ".NEQV.")) {
    return 0;
  }
  return 1;
}

// Every text the lexer knows, in upper case: the keywords and symbols with
// their kinds (Word for the words that only make pairs, as GO), and
// whether the text begins or ends a pair. A record's text is looked up in
// any case among the entries of its length and first byte.
class TWordTable {
 public:
  struct TEntry {
    std::string_view Text;
    TokenKind Kind = Word;
    bool StartsPair = false;
    bool EndsPair = false;
  };

  TWordTable() {
    for (int kind = KwProgram; kind <= KwParameter; ++kind) {
      Entry(KeywordWord(static_cast<TokenKind>(kind))).Kind = static_cast<TokenKind>(kind);
    }
    Entry(",").Kind = Comma;
    Entry(";").Kind = EndOfStatement;
    Entry(":").Kind = Colon;
    Entry("::").Kind = DoubleColon;
    Entry("=").Kind = Assign;
    Entry("(").Kind = LParen;
    Entry(")").Kind = RParen;
    for (const char* op : {"+", "-", "*", "/", "**", "<", ".LT.", "<=", ".LE.", ">", ".GT.", ">=",
                           ".GE.", "==", ".EQ.", "/=", ".NE.", ".NOT.", ".AND.", ".OR.", ".EQV.",
                           ".NEQV.", "//"}) {
      Entry(op).Kind = Operator;
    }
    for (const TPair& pair : kPairs) {
      Entry(pair.First).StartsPair = true;
      Entry(pair.Second).EndsPair = true;
    }
    // Entries sorted by length and first byte, with where each such
    // bucket begins.
    std::sort(entries_.begin(), entries_.end(),
              [](const TEntry& a, const TEntry& b) { return Bucket(a.Text) < Bucket(b.Text); });
    bucketStart_.assign((kLongestEntry + 1) * 256 + 1, 0);
    for (const TEntry& entry : entries_) {
      ++bucketStart_[Bucket(entry.Text) + 1];
    }
    for (size_t b = 1; b < bucketStart_.size(); ++b) {
      bucketStart_[b] += bucketStart_[b - 1];
    }
  }

  // The entry of the text in any case, or null.
  const TEntry* Find(std::string_view text) const {
    if (text.empty() || text.size() > kLongestEntry) {
      return nullptr;
    }
    const size_t bucket = Bucket(text);
    for (size_t e = bucketStart_[bucket]; e < bucketStart_[bucket + 1]; ++e) {
      if (SameUpper(text, entries_[e].Text)) {
        return &entries_[e];
      }
    }
    return nullptr;
  }

 private:
  static size_t Bucket(std::string_view text) {
    return text.size() * 256 + static_cast<unsigned char>(UpperChar(text[0]));
  }
  // The text in any case is upper, which is in upper case already.
  static bool SameUpper(std::string_view text, std::string_view upper) {
    for (size_t i = 1; i < text.size(); ++i) {
      if (UpperChar(text[i]) != upper[i]) {
        return false;
      }
    }
    return true;
  }
  TEntry& Entry(std::string_view text) {
    for (TEntry& entry : entries_) {
      if (entry.Text == text) {
        return entry;
      }
    }
    entries_.push_back({text});
    return entries_.back();
  }

  std::vector<TEntry> entries_;
  std::vector<uint16_t> bucketStart_;
};

bool IsPair(std::string_view upperFirst, std::string_view upperSecond) {
  for (const TPair& pair : kPairs) {
    if (upperFirst == pair.First && upperSecond == pair.Second) {
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// What the lexer reads of a numeric constant: the text up to a kind suffix
// ("_8"), "d" taken as exponent letter.
struct TNumberScan {
  size_t Length = 0;    // of the text before the kind suffix
  size_t Prefix = 0;    // of the longest numeric prefix, 0 when none
  bool Integer = true;  // the text before the suffix holds only digits
};

bool IsExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

TNumberScan ScanNumber(std::string_view text) {
  TNumberScan scan;
  const size_t suffix = text.find('_');
  const std::string_view n = text.substr(0, suffix);
  scan.Length = n.size();
  for (char c : n) {
    if (!IsDigit(c)) {
      scan.Integer = false;
      break;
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
  scan.Prefix = digits > 0 ? i : 0;
  if (scan.Prefix > 0 && i < n.size() && IsExponentLetter(n[i])) {
    size_t j = i + 1;
    if (j < n.size() && (n[j] == '+' || n[j] == '-')) {
      ++j;
    }
    size_t expStart = j;
    while (j < n.size() && IsDigit(n[j])) {
      ++j;
    }
    if (j > expStart) {
      scan.Prefix = j;
    }
  }
  return scan;
}

// A name, as most words are: no digits before the first letter.
bool IsName(std::string_view text) { return !text.empty() && IsLetter(text[0]); }

}  // namespace

bool ReadNumber(std::string_view text, double& value, bool& isInteger) {
  if (IsName(text)) {
    value = 0.0;
    isInteger = false;
    return false;
  }
  const TNumberScan scan = ScanNumber(text);
  isInteger = scan.Integer;
  value = 0.0;
  if (scan.Prefix > 0) {
    std::string prefix(text.substr(0, scan.Prefix));
    for (char& c : prefix) {
      if (c == 'd' || c == 'D') {
        c = 'e';
      }
    }
    value = std::strtod(prefix.c_str(), nullptr);
  }
  return scan.Prefix == scan.Length;
}

namespace {

// What the join and label rules look back to.
struct TLookBack {
  size_t Prev = 0;  // the last record kept, at first the opening Sentinel
  // The upper-case text of Prev when it may begin a pair ("END"), else
  // empty.
  std::string_view PendingFirst;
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
  back.PendingFirst = {};
  return true;
}

// A number at the start of a statement is its label.
bool MarkStatementLabel(TTokenList& list, size_t k, TLookBack& back) {
  std::string_view key = list[k]->Text;
  if (key.empty() || !IsDigit(key[0]) || list[back.Prev]->Kind != EndOfStatement) {
    return false;
  }
  list[k]->Kind = Label;
  back.PendingFirst = {};
  return true;
}

// The entry of a record's text in the word table: for words, and for the
// short texts of other records, which may still make a pair.
const TWordTable::TEntry* EntryOf(const TToken& r, const TWordTable& table) {
  if (r.Kind != Word && r.Text.size() > kLongestPair) {
    return nullptr;
  }
  return table.Find(r.Text);
}

// Joins the record at k to the one before it when the two make a pair
// ("end" "if" gives "end if", "*" "*" gives "**"); returns the entry of the
// record's text in the table, after a join that of the two words without a
// blank, and sets joined when it joined (the record's own text is then kept
// in back.JoinedText).
const TWordTable::TEntry* JoinPair(TTokenList& list, size_t k, TLookBack& back,
                                   const TWordTable& table, bool& joined) {
  TToken& r = *list[k];
  const TWordTable::TEntry* entry = EntryOf(r, table);
  joined = false;
  if (!back.PendingFirst.empty() && entry != nullptr && entry->EndsPair &&
      IsPair(back.PendingFirst, entry->Text)) {
    TToken& first = *list[back.Prev];
    const bool words = IsLetter(back.PendingFirst[0]);
    const std::string upper = std::string(back.PendingFirst) + std::string(entry->Text);
    back.JoinedText = r.Text;
    r.Text = list.Keep(words ? std::string(first.Text) + " " + std::string(r.Text) : upper);
    list[back.Prev].reset();
    back.PendingFirst = {};
    joined = true;
    entry = table.Find(upper);
  } else {
    back.PendingFirst = entry != nullptr && entry->StartsPair ? entry->Text : std::string_view();
  }
  back.Prev = k;
  return entry;
}

// A word is a keyword or symbol of the table, a number, or stays a word.
// The number is read from the record's text as the reader made it.
void Classify(TToken& r, std::string_view text, const TWordTable::TEntry* entry) {
  if (r.Kind != Word) {
    return;
  }
  if (entry != nullptr && entry->Kind != Word) {
    r.Kind = entry->Kind;
    return;
  }
  if (IsName(text)) {
    return;
  }
  const TNumberScan scan = ScanNumber(text);
  if (scan.Prefix == scan.Length) {
    r.Kind = scan.Integer ? IntConst : RealConst;
  }
}


}  // namespace

void Lex(TTokenList& list) {
  ClassifyRecords(list);
  NumberRecords(list);
}

void NumberRecords(TTokenList& list) {
  NumberRecords(list, [](TToken&) {});
}

void NumberRecord(TToken& record, size_t index) {
  record.Index = static_cast<int32_t>(index);
  if (record.Kind == Operator) {
    record.Priority = PriorityOf(record.Text);
  }
}

void ClassifyRecords(TTokenList& list) {
  if (list.empty()) {
    return;
  }
  static const TWordTable table;  // built once, never changed
  TLookBack back;
  for (size_t k = 0; k < list.size(); ++k) {
    if (JoinConstructName(list, k, back) || MarkStatementLabel(list, k, back)) {
      continue;
    }
    bool joined = false;
    const TWordTable::TEntry* entry = JoinPair(list, k, back, table, joined);
    Classify(*list[k], joined ? back.JoinedText : list[k]->Text, entry);
  }
}
