// Tuning driver routines.
#include "codegen/tuning_routine.h"

#include <algorithm>
#include <vector>

#include "codegen/codegen_messages.h"
#include "codegen/driver_checks.h"
#include "codegen/driver_copies.h"
#include "codegen/fitting_blocks.h"
#include "codegen/label_map.h"
#include "codegen/processing_block.h"
#include "codegen/shape_arguments.h"
#include "codegen/type_text.h"
#include "frontend/declarations.h"
#include "frontend/text.h"
#include "regions/driver_inputs.h"

namespace {

// The case numbers the driver measures, in measuring order: the sampled
// cases of a fitting rule in ascending order (the region log relies on
// it), otherwise every case. A fitting rule without sampled cases measures
// every case too, so that there is always a best case to record.
std::vector<int32_t> MeasuredCases(const TTuneRegion& region) {
  std::vector<int32_t> cases;
  if (region.FitMethod != 0 && region.SampledPoints != nullptr) {
    cases = *region.SampledPoints;
    std::sort(cases.begin(), cases.end());
  }
  if (cases.empty()) {
    for (int32_t i = 1; i <= region.CaseCount; ++i) {
      cases.push_back(i);
    }
  }
  return cases;
}

// The largest problem size: Vexnor_ENDTUNESIZE when a directive set it,
// otherwise the first parameter N or NN with a known value, truncated.
bool LargestProblemSize(const TTuneRegion& region, const TGenContext& context, int32_t& value) {
  int32_t index = context.SysVars.Find("Vexnor_ENDTUNESIZE");
  if (index >= 0) {
    value = context.SysVars.Value(index);
    return true;
  }
  double size = 0.0;
  if (region.ValList == nullptr || !context.SizeVariableValue(*region.ValList, size)) {
    return false;
  }
  value = SaturatingInt(size);
  return true;
}

// Finds word in text ignoring letter case; npos when it is not there.
size_t FindIgnoringCase(const std::string& text, const std::string& word) {
  return UpperAscii(text).find(UpperAscii(word));
}

// The expression of a cost rule: what follows "estimated" (an estimated
// cost) or else "according" (a condition), past the keyword and the one
// character after it, trimmed.
std::string RuleExpression(const std::string& rule, bool& estimated) {
  size_t at = FindIgnoringCase(rule, "estimated");
  estimated = at != std::string::npos;
  if (!estimated) {
    at = FindIgnoringCase(rule, "according");
  }
  if (at == std::string::npos || at + 10 > rule.size()) {
    return "";
  }
  return TrimControl(rule.substr(at + 10));
}

class TDriverWriter {
 public:
  TDriverWriter(const TTuneRegion& region, const TGenContext& context,
                const TDriverSettings& settings, TCodeWriter& w)
      : region_(region),
        context_(context),
        w_(w),
        dynamic_(region.TuneKind == TuneKind::Dynamic),
        kind_(region.KindName),
        name_(region.Name),
        loop_("iloop_" + LowerAscii(region.KindName)),
        size_(dynamic_ ? "N" : "iloop_n"),
        cases_(MeasuredCases(region)),
        measured_(static_cast<int32_t>(cases_.size())),
        frame_{measured_, loop_, dynamic_},
        checks_(region, settings, dynamic_, measured_, size_, w) {
    if (context.RegionList != nullptr) {
      regionCount_ = static_cast<int32_t>(context.RegionList->size());
      position_ = context.PositionOf(region);
    }
  }

