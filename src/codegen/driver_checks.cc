// Verification, restored inputs, repeated timings and the timing table of
// the tuning drivers.
#include "codegen/driver_checks.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "codegen/driver_copies.h"
#include "codegen/type_text.h"
#include "regions/driver_inputs.h"
#include "regions/system_variables.h"

namespace {

// How two values of a variable are compared: exactly (integers and
// characters, and logicals with .neqv.), within the tolerance (reals and
// complexes), or not at all (derived types).
enum class TComparison { Exact, Logical, Near, None };

TComparison ComparisonOf(const TTuneRegion& region, const TValData& var) {
  if (IsDerivedType(*region.TokenList, var)) {
    return TComparison::None;
  }
  switch (var.Type) {
    case ValType::Int:
    case ValType::Char:
      return TComparison::Exact;
    case ValType::Logic:
      return TComparison::Logical;
    case ValType::Real:
    case ValType::Complex:
      return TComparison::Near;
    default:
      return TComparison::None;
  }
}

// The rank of the copy: 0 for a scalar, -1 for an array whose dimensions
// are not known (not compared).
int32_t RankOf(const TValData& var) {
  if (!var.IsArray) {
    return 0;
  }
  return var.DimCount > 0 ? var.DimCount : -1;
}

// The three pieces of "value and result agree": equal, within
// tolerance, or both NaN (a NaN that both runs leave in place is no
// difference); before opens the first, after closes the last.
std::vector<std::string> Agree(const std::string& before, const std::string& value,
                               const std::string& result, const std::string& tolerance,
                               const std::string& after) {
  return {
      before + value + " .eq. " + result,
      ".or. abs(" + value + " - " + result + ") .le. " + tolerance,
      ".or. (" + value + " .ne. " + value + " .and. " + result + " .ne. " + result + ")" + after};
}

// A statement made of pieces, the first on the statement's line and each
// further one on a continuation line; cut at column 72 instead when a
// piece does not fit (a long name).
void WritePieces(TCodeWriter& w, const std::string& indent,
                 const std::vector<std::string>& pieces) {
  const std::string continuation = "     &      ";
  std::vector<std::string> lines;
  std::string flat = indent;
  for (size_t k = 0; k < pieces.size(); ++k) {
    lines.push_back((k == 0 ? indent : continuation) + pieces[k]);
    flat += (k == 0 ? "" : " ") + pieces[k];
  }
  for (const std::string& line : lines) {
    if (line.size() > 72) {
      WriteStatement(w, flat);
      return;
    }
  }
  for (const std::string& line : lines) {
    w.Line(line);
  }
}

}  // namespace

void WriteStatement(TCodeWriter& w, const std::string& statement) {
  const std::string_view text = statement;
  w.Line(text.substr(0, 72));
  for (size_t at = 72; at < text.size(); at += 66) {
    w.Line({"     &", text.substr(at, 66)});
  }
}

TDriverSettings DriverSettingsOf(const TGenContext& context) {
  TDriverSettings settings;
  settings.Verify = SystemVariableValue(context.SysVars, "Vexnor_VERIFY") != 0;
  settings.Digits = SystemVariableValue(context.SysVars, "Vexnor_VERIFYDIGITS");
  settings.Repeat = std::max(1, SystemVariableValue(context.SysVars, "Vexnor_REPEAT"));
  settings.Table = context.TimingTable;
  return settings;
}

TDriverChecks::TDriverChecks(const TTuneRegion& region, const TDriverSettings& settings,
                             bool dynamic, int32_t measured, std::string size, TCodeWriter& w)
    : region_(region),
      settings_(settings),
      dynamic_(dynamic),
      measured_(measured),
      size_(std::move(size)),
      w_(w) {
  if (!settings.Restores()) {
    return;
  }
  // The copies the driver declares as variables: a named constant keeps
  // its value, and a name known only as a function has no copy.
  for (const TRegionVar& entry : region.RegionVars) {
    const TValData* var = entry.Var;
    if (!entry.Passed || var == nullptr || (dynamic && IsSizeName(var->Name)) ||
        IsDriverConstant(*var) || TypeText(region, *var).empty()) {
      continue;
    }
    vars_.push_back(var);
    saved_.push_back("Vexnor_S" + std::to_string(vars_.size()));
    results_.push_back("Vexnor_R" + std::to_string(vars_.size()));
  }
}

