// Candidate body statements with their loops unrolled. An expanded loop
// becomes the count of whole blocks, the start of its index, a loop over
// the blocks that holds one copy of the body per iteration of a block (the
// index written i, i+1, ...), the step of the index by a block, and a
// remainder block that runs the loop as written over what is left.
#include "codegen/unroll_writer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "codegen/codegen_messages.h"
#include "codegen/type_text.h"
#include "codegen/unroll_copies.h"
#include "codegen/unroll_plan.h"
#include "frontend/do_loops.h"
#include "frontend/labels.h"
#include "frontend/text.h"

namespace {

const TToken& At(const TTuneRegion& region, int32_t i) {
  return *(*region.TokenList)[static_cast<size_t>(i)];
}

int32_t KindAt(const TTuneRegion& region, int32_t i) {
  const TTokenList& list = *region.TokenList;
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)]->Kind
                                                        : Sentinel;
}

bool IsComment(int32_t kind) { return kind == BangComment || kind == ColumnComment; }

bool HasBit(uint32_t mask, int32_t u) { return (mask & (1u << u)) != 0; }

// The last record of the statement at i: its end record, or the last
// record before the region's end.
int32_t LastOf(const TTuneRegion& region, int32_t i) {
  int32_t end = StatementEnd(*region.TokenList, i);
  return end < region.EndIndex ? end : region.EndIndex - 1;
}

int32_t KeyOf(const TTuneRegion& region, int32_t a) {
  return KindAt(region, a) == Label ? a + 1 : a;
}

// Which copy of the expanded loops a statement is written for.
struct TCopy {
  uint32_t Outer;
  int32_t Number;
};

// Copied statements inside remainder blocks move right.
std::string Indented(const TUnrollState& state, std::string text) {
  if (!state.IndentPrefix.empty() && !text.empty() && text[0] == ' ') {
    text.insert(0, state.IndentPrefix);
  }
  return text;
}

// The columns before the DO statement, for the lines written around it;
// worked out once per loop.
const std::string& LineIndent(const TTuneRegion& region, TUnrollState& state, int32_t doIndex) {
  auto [found, added] = state.LineIndents.try_emplace(doIndex);
  std::string& indent = found->second;
  if (!added) {
    return indent;
  }
  if (StatementStart(*region.TokenList, doIndex) != doIndex) {
    indent = "      ";
    return indent;
  }
  std::string lead = LeadingText(At(region, doIndex).SrcText, "");
  size_t end = lead.rfind('\n');
  indent = end == std::string::npos ? lead : lead.substr(end + 1);
  return indent;
}

int32_t LabelInCopy(const TUnrollState& state, int32_t label) {
  for (auto scope = state.LabelScopes.rbegin(); scope != state.LabelScopes.rend(); ++scope) {
    auto found = scope->find(label);
    if (found != scope->end()) {
      return found->second;
    }
  }
  return label;
}

// The records of the statement [a, last] that define or name a label,
// when the copy being written renumbers labels.
std::unordered_set<int32_t> LabelRecords(const TTuneRegion& region, const TUnrollState& state,
                                         int32_t a, int32_t last) {
  std::unordered_set<int32_t> records;
  if (state.LabelScopes.empty()) {
    return records;
  }
  std::vector<int32_t> references;
  FindLabelReferences(*region.TokenList, a, last, references);
  records.insert(references.begin(), references.end());
  if (StatementLabel(*region.TokenList, a) != 0) {
    records.insert(a);
  }
  return records;
}

// Record j begins its statement (only comment lines stand between it and
// the end of the statement before).
bool BeginsStatement(const TTuneRegion& region, int32_t j) {
  int32_t before = j - 1;
  while (IsComment(KindAt(region, before))) {
    --before;
  }
  const int32_t kind = KindAt(region, before);
  return kind == EndOfStatement || kind == Sentinel;
}

// The source text of record j as part of one line: a record that begins a
// continuation line loses the line break and the continuation mark before
// it (columns 1 to 6 in fixed form, the "&" at either end of the break in
// free form), which become one blank, or nothing where a free-form line
// goes on right after its leading "&". A rewritten statement is written
// as one line, folded anew, so the user's breaks must not stay inside it.
// Where the text of record j, not the first of its statement, goes on
// after a line break of the statement: the position of its first byte
// past the break, npos when it begins no continuation line. glued tells
// whether a free-form line goes on right after its leading "&".
size_t PastLineBreak(const TUnrollState& state, std::string_view before, std::string_view src,
                     bool& glued) {
  const bool fixed = state.Form == TSourceForm::Fixed;
  int32_t column = fixed && !before.empty() && before.back() == '\n' ? 1 : 0;
  bool broken = false;
  glued = false;
  size_t i = 0;
  for (; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '\n' || c == '\r') {
      broken = true;
      glued = false;
      column = fixed ? 1 : 0;
    } else if (column >= 1 && column <= 6) {
      broken = true;  // the label field and the continuation column
      ++column;
    } else if (!fixed && c == '&') {
      broken = true;
      glued = true;
    } else if (c == ' ') {
      column = column > 0 ? column + 1 : 0;
    } else {
      break;
    }
  }
  return broken ? i : std::string_view::npos;
}