  void Write() {
    if (fitting() && !CheckFittingBounds(region_, measured_, context_.Reporter)) {
      return;
    }
    Heading();
    if (!ProblemSize()) {
      return;
    }
    LocalCopies();
    WorkingVariables();
    OpenFiles();
    CasesToMeasure();
    Measurement();
    if (context_.VisualFlag) {
      ProgressReport();
    }
    if (region_.HasAccording) {
      CostRules();
    }
    if (context_.VisualFlag) {
      RegionLog();
    }
    MeasurementPrint();
    checks_.KeepTime(loop_);
    if (verify()) {
      checks_.BestCase(loop_);
    } else {
      BestCase();
    }
    if (fitting()) {
      WriteFittingSample(frame_, w_);
    }
    EndOfCaseLoop();
    if (fitting()) {
      FittedChoice();
    }
    SizeRecord();
    CloseFiles();
    if (fitting()) {
      WriteFittingEstimation(region_, w_);
    }
    Ending();
  }

 private:
  bool fitting() const { return region_.FitMethod != 0; }
  bool verify() const { return checks_.Settings().Verify; }
  // Every run starts from the inputs saved once per problem size.
  bool restores() const { return checks_.Settings().Restores(); }

  // Rewrites the shared progress file from ExecState.
  void WriteProgressFile() {
    w_.Line("              open(12, status = 'replace',");
    w_.Line("     &           file = 'VexnorATLog.dat',");
    w_.Line("     &           action = 'write', pad= 'yes')");
    w_.Line();
    w_.Line({"              do iloop_v = 1, ", std::to_string(regionCount_)});
    w_.Line("                write (12, *) ExecState(iloop_v)");
    w_.Line("              enddo");
    w_.Line("              close(12, status = 'keep')");
  }

  // Subroutine statement and arguments.
  void Heading() {
    w_.Line({"c     ==== ", kind_, " Optimization Routines"});
    w_.Line("c     ==============================================================");
    if (!dynamic_) {
      w_.FoldedWithEnd("      subroutine Vexnor_ATexec" + kind_ + name_ + "(Vexnor_Routines)");
    } else {
      w_.FoldedWithEnd("      subroutine Vexnor_ATexec" + kind_ + name_ +
                       "(Vexnor_Routines,N,iBestSw1)");
    }
    WriteUseStatements(region_, w_);
    if (dynamic_) {
      // Called from Vexnor_SetParm with the region's name as it arrived
      // there, which is shorter than the list of all names.
      w_.Line("      character*(*) Vexnor_Routines");
    } else {
      w_.Line({"      character*", std::to_string(context_.RoutineListLength), " Vexnor_Routines"});
    }
    if (dynamic_) {
      w_.Line("      integer N");
      w_.Line("      integer iBestSw1");
    }
    w_.Line();
    w_.Line("      include 'VexnorScript.h'");
    w_.Line();
  }

  // NN, the extent of the local copies of the region's arrays.
  bool ProblemSize() {
    int32_t value = 0;
    if (!LargestProblemSize(region_, context_, value)) {
      context_.Reporter.ReportError(codegen_messages::ProblemSizeMissing());
      return false;
    }
    w_.Line("      integer NN");
    w_.Line({"      parameter ( NN = ", std::to_string(value), " )"});
    return true;
  }

  // The local copies of the variables the dispatcher receives, then the
  // variables only the setup blocks use. Variables of one type statement
  // share a line; a variable whose declaration cannot be copied (a named
  // constant, or one typed implicitly or only by DIMENSION) gets a line of
  // its own with its type alone.
  void LocalCopies() {
    std::vector<const TValData*> copies;
    for (const TRegionVar& entry : region_.RegionVars) {
      if (entry.Passed && entry.Var != nullptr && !(dynamic_ && IsSizeName(entry.Var->Name))) {
        copies.push_back(entry.Var);
      }
    }
    WriteKindConstants(region_, w_);
    WriteDriverCopies(region_, copies, dynamic_, w_);
    const std::vector<const TValData*> setupLocals = SetupLocals(region_);
    if (!setupLocals.empty()) {
      WriteDriverCopies(region_, setupLocals, dynamic_, w_);
    }
    checks_.StateDeclarations();
    w_.Line();
  }

