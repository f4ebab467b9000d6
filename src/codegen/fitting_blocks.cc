// Least-squares fitting blocks of the tuning drivers.
#include "codegen/fitting_blocks.h"

#include "codegen/codegen_messages.h"
#include "platform/encoding.h"

using platform::Sjis;

namespace {

// The problem size the samples of one pass belong to.
const char* ProblemSize(const TFittingFrame& frame) { return frame.Dynamic ? "N" : "iloop_n"; }

// The call that fits the samples of one problem size over the case number
// and records every case's estimated cost; result receives the case of
// least estimated cost.
void WriteFitOverCases(const TFittingFrame& frame, const char* result, TCodeWriter& w) {
  // The fit is written the same way in both branches of the selection and differs only in the
  // variable that receives the chosen case. Whole arrays are passed by their first element, since
  // Fortran passes arguments by reference.
  w.Line("c         === using LSM");
  w.Line("c         === Parameter Estimated routine for fixing dimansion");
  w.Line("c                 and add estimated costs for all range of the parameter");
  w.Line("          call VexnorLSM_Est_ParamFxDim(x(0), y(0), n_lsm, m_lsm,");
  w.LineF("     &           a_lsm(0),  %s, nparm, isamp_indx,", ProblemSize(frame));
  w.LineF("     &           xDim(0,0), yEst(0,0), %s)", result);
  // isamp_indx starts at 0 in WriteFittingVariables and rises by one after each fit, so it counts
  // the problem sizes fitted so far.
  w.Line("          isamp_indx = isamp_indx + 1");
}

// Zeroes the rows of one fitting array that the problem sizes filled.
void WriteZeroRows(const char* array, const char* indent, TCodeWriter& w) {
  // isw runs from 1 while the second dimension of xDim and yEst starts at 0, hence isw-1; iii
  // covers the nsamp problem-size rows. With nparm 8 and nsamp 5, each call zeroes 40 entries.
  w.Line("      do isw=1, nparm");
  w.Line("        do iii=0, nsamp-1");
  w.LineF("%s%s(iii, isw-1)=0.0d0", indent, array);
  w.Line("        enddo");
  w.Line("      enddo");
  w.Line();
}

}  // namespace

// Every exceeded bound is reported, not just the first, and any one of them makes the result
// false. A value equal to its limit passes: 4096 cases fill columns 0 to 4095 of xDim, and order 9
// needs the ten coefficients that a_lsm(0:VexnorLSM_MAX_M) holds.
bool CheckFittingBounds(const TTuneRegion& region, int32_t measuredCount, TReporter& reporter) {
  bool within = true;
  if (region.CaseCount > kFitMaxCases) {
    reporter.ReportError(
        codegen_messages::FittingCasesBeyondBound(region.CaseCount, kFitMaxCases, region.Name));
    within = false;
  }
  if (measuredCount > kFitMaxSamples) {
    reporter.ReportError(
        codegen_messages::FittingSamplesBeyondBound(measuredCount, kFitMaxSamples, region.Name));
    within = false;
  }
  if (region.FitOrder < 0 || region.FitOrder > kFitMaxOrder) {
    reporter.ReportError(
        codegen_messages::FittingOrderOutside(region.FitOrder, kFitMaxOrder, region.Name));
    within = false;
  }
  return within;
}

void WriteFittingDeclarations(TCodeWriter& w) {
  w.Line(Sjis("c     !!!!!! fitting用"));
  w.Line("c     === for estimation using Least Square Method");
  w.Line("c        ===  for sumipling data");
  // Rows are problem sizes and columns are cases, both counted from 0, matching row iii and column
  // isw-1 in the loops of WriteFittingEstimation. x and y hold the samples of one size, with one
  // entry per measured case.
  w.Line("      real*8  xDim(0:VexnorLSM_MAX_N-1, 0:VexnorLSM_MAX_NPARM-1)");
  w.Line("      real*8  yEst(0:VexnorLSM_MAX_N-1, 0:VexnorLSM_MAX_NPARM-1)");
  w.Line("      real*8  x(0:VexnorLSM_MAX_N-1)");
  w.Line("      real*8  y(0:VexnorLSM_MAX_N-1)");
  w.Line("c        === for target coefficients");
  w.Line("      real*8  a_lsm(0:VexnorLSM_MAX_M)");
  w.Line("      real*8  aa_lsm(0:VexnorLSM_MAX_M, 0:VexnorLSM_MAX_NPARM-1)");
  w.Line(Sjis("c     !!!!!! fitting用終り"));
}