// Record j reads in one line as it stands in the source.
bool JoinsAsWritten(const TTuneRegion& region, const TUnrollState& state, int32_t j) {
  bool glued = false;
  return PastLineBreak(state, At(region, j - 1).SrcText, At(region, j).SrcText, glued) ==
             std::string_view::npos ||
         BeginsStatement(region, j);
}

void AppendJoinedText(const TTuneRegion& region, const TUnrollState& state, int32_t j,
                      std::string& out) {
  std::string_view src = At(region, j).SrcText;
  if (BeginsStatement(region, j)) {
    out += src;
    return;
  }
  bool glued = false;
  const size_t past = PastLineBreak(state, At(region, j - 1).SrcText, src, glued);
  if (past == std::string_view::npos) {
    out += src;
    return;
  }
  if (!glued) {
    out += ' ';
  }
  out += src.substr(past);
}

std::string JoinedText(const TTuneRegion& region, const TUnrollState& state, int32_t j) {
  std::string text;
  AppendJoinedText(region, state, j, text);
  return text;
}

void AppendNumber(int32_t number, std::string& out) {
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, error == std::errc() ? static_cast<size_t>(end - digits) : 0);
}

// The step of loop u as written in the increment: its text without the
// blanks around it.
std::string StepText(const TTuneRegion& region, const TUnrollState& state, int32_t u, TCopy copy);

// Record j stands between separators, where an expression needs no
// parentheses.
bool StandsBare(const TTuneRegion& region, int32_t j) {
  auto separator = [](std::string_view text) { return text == "(" || text == ")" || text == ","; };
  return separator(At(region, j - 1).Text) && separator(At(region, j + 1).Text);
}

// The reference to the index of loop u in the copy, after the layout of
// src: i, i+1, (i+1); appended to out.
void AppendIndexText(const TTuneRegion& region, const TUnrollState& state, int32_t j, int32_t u,
                     TCopy copy, std::string_view src, std::string& out) {
  AppendLeadingText(src, "", out);
  const size_t k = static_cast<size_t>(u);
  const int32_t c = IndexOffset(state.Depth, copy.Number, copy.Outer, u);
  if (c == 0) {
    out += state.IndexRef[k];
    return;
  }
  std::string offset = "+";
  AppendNumber(c, offset);
  if (region.StepBegin[k] >= 0) {
    const std::string step = StepText(region, state, u, copy);
    int32_t value = 0;
    if (ReadIntegerConstant(step, value) && step.find_first_of("$xX") == std::string::npos) {
      int64_t product = static_cast<int64_t>(value) * c;
      offset = (product < 0 ? "" : "+") + std::to_string(product);
    } else {
      offset += "*(" + step + ")";
    }
  }
  const bool bare = StandsBare(region, j);
  if (!bare) {
    out += '(';
  }
  out += state.IndexRef[k];
  out += offset;
  if (!bare) {
    out += ')';
  }
}

// Whether a statement keeps the lines it has in the source (a statement
// copied unchanged) or is put on one line (a rewritten one, and the pieces
// of statements that generated lines take).
enum class TLines { AsWritten, Joined };

// What record j reads in the copy, appended to out. A record the copy
// takes as it stands is appended without a copy of its own.
// Record j, a label or a reference to one, with the label's number in the
// copy, appended to out.
void AppendLabelText(const TTuneRegion& region, const TUnrollState& state, int32_t j, TLines lines,
                     std::string& out) {
  const TToken& record = At(region, j);
  const std::string src =
      lines == TLines::Joined ? JoinedText(region, state, j) : std::string(record.SrcText);
  int32_t label = LeadingInt(record.Text);
  int32_t renamed = LabelInCopy(state, label);
  out += renamed == label ? src : RelabelledText(record, src, renamed);
}

void AppendRecordText(const TTuneRegion& region, const TUnrollState& state, int32_t j, TCopy copy,
                      const std::unordered_set<int32_t>& labels, TLines lines, std::string& out) {
  const TToken& record = At(region, j);
  if (!labels.empty() && labels.count(j) != 0) {
    AppendLabelText(region, state, j, lines, out);
    return;
  }
  const TValData* var = copy.Outer == 0 ? nullptr : record.Var;
  uint32_t loops = 0;
  uint32_t copies = 0;
  if (var != nullptr) {
    loops = state.MasksOf(*var).LoopMask;
    copies = var->DimCount == 0 ? state.CopyMask(*var) : 0;
  }
  if (loops == 0 && copies == 0) {
    if (lines == TLines::Joined) {
      AppendJoinedText(region, state, j, out);
    } else {
      out += record.SrcText;
    }
    return;
  }
  // The record's text on one line: mostly as it stands in the source.
  std::string joined;
  std::string_view src = record.SrcText;
  if (lines == TLines::Joined && !JoinsAsWritten(region, state, j)) {
    joined = JoinedText(region, state, j);
    src = joined;
  }
  if (loops != 0) {
    AppendIndexText(region, state, j, LowestBit(loops), copy, src, out);
    return;
  }
  const int32_t number = CopyNumber(state.Depth, copy.Number, copy.Outer, copies);
  AppendLeadingText(src, state.NameOfCopy(region, *var, number), out);
}