  // Case selector, list of cases, best case and timings.
  void WorkingVariables() {
    if (fitting()) {
      WriteFittingDeclarations(w_);
    }
    w_.Line();
    w_.Line("      integer iusw1");
    w_.Line({"      integer F1(", std::to_string(measured_), ")"});
    w_.Line();
    if (!dynamic_) {
      w_.Line("      integer iBestSw1");
    }
    w_.Line();
    w_.Line("      real*8  t1, t2, t_all, bt");
    w_.Line("      real*8  dBestTime1");
    checks_.WorkingVariables(fitting());
    w_.Line();
    if (context_.VisualFlag) {
      w_.Line("      integer inum,iloop_v,LoopCount");
      w_.Line({"      integer ExecState(", std::to_string(regionCount_), ")"});
      w_.Line("      character*100 cbuf");
      w_.Line("      real*8 t_all_sum");
    }
    w_.Line();
  }

  // Process 0 opens the parameter file and, with visualization, reads the
  // progress file and opens the region log.
  void OpenFiles() {
    w_.Line("c     ---- file create");
    w_.Line("c     -----------------------------------------");
    w_.Line("      if (myid .eq. 0) then");
    w_.Line("        open(11, status = 'replace',");
    w_.Folded({"     &     file = 'Vexnor_", kind_, name_, "Param.dat',"});
    w_.Line("     &     action = 'write', pad= 'yes')");
    w_.Line();
    w_.Folded({"        write (11, *) \"(", name_, "\""});
    if (!dynamic_) {
      w_.Line("        write (11, *) \"  (Vexnor_NUMPROCS \", Vexnor_NUMPROCS,\")\"");
      w_.Line("        write (11, *) \"  (Vexnor_SAMPDIST \", Vexnor_SAMPDIST,\")\"");
    }
    checks_.OpenTable();
    if (context_.VisualFlag) {
      OpenProgressFiles();
    }
    w_.Line("      endif");
    w_.Line("c     ----------------------------------------");
    w_.Line();
  }

  void OpenProgressFiles() {
    w_.Line();
    if (dynamic_) {
      w_.Line("        LoopCount = 1");
    } else {
      w_.Line("        LoopCount = Vexnor_ENDTUNESIZE-Vexnor_STARTTUNESIZE");
      w_.Line("        LoopCount = LoopCount+Vexnor_SAMPDIST");
      w_.Line("        LoopCount = LoopCount/Vexnor_SAMPDIST");
    }
    w_.Line();
    w_.Line("        open(12, status = 'old',");
    w_.Line("     &     file = 'VexnorATLog.dat',");
    w_.Line("     &     action = 'read', pad= 'yes')");
    w_.Line();
    w_.Line({"        do iloop_v = 1, ", std::to_string(regionCount_)});
    w_.Line("          read(12, *) cbuf");
    w_.Line("          call VexnorCharToNum(cbuf,inum)");
    w_.Line("          ExecState(iloop_v) = inum");
    w_.Line("        enddo");
    w_.Line("        close(12, status = 'keep')");
    w_.Line();
    w_.Line("        open(13, status = 'replace',");
    w_.Folded({"     &     file = 'VexnorATLog_", name_, ".dat',"});
    w_.Line("     &     action = 'write', pad= 'yes')");
    w_.Line("        write (13, *) VEXNOR_NUMPROCS , \"NUMPROCS\"");
    if (dynamic_) {
      w_.Line("        write (13, *) N, \"Vexnor_STARTTUNESIZE\"");
      w_.Line("        write (13, *) N, \"VEXNOR_ENDTUNESIZE\"");
      w_.Line("        write (13, *) 100, \"VEXNOR_SAMPDIST\"");
    } else {
      w_.Line("        write (13, *) Vexnor_STARTTUNESIZE, \"Vexnor_STARTTUNESIZE\"");
      w_.Line("        write (13, *) VEXNOR_ENDTUNESIZE, \"VEXNOR_ENDTUNESIZE\"");
      w_.Line("        write (13, *) VEXNOR_SAMPDIST, \"VEXNOR_SAMPDIST\"");
    }
    w_.Line("        write (13, *) -1, \"EndOfHeader\"");
    w_.Line();
  }

