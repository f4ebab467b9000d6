// Statements and DO loops read from the marked records.
#include "frontend/do_loops.h"

#include "frontend/text.h"

namespace {

// Indexes outside the list read as Sentinel, so callers can probe r - 1 or r + 1 beyond either end
// without their own bounds checks.
int32_t KindAt(const TTokenList& list, int32_t r) {
  return r >= 0 && static_cast<size_t>(r) < list.size() ? list[static_cast<size_t>(r)]->Kind
                                                          : Sentinel;
}

bool IsDoRecord(const TTokenList& list, int32_t r) {
  int32_t kind = KindAt(list, r);
  return kind == KwDo || kind == KwDoWhile;
}

}  // namespace

int32_t StatementEnd(const TTokenList& list, int32_t r) {
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  if (r < 0) {
    r = 0;
  }
  if (r > last) {
    return last;
  }
  // The scan stops at the last record, so a statement with no EndOfStatement after it ends on the
  // final record of the list.
  while (r < last && KindAt(list, r) != EndOfStatement) {
    ++r;
  }
  return r;
}

int32_t StatementStart(const TTokenList& list, int32_t r) {
  const int32_t size = static_cast<int32_t>(list.size());
  if (r >= size) {
    r = size - 1;
  }
  // The walk stops after an EndOfStatement or Sentinel record and never goes below record 1; for
  // records [Sentinel, Word, Assign, IntConst, EndOfStatement], r = 3 walks back to 1.
  while (r > 1 && KindAt(list, r - 1) != EndOfStatement && KindAt(list, r - 1) != Sentinel) {
    --r;
  }
  return r;
}

int32_t StatementLabel(const TTokenList& list, int32_t a) {
  if (KindAt(list, a) != Label) {
    return 0;
  }
  std::string_view text = list[static_cast<size_t>(a)]->Text;
  // A Label record whose text starts with a letter is a construct name and yields 0; only
  // digit-led text is read as a number.
  return !text.empty() && IsDigit(text[0]) ? LeadingInt(text) : 0;
}

std::string StatementSource(const TTokenList& list, int32_t r) {
  std::string text;
  int32_t end = StatementEnd(list, r);
  // The loop stops before end, so the EndOfStatement record's own source text is left out.
  for (int32_t i = StatementStart(list, r); i >= 0 && i < end; ++i) {
    text += list[static_cast<size_t>(i)]->SrcText;
  }
  size_t first = 0;
  // Every byte at or below 0x20 (blanks, tabs, line ends, control bytes) is trimmed from both
  // ends.
  while (first < text.size() && static_cast<unsigned char>(text[first]) <= 0x20) {
    ++first;
  }
  size_t last = text.size();
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) {
    --last;
  }
  return text.substr(first, last - first);
}

TDoLoop DescribeDoLoop(const TTokenList& list, int32_t doIndex) {
  TDoLoop loop;
  if (!IsDoRecord(list, doIndex)) {
    return loop;
  }
  loop.Do = doIndex;
  int32_t r = doIndex + 1;
  // Only a plain DO takes a label: in DO 10, I = 1, N the IntConst follows the DO record, and the
  // optional comma after it is skipped next.
  if (KindAt(list, doIndex) == KwDo && KindAt(list, r) == IntConst) {
    loop.LabelIndex = r;
    loop.Label = LeadingInt(list[static_cast<size_t>(r)]->Text);
    ++r;
  }
  if (KindAt(list, r) == Comma) {
    ++r;
  }
  // A counted loop is recognised by a Word followed by "="; DO WHILE and a bare DO leave Variable
  // and Assign at -1.
  if (KindAt(list, doIndex) == KwDo && KindAt(list, r) == Word && KindAt(list, r + 1) == Assign) {
    loop.Variable = r;
    loop.Assign = r + 1;
  }
  const int32_t doEnd = StatementEnd(list, doIndex);
  loop.BodyStart = doEnd + 1;
  const int32_t terminal = list[static_cast<size_t>(doIndex)]->EndDoIndex;
  // An EndDoIndex not after the DO record, or past the list, means the loop is never closed; the
  // result keeps BodyStart but leaves Terminal and TerminalEnd at -1.
  if (terminal <= doIndex || terminal >= static_cast<int32_t>(list.size())) {
    return loop;
  }
  loop.Terminal = StatementStart(list, terminal);
  loop.TerminalEnd = StatementEnd(list, terminal);
  if (loop.Label != 0) {
    // For a labelled loop Terminal is the label record, so the next record begins the action;
    // CONTINUE, END DO or an empty statement count as no action.
    int32_t action = loop.Terminal + 1;
    int32_t kind = KindAt(list, action);
    loop.TerminalRuns = kind != KwContinue && kind != KwEndDo && kind != EndOfStatement;
  }
  loop.SharedTerminal = list[static_cast<size_t>(doIndex)]->EndDoShared;
  return loop;
}