void TDriverChecks::StateDeclarations() {
  if (!settings_.Restores() || vars_.empty()) {
    return;
  }
  w_.Line("c     ---- the inputs every run starts from");
  WriteRenamedDriverCopies(region_, vars_, saved_, dynamic_, w_);
  if (settings_.Verify) {
    w_.Line("c     ---- what case 1 leaves, for the other cases to match");
    WriteRenamedDriverCopies(region_, vars_, results_, dynamic_, w_);
  }
}

void TDriverChecks::WorkingVariables(bool fitting) {
  if (settings_.Table) {
    w_.Line({"      real*8  Vexnor_Times(", std::to_string(measured_), ")"});
    w_.Line("      character*8 Vexnor_Mark");
    w_.Line("      integer Vexnor_K");
  }
  if (settings_.Repeat > 1) {
    w_.Line("      integer Vexnor_Rep");
    w_.Line("      real*8  Vexnor_Min");
  }
  if (settings_.Verify) {
    w_.Line({"      logical Vexnor_Bad(", std::to_string(std::max(1, region_.CaseCount)), ")"});
    w_.Line("      logical Vexnor_Diff");
    w_.Line("      character*200 Vexnor_What");
    w_.Line("      integer Vexnor_At");
    w_.Line("      integer Vexnor_Case, Vexnor_From, Vexnor_First");
    if (fitting) {
      w_.Line("      integer Vexnor_Best");
    }
    w_.Line("      real*8  Vexnor_Eps, Vexnor_Tol");
    w_.Line({"      parameter ( Vexnor_Eps = 1.0d-", std::to_string(settings_.Digits), " )"});
  }
}

void TDriverChecks::OpenTable() {
  if (!settings_.Table) {
    return;
  }
  w_.Line("        open(14, status = 'replace',");
  w_.Folded({"     &     file = 'Vexnor_", region_.KindName, region_.Name, "Times.dat',"});
  w_.Line("     &     action = 'write', pad= 'yes')");
  WriteStatement(
      w_, "        write (14, '(a)') \"# " + region_.KindName + " region " + region_.Name + "\"");
  w_.Line("        write (14, '(a)') \"# seconds: the largest over the processes\"");
  if (settings_.Repeat > 1) {
    w_.Line({"        write (14, '(a)') \"# each the least of ", std::to_string(settings_.Repeat),
             " timed runs\""});
  }
  if (settings_.Verify) {
    w_.Line({"        write (14, '(a)') \"# cases checked against case 1 to ",
             std::to_string(settings_.Digits), " digits\""});
  }
  w_.Line("        write (14, '(a)') \"#     size   case         seconds  mark\"");
}

void TDriverChecks::ClearState(const std::string& indent) {
  std::unordered_set<const TValData*> defaulted;
  for (const TDriverInput& input : DriverDefaults(region_)) {
    defaulted.insert(input.Var);
  }
  for (const TValData* var : vars_) {
    const TComparison comparison = ComparisonOf(region_, *var);
    if (defaulted.count(var) != 0 || comparison == TComparison::None) {
      continue;
    }
    const char* neutral = var->Type == ValType::Logic  ? ".false."
                          : var->Type == ValType::Char ? "' '"
                                                       : "0";
    WriteStatement(w_, indent + var->Name + " = " + neutral);
  }
}

void TDriverChecks::SaveState(const std::string& indent) {
  for (size_t k = 0; k < vars_.size(); ++k) {
    WriteStatement(w_, indent + saved_[k] + " = " + vars_[k]->Name);
  }
}

void TDriverChecks::RestoreState(const std::string& indent) {
  for (size_t k = 0; k < vars_.size(); ++k) {
    WriteStatement(w_, indent + vars_[k]->Name + " = " + saved_[k]);
  }
}

void TDriverChecks::StartVerification() {
  w_.Line(dynamic_ ? "c     ---- every case against case 1"
                   : "c     ---- every case against case 1, at every problem size");
  w_.Line("c     -----------------------------------------");
  w_.Line("      Vexnor_Bad = .false.");
}

// Step 0 runs case 1 for reference; step k the k-th measured case, unless
// it is case 1 or rejected already at a smaller size.
void TDriverChecks::VerifiedCaseHead() {
  w_.Line({"        do Vexnor_Case = 0, ", std::to_string(measured_)});
  w_.Line("          if (Vexnor_Case .eq. 0) then");
  w_.Line("            iusw1 = 1");
  w_.Line("          else");
  w_.Line("            iusw1 = F1(Vexnor_Case)");
  w_.Line("          endif");
  w_.Line("          if (Vexnor_Case .eq. 0 .or. (iusw1 .ne. 1 .and.");
  w_.Line("     &        .not. Vexnor_Bad(iusw1))) then");
}