  // The list of cases, the problem-size loop (not in a Dynamic driver) and
  // the head of the case loop.
  void CasesToMeasure() {
    w_.Line("c     ---- Start tune");
    w_.Line("c     -----------------------------------------");
    for (int32_t i = 1; i <= measured_; ++i) {
      w_.Line({"      F1(", std::to_string(i),
               ")=", std::to_string(cases_[static_cast<size_t>(i - 1)])});
    }
    if (fitting()) {
      WriteFittingVariables(region_, frame_, w_);
    }
    if (context_.VisualFlag) {
      w_.Line("      t_all_sum = 0");
    }
    if (!dynamic_) {
      SizeLimitCheck();
      if (fitting()) {
        SampleLimitCheck();
      }
    }
    if (verify()) {
      Verification();
    }
    if (!dynamic_) {
      SizeLoopHead();
    }
    if (restores()) {
      StartingInputs("        ", nullptr);
    }
    w_.Line();
    w_.Line({"        do ", loop_, "=1, ", std::to_string(measured_)});
    w_.Line();
    w_.Line({"          iusw1 = F1(", loop_, ")"});
    w_.Line();
    if (!restores()) {
      Inputs("          ", nullptr);
      w_.Line();
    }
  }

  void SizeLoopHead() {
    w_.Line("      do iloop_n=Vexnor_STARTTUNESIZE,");
    w_.Line("     &           Vexnor_ENDTUNESIZE,");
    w_.Line("     &           Vexnor_SAMPDIST");
  }

  // The problem size, then every input of the region gets its value, so
  // that every case runs on the same data; then the setup blocks may set
  // others, with the labels of setupLabels when given.
  void Inputs(const std::string& indent, const TLabelMap* setupLabels) {
    if (!dynamic_) {
      for (const char* name : {"N", "NX", "NY", "NZ"}) {
        w_.Line({indent, name, " = iloop_n"});
      }
    }
    for (const TDriverInput& input : DriverDefaults(region_)) {
      if (IsSizeName(input.Var->Name)) {
        continue;  // assigned above, or the argument of a Dynamic driver
      }
      w_.Folded({indent, input.Var->Name, " = ", ValueText(input, size_)});
    }
    WriteProcessingBlock(region_, Setup, context_.Reporter, w_, setupLabels);
  }

  // With restored inputs: the inputs once per problem size, every other
  // copy cleared, all saved for every run to start from.
  void StartingInputs(const std::string& indent, const TLabelMap* setupLabels) {
    checks_.ClearState(indent);
    Inputs(indent, setupLabels);
    checks_.SaveState(indent);
  }

  // Before the measuring, every measured case runs once at every problem
  // size on the inputs case 1 runs on, and a case that leaves other values
  // than case 1 is rejected. The setup and pre-processing statements are
  // written a second time here, with labels of their own.
  void Verification() {
    TLabelSource labels;
    for (TProcessingKind kind : {Setup, Pripro, Postpro}) {
      TLabelMap(*region_.TokenList, ProcessingRanges(region_, kind)).ReserveIn(labels);
    }
    if (fitting()) {
      labels.Reserve(1001);  // the format of the fitting result file
    }
    TLabelMap setup(*region_.TokenList, ProcessingRanges(region_, Setup));
    TLabelMap pripro(*region_.TokenList, ProcessingRanges(region_, Pripro));
    setup.Renumber(labels);
    pripro.Renumber(labels);

    checks_.StartVerification();
    if (!dynamic_) {
      SizeLoopHead();
    }
    StartingInputs("        ", &setup);
    checks_.VerifiedCaseHead();
    checks_.RestoreState("            ");
    WriteProcessingBlock(region_, Pripro, context_.Reporter, w_, &pripro);
    WriteStatement(w_, DispatcherCall("            "));
    checks_.VerifiedCaseTail();
    if (!dynamic_) {
      w_.Line("      enddo");
    }
  }