// Record j reads in the copy as it stands in the source: it is no label
// the copy renumbers, no reference to a loop index or a variable with
// copies, and it begins no line of a statement that the copy joins.
bool TakenAsWritten(const TTuneRegion& region, const TUnrollState& state, int32_t j, TCopy copy,
                    const std::unordered_set<int32_t>& labels, TLines lines) {
  const TToken& record = At(region, j);
  if (!labels.empty() && labels.count(j) != 0) {
    return false;
  }
  const TValData* var = copy.Outer == 0 ? nullptr : record.Var;
  if (var != nullptr &&
      (state.MasksOf(*var).LoopMask != 0 || (var->DimCount == 0 && state.CopyMask(*var) != 0))) {
    return false;
  }
  return lines == TLines::AsWritten || JoinsAsWritten(region, state, j);
}

// The records [a, b) as the copy reads them; comment records inside a
// joined statement are left out.
std::string RecordsText(const TTuneRegion& region, const TUnrollState& state, int32_t a, int32_t b,
                        TCopy copy, const std::unordered_set<int32_t>& labels = {},
                        int32_t skipFrom = -1, int32_t skipTo = -1, TLines lines = TLines::Joined) {
  // Room for the records as they stand and some more for the copies'
  // names, so that the text grows once or not at all.
  size_t size = 0;
  for (int32_t j = std::max(a, 0); j < b && static_cast<size_t>(j) < region.TokenList->size();
       ++j) {
    size += At(region, j).SrcText.size();
  }
  std::string text;
  text.reserve(size + size / 2);
  // Records taken as they stand follow each other in the source's text:
  // a run of them is appended in one piece.
  std::string_view run;
  for (int32_t j = a; j < b; ++j) {
    if ((j >= skipFrom && j < skipTo) ||
        (lines == TLines::Joined && IsComment(KindAt(region, j)))) {
      continue;
    }
    if (TakenAsWritten(region, state, j, copy, labels, lines)) {
      std::string_view src = At(region, j).SrcText;
      if (!run.empty() && run.data() + run.size() == src.data()) {
        run = std::string_view(run.data(), run.size() + src.size());
      } else {
        text += run;
        run = src;
      }
      continue;
    }
    text += run;
    run = {};
    AppendRecordText(region, state, j, copy, labels, lines, text);
  }
  text += run;
  return text;
}

std::string StepText(const TTuneRegion& region, const TUnrollState& state, int32_t u, TCopy copy) {
  const size_t k = static_cast<size_t>(u);
  return TrimControl(RecordsText(region, state, region.StepBegin[k], region.StepStop[k], copy));
}

// The record's text may differ from copy to copy: a reference to a loop
// index or to a scalar that may have copies.
bool MayVary(const TUnrollState& state, const TValData* var) {
  return var != nullptr &&
         (state.MasksOf(*var).LoopMask != 0 ||
          (var->DimCount == 0 && state.PrivateMask.find(var) != state.PrivateMask.end()));
}

// The hole of record j at the place at of the shape's text; a reference
// to a loop index without a step gets what its text in every copy needs.
TStatementShape::THole HoleOf(const TTuneRegion& region, const TUnrollState& state, int32_t j,
                              size_t at) {
  TStatementShape::THole hole;
  hole.Record = j;
  hole.At = at;
  const uint32_t loops = state.MasksOf(*At(region, j).Var).LoopMask;
  const int32_t u = LowestBit(loops);
  if (loops != 0 && u < kMaxVaried && region.StepBegin[static_cast<size_t>(u)] < 0) {
    hole.Loop = u;
    AppendLeadingText(JoinedText(region, state, j), "", hole.Layout);
    hole.Bare = StandsBare(region, j);
  }
  return hole;
}

// The text of the hole in the copy, appended to out.
void AppendHoleText(const TTuneRegion& region, const TUnrollState& state,
                    const TStatementShape::THole& hole, TCopy copy, TLines lines,
                    std::string& out) {
  static const std::unordered_set<int32_t> kNoLabels;
  if (hole.Label) {
    AppendLabelText(region, state, hole.Record, lines, out);
    return;
  }
  if (hole.Loop < 0) {
    AppendRecordText(region, state, hole.Record, copy, kNoLabels, lines, out);
    return;
  }
  // As AppendIndexText writes it.
  const std::string& index = state.IndexRef[static_cast<size_t>(hole.Loop)];
  out += hole.Layout;
  const int32_t c = IndexOffset(state.Depth, copy.Number, copy.Outer, hole.Loop);
  if (c == 0) {
    out += index;
    return;
  }
  if (!hole.Bare) {
    out += '(';
  }
  out += index;
  out += '+';
  AppendNumber(c, out);
  if (!hole.Bare) {
    out += ')';
  }
}

