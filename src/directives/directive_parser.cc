// Recognises directive lines and parses each into a directive record:
// splitting into words, the keyword, region word, parameter list, region
// mark and the fitting options.
#include "directives/directive_parser.h"

#include "frontend/text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "directives/directives_messages.h"
#include "platform/encoding.h"

namespace {

const char kSentinel[] = "!Vexnor$";
const size_t kSentinelLength = sizeof kSentinel - 1;

using TWords = std::vector<std::string>;

// A blank, "(", ")" or "," ends a word; the three delimiters other than the
// blank are words of their own. Words are trimmed; empty ones are dropped.
// Hands each word to take, in order.
template <typename TTake>
void ForEachWord(std::string_view all, TTake take) {
  size_t start = 0;
  auto endWord = [&take, &all, &start](size_t end) {
    const std::string_view word = TrimmedView(all.substr(start, end - start));
    if (!word.empty()) {
      take(word);
    }
    start = end + 1;
  };
  for (size_t i = 0; i < all.size(); ++i) {
    const char c = all[i];
    if (c == ' ' || c == '(' || c == ')' || c == ',') {
      endWord(i);
      if (c != ' ') {
        take(all.substr(i, 1));
      }
    }
  }
  endWord(all.size());
}

// The words found first, so that the list is allocated once; a directive
// has a dozen or fewer.
TWords SplitWords(const std::string& text) {
  std::string_view first[16];
  std::vector<std::string_view> more;
  size_t count = 0;
  ForEachWord(text, [&first, &more, &count](std::string_view word) {
    if (count < std::size(first)) {
      first[count] = word;
    } else {
      more.push_back(word);
    }
    ++count;
  });
  TWords words;
  words.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    words.emplace_back(k < std::size(first) ? first[k] : more[k - std::size(first)]);
  }
  return words;
}

// A BangComment whose first blank-separated word is the sentinel, with more
// text after the blank.
bool IsDirectiveLine(const TToken& record) {
  if (record.Kind != BangComment) {
    return false;
  }
  const std::string_view text = TrimmedView(record.Text);
  const size_t blank = text.find(' ');
  return blank != std::string_view::npos && SameText(TrimmedView(text.substr(0, blank)), kSentinel);
}

// The value beside word in table, letter case ignored, or fallback.
template <typename TValue, size_t N>
TValue WordValue(const std::string& word, const std::pair<const char*, TValue> (&table)[N],
                 TValue fallback) {
  for (const auto& entry : table) {
    if (SameText(word, entry.first)) {
      return entry.second;
    }
  }
  return fallback;
}

DirectiveKind KeywordKind(const std::string& word) {
  static const std::pair<const char*, DirectiveKind> kKeywords[] = {
      {"install", DirectiveKind::Install},
      {"static", DirectiveKind::Static},
      {"dynamic", DirectiveKind::Dynamic},
      {"name", DirectiveKind::Name},
      {"parameter", DirectiveKind::Parameter},
      {"select", DirectiveKind::Select},
      {"according", DirectiveKind::According},
      {"varied", DirectiveKind::Varied},
      {"fitting", DirectiveKind::Fitting},
      {"pripro", DirectiveKind::Pripro},
      {"postpro", DirectiveKind::Postpro},
      {"debug", DirectiveKind::Debug},
      {"Vexnor_DynPefThis", DirectiveKind::DynPefThis},
      {"Number", DirectiveKind::Number},
      {"setup", DirectiveKind::Setup},
  };
  return WordValue(word, kKeywords, DirectiveKind::Statement);
}

RegionWordValue RegionWordOf(const std::string& word) {
  static const std::pair<const char*, RegionWordValue> kTypeWords[] = {
      {"define", RegionWordValue::Define},
      {"variable", RegionWordValue::Variable},
      {"select", RegionWordValue::Select},
      {"unroll", RegionWordValue::Unroll},
  };
  return WordValue(word, kTypeWords, RegionWordValue::None);
}

// The fixed-form statement of a Statement directive: the text after the
// sentinel, starting in column 7.
std::string StatementWord(const std::string& text) {
  std::string rest = text.size() > kSentinelLength ? text.substr(kSentinelLength) : "";
  return "      " + TrimControl(rest);
}