void TDriverChecks::VerifiedCaseTail() {
  w_.Line("            if (Vexnor_Case .eq. 0) then");
  for (size_t k = 0; k < vars_.size(); ++k) {
    WriteStatement(w_, "              " + results_[k] + " = " + vars_[k]->Name);
  }
  w_.Line("            else");
  w_.Line("              Vexnor_Diff = .false.");
  w_.Line("              Vexnor_What = ' '");
  for (size_t k = 0; k < vars_.size(); ++k) {
    Compare(k, "              ");
  }
  Report("              ");
  w_.Line("            endif");
  w_.Line("          endif");
  w_.Line("        enddo");
}

// Notes in Vexnor_What the first element of copy k that differs from case
// 1's result, unless an earlier copy differed.
void TDriverChecks::Compare(size_t k, const std::string& in) {
  const TValData& var = *vars_[k];
  const std::string& value = var.Name;
  const std::string& result = results_[k];
  const TComparison comparison = ComparisonOf(region_, var);
  const int32_t rank = RankOf(var);
  if (comparison == TComparison::None || rank < 0) {
    return;
  }
  const char* op = comparison == TComparison::Logical ? " .neqv. " : " .ne. ";
  if (rank == 0) {
    const std::string test = "if (.not. Vexnor_Diff .and. ";
    WritePieces(
        w_, in,
        comparison == TComparison::Near
            ? Agree(test + ".not. (", value, result, "Vexnor_Eps*abs(" + result + ")", ")) then")
            : std::vector<std::string>{test + "(" + value + op + result + ")) then"});
    w_.Line({in, "  Vexnor_Diff = .true."});
    WriteStatement(w_, in + "  Vexnor_What = \"" + value + "\"");
    w_.Line({in, "endif"});
    return;
  }
  // The first element that differs: in a one-dimensional array by its
  // subscript, in an array of more dimensions by its position in storage
  // order, the one thing the region's view of the copy shares with the
  // copy at every problem size.
  const bool flat = rank > 1;
  const std::string find = flat ? "Vexnor_At = findloc(reshape(" : "Vexnor_At = findloc(";
  const std::string shape = "[size(" + value + ")]), .true., 1)";
  w_.Line({in, "if (.not. Vexnor_Diff) then"});
  if (comparison == TComparison::Near) {
    WriteStatement(w_, in + "  Vexnor_Tol = Vexnor_Eps*maxval(abs(" + result + "))");
    std::vector<std::string> pieces =
        Agree(find + ".not. (", value, result, "Vexnor_Tol", flat ? ")," : "), .true., 1)");
    if (flat) {
      pieces.push_back(shape);
    }
    WritePieces(w_, in + "  ", pieces);
  } else {
    WriteStatement(w_,
                   in + "  " + find + value + op + result + (flat ? ", " + shape : ", .true., 1)"));
  }
  w_.Line({in, "  if (Vexnor_At .ne. 0) then"});
  w_.Line({in, "    Vexnor_Diff = .true."});
  if (flat) {
    WritePieces(
        w_, in + "    ",
        {"write (Vexnor_What, '(a, i0, a)')", "\"element \", Vexnor_At, \" of " + value + "\""});
  } else {
    WritePieces(w_, in + "    ",
                {"write (Vexnor_What, '(a, i0, a)')",
                 "\"" + value + "(\", lbound(" + value + ", 1) + Vexnor_At - 1, \")\""});
  }
  w_.Line({in, "  endif"});
  w_.Line({in, "endif"});
}