// The shape of the statement at i as the copies over outer loops (joined)
// or the statement as written read it, leaving out the records
// [skipFrom, skipTo), which depend on i alone.
const TStatementShape& ShapeOf(const TTuneRegion& region, TUnrollState& state, int32_t i,
                               bool joined, int32_t skipFrom, int32_t skipTo) {
  // Whether labels are renumbered: the records that define or name a
  // label are then holes too.
  const bool relabels = !state.LabelScopes.empty();
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(i)) << 3) |
                       (relabels ? 4u : 0u) | (joined ? 2u : 0u) | (skipFrom >= 0 ? 1u : 0u);
  auto [found, added] = state.Shapes.try_emplace(key);
  TStatementShape& shape = found->second;
  if (!added) {
    return shape;
  }
  shape.Last = LastOf(region, i);
  const std::unordered_set<int32_t> labels = LabelRecords(region, state, i, shape.Last);
  const int32_t stop =
      joined && KindAt(region, shape.Last) == EndOfStatement ? shape.Last : shape.Last + 1;
  for (int32_t j = i; j < stop; ++j) {
    if ((j >= skipFrom && j < skipTo) || (joined && IsComment(KindAt(region, j)))) {
      continue;
    }
    if (!labels.empty() && labels.count(j) != 0) {
      TStatementShape::THole hole;
      hole.Record = j;
      hole.At = shape.Text.size();
      hole.Label = true;
      shape.Holes.push_back(std::move(hole));
    } else if (joined && MayVary(state, At(region, j).Var)) {
      shape.Holes.push_back(HoleOf(region, state, j, shape.Text.size()));
    } else if (joined) {
      AppendJoinedText(region, state, j, shape.Text);
    } else {
      shape.Text += At(region, j).SrcText;
    }
  }
  return shape;
}

// The statement of the shape as the copy reads it, into text.
void ShapedText(const TTuneRegion& region, const TUnrollState& state, const TStatementShape& shape,
                TCopy copy, TLines lines, std::string& text) {
  size_t at = 0;
  for (const TStatementShape::THole& hole : shape.Holes) {
    text.append(shape.Text, at, hole.At - at);
    AppendHoleText(region, state, hole, copy, lines, text);
    at = hole.At;
  }
  text.append(shape.Text, at, std::string::npos);
}

// The statement at i, leaving out the records [skipFrom, skipTo).
int32_t WriteRecords(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t i,
                     TCopy copy, int32_t skipFrom = -1, int32_t skipTo = -1) {
  const TLines lines = copy.Outer == 0 ? TLines::AsWritten : TLines::Joined;
  // The statement's shape is the same for every copy and every candidate.
  const TStatementShape& shape =
      ShapeOf(region, state, i, lines == TLines::Joined, skipFrom, skipTo);
  const int32_t last = shape.Last;
  std::string& text = state.Statement;
  text.clear();
  ShapedText(region, state, shape, copy, lines, text);
  // A label stays in columns 1 to 5.
  if (KindAt(region, i) != Label && !state.IndentPrefix.empty() && !text.empty() &&
      text[0] == ' ') {
    text.insert(0, state.IndentPrefix);  // as Indented moves it
  }
  if (lines == TLines::Joined) {
    w.FoldedSourceLine(text);  // the end record is not taken
  } else {
    w.FoldedSource(text);
  }
  return last;
}

}  // namespace

int32_t CopyStatement(const TTuneRegion& region, TCodeWriter& w, int32_t i) {
  std::string statement;
  int32_t j = i;
  for (; j < region.EndIndex; ++j) {
    const TToken& record = *(*region.TokenList)[static_cast<size_t>(j)];
    statement += record.SrcText;
    if (record.Kind == EndOfStatement) {
      break;
    }
  }
  if (j >= region.EndIndex) {
    j = region.EndIndex - 1;
  }
  w.FoldedSource(statement);
  return j;
}

int32_t WriteStatement(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t i,
                       uint32_t outerMask, int32_t copy) {
  return WriteRecords(region, state, w, i, {outerMask, copy});
}