  // The copies hold NN elements per dimension: a tuning range beyond NN
  // stops the program before anything is measured.
  void SizeLimitCheck() {
    StopBeforeMeasuring("Vexnor_ENDTUNESIZE .gt. NN", "Vexnor_ENDTUNESIZE",
                        {"     &      Vexnor_ENDTUNESIZE, \" exceeds the largest problem size\",",
                         "     &      NN, \" of the tuning routine.\""});
  }

  // The fit over the problem sizes holds VexnorLSM_MAX_N of them: a longer
  // tuning range stops the program before anything is measured.
  void SampleLimitCheck() {
    StopBeforeMeasuring("nsamp .gt. VexnorLSM_MAX_N", "the tuning range has",
                        {"     &      nsamp, \" problem sizes; the least-squares fit\",",
                         "     &      \" takes at most\", VexnorLSM_MAX_N"});
  }

  // When condition holds, process 0 prints the driver's name, what, and
  // the continuation lines of the print, and every process stops.
  void StopBeforeMeasuring(const char* condition, const char* what,
                           const std::vector<std::string>& continuation) {
    w_.Line({"      if (", condition, ") then"});
    w_.Line("        if (myid .eq. 0) then");
    w_.Folded({"          print *, \"Vexnor_ATexec", kind_, name_, ": ", what, "\","});
    for (const std::string& line : continuation) {
      w_.Line(line);
    }
    w_.Line("        endif");
    w_.Line("        call MPI_FINALIZE(ierr)");
    w_.Line("        stop 1");
    w_.Line("      endif");
  }

  // One timed call of the dispatcher, between the pre- and post-processing
  // statements; the time is the largest over the processes. With repeats,
  // one untimed run and the timed runs; with restored inputs, each run
  // starts from the saved ones.
  void Measurement() {
    const bool repeats = checks_.Settings().Repeat > 1;
    const std::string in = repeats ? "            " : "          ";
    if (repeats) {
      checks_.RepeatHead();
    }
    if (restores()) {
      checks_.RestoreState(in);
    }
    if (WriteProcessingBlock(region_, Pripro, context_.Reporter, w_)) {
      w_.Line();
    }
    w_.Line({in, "call MPI_BARRIER(MPI_COMM_WORLD, ierr)"});
    w_.Line({in, "t1 = MPI_WTIME()"});
    w_.Line();
    w_.Folded(DispatcherCall(in));
    w_.Line();
    w_.Line({in, "call MPI_BARRIER(MPI_COMM_WORLD, ierr)"});
    w_.Line({in, "t2 = MPI_WTIME()"});
    w_.Line({in, "t_all = t2 - t1"});
    w_.Line({in, "call MPI_ALLREDUCE(t_all, bt, 1, MPI_DOUBLE_PRECISION,"});
    w_.Line("     &           MPI_MAX, MPI_COMM_WORLD, ierr)");
    w_.Line({in, "t_all = bt"});
    w_.Line();
    if (WriteProcessingBlock(region_, Postpro, context_.Reporter, w_)) {
      w_.Line();
    }
    if (repeats) {
      checks_.RepeatTail();
    }
  }

  // A Dynamic driver knows the problem size only as its argument N, so it
  // hands N to the dispatcher for NX, NY and NZ too. An array of open shape
  // is handed over with its copy's lower bounds and the problem size as
  // upper bounds, so that the region sees it as large as the problem.
  std::string DispatcherCall(const std::string& indent) const {
    std::string call = indent + "call " + region_.RoutineName + "(";
    for (const TRegionVar& entry : region_.RegionVars) {
      if (!entry.Passed || entry.Var == nullptr) {
        continue;
      }
      const std::string& name = entry.Var->Name;
      const bool sizeName = dynamic_ && IsSizeName(name) && !SameText(name, "N");
      call += sizeName ? "N" : std::string_view(name);
      call += ", ";
      for (const std::string& bound : BoundArguments(region_, *entry.Var, size_)) {
        call += bound;
        call += ", ";
      }
    }
    call += "iusw1)";
    return call;
  }

