// Dispatchers and unroll candidates.
#include "codegen/candidates.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "codegen/call_site.h"
#include "codegen/codegen_messages.h"
#include "codegen/processing_block.h"
#include "codegen/shape_arguments.h"
#include "codegen/type_text.h"
#include "codegen/unroll_plan.h"
#include "codegen/unroll_writer.h"
#include "frontend/text.h"

namespace {

const TToken& At(const TTuneRegion& region, int32_t i) {
  return *(*region.TokenList)[static_cast<size_t>(i)];
}

std::string DimensionText(const TTuneRegion& region, const TValData& var) {
  return var.DimStart >= 0 ? JoinSource(region, var.DimStart, var.DimEnd) : "";
}

// The argument names joined by ", ": an array of open shape is followed by
// the dummies of its bounds. open tells, per region variable, whether it
// is such an array.
std::string ArgumentList(const TTuneRegion& region, std::vector<bool>& open) {
  std::string list;
  open.assign(region.RegionVars.size(), false);
  for (size_t k = 0; k < region.RegionVars.size(); ++k) {
    const TRegionVar& entry = region.RegionVars[k];
    if (!entry.Passed) {
      continue;
    }
    if (!list.empty()) {
      list += ", ";
    }
    list += entry.Var->Name;
    for (const std::string& bound : BoundDummies(region, *entry.Var)) {
      list += ", ";
      list += bound;
      open[k] = true;
    }
  }
  return list;
}

bool IsVariedName(const TTuneRegion& region, const std::string& name) {
  auto in = [&name](const TVariedList& list) {
    for (int32_t u = 0; u < list.VariedCount; ++u) {
      if (SameText(name, list.VariedName[static_cast<size_t>(u)])) {
        return true;
      }
    }
    return false;
  };
  if (in(region)) {
    return true;
  }
  for (const auto& sub : region.SubRegions) {
    if (in(*sub)) {
      return true;
    }
  }
  return false;
}

// Declarations of the passed variables, each a statement to be written
// folded: variables of one type statement that follow each other share a
// statement. The same for the dispatcher and every candidate of a region.
std::vector<std::string> ArgumentDeclarations(const TTuneRegion& region,
                                              const std::vector<bool>& open) {
  std::vector<std::string> statements;
  std::string line;
  int32_t start = -1;
  bool started = false;
  for (size_t k = 0; k < region.RegionVars.size(); ++k) {
    const TRegionVar& entry = region.RegionVars[k];
    if (!entry.Passed) {
      continue;
    }
    const TValData& var = *entry.Var;
    if (k < open.size() && open[k]) {
      if (!line.empty()) {
        statements.push_back(line);
      }
      line.clear();
      started = false;
      AddExplicitShapeDeclaration(region, var, statements);
      continue;
    }
    int32_t typeStart = CopiesDeclarationType(var) ? var.TypeStart : -1;
    if (!started || typeStart == -1 || typeStart != start) {
      if (!line.empty()) {
        statements.push_back(line);
      }
      line = TypeText(region, var);
      started = !line.empty();
      if (!started) {
        continue;  // a name known only as a function
      }
      start = typeStart;
    } else {
      line += ",";
    }
    line += ' ';
    line += var.Name;
    line += DimensionText(region, var);
  }
  if (!line.empty()) {
    statements.push_back(line);
  }
  return statements;
}

void WriteFolded(const std::vector<std::string>& statements, TCodeWriter& w) {
  for (const std::string& statement : statements) {
    w.Folded(statement);
  }
}

// A declaration line of locals; a type text that begins with a line feed
// brings its own line end.
void WriteLocalsLine(const std::string& line, const std::string& type, TCodeWriter& w) {
  if (line.empty()) {
    return;
  }
  if (!type.empty() && type[0] == '\n') {
    w.FoldedSource(line);
  } else {
    w.Folded(line);
  }
}

// Declarations of the region's locals (the variables it does not pass), in
// the dispatcher of a select region and in every unroll candidate. A
// temporary that takes a value of an expanded loop index is declared once
// per copy the candidate needs, four names to a line.
void WriteLocalDeclarations(const TTuneRegion& region, const TUnrollState* state, TCodeWriter& w) {
  std::string line;
  std::string type;
  int32_t start = -1;
  bool started = false;
  for (const TRegionVar& entry : region.RegionVars) {
    if (entry.Passed || entry.KindConstant) {
      continue;
    }
    const TValData& var = *entry.Var;
    if (region.RegionType != RegionType::Unroll && IsVariedName(region, var.Name)) {
      continue;
    }
    if (var.TypeStart == -1 && var.ImplicitType.empty()) {
      continue;  // default implicit type
    }
    int32_t typeStart = CopiesDeclarationType(var) ? var.TypeStart : -1;
    if (!started || typeStart == -1 || typeStart != start) {
      if (!line.empty()) {
        w.Folded(line);
      }
      type = CopiesDeclarationType(var) ? JoinSource(region, var.TypeStart, var.TypeEnd)
                                        : TypeText(region, var);
      line = type;
      started = !line.empty();
      if (!started) {
        continue;
      }
      start = typeStart;
    } else {
      line += ",";
    }
    const std::string dims = DimensionText(region, var);
    uint32_t mask = state != nullptr ? state->CopyMask(var) : 0;
    int32_t copies = mask == 0 ? 1 : DepthProduct(*state, mask);
    for (int32_t h = 1; h <= copies; ++h) {
      if (h == 1) {
        line += " " + var.Name;
      } else if (h % 4 == 1) {
        WriteLocalsLine(line, type, w);
        line = type + " " + CopyName(region, var.Name, h);
      } else {
        line += ", " + CopyName(region, var.Name, h);
      }
      line += dims;
    }
  }
  if (!line.empty()) {
    w.Folded(line);
  }
}

// The procedures the region refers to, declared as the user's unit types
// them: the type of a typed function (LOGICAL LSAME, DOUBLE PRECISION FNORM,
// or the IMPLICIT rule's type), and EXTERNAL for a name the unit declares
// EXTERNAL, so that the generated routine calls the same procedure with the
// same result type. A function typed by the default rule needs nothing.
// Each a statement to be written folded.
std::vector<std::string> ProcedureDeclarations(const TTuneRegion& region) {
  std::vector<std::string> statements;
  std::unordered_set<const TValData*> seen;
  for (int32_t i = region.StartIndex; i < region.EndIndex; ++i) {
    const TValData* var = At(region, i).Var;
    if (var == nullptr || !var->IsArray || var->DimCount != 0 || !seen.insert(var).second) {
      continue;
    }
    if (CopiesDeclarationType(*var) || (!var->TypeDeclared && !var->ImplicitType.empty())) {
      statements.push_back(TypeText(region, *var) + " " + var->Name);
    }
    if (var->IsExternal) {
      statements.push_back("      external " + var->Name);
    }
  }
  return statements;
}

// What the dispatcher and every candidate of a region write alike: the
// argument list and the declarations of the passed variables and of the
// procedures, each a statement to be written folded.
struct TRoutineParts {
  explicit TRoutineParts(const TTuneRegion& region) : Procedures(ProcedureDeclarations(region)) {
    std::vector<bool> open;
    Arguments = ArgumentList(region, open);
    Declarations = ArgumentDeclarations(region, open);
  }