namespace {

uint32_t DepsOf(const TTuneRegion& region, const TUnrollState& state, int32_t a, int32_t b,
                int32_t skip = -1) {
  uint32_t deps = 0;
  for (int32_t j = a; j < b; ++j) {
    const TValData* var = At(region, j).Var;
    if (var != nullptr && j != skip) {
      deps |= state.LoopsOf(*var);
    }
  }
  return deps;
}

// The loop variable record of the DO statement at d; -1 for DO WHILE.
int32_t LoopVariable(const TTuneRegion& region, int32_t d) {
  int32_t r = d + 1;
  if (KindAt(region, d) != KwDo) {
    return -1;
  }
  if (KindAt(region, r) == IntConst) {
    r += KindAt(region, r + 1) == Comma ? 2 : 1;
  }
  return KindAt(region, r + 1) == Assign ? r : -1;
}

// The statement at a does not end before its END IF: a block IF depends on
// the conditions of its IF and ELSE IF statements.
uint32_t IfBlockDeps(const TTuneRegion& region, const TUnrollState& state, int32_t a) {
  uint32_t deps = 0;
  int32_t depth = 0;
  for (int32_t s = a; s < region.EndIndex; s = LastOf(region, s) + 1) {
    const int32_t key = KeyOf(region, s);
    const int32_t kind = KindAt(region, key);
    if (IsBlockIf(region, key)) {
      ++depth;
    } else if (kind == KwEndIf && --depth == 0) {
      break;
    }
    if (depth == 1 && (key == a || kind == KwElseIf)) {
      deps |= DepsOf(region, state, s, LastOf(region, s));
    }
  }
  return deps;
}

// The expanded loops the statement at f depends on, whether expanded in
// the candidate or not: the same for every copy and every candidate.
uint32_t StatementLoops(const TTuneRegion& region, const TUnrollState& state, int32_t f) {
  const int32_t key = KeyOf(region, f);
  const int32_t kind = KindAt(region, key);
  uint32_t deps = 0;
  if (kind == KwDo || kind == KwDoWhile) {
    const int32_t variable = LoopVariable(region, key);
    deps = DepsOf(region, state, f, LastOf(region, f), variable);
    if (variable >= 0 && At(region, variable).Var != nullptr) {
      const TValData& index = *At(region, variable).Var;
      deps |= state.LoopsOf(index) & ~state.MasksOf(index).DependMask;
    }
  } else if (IsBlockIf(region, key)) {
    deps = IfBlockDeps(region, state, key);
  } else {
    deps = DepsOf(region, state, f, LastOf(region, f));
  }
  return deps;
}

// The expanded loops the statement at f depends on.
uint32_t StatementDeps(const TTuneRegion& region, TUnrollState& state, int32_t f) {
  auto [found, added] = state.StatementLoops.try_emplace(f, 0);
  if (added) {
    found->second = StatementLoops(region, state, f);
  }
  return found->second & state.ActiveMask;
}

// The statement at f, written once per copy of the expanded loops it
// depends on beyond d; between the copies of a loop or an IF block an
// empty line (separate) ends the last line of the copy before.
int32_t StatementStep(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t f,
                      TCopy copy, bool separate) {
  if (KindAt(region, f) == EndOfStatement) {
    w.Raw(At(region, f).SrcText);
    return f;
  }
  const uint32_t deps = StatementDeps(region, state, f);
  const uint32_t further = deps & ~copy.Outer;
  const int32_t copies = DepthProduct(state, further);
  const int32_t key = KeyOf(region, f);
  const int32_t kind = KindAt(region, key);
  const bool compound = (kind == KwDo || kind == KwDoWhile) || IsBlockIf(region, key);
  int32_t h = f;
  for (int32_t c = 0; c < copies; ++c) {
    TCopy each{
        copy.Outer | deps,
        copies > 1 ? CombineCopies(state.Depth, copy.Number, copy.Outer, c, further) : copy.Number};
    if (kind == KwDo || kind == KwDoWhile) {
      h = WriteDoLoop(region, state, w, f, each.Outer, each.Number);
    } else if (compound) {
      h = WriteIfBlock(region, state, w, f, each.Outer, each.Number);
    } else {
      h = WriteStatement(region, state, w, f, each.Outer, each.Number);
    }
    if (h >= kNoEnd) {
      return h;
    }
    if (compound && separate && c < copies - 1) {
      w.Line();
    }
  }
  return h;
}

// The statements from f until the record stop; the record where the walk
// stopped, or kNoEnd, reported, when the region ends first.
int32_t WalkBody(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t f,
                 int32_t stop, TCopy copy, bool separate) {
  for (; f < region.EndIndex || f == stop; ++f) {
    if (f >= stop) {
      return f;
    }
    const TToken& record = At(region, f);
    if (record.Script) {
      continue;
    }
    if (IsComment(record.Kind)) {
      w.Raw(record.SrcText);
      continue;
    }
    f = StatementStep(region, state, w, f, copy, separate);
    if (f >= kNoEnd) {
      break;
    }
  }
  if (state.Reporter != nullptr) {
    state.Reporter->ReportError(codegen_messages::EndDoMissing());
  }
  return kNoEnd;
}

// Where the walk of a loop body stops: at its END DO, or after the action
// statement that ends a labelled loop.
int32_t BodyStop(const TLoopSpan& span) {
  return span.EndsWithEndDo ? span.EndStart : span.EndStop + 1;
}

// The DO statement; a labelled one without its label.
int32_t WriteDoStatement(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w,
                         const TLoopSpan& span, TCopy copy) {
  if (!span.Labelled) {
    return WriteRecords(region, state, w, span.Do, copy);
  }
  int32_t skipTo = span.Do + (KindAt(region, span.Do + 2) == Comma ? 3 : 2);
  return WriteRecords(region, state, w, span.Do, copy, span.Do + 1, skipTo);
}

// The END DO statement, or one written after the last statement of a
// labelled loop; the last record written.
int32_t WriteLoopEnd(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w,
                     const TLoopSpan& span, TCopy copy) {
  if (span.EndsWithEndDo) {
    return WriteRecords(region, state, w, span.EndStart, copy);
  }
  w.Folded(Indented(state, LineIndent(region, state, span.Do) + "enddo"));
  return span.EndStop;
}

int32_t WritePlainLoop(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w,
                       const TLoopSpan& span, TCopy copy) {
  const int32_t level = state.UnrollLevel;
  const uint32_t active = state.ActiveMask;
  if (level < state.UnrollCount && level < kMaxVaried &&
      state.DoTokIndex[static_cast<size_t>(level)] == span.Do) {
    state.UnrollLevel = level + 1;  // the loop of this level, kept at depth 1
  }
  int32_t f = WriteDoStatement(region, state, w, span, copy);
  f = WalkBody(region, state, w, f + 1, BodyStop(span), copy, true);
  if (f >= kNoEnd) {
    return f;
  }
  state.UnrollLevel = level;
  state.ActiveMask = active;
  return WriteLoopEnd(region, state, w, span, copy);
}

}  // namespace