// Reads a "(" name, ... ")" list at p into Params; returns the position
// after the list (p itself when there is none).
size_t ParseParams(TScript& script, size_t p, const TParamIndex& params) {
  const TWords& words = script.Words;
  if (p >= words.size() || words[p] != "(") {
    return p;
  }
  for (++p; p < words.size(); ++p) {
    const std::string& word = words[p];
    if (word == ")") {
      return p + 1;
    }
    if (word == ",") {
      continue;
    }
    if (!script.Params) {
      script.Params = std::make_unique<std::vector<std::shared_ptr<TScValData>>>();
    }
    script.Params->push_back(params.Lookup(word));
  }
  return p;
}

DirectiveMark StartOrEnd(const TWords& words, size_t p, DirectiveMark start, DirectiveMark end) {
  if (p >= words.size()) {
    return DirectiveMark::None;
  }
  if (SameText(words[p], "start")) {
    return start;
  }
  if (SameText(words[p], "end")) {
    return end;
  }
  return DirectiveMark::None;
}

// "region start", "region end", "sub region start" or "sub region end" at p.
DirectiveMark MarkAt(const TWords& words, size_t p) {
  if (p >= words.size()) {
    return DirectiveMark::None;
  }
  if (SameText(words[p], "region")) {
    return StartOrEnd(words, p + 1, DirectiveMark::RegionStart, DirectiveMark::RegionEnd);
  }
  if (SameText(words[p], "sub") && p + 1 < words.size() && SameText(words[p + 1], "region")) {
    return StartOrEnd(words, p + 2, DirectiveMark::SubRegionStart, DirectiveMark::SubRegionEnd);
  }
  return DirectiveMark::None;
}

// The sampled points taken so far, kept as disjoint spans (low to high,
// keyed by low) so that a range costs the points it adds rather than its
// width.
class TPointSet {
 public:
  // Appends the values of low..high that are not yet taken to points, in
  // increasing order. Returns false when points reached kMaxSampledPoints
  // with a value still to add.
  bool Append(int32_t low, int32_t high, std::vector<int32_t>& points) {
    if (high < low) {
      return true;
    }
    int64_t next = low;
    auto span = spans_.upper_bound(low);
    if (span != spans_.begin() && std::prev(span)->second >= next) {
      next = std::prev(span)->second + 1;
    }
    while (next <= high) {
      int64_t gapEnd = span == spans_.end() ? high : std::min<int64_t>(high, span->first - 1);
      for (; next <= gapEnd; ++next) {
        if (points.size() >= kMaxSampledPoints) {
          return false;
        }
        points.push_back(static_cast<int32_t>(next));
      }
      if (span == spans_.end()) {
        break;
      }
      next = std::max(next, span->second + 1);
      ++span;
    }
    Take(low, high);
    return true;
  }

 private:
  // Joins low..high with the spans it overlaps or touches.
  void Take(int64_t low, int64_t high) {
    auto first = spans_.upper_bound(low);
    if (first != spans_.begin() && std::prev(first)->second >= low - 1) {
      --first;
    }
    auto last = first;
    for (; last != spans_.end() && last->first <= high + 1; ++last) {
      low = std::min(low, last->first);
      high = std::max(high, last->second);
    }
    spans_.erase(first, last);
    spans_.emplace(low, high);
  }

  std::map<int64_t, int64_t> spans_;
};

// A point N, a range 3-7, or -7 for 1 to 7.
void ReadRange(const std::string& word, int32_t& low, int32_t& high) {
  size_t dash = word.find('-');
  if (dash == std::string::npos) {
    low = high = LeadingInt(word);
  } else if (dash == 0) {
    low = 1;
    high = LeadingInt(word.substr(1));
  } else {
    low = LeadingInt(word.substr(0, dash));
    high = LeadingInt(word.substr(dash + 1));
  }
}