  std::string Arguments;
  std::vector<std::string> Declarations;
  const std::vector<std::string> Procedures;
};

// The shared names a region uses (myid, MPI constants) come from the
// include file, as in the user's program.
void WriteSharedInclude(const TTuneRegion& region, TCodeWriter& w) {
  if (region.UsesSharedNames) {
    w.Line("      include 'VexnorScript.h'");
  }
}

// Every tenth case shows its progress; a stop request is looked at there.
bool StopsAt(const TGenContext& context, int32_t k, int32_t count) {
  if (k % 10 != 0) {
    return false;
  }
  context.Reporter.ShowLine(codegen_messages::CaseProgress(k, count));
  return context.Aborted();
}

void WriteClosing(TCodeWriter& w) {
  w.Line();
  w.Line("      return");
  w.Line("      end");
  w.Line();
  w.Line();
}

}  // namespace

namespace {

void WriteCandidateRoutines(const TTuneRegion& region, TUnrollState& state,
                            const TGenContext& context, const TRoutineParts& parts, TCodeWriter& w);

}  // namespace

void WriteCandidates(const TTuneRegion& region, const TGenContext& context, TCodeWriter& w) {
  const bool unroll = region.RegionType == RegionType::Unroll;
  // Only the candidates of an unroll region have copies of variables.
  std::optional<TUnrollState> state;
  if (unroll) {
    state.emplace(region);
    state->Form = context.SourceForm;
  }
  const TRoutineParts parts(region);
  const std::string& arguments = parts.Arguments;
  {
    TFittedLines fitted(w);
    w.Folded({"      subroutine ", region.RoutineName, "(", arguments,
              (arguments.empty() ? "" : ", "), "iusw1)"});
    WriteUseStatements(region, w);
    WriteKindConstants(region, w);
    WriteFolded(parts.Declarations, w);
    if (!unroll) {
      WriteLocalDeclarations(region, nullptr, w);
      WriteFolded(parts.Procedures, w);
    }
    WriteSharedInclude(region, w);
    w.Line("      integer iusw1");
    w.Line();
    w.Line("      select case(iusw1)");
    TCaseLabels labels(region);
    for (int32_t k = 1; k <= region.CaseCount; ++k) {
      if (StopsAt(context, k, region.CaseCount)) {
        return;
      }
      w.Line({"        case(", std::to_string(k), ")"});
      if (unroll) {
        w.Folded(
            {"           call ", region.RoutineName, "_", std::to_string(k), "(", arguments, ")"});
      } else {
        WriteCase(region, context, k, labels, w);
      }
    }
    w.Line("      end select");
    WriteClosing(w);
  }
  if (unroll) {
    // Every candidate copies the whole region into a routine of its own.
    TCaseLabels labels(region);
    ReportOutsideLabels(region, context,
                        TLabelMap(*region.TokenList, {{region.StartIndex, region.EndIndex}}),
                        labels);
    WriteCandidateRoutines(region, *state, context, parts, w);
  }
}

