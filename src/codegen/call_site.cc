// Call sites and case bodies.
#include "codegen/call_site.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "codegen/codegen_messages.h"
#include "codegen/processing_block.h"
#include "codegen/shape_arguments.h"
#include "directives/script.h"
#include "frontend/do_loops.h"
#include "frontend/text.h"

namespace {

const TToken& At(const TTuneRegion& region, int32_t i) {
  return *(*region.TokenList)[static_cast<size_t>(i)];
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20) {
    --end;
  }
  return std::string(text.substr(0, end));
}

void WriteParameterCall(const TTuneRegion& region, const std::string& indent, TCodeWriter& w) {
  w.FoldedWithEnd({indent, "      call Vexnor_SetParm(",
                   std::to_string(TuneKindNumber(region.TuneKind)), ",'", region.Name, "',", "N",
                   ", iusw1_", region.Name, ")"});
}

// The pre-processing block, the call of the dispatcher and the
// post-processing block; with labels, the blocks take the labels of that
// copy. argument gives what is passed for a variable when it is not the
// variable itself: in a case of an outer region, the value the case gives
// one of its varied names.
void WriteVariantCall(const TTuneRegion& region, const TGenContext& context,
                      const std::string& indent, TCodeWriter& w, const TLabelMap* labels = nullptr,
                      const std::function<std::string(const std::string&)>& argument = nullptr) {
  WriteProcessingBlock(region, Pripro, context.Reporter, w, labels);
  std::string call = indent + "      call " + region.RoutineName + "(";
  for (const TRegionVar& var : region.RegionVars) {
    if (var.Passed) {
      if (argument) {
        call += argument(var.Var->Name);
      } else {
        call += var.Var->Name;
      }
      call += ",";
      for (const std::string& bound : BoundArguments(region, *var.Var)) {
        call += bound;
        call += ",";
      }
    }
  }
  call += "iusw1_";
  call += region.Name;
  call += ")";
  w.FoldedWithEnd(call);
  WriteProcessingBlock(region, Postpro, context.Reporter, w, labels);
}

// The prints a debug directive asks for, active or as comments.
void WriteDebugBlock(const TTuneRegion& region, const TGenContext& context,
                     const std::string& indent, const TScript& script, TCodeWriter& w) {
  const std::string p = (context.DebugFlag ? "" : "c") + indent + "      ";
  const std::string q = context.DebugFlag ? "" : "c";
  w.Line(p + "if(Vexnor_DEBUG .ge. 1)then");
  w.Line(p + "  print *, \"myid: \",myid");
  w.Line(p + "  print *, \"" + region.KindName + " Routine: \",\"" + region.Name + "\"");
  if (script.Params) {
    for (const std::shared_ptr<TScValData>& param : *script.Params) {
      const std::string& name = param->Name;
      if (SameText(name, "bp")) {
        for (const char* value :
             {"Vexnor_STARTTUNESIZE", "Vexnor_ENDTUNESIZE", "Vexnor_SAMPDIST"}) {
          w.Line(p + "  print *, \"" + value + ": \",");
          w.Line(q + "     &      " + value);
        }
      } else if (SameText(name, "pp")) {
        w.Line(p + "  print *, \"iusw1: \",iusw1_" + region.Name);
      } else if (name.find("Vexnor") != std::string::npos) {
        w.Line(p + "  print *, \"" + name + ": \",");
        w.Line(q + "     &      " + name);
      } else {
        w.Line(p + "  print *, \"Error! : " + name + " \"");
        w.Line(p + "  print *, \"You can only specify the system parameters\"");
        w.Line(p + "  print *, \"   in the co-operator of debug. \"");
      }
    }
  }
  w.Line(p + "endif");
}

// Turns the lines that begin in text into comments, appended to out. In
// fixed form a blank in column 1 becomes "c", and a line that begins with a
// digit (a statement label in column 1) gets a "c" in front, so that the
// label stays whole. In free form a blank in column 1 becomes "!", and a
// line that begins with anything else but "!" gets a "!" in front.
// lineStart tells whether text itself begins a line.
void AppendCommented(std::string_view text, bool lineStart, TSourceForm form, std::string& out) {
  const bool fixed = form == TSourceForm::Fixed;
  const char mark = fixed ? 'c' : '!';
  for (size_t i = 0; i < text.size(); ++i) {
    bool starts = i == 0 ? lineStart : text[i - 1] == '\n';
    if (starts && text[i] == ' ') {
      out += mark;
      continue;
    }
    if (starts && (fixed ? IsDigit(text[i]) : text[i] != '\n' && text[i] != '!')) {
      out += mark;
    }
    out += text[i];
  }
}