// The points and ranges from p on, up to ")" or the last word.
void ParseSampled(TScript& script, size_t p) {
  const TWords& words = script.Words;
  TPointSet taken;
  for (; p < words.size(); ++p) {
    const std::string& word = words[p];
    if (word == "(" || word == ",") {
      continue;
    }
    if (word == ")") {
      return;
    }
    int32_t low = 0;
    int32_t high = 0;
    ReadRange(word, low, high);
    if (!taken.Append(low, high, *script.SampledPoints)) {
      script.SampledCut = true;
      return;
    }
  }
}

// "fitting" method order "sampled" (points): every missing word leaves its
// default.
void ParseFitting(TScript& script) {
  const TWords& words = script.Words;
  script.SampledPoints = std::make_unique<std::vector<int32_t>>();
  script.FitMethod = words.size() > 2 && SameText(words[2], "least-squares") ? 1 : 0;
  if (words.size() > 3) {
    script.FitOrder = LeadingInt(words[3]);
  }
  if (words.size() > 4 && SameText(words[4], "sampled")) {
    ParseSampled(script, 5);
  }
}

// Kind from Words[1], then the structure that follows it. Reading past the
// last word ends the parse with the remaining fields at their defaults.
void ParseStructure(TScript& script, const TParamIndex& params) {
  if (script.Words.size() < 2) {
    return;
  }
  script.Kind = KeywordKind(script.Words[1]);
  if (script.Kind == DirectiveKind::Statement) {
    script.Words.assign(1, StatementWord(script.Text));
    return;
  }
  if (script.Words.size() <= 2) {
    return;
  }
  if (script.Kind == DirectiveKind::Fitting) {
    ParseFitting(script);
    return;
  }
  size_t p = 2;
  script.RegionWord = RegionWordOf(script.Words[2]);
  if (script.RegionWord != RegionWordValue::None) {
    ++p;
  }
  p = ParseParams(script, p, params);
  script.Mark = MarkAt(script.Words, p);
}

}  // namespace

std::shared_ptr<TScValData> TParamIndex::Find(const std::string& name) const {
  if (first_.empty()) {
    return nullptr;
  }
  auto found = first_.find(UpperAscii(name));
  return found != first_.end() ? found->second.lock() : nullptr;
}

std::shared_ptr<TScValData> TParamIndex::Lookup(const std::string& name) const {
  if (std::shared_ptr<TScValData> param = Find(name)) {
    return param;
  }
  auto param = std::make_shared<TScValData>();
  param->Name = name;
  return param;
}

void TParamIndex::Attach(const TScript& script) {
  if (!script.Params) {
    return;
  }
  for (const std::shared_ptr<TScValData>& param : *script.Params) {
    std::weak_ptr<TScValData>& first = first_[UpperAscii(param->Name)];
    if (first.expired()) {
      first = param;
    }
  }
}

TScriptPtr BuildScript(const TTokenList& list, int32_t index, const TParamIndex& params) {
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
    return nullptr;
  }
  TScriptPtr script(new TScript());
  script->Text = list[static_cast<size_t>(index)]->Text;
  script->Index = index;
  script->Words = SplitWords(script->Text);
  ParseStructure(*script, params);
  return script;
}

void ParseDirectives(TTokenList& list) {
  TDirectiveParse parse(list);
  parse.Work();
}

namespace {

// The records a call of Work takes at a time.
constexpr size_t kStretch = 4096;

}  // namespace

TDirectiveParse::TDirectiveParse(TTokenList& list)
    : list_(list), named_(list.size() / kStretch + 1), done_(named_.size()) {}

// The thread that parsed a stretch shares its records, while it holds
// them in its caches, when the stretches before it are done.
void TDirectiveParse::Work() {
  while (WorkOne()) {
  }
}