namespace {

void WriteCandidateBody(const TTuneRegion& region, TUnrollState& state, int32_t k, TCodeWriter& w) {
  state.UnrollLevel = 0;
  state.ActiveMask = 0;
  for (int32_t i = region.StartIndex; i < region.EndIndex; ++i) {
    const TToken& record = At(region, i);
    if (record.Script) {
      if (IsProcessingBlockStart(*record.Script)) {
        i = SubRegionEndOf(region, i);  // run around the call, or by the driver alone
      }
      continue;
    }
    if (record.Kind == BangComment || record.Kind == ColumnComment) {
      w.Raw(record.SrcText);
    } else if (record.Kind == EndOfStatement) {
      if (!record.SrcText.empty()) {
        w.Line();
      }
    } else if (k == 1 || state.Plain) {
      i = CopyStatement(region, w, i);
    } else if (record.Kind == KwDo) {
      i = WriteDoLoop(region, state, w, i, 0, 0);
    } else if (record.Kind == KwIf) {
      i = WriteIfBlock(region, state, w, i, 0, 0);
    } else if (record.Var != nullptr) {
      i = WriteStatement(region, state, w, i, 0, 0);
    } else {
      i = CopyStatement(region, w, i);
    }
  }
}

}  // namespace

namespace {

void WriteCandidateRoutines(const TTuneRegion& region, TUnrollState& state,
                            const TGenContext& context, const TRoutineParts& parts,
                            TCodeWriter& w) {
  state.PrepareNames(region);
  state.Reporter = &context.Reporter;
  PlanUnrolling(region, state, context.Reporter);
  for (int32_t k = 1; k <= region.CaseCount; ++k) {
    if (StopsAt(context, k, region.CaseCount)) {
      return;
    }
    state.SetCase(region, k);
    state.ResetLabels(region);
    TFittedLines fitted(w);
    w.Folded({"      subroutine ", region.RoutineName, "_", std::to_string(k), "(", parts.Arguments,
              ")"});
    WriteUseStatements(region, w);
    WriteKindConstants(region, w);
    WriteFolded(parts.Declarations, w);
    WriteLocalDeclarations(region, &state, w);
    WriteCopyDeclarations(region, state, w);
    WriteFolded(parts.Procedures, w);
    WriteSharedInclude(region, w);
    w.Line();
    WriteCandidateBody(region, state, k, w);
    WriteClosing(w);
  }
}

}  // namespace

void WriteUnrollCandidates(const TTuneRegion& region, TUnrollState& state,
                           const TGenContext& context, TCodeWriter& w) {
  WriteCandidateRoutines(region, state, context, TRoutineParts(region), w);
}