  // Process 0 rewrites the progress file after each further second of
  // measured time.
  void ProgressReport() {
    w_.Line("          if (myid .eq. 0) then");
    w_.Line("            t_all_sum = t_all_sum + t_all");
    w_.Line("            if(t_all_sum .ge. 1.0) then");
    w_.Line("              t_all_sum = 0");
    if (dynamic_) {
      w_.Line("              inum = 0");
    } else {
      w_.Line("              inum = (iloop_n-Vexnor_STARTTUNESIZE)/Vexnor_SAMPDIST");
    }
    w_.Line({"              ExecState(", std::to_string(position_), ") = (100*inum+"});
    w_.Line({"     &                    100*(", loop_, "-1)/", std::to_string(region_.CaseCount),
             ")/LoopCount"});
    WriteProgressFile();
    w_.Line("            endif");
    w_.Line("          endif");
  }

  // According and estimated rules replace the measured time: a condition
  // that holds makes the case cost nothing, an estimate gives its value.
  void CostRules() {
    if (region_.SubRegions.empty()) {
      Rule(region_.AccordingStr, "            ");
    } else {
      w_.Line("          select case(iusw1)");
      int32_t first = 1;
      for (const auto& sub : region_.SubRegions) {
        const int32_t count = sub->CaseCount;
        if (!sub->AccordingStr.empty()) {
          if (count > 1) {
            w_.Line({"            case(", std::to_string(first), ":",
                     std::to_string(first + count - 1), ")"});
          } else {
            w_.Line({"            case(", std::to_string(first), ")"});
          }
          Rule(sub->AccordingStr, "              ");
        }
        first += count > 1 ? count : 1;
      }
      w_.Line("          end select");
    }
    w_.Line();
  }

  void Rule(const std::string& rule, const std::string& indent) {
    bool estimated = false;
    std::string expression = RuleExpression(rule, estimated);
    if (estimated) {
      w_.Folded({indent, "t_all = dble(", expression, ")"});
    } else {
      w_.Folded({indent, "if (", expression, ") then"});
      w_.Line({indent, "  t_all = 0"});
      w_.Line({indent, "endif"});
    }
  }

  // Per problem size, one record per case in case order: the time of a
  // measured case, an empty record for one that is not measured.
  void RegionLog() {
    const char* loop = loop_.c_str();
    w_.Line("          if (myid .eq. 0) then");
    w_.Line({"            if (", loop, " .eq. 1) then"});
    w_.Line({"              do iloop_vi = 1, F1(", loop, ")-1"});
    w_.Line("                write (13, *)");
    w_.Line("              enddo");
    w_.Line("            endif");
    w_.Line("            write (13, *) t_all");
    w_.Line({"            if (", loop, " .lt. ", std::to_string(measured_), ") then"});
    w_.Line({"              do iloop_vi = F1(", loop, ")+1, F1(", loop, "+1)-1"});
    w_.Line("                write (13, *)");
    w_.Line("              enddo");
    w_.Line("            else");
    w_.Line({"              do iloop_vi = F1(", loop, ")+1,", std::to_string(region_.CaseCount)});
    w_.Line("                write (13, *)");
    w_.Line("              enddo");
    w_.Line("            endif");
    w_.Line("          endif");
  }

  // Printed with DebugFlag, written as comments without it.
  void MeasurementPrint() {
    const char* c = context_.DebugFlag ? "" : "c";
    w_.Line({c, "          if (Vexnor_DEBUG .ge. 1)then"});
    w_.Line({c, "            if (myid .eq. 0) then"});
    w_.Line({c, "              print *, \"N=\",", size_, ", \"iusw1=\", iusw1, t_all"});
    w_.Line({c, "            endif"});
    w_.Line({c, "          endif"});
    w_.Line();
  }