bool TDirectiveParse::WorkOne() {
  const TParamIndex none;
  const size_t stretch = nextStretch_.fetch_add(1);
  if (stretch >= named_.size()) {
    return false;
  }
  // The first and the last record are the list's sentinels.
  const size_t end = std::min((stretch + 1) * kStretch, list_.empty() ? 0 : list_.size() - 1);
  for (size_t i = std::max<size_t>(stretch * kStretch, 1); i < end; ++i) {
    TToken* record = list_[i].get();
    if (record == nullptr || !IsDirectiveLine(*record)) {
      continue;
    }
    record->Script = BuildScript(list_, static_cast<int32_t>(i), none);
    if (record->Script && record->Script->Params) {
      named_[stretch].push_back(record->Script.get());
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  done_[stretch] = true;
  for (; shared_ < done_.size() && done_[shared_]; ++shared_) {
    Share(named_[shared_]);
  }
  parsed_.Reach(shared_ == done_.size() ? platform::TProgress::kAll : shared_ * kStretch);
  return true;
}

// A directive takes the records of the names that directives before it
// named, as parsing them in turn gives.
void TDirectiveParse::Share(const std::vector<TScript*>& named) {
  for (TScript* script : named) {
    for (std::shared_ptr<TScValData>& param : *script->Params) {
      if (std::shared_ptr<TScValData> earlier = params_.Find(param->Name)) {
        param = std::move(earlier);
      }
    }
    params_.Attach(*script);
  }
}

namespace {

// A number as a directive takes it: an optional sign and decimal digits,
// within 32 bits.
bool IsInteger(const std::string& word) {
  size_t digits = word.size() > 1 && (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (digits >= word.size() || word.size() - digits > 10) {
    return false;
  }
  for (size_t k = digits; k < word.size(); ++k) {
    if (!IsDigit(word[k])) {
      return false;
    }
  }
  const long long value = std::stoll(word);
  return value >= INT32_MIN && value <= INT32_MAX;
}

// A sampled point or range: 8, 3-7 or -7.
bool IsRange(const std::string& word) {
  size_t dash = word.find('-', 1);
  if (word.size() > 1 && word[0] == '-') {
    return IsInteger(word.substr(1)) && IsDigit(word[1]);
  }
  if (dash == std::string::npos) {
    return IsInteger(word) && IsDigit(word[0]);
  }
  return IsInteger(word.substr(0, dash)) && IsDigit(word[0]) && dash + 1 < word.size() &&
         IsDigit(word[dash + 1]) && IsInteger(word.substr(dash + 1));
}

// Reads the words of a directive against the form of its keyword; the
// first word that does not fit, or the first that is missing, makes the
// report.
class TFormReader {
 public:
  TFormReader(const TScript& script, int32_t line) : script_(script), line_(line) {}

  const std::string& Problem() const { return problem_; }
  bool AtEnd() const { return p_ >= script_.Words.size(); }
  const std::string& Next() const { return script_.Words[p_]; }

  // The word, letter case ignored.
  bool Word(const char* word) {
    if (!Present(word)) {
      return false;
    }
    if (!SameText(Next(), word)) {
      return Unknown();
    }
    ++p_;
    return true;
  }
  // One of two words.
  bool Either(const char* one, const char* other) {
    if (!Present((std::string(one) + " / " + other).c_str())) {
      return false;
    }
    if (!SameText(Next(), one) && !SameText(Next(), other)) {
      return Unknown();
    }
    ++p_;
    return true;
  }
  // Any word; what names it in a report.
  bool Any(const char* what) {
    if (!Present(what)) {
      return false;
    }
    ++p_;
    return true;
  }
  bool Integer() {
    if (!Present(kIntegerWord)) {
      return false;
    }
    if (!IsInteger(Next())) {
      problem_ = directives_messages::NotAnInteger(Next(), script_.Text, line_);
      return false;
    }
    ++p_;
    return true;
  }
  // "(" then words up to ")", each accepted by fits.
  template <typename TFits>
  bool List(TFits fits) {
    if (!Word("(")) {
      return false;
    }
    for (; !AtEnd() && Next() != ")"; ++p_) {
      if (Next() != "," && !fits(Next())) {
        return Unknown();
      }
    }
    return Word(")");
  }
  // No more words.
  bool End() { return AtEnd() || Unknown(); }
  bool Unknown() {
    problem_ = directives_messages::UnknownWord(Next(), script_.Text, line_);
    return false;
  }

 private:
  static constexpr const char* kIntegerWord = "整数";

  bool Present(const char* what) {
    if (!problem_.empty()) {
      return false;
    }
    if (AtEnd()) {
      problem_ = directives_messages::MissingWord(platform::Sjis(what), script_.Text, line_);
      return false;
    }
    return true;
  }

  const TScript& script_;
  const int32_t line_;
  size_t p_ = 2;  // after the sentinel and the keyword
  std::string problem_;
};

bool AnyName(const std::string&) { return true; }

// install, static, dynamic: [type] [(names)] region start / end.
void ReadTuningForm(TFormReader& form) {
  if (!form.AtEnd() && RegionWordOf(form.Next()) != RegionWordValue::None) {
    form.Any("");
  }
  if (!form.AtEnd() && form.Next() == "(") {
    form.List(AnyName);
  }
  form.Word("region") && form.Either("start", "end") && form.End();
}

// varied (names) from n to m, the two ranges in either order.
void ReadVariedForm(TFormReader& form) {
  if (!form.List(AnyName)) {
    return;
  }
  bool from = false;
  bool to = false;
  while (form.Problem().empty() && !form.AtEnd()) {
    bool& seen = SameText(form.Next(), "from") ? from : to;
    if ((!SameText(form.Next(), "from") && !SameText(form.Next(), "to")) || seen) {
      form.Unknown();
      return;
    }
    seen = true;
    form.Any("") && form.Integer();
  }
  if (!from) {
    form.Word("from");
  } else if (!to) {
    form.Word("to");
  }
}

// The statement word of a Statement directive read as a directive: a
// misspelt keyword in front of a region or sub region mark.
bool IsMisspeltMark(const TWords& words) {
  size_t p = 2;
  if (p < words.size() && RegionWordOf(words[p]) != RegionWordValue::None) {
    ++p;
  }
  if (p < words.size() && words[p] == "(") {
    while (p < words.size() && words[p] != ")") {
      ++p;
    }
    ++p;
  }
  DirectiveMark mark = MarkAt(words, p);
  if (mark == DirectiveMark::None) {
    return false;
  }
  size_t length = mark == DirectiveMark::RegionStart || mark == DirectiveMark::RegionEnd ? 2 : 3;
  return p + length == words.size();
}

}  // namespace

std::string CheckDirectiveForm(const TScript& script, int32_t line) {
  TFormReader form(script, line);
  const bool regionMark =
      script.Mark == DirectiveMark::RegionStart || script.Mark == DirectiveMark::RegionEnd;
  switch (script.Kind) {
    case DirectiveKind::Statement: {
      TWords words = SplitWords(script.Text);
      if (words.size() > 1 && IsMisspeltMark(words)) {
        return directives_messages::UnknownKind(words[1], script.Text, line);
      }
      return "";
    }
    case DirectiveKind::Install:
    case DirectiveKind::Static:
    case DirectiveKind::Dynamic:
      ReadTuningForm(form);
      break;
    case DirectiveKind::Select:
    case DirectiveKind::Setup:
    case DirectiveKind::Pripro:
    case DirectiveKind::Postpro:
      if (!regionMark) {
        form.Word("sub") && form.Word("region") && form.Either("start", "end") && form.End();
      }
      break;
    case DirectiveKind::Name:
      if (!regionMark) {
        form.Any("名前") && form.End();
      }
      break;
    case DirectiveKind::Number:
      form.Integer() && form.End();
      break;
    case DirectiveKind::Varied:
      if (script.Params && !script.Params->empty()) {
        ReadVariedForm(form);
      }
      break;
    case DirectiveKind::Fitting:
      if (form.Word("least-squares") && form.Integer() && !form.AtEnd()) {
        form.Word("sampled") && form.List(IsRange) && form.End();
      }
      break;
    case DirectiveKind::Debug:
      if (!form.AtEnd()) {
        form.List(AnyName) && form.End();
      }
      break;
    case DirectiveKind::DynPefThis:
      form.Word("(") && form.Any("名前") && form.Word(")") && form.End();
      break;
    default:
      break;  // according and parameter take any text
  }
  return form.Problem();
}