// The region's lines turned into comments, as they stand in the file,
// directive lines kept, with the debug prints its debug directives ask
// for. In free form a line that grows past column 132 goes on in another
// comment line.
void WriteCommentedCopy(const TTuneRegion& region, const TGenContext& context,
                        const std::string& indent, TCodeWriter& w) {
  std::optional<TFittedLines> fitted;
  if (w.Form() == TSourceForm::Free) {
    fitted.emplace(w);
  }
  TCopiedText copied(w);
  bool lineStart = true;
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    const TToken& record = At(region, i);
    if (record.Script) {
      copied.Flush();
      w.Line(TrimRight(record.SrcText));
      if (record.Script->Kind == DirectiveKind::Debug) {
        WriteDebugBlock(region, context, indent, *record.Script, w);
      }
      lineStart = true;
    } else if (record.Kind == EndOfStatement) {
      copied.Append(record.ExactText());
      lineStart = true;
    } else if (!record.ExactText().empty()) {
      const std::string_view text = record.ExactText();
      if (!lineStart && text.find('\n') == std::string_view::npos) {
        copied.AppendKept(text);  // inside a line: nothing to turn into a comment
      } else {
        AppendCommented(text, lineStart, w.Form(), copied.Text());
      }
      lineStart = text.back() == '\n';
    }
  }
}

}  // namespace

void WriteCallSite(const TTuneRegion& region, const TGenContext& context, const std::string& indent,
                   TCallSiteMode mode, TCodeWriter& w) {
  if (mode != CallSiteNoParameter) {
    WriteParameterCall(region, indent, w);
  }
  if (mode != CallSiteParameterOnly) {
    WriteVariantCall(region, context, indent, w);
  }
  if (mode == CallSiteFull || mode == CallSiteNoParameter) {
    WriteCommentedCopy(region, context, indent, w);
  }
}

namespace {

// The sub region that holds case k, and the case's position v inside it
// (without sub regions, the region's own).
const TVariedList& CaseParameters(const TTuneRegion& region, int32_t k, int32_t& v,
                                  const TSubRegion*& sub) {
  v = k - 1;
  sub = nullptr;
  for (const auto& candidate : region.SubRegions) {
    sub = candidate.get();
    if (v < candidate->CaseCount) {
      break;
    }
    if (candidate != region.SubRegions.back()) {
      v -= candidate->CaseCount;
    }
  }
  if (sub != nullptr) {
    return *sub;
  }
  return region;
}

// The value a varied name takes in case position v: the last name varies
// fastest.
bool VariedValue(const TVariedList& list, std::string_view name, int32_t v, int32_t& value) {
  for (int32_t i = 0; i < list.VariedCount; ++i) {
    if (!SameText(name, list.VariedName[static_cast<size_t>(i)])) {
      continue;
    }
    int64_t w = v;
    for (int32_t m = i + 1; m < list.VariedCount; ++m) {
      size_t k = static_cast<size_t>(m);
      int64_t range = static_cast<int64_t>(list.VariedTo[k]) - list.VariedFrom[k] + 1;
      if (range > 0) {
        w /= range;
      }
    }
    size_t k = static_cast<size_t>(i);
    int64_t range = static_cast<int64_t>(list.VariedTo[k]) - list.VariedFrom[k] + 1;
    value = static_cast<int32_t>(list.VariedFrom[k] + (range > 0 ? w % range : 0));
    return true;
  }
  return false;
}

// Appends a record's source text with the indent before its last line, so
// that blank lines before a statement stay empty.
void AppendIndented(std::string_view indent, std::string_view text, std::string& out) {
  if (indent.empty()) {
    out += text;  // most records of a statement: nothing owed before them
    return;
  }
  size_t lineEnd = text.rfind('\n');
  if (lineEnd == std::string_view::npos) {
    out += indent;
    out += text;
    return;
  }
  out += text.substr(0, lineEnd + 1);
  out += indent;
  out += text.substr(lineEnd + 1);
}

// What a case body is made of, in order: runs of the region's records to
// copy (directive records among them are left out when written) and the
// regions nested in it, which stand there as their call sites.
struct TCasePiece {
  int32_t First;
  int32_t Last;
  const TTuneRegion* Nested;  // set for a nested region, whose records are not copied
};

std::vector<TCasePiece> CasePieces(const TTuneRegion& region, const TSubRegion* chosen) {
  std::vector<TCasePiece> pieces;
  int32_t first = region.StartIndex;
  auto close = [&](int32_t before) {
    if (before > first) {
      pieces.push_back({first, before - 1, nullptr});
    }
  };
  size_t subCount = 0;
  for (int32_t j = region.StartIndex; j <= region.EndIndex; ++j) {
    const TScript* script = At(region, j).Script.get();
    if (script == nullptr) {
      continue;
    }
    int32_t skipTo = -1;
    if (script->Mark == DirectiveMark::RegionStart && j != region.StartIndex &&
        script->Region != nullptr) {
      close(j);
      pieces.push_back({j, script->Region->EndIndex, script->Region});
      j = script->Region->EndIndex;
      first = j + 1;
      continue;
    }
    if (script->Mark == DirectiveMark::SubRegionStart && script->Kind == DirectiveKind::Select) {
      if (subCount < region.SubRegions.size()) {
        const TSubRegion& sub = *region.SubRegions[subCount++];
        if (&sub != chosen) {
          skipTo = sub.EndIndex;
        }
      }
    } else if (script->Mark == DirectiveMark::SubRegionStart) {
      skipTo = SubRegionEndOf(region, j);
    }
    if (skipTo >= j) {
      close(j);
      j = skipTo;
      first = j + 1;
    }
  }
  close(region.EndIndex + 1);
  return pieces;
}

// The label map of a case's copy; every case but the first renumbers its
// labels. References to labels outside the copy are reported once each.
TLabelMap CaseLabelMap(const TTuneRegion& region, const TGenContext& context, int32_t k,
                       const std::vector<TCasePiece>& pieces, TCaseLabels& labels) {
  std::vector<TRecordRange> ranges;
  for (const TCasePiece& piece : pieces) {
    if (piece.Nested == nullptr) {
      ranges.push_back({piece.First, piece.Last});
      continue;
    }
    // The call site of a nested region copies its blocks into the case.
    for (TProcessingKind which : {Pripro, Postpro}) {
      for (const TRecordRange& range : ProcessingRanges(*piece.Nested, which)) {
        ranges.push_back(range);
      }
    }
  }
  TLabelMap map(*region.TokenList, ranges);
  ReportOutsideLabels(region, context, map, labels);
  if (k > 1 && !map.Renumber(labels.Source) && labels.Reported.insert(-1).second) {
    context.Reporter.ReportError(codegen_messages::NoFreeLabel(region.Name));
  }
  return map;
}

}  // namespace