void WriteFittingVariables(const TTuneRegion& region, const TFittingFrame& frame, TCodeWriter& w) {
  w.Line();
  w.Line(Sjis("c     !!!!!! fitting用変数"));
  w.Line(Sjis("c     !!! variedから推定する最大パラメタ組合せ数"));
  // nparm counts all cases, measured or not, while n_lsm below counts only the measured ones;
  // WriteFittingEstimation later sets n_lsm to nparm for the fit over sizes.
  w.LineF("      nparm = %d", region.CaseCount);
  w.Line();

  w.Line(Sjis("c     !!! パラメタの変化数 / sampled 指定子から算出"));
  w.LineF("      n_lsm = %d", frame.MeasuredCount);
  w.Line();

  w.Line(Sjis("c     !!! 行列サイズに関するサンプル点の個数"));
  if (frame.Dynamic) {
    // A Dynamic driver has the one problem size it is called with; the
    // tuning range belongs to the other kinds.
    w.Line("      nsamp = 1");
  } else {
    w.Line("      nsamp = 0");
    // Counts the problem sizes by running over the tuning range: with a start of 100, an end of
    // 500 and a step of 100, the body runs five times, so nsamp is 5.
    w.Line("      do iloop_n=Vexnor_STARTTUNESIZE,");
    w.Line("     &           Vexnor_ENDTUNESIZE,");
    w.Line("     &           Vexnor_SAMPDIST");
    w.Line("         nsamp = nsamp + 1");
    w.Line("      enddo");
  }
  w.Line();
  w.Line();
  w.Line();

  w.Line(Sjis("c     !!! fitting least squares で指定した次元数"));
  w.LineF("      m_lsm = %d", region.FitOrder);
  w.Line();

  w.Line(Sjis("c     !!! サンプリング点インデックス初期化"));
  w.Line("      isamp_indx = 0");
  w.Line();

  w.Line("c      print *, \"nparm = \", nparm");
  w.Line("c      print *, \"nsamp = \", nsamp");
  w.Line("c      print *, \"m_lsm = \", m_lsm");
  w.Line();
}

void WriteFittingSample(const TFittingFrame& frame, TCodeWriter& w) {
  const char* loop = frame.CaseLoop.c_str();
  w.Line(Sjis("c         !!!!!! fitting用変数設定"));
  // The case number F1(loop) becomes the abscissa and the time t_all the ordinate. A case loop
  // that counts 1..MeasuredCount fills x(0) to x(n_lsm-1), which are the entries handed to the fit
  // from x(0).
  w.LineF("          x(%s-1) = dble(F1(%s))", loop, loop);
  w.LineF("          y(%s-1) = t_all", loop);
  w.Line();
  // Past column 72 only when the loop is iloop_install or iloop_dynamic;
  // a compiler ignores the rest of a comment line.
  w.LineF("c          print *, %s-1,x(%s-1),y(%s-1)", loop, loop, loop);
  w.Line();
}