namespace {

// The text of an expression in a count: in parentheses when it has an
// operator outside parentheses, so that the count keeps its value.
std::string Operand(const TTuneRegion& region, const TUnrollState& state, int32_t a, int32_t b,
                    TCopy copy) {
  const std::string text = RecordsText(region, state, a, b, copy);
  int32_t depth = 0;
  for (int32_t j = a; j < b; ++j) {
    const int32_t kind = KindAt(region, j);
    depth += kind == LParen ? 1 : kind == RParen ? -1 : 0;
    if (kind == Operator && depth == 0) {
      return "(" + text + ")";
    }
  }
  return text;
}

// The loop runs from one: its start is the single record 1.
bool StartsAtOne(const TTuneRegion& region, size_t k) {
  return region.InitBegin[k] + 1 == region.InitStop[k] &&
         TrimControl(At(region, region.InitBegin[k]).SrcText) == "1";
}

// The number of iterations of loop k, the part before dividing by the
// depth: limit-start+1, or with a step limit-start+step (divided by the
// step, it counts the iterations of either sign of step).
std::string IterationSpan(const TTuneRegion& region, const TUnrollState& state, size_t k,
                          TCopy copy) {
  const std::string limit =
      RecordsText(region, state, region.LimitBegin[k], region.LimitStop[k], copy);
  const std::string start = Operand(region, state, region.InitBegin[k], region.InitStop[k], copy);
  if (region.StepBegin[k] < 0) {
    return "(" + limit + "-" + start + "+1)";
  }
  return "(" + limit + "-" + start + "+" +
         Operand(region, state, region.StepBegin[k], region.StepStop[k], copy) + ")";
}

std::string BlockCount(const TTuneRegion& region, const TUnrollState& state, size_t k,
                       int32_t depth, TCopy copy) {
  const std::string n = std::to_string(depth);
  if (region.StepBegin[k] >= 0) {
    return IterationSpan(region, state, k, copy) + "/(" + n + "*(" +
           RecordsText(region, state, region.StepBegin[k], region.StepStop[k], copy) + "))";
  }
  if (StartsAtOne(region, k)) {
    return Operand(region, state, region.LimitBegin[k], region.LimitStop[k], copy) + "/" + n;
  }
  return IterationSpan(region, state, k, copy) + "/" + n;
}

std::string RemainderCount(const TTuneRegion& region, const TUnrollState& state, size_t k,
                           int32_t depth, TCopy copy) {
  const std::string n = std::to_string(depth);
  if (region.StepBegin[k] >= 0) {
    return IterationSpan(region, state, k, copy) + "/(" +
           RecordsText(region, state, region.StepBegin[k], region.StepStop[k], copy) + ")," + n;
  }
  if (StartsAtOne(region, k)) {
    return RecordsText(region, state, region.LimitBegin[k], region.LimitStop[k], copy) + "," + n;
  }
  return IterationSpan(region, state, k, copy) + "," + n;
}

// DO ii =1,im: the DO statement up to its limit, counting the blocks.
std::string BlockLoopText(const TTuneRegion& region, const TUnrollState& state,
                          const TLoopSpan& span, size_t k) {
  std::string text;
  const int32_t label = span.Labelled ? span.Do + 1 : -1;
  const int32_t afterLabel =
      label >= 0 && KindAt(region, label + 1) == Comma ? label + 2 : label + 1;
  for (int32_t j = span.Do; j < region.LimitStop[k]; ++j) {
    if (j >= label && j < afterLabel && label >= 0) {
      continue;
    }
    if (&At(region, j) == region.IndexVarToken[k]) {
      AppendLeadingText(JoinedText(region, state, j), state.BlockIndexName[k], text);
    } else if (j == region.InitBegin[k]) {
      text += "1";
    } else if (j > region.InitBegin[k] && j < region.InitStop[k]) {
      continue;
    } else if (j == region.LimitBegin[k]) {
      text += state.BlockCountName[k];
      break;
    } else {
      AppendJoinedText(region, state, j, text);
    }
  }
  return text;
}

// DO i = 1+im*4, n: the source's DO statement started after the blocks.
std::string RemainderLoopText(const TTuneRegion& region, const TUnrollState& state,
                              const TLoopSpan& span, size_t k, TCopy copy) {
  std::string text;
  const int32_t end = LastOf(region, span.Do);
  const int32_t label = span.Labelled ? span.Do + 1 : -1;
  const int32_t afterLabel =
      label >= 0 && KindAt(region, label + 1) == Comma ? label + 2 : label + 1;
  for (int32_t j = span.Do; j < end; ++j) {
    if ((label >= 0 && j >= label && j < afterLabel) || IsComment(KindAt(region, j))) {
      continue;
    }
    AppendRecordText(region, state, j, copy, {}, TLines::Joined, text);
    if (j == region.InitStop[k] - 1) {
      text += "+" + state.BlockCountName[k] + "*" + std::to_string(state.Depth[k]);
      if (region.StepBegin[k] >= 0) {
        text +=
            "*(" + RecordsText(region, state, region.StepBegin[k], region.StepStop[k], copy) + ")";
      }
    }
  }
  return text;
}

// After the blocks, a scalar with a copy per iteration that is read after
// the loop takes the value of the last iteration's copy.
void WriteRestoredCopies(const TTuneRegion& region, const TUnrollState& state, TCodeWriter& w,
                         size_t k, uint32_t active, TCopy copy, const std::string& indent) {
  const uint32_t loop = 1u << k;
  const int32_t last = state.Depth[k] - 1;
  for (const TValData* var : state.Restored[k]) {
    const uint32_t copies = state.CopyMask(*var);
    const uint32_t around = copies & active & ~copy.Outer;
    for (int32_t c = 0; c < DepthProduct(state, around); ++c) {
      const int32_t outer = CombineCopies(state.Depth, copy.Number, copy.Outer, c, around);
      const uint32_t mask = copy.Outer | around;
      const int32_t first = CombineCopies(state.Depth, outer, mask, 0, loop);
      const int32_t final = CombineCopies(state.Depth, outer, mask, last, loop);
      w.Folded(indent + "if (" + state.BlockCountName[k] + " .gt. 0) " +
               state.NameOfCopy(region, *var, CopyNumber(state.Depth, first, mask | loop, copies)) +
               " = " +
               state.NameOfCopy(region, *var, CopyNumber(state.Depth, final, mask | loop, copies)));
    }
  }
}

// The body of the block loop: jammed, each statement once per iteration
// of the block in turn; otherwise the whole body once per iteration, each
// copy with labels of its own.
int32_t WriteBlockBody(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w,
                       const TLoopSpan& span, size_t k, TCopy copy) {
  const uint32_t loop = 1u << k;
  if (HasBit(state.JammedMask, static_cast<int32_t>(k))) {
    return WalkBody(region, state, w, span.BodyStart, BodyStop(span), copy, true);
  }
  // A jump to a labelled END DO ends the copy: each copy ends with a
  // CONTINUE of its own that takes the label.
  const int32_t endLabel = StatementLabel(*region.TokenList, span.EndStart);
  int32_t f = span.BodyStart;
  for (int32_t c = 0; c < state.Depth[k]; ++c) {
    std::unordered_map<int32_t, int32_t> scope;
    for (int32_t a = span.BodyStart; a <= span.EndStop; a = LastOf(region, a) + 1) {
      int32_t label = StatementLabel(*region.TokenList, a);
      int32_t fresh = label != 0 && state.Labels ? state.Labels->Next() : 0;
      if (fresh != 0) {
        scope[label] = fresh;
      }
    }
    state.LabelScopes.push_back(std::move(scope));
    TCopy each{copy.Outer | loop, CombineCopies(state.Depth, copy.Number, copy.Outer, c, loop)};
    f = WalkBody(region, state, w, span.BodyStart, BodyStop(span), each, true);
    if (f < kNoEnd && span.EndsWithEndDo && endLabel != 0) {
      const std::string label = std::to_string(LabelInCopy(state, endLabel));
      w.Line(std::string(label.size() < 5 ? 5 - label.size() : 0, ' ') + label + " continue");
    }
    state.LabelScopes.pop_back();
    if (f >= kNoEnd) {
      return f;
    }
  }
  return f;
}

// The remainder block: the loop as the source writes it, over the
// iterations the blocks left, inside IF (il .ne. 0) THEN ... ENDIF.
int32_t WriteRemainder(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w,
                       const TLoopSpan& span, size_t k, TCopy copy) {
  const std::string& indent = LineIndent(region, state, span.Do);
  w.Folded({indent, state.RemainderName[k], " = modulo(",
            RemainderCount(region, state, k, state.Depth[k], copy), ")"});
  w.Folded({indent, "if (", state.RemainderName[k], " .ne. 0) then"});
  state.IndentPrefix += "  ";
  w.Folded(Indented(state, RemainderLoopText(region, state, span, k, copy)));
  int32_t f = WalkBody(region, state, w, span.BodyStart, BodyStop(span), copy, false);
  if (f < kNoEnd) {
    WriteLoopEnd(region, state, w, span, copy);
  }
  state.IndentPrefix.erase(0, 2);
  return f;
}

int32_t WriteExpandedLoop(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w,
                          const TLoopSpan& span, TCopy copy) {
  const int32_t level = state.UnrollLevel;
  const size_t k = static_cast<size_t>(level);
  const uint32_t active = state.ActiveMask;
  const std::string depth = std::to_string(state.Depth[k]);
  std::string_view doText = At(region, span.Do).SrcText;
  state.ActiveMask |= 1u << level;
  w.Folded(LeadingText(doText, state.BlockCountName[k] + " = ") +
           BlockCount(region, state, k, state.Depth[k], copy));
  w.Folded(LeadingText(doText, state.IndexName[k] + " = ") +
           RecordsText(region, state, region.InitBegin[k], region.InitStop[k], copy));
  w.Folded(BlockLoopText(region, state, span, k));
  state.UnrollLevel = level + 1;
  if (WriteBlockBody(region, state, w, span, k, copy) >= kNoEnd) {
    return kNoEnd;
  }
  state.UnrollLevel = level;
  state.ActiveMask = active;
  const std::string& indent = LineIndent(region, state, span.Do);
  std::string step = "+" + depth;
  if (region.StepBegin[k] >= 0) {
    step += "*(" + StepText(region, state, level, copy) + ")";
  }
  w.Folded({indent, "  ", state.IndexName[k], " = ", state.IndexName[k], step});
  if (span.EndsWithEndDo && KindAt(region, span.EndStart) == Label) {
    // The copies took the label of the END DO; the remainder keeps it.
    w.Folded(indent +
             TrimControl(RecordsText(region, state, span.EndStart + 1, span.EndStop, copy)));
  } else {
    WriteLoopEnd(region, state, w, span, copy);
  }
  WriteRestoredCopies(region, state, w, k, active, copy, indent);
  if (WriteRemainder(region, state, w, span, k, copy) >= kNoEnd) {
    return kNoEnd;
  }
  w.Raw(indent + "endif");
  if (HasBit(state.IndexReadAfter, level)) {
    // After no iteration at all the index keeps its start.
    w.Raw("\n");
    w.FoldedSource(indent + "if (" + state.BlockCountName[k] + " .lt. 0) " + state.IndexName[k] +
                   " =" +
                   RecordsText(region, state, region.InitBegin[k], region.InitStop[k], copy));
  }
  return span.EndStop - 1;
}

}  // namespace