void ReportOutsideLabels(const TTuneRegion& region, const TGenContext& context,
                         const TLabelMap& map, TCaseLabels& labels) {
  for (int32_t r : map.OutsideReferences()) {
    if (labels.Reported.insert(r).second) {
      context.Reporter.ReportError(codegen_messages::LabelOutsideCopy(
          region.Name, std::string((*region.TokenList)[static_cast<size_t>(r)]->Text),
          StatementSource(*region.TokenList, r)));
    }
  }
}

TCaseLabels::TCaseLabels(const TTuneRegion& region) {
  const TTokenList& list = *region.TokenList;
  for (int32_t a = region.StartIndex; a <= region.EndIndex; a = StatementEnd(list, a) + 1) {
    Source.Reserve(StatementLabel(list, a));
  }
}

void WriteCase(const TTuneRegion& region, const TGenContext& context, int32_t k,
               TCaseLabels& labels, TCodeWriter& w) {
  int32_t v = 0;
  const TSubRegion* chosen = nullptr;
  const TVariedList& parameters = CaseParameters(region, k, v, chosen);
  const std::vector<TCasePiece> pieces = CasePieces(region, chosen);
  const TLabelMap map = CaseLabelMap(region, context, k, pieces, labels);
  const std::string fourBlanks = "    ";
  std::string pending = fourBlanks;  // indent still owed to the current line
  TCopiedText copied(w);
  std::string relabelled;  // the text of a record whose label is renumbered
  for (const TCasePiece& piece : pieces) {
    if (piece.Nested != nullptr) {
      // The nested region receives the values of this case's varied
      // names, which the outer dispatcher has no variables for.
      auto argument = [&parameters, v](const std::string& name) {
        int32_t value = 0;
        return VariedValue(parameters, name, v, value) ? std::to_string(value) : name;
      };
      copied.Flush();
      WriteParameterCall(*piece.Nested, fourBlanks, w);
      WriteVariantCall(*piece.Nested, context, fourBlanks, w, &map, argument);
      continue;
    }
    for (int32_t j = piece.First; j <= piece.Last; ++j) {
      const TToken& record = At(region, j);
      if (record.Script) {
        continue;
      }
      // Text that is the record's own stays in the list while the copy
      // is gathered; a renumbered label is text of its own.
      auto copy = [&copied, &record](std::string_view text) {
        if (text.data() == record.SrcText.data()) {
          copied.AppendKept(text);
        } else {
          copied.Append(text);
        }
      };
      if (record.Kind == EndOfStatement) {
        copy(record.SrcText);
        pending = fourBlanks;
      } else if (record.Kind == BangComment || record.Kind == ColumnComment) {
        copy(record.SrcText);
        pending.clear();
      } else if (record.Kind == Label) {
        // A label stays in columns 1 to 5; the statement after it moves.
        copy(map.SourceText(j, relabelled));
      } else {
        int32_t value = 0;
        if (record.Kind == Word && VariedValue(parameters, record.Text, v, value)) {
          std::string blank = record.SrcText != record.Text ? " " : "";
          AppendIndented(pending, blank + std::to_string(value), copied.Text());
        } else if (pending.empty()) {
          copy(map.SourceText(j, relabelled));  // nothing owed before it
        } else {
          AppendIndented(pending, map.SourceText(j, relabelled), copied.Text());
        }
        pending.clear();
      }
    }
  }
}