void WriteFittingSelection(const TTuneRegion& region, const TFittingFrame& frame, TCodeWriter& w) {
  w.Line(Sjis("c       ------ fitting処理"));
  w.Line();

  // The comment quotes the same two numbers that the test below compares. With MeasuredCount 4,
  // CaseCount 4 and F1 = 1,2,3,4, the test reads F1(4) .eq. 4 and holds.
  w.Line(Sjis("c       !!!! 以下のF1(" + std::to_string(frame.MeasuredCount) + ") と " +
              std::to_string(region.CaseCount) + " は、sampledの個数と、variedの個数から判断"));
  w.Line(Sjis("c           -> sampledの点がvariedの全領域を調べているか判断し、"));
  w.Line(Sjis("c              全数判断していれば、最適値を選択"));
  // The last sampled case is the last case: taken to mean that every case
  // was measured, so the measured best case stays.
  w.LineF("        if (F1(%d) .eq. %d) then", frame.MeasuredCount, region.CaseCount);

  w.Line(Sjis("c         !!! sampled 指定子なし"));
  w.Line("c         === if all parameters are mesured or communication optimization");
  w.Line("c                then this selects the mesured parameter.");
  w.Line("           if (myid .eq. 0) then");
  w.Line("              print *, \"All parameters are mesured. \"");
  w.Line("              print *, \"So, I will select the measured pararameter.\"");
  w.Line("           endif");
  w.Line();

  w.Line("c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  w.Line(Sjis("c         ! 変更点                         !"));
  w.Line("c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  // The fit runs even when every case was measured, so this size still gets its row in xDim and
  // yEst and isamp_indx still advances. The chosen case goes to idummy, which leaves iBestSW1
  // untouched.
  WriteFitOverCases(frame, "idummy", w);
  w.Line("          if (myid .eq. 0) then");
  w.Line("             print *, \"Best Parameter: \", iBestSW1");
  w.Line("          endif");
  w.Line("c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  w.Line(Sjis("c         ! 変更点の終り                   !"));
  w.Line("c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  w.Line();

  // Otherwise the estimated best case replaces the measured one before the
  // size's record is written.
  w.Line("        else");
  w.Line();
  w.Line(Sjis("c         !!! sampled 指定子あり"));
  WriteFitOverCases(frame, "iBestSW1", w);
  w.Line("          if (myid .eq. 0) then");
  w.Line("             print *, \"Estimated Best Parameter: \", iBestSW1");
  w.Line("          endif");
  w.Line("        endif");
  w.Line("c       -----------------------------------------");
  w.Line();
}

void WriteFittingEstimation(const TTuneRegion& region, TCodeWriter& w) {
  w.Line(Sjis("c     !!!!!!!! fitting処理"));
  w.Line("c     === for LSM to estimate variable dimension");
  w.Line("c       === Input xDim, yEst");
  w.Line();

  w.Line("c      if (myid. eq. 0) then");
  w.Line("c        print *, \"nsamp=\",nsamp, \"/ nparm=\",nparm");
  w.Line("c        do i=0, nsamp-1");
  w.Line("c          write(6, 1919) (xDim(i,isw),isw=0, nparm-1)");
  w.Line("c        enddo");
  w.Line("c        print *, ");
  w.Line("c        do i=0, nsamp-1");
  w.Line("c          write(6, 1919) (yEst(i,isw),isw=0, nparm-1)");
  w.Line("c        enddo");
  w.Line("c 1919   format(' ', 20F10.5)");
  w.Line("c      endif");
  w.Line();
  w.Line();

  w.Line(Sjis("c       === 全組合せ数がデータの総数となる。"));
  // The fit over sizes takes one sample per case, so n_lsm, which held the measured count, becomes
  // nparm before the call.
  w.Line("        n_lsm = nparm");
  w.Line();
  w.Line("        call VexnorLSM_lsm_DimEst(xDim(0,0), yEst(0,0),");
  w.Line("     &               n_lsm, m_lsm, aa_lsm(0,0), nparm, nsamp)");
  w.Line();
  w.Line();

  // Both arrays are cleared only after the call that takes them has left its coefficients in
  // aa_lsm. The two indents differ only in the generated text.
  WriteZeroRows("xDim", "           ", w);
  WriteZeroRows("yEst", "          ", w);

  // Process 0 alone writes the result file: every other process would
  // write into a unit it never opened.
  w.Line("c     === Output is aa_lsm.");
  w.Line("c       ===  Output");
  w.Line("      if (myid .eq. 0) then");
  // The file name joins the region name, the first character of KindName and _LSM.dat, so region
  // mm of kind Install gives mm_I_LSM.dat. The length of this line grows with the names, so it
  // goes through Folded.
  w.Folded("         open(10, status = 'replace', file = '" + region.Name + "_" +
           region.KindName.substr(0, 1) + "_LSM.dat',");
  w.Line("     &       action = 'write', pad= 'yes')");
  w.Line("      do isw=1, nparm");
  // Each record holds the case number as a double and then m_lsm+1 coefficients. An order of at
  // most 9, enforced by CheckFittingBounds, gives at most 10 coefficients, which fits inside the
  // 20 repeats of format 1001.
  w.Line("         write (10, 1001) dble(isw),");
  w.Line("     &       (aa_lsm(iii, isw-1), iii=0, m_lsm)");
  w.Line(" 1001    format(D20.10, 20D20.10)");
  w.Line("      enddo");
  w.Line("      close(10, status = 'keep')");
  w.Line("      endif");
  w.Line();

  w.Line("      if (myid .eq. 0) then");
  w.Line("        print *, \"Output Parameters ==============================\"");
  w.Line("        do isw=1, nparm");
  w.Line("          print *, \"Parameter No.: \", isw");
  w.Line("          print *, \"Sample Points: \", n_lsm, \" / Formula Order: \", m_lsm");
  w.Line("          print *, \"Calculated Coefficients: \"");
  w.Line("          do iii=0, m_lsm");
  // aa_lsm(0) is printed against the highest power: with m_lsm 2, iii 0 prints x^2 and iii 2
  // prints x^0.
  w.Line("            print *, aa_lsm(iii, isw-1), \" * x^\", m_lsm-iii");
  w.Line("          enddo");
  w.Line("        enddo");
  w.Line("c       === End of Output");
  w.Line("      endif");

  w.Line(Sjis("c     !!!!!!!! fitting処理の終り"));
  w.Line("c     !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  w.Line();
}