// The lowest process that found a difference tells the others what it
// found; the case is rejected everywhere, and process 0 says so.
void TDriverChecks::Report(const std::string& in) {
  w_.Line({in, "Vexnor_From = huge(Vexnor_From)"});
  w_.Line({in, "if (Vexnor_Diff) then"});
  w_.Line({in, "  Vexnor_From = myid"});
  w_.Line({in, "endif"});
  w_.Line({in, "call MPI_ALLREDUCE(Vexnor_From, Vexnor_First, 1,"});
  w_.Line("     &           MPI_INTEGER, MPI_MIN, MPI_COMM_WORLD, ierr)");
  w_.Line({in, "if (Vexnor_First .ne. huge(Vexnor_First)) then"});
  w_.Line({in, "  Vexnor_Bad(iusw1) = .true."});
  w_.Line({in, "  call MPI_BCAST(Vexnor_What, 200, MPI_CHARACTER,"});
  w_.Line("     &           Vexnor_First, MPI_COMM_WORLD, ierr)");
  w_.Line({in, "  if (myid .eq. 0) then"});
  WritePieces(
      w_, in + "    ",
      {"write (*, '(a, i0, a, i0, 3a, i0, a)')",
       "\"Vexnor_ATexec" + region_.KindName + region_.Name + ": case \", iusw1,",
       "\" differs from case 1 at problem size \", " + size_ + ",",
       "\" in \", trim(Vexnor_What), \" on process \", Vexnor_First,", "\"; it is not chosen\""});
  w_.Line({in, "  endif"});
  w_.Line({in, "endif"});
}

void TDriverChecks::RepeatHead() {
  w_.Line({"c         ---- one untimed run, then the least time of ",
           std::to_string(settings_.Repeat), " runs"});
  w_.Line("          Vexnor_Min = huge(Vexnor_Min)");
  w_.Line({"          do Vexnor_Rep = 0, ", std::to_string(settings_.Repeat)});
}

void TDriverChecks::RepeatTail() {
  w_.Line("            if (Vexnor_Rep .ge. 1) then");
  w_.Line("              Vexnor_Min = min(Vexnor_Min, t_all)");
  w_.Line("            endif");
  w_.Line("          enddo");
  w_.Line("          t_all = Vexnor_Min");
  w_.Line();
}

void TDriverChecks::KeepTime(const std::string& loop) {
  if (settings_.Table) {
    w_.Line({"          Vexnor_Times(", loop, ") = t_all"});
  }
}

void TDriverChecks::BestCase(const std::string& loop) {
  w_.Line({"          if (", loop, " .eq. 1) then"});
  w_.Line("            dBestTime1 = huge(dBestTime1)");
  w_.Line("            iBestSw1 = 1");
  w_.Line("          endif");
  w_.Line("          if (.not. Vexnor_Bad(iusw1) .and. t_all .lt. dBestTime1) then");
  w_.Line("            dBestTime1 = t_all");
  w_.Line("            iBestSw1 = iusw1");
  w_.Line("          endif");
  w_.Line();
}

void TDriverChecks::BeforeFittedChoice() { w_.Line("        Vexnor_Best = iBestSw1"); }

void TDriverChecks::AfterFittedChoice() {
  w_.Line({"        if (iBestSw1 .ge. 1 .and. iBestSw1 .le. ", std::to_string(region_.CaseCount),
           ") then"});
  w_.Line("          if (Vexnor_Bad(iBestSw1)) then");
  w_.Line("            iBestSw1 = Vexnor_Best");
  w_.Line("          endif");
  w_.Line("        endif");
  w_.Line();
}

// One line per measured case: size, case, time and a mark, "chosen",
// "rejected" or "-". A fit may choose a case it did not measure; a comment
// line names it.
void TDriverChecks::TableRows(bool fitting) {
  if (!settings_.Table) {
    return;
  }
  w_.Line({"          do Vexnor_K = 1, ", std::to_string(measured_)});
  w_.Line("            Vexnor_Mark = '-'");
  w_.Line("            if (F1(Vexnor_K) .eq. iBestSw1) then");
  w_.Line("              Vexnor_Mark = 'chosen'");
  w_.Line("            endif");
  if (settings_.Verify) {
    w_.Line("            if (Vexnor_Bad(F1(Vexnor_K))) then");
    w_.Line("              Vexnor_Mark = 'rejected'");
    w_.Line("            endif");
  }
  w_.Line({"            write (14, '(i10, i7, es16.6, 2x, a)') ", size_, ","});
  w_.Line("     &        F1(Vexnor_K), Vexnor_Times(Vexnor_K), trim(Vexnor_Mark)");
  w_.Line("          enddo");
  if (fitting) {
    w_.Line("          if (.not. any(F1 .eq. iBestSw1)) then");
    w_.Line({"            write (14, '(a, i0, a, i0)') \"# at size \", ", size_, ","});
    w_.Line("     &        \", the fit chose case \", iBestSw1");
    w_.Line("          endif");
  }
}

void TDriverChecks::CloseTable() {
  if (settings_.Table) {
    w_.Line("        close(14, status = 'keep')");
  }
}