  // The first measured case starts the record; a later one replaces it
  // only when strictly faster.
  void BestCase() {
    w_.Line({"          if (", loop_, " .eq. 1) then"});
    w_.Line("            dBestTime1 = t_all");
    w_.Line("            iBestSw1 = F1(1)");
    w_.Line("          else");
    w_.Line("            if (t_all .lt. dBestTime1) then");
    w_.Line("              dBestTime1 = t_all");
    w_.Line({"              iBestSw1 = F1(", loop_, ")"});
    w_.Line("            endif");
    w_.Line("          endif");
    w_.Line();
  }

  // The fit's choice of the size; with verification a rejected case that
  // the fit estimates best gives way to the measured best.
  void FittedChoice() {
    if (verify()) {
      checks_.BeforeFittedChoice();
    }
    WriteFittingSelection(region_, frame_, w_);
    if (verify()) {
      checks_.AfterFittedChoice();
    }
  }

  void EndOfCaseLoop() {
    w_.Line("        enddo");
    w_.Line();
    if (context_.DebugFlag) {
      w_.Line("        if (Vexnor_DEBUG .ge. 1)then");
      w_.Line("          if (myid .eq. 0) then");
      w_.Line({"             print *, \"N=\",", size_, ", \"BestSw=\",iBestSW1"});
      w_.Line("          endif");
      w_.Line("        endif");
    }
  }

  // The parameter-file record of one problem size; the end of the
  // problem-size loop.
  void SizeRecord() {
    w_.Line("c       --- file write");
    w_.Line("        if (myid .eq. 0) then");
    w_.Line({"          write (11, *) \"  (Vexnor_PROBSIZE \", ", size_, ", \" \""});
    w_.Folded({"          write (11, *) \"     (", name_, "_I \", iBestSw1,\")\""});
    w_.Line("          write (11, *) \"  )\"");
    checks_.TableRows(fitting());
    w_.Line("        endif");
    w_.Line("c       -----------------------------------------");
    if (!dynamic_) {
      w_.Line("      enddo");
    }
    w_.Line();
  }

  // Process 0 ends the parameter file and, with visualization, marks the
  // region done in the progress file and closes the region log.
  void CloseFiles() {
    w_.Line("c     --- file close");
    w_.Line("      if (myid .eq. 0) then");
    w_.Line("        write (11, *) \")\"");
    w_.Line("        close(11, status = 'keep')");
    checks_.CloseTable();
    if (context_.VisualFlag) {
      w_.Line({"              ExecState(", std::to_string(position_), ") = 100"});
      WriteProgressFile();
      w_.Line("              close(13, status = 'keep')");
    }
    w_.Line("      endif");
    w_.Line("c     ---------------------------------------------");
    w_.Line();
  }

  void Ending() {
    w_.Line("      return");
    w_.Line("      end");
    w_.Line({"c     ==== End of ", kind_, " Optimization Routines"});
    w_.Line("c     ==============================================================");
    w_.Line();
    w_.Line();
  }

  const TTuneRegion& region_;
  const TGenContext& context_;
  TCodeWriter& w_;
  const bool dynamic_;
  const std::string kind_;
  const std::string name_;
  // The case loop's variable, and the problem size as the prints and the
  // parameter file name it.
  const std::string loop_;
  const std::string size_;
  const std::vector<int32_t> cases_;
  const int32_t measured_;
  const TFittingFrame frame_;
  TDriverChecks checks_;
  int32_t regionCount_ = 0;
  int32_t position_ = 0;
};

}  // namespace

void WriteTuningRoutine(const TTuneRegion& region, const TGenContext& context, TCodeWriter& w) {
  WriteTuningRoutine(region, context, DriverSettingsOf(context), w);
}

void WriteTuningRoutine(const TTuneRegion& region, const TGenContext& context,
                        const TDriverSettings& settings, TCodeWriter& w) {
  TDriverWriter(region, context, settings, w).Write();
}