int32_t WriteDoLoop(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t i,
                    uint32_t outerMask, int32_t copy) {
  const int32_t level = state.UnrollLevel;
  const bool ofLevel = level < state.UnrollCount && level < kMaxVaried &&
                       state.DoTokIndex[static_cast<size_t>(level)] == i;
  TLoopSpan span;
  if (!FindLoopSpan(region, i, span)) {
    if (ofLevel) {
      state.UnrollLevel = level + 1;
    }
    int32_t f = WriteStatement(region, state, w, i, outerMask, copy);
    return WalkBody(region, state, w, f + 1, kNoEnd, {outerMask, copy}, true);
  }
  if (ofLevel && !state.Plain && state.Depth[static_cast<size_t>(level)] >= 2) {
    return WriteExpandedLoop(region, state, w, span, {outerMask, copy});
  }
  return WritePlainLoop(region, state, w, span, {outerMask, copy});
}

int32_t WriteIfBlock(const TTuneRegion& region, TUnrollState& state, TCodeWriter& w, int32_t i,
                     uint32_t outerMask, int32_t copy) {
  const int32_t key = KeyOf(region, i);
  int32_t end = -1;
  int32_t depth = 0;
  for (int32_t s = i; IsBlockIf(region, key) && s < region.EndIndex; s = LastOf(region, s) + 1) {
    const int32_t kind = KindAt(region, KeyOf(region, s));
    depth += IsBlockIf(region, KeyOf(region, s)) ? 1 : kind == KwEndIf ? -1 : 0;
    if (depth == 0) {
      end = LastOf(region, s) - 1;
      break;
    }
  }
  if (end < 0) {
    return WriteStatement(region, state, w, i, outerMask, copy);
  }
  const TCopy each{outerMask, copy};
  for (int32_t g = i; g <= end;) {
    const TToken& record = At(region, g);
    int32_t a = g;
    if (!record.Script && IsComment(record.Kind)) {
      w.Raw(record.SrcText);
    } else if (!record.Script && g == i) {
      a = WriteStatement(region, state, w, i, outerMask, copy);
    } else if (!record.Script) {
      a = StatementStep(region, state, w, g, each, true);
    }
    if (a >= kNoEnd) {
      return a;
    }
    g = a + 1;
  }
  return end;
}

void WriteCopyDeclarations(const TTuneRegion& region, const TUnrollState& state, TCodeWriter& w) {
  for (const TRegionVar& entry : region.RegionVars) {
    const uint32_t copies = entry.Passed ? state.CopyMask(*entry.Var) : 0;
    const std::string type = copies != 0 ? TypeText(region, *entry.Var) : "";
    if (type.empty()) {
      continue;
    }
    const std::string dims =
        entry.Var->DimStart >= 0 ? JoinSource(region, entry.Var->DimStart, entry.Var->DimEnd) : "";
    std::string line;
    for (int32_t h = 2; h <= DepthProduct(state, copies); ++h) {
      line +=
          (line.empty() ? type + " " : ", ") + state.NameOfCopy(region, *entry.Var, h - 1) + dims;
      if ((h - 1) % 4 == 0) {
        w.Folded(line);
        line.clear();
      }
    }
    if (!line.empty()) {
      w.Folded(line);
    }
  }
  for (int32_t u = 0; u < state.UnrollCount && u < kMaxVaried; ++u) {
    const size_t k = static_cast<size_t>(u);
    const char first = state.IndexName[k].empty() ? 'i' : LowerChar(state.IndexName[k][0]);
    if (HasBit(state.CaseMask, u) && !state.Plain && (first < 'i' || first > 'n')) {
      w.Folded({"      integer ", state.BlockCountName[k], ", ", state.BlockIndexName[k], ", ",
                state.RemainderName[k]});
    }
  }
}
