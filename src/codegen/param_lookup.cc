// Tuned-parameter lookup blocks of Vexnor_SetParm.
#include "codegen/param_lookup.h"

#include <string>

#include "platform/encoding.h"

using platform::Sjis;

namespace {

// --- Lookup in the parameter file ------------------------------------------

void WriteOpenParameterFile(const TTuneRegion& region, int32_t label, TCodeWriter& w) {
  // isw = -1 marks "no tuned size matched yet"; the statement at label + 2 in WriteTakeCase
  // replaces it with ibsw, which starts at 1 and holds the best case of the last size record read.
  w.Line("          isw = -1");
  w.Line("          ibsw = 1");
  w.Line("c         ---- file create");
  w.Line("c         -----------------------------------------");
  // Only process 0 touches the file; the matching endif is written by WriteTakeCase, so these
  // writers must run in the order WriteFileLookup calls them.
  w.Line("          if (myid .eq. 0) then");

  w.Line("            open(21, status = 'old',");
  w.Folded({"     &         file = 'Vexnor_", region.KindName, region.Name, "Param.dat',"});
  // A failed open jumps to label + 2, past the close, where isw is still -1 and so takes ibsw = 1.
  w.Line({"     &         action = 'read', pad= 'yes', err =", std::to_string(label + 2), ")"});
  w.Line();

  w.Line("c           --- Seek object file");
  // Records are skipped until one contains the region name, so the size records after it are this
  // region's.
  w.Line("            read(21, *) cbuf");
  w.Folded({"            do while (index(cbuf,'", region.Name, "') .eq. 0)"});
  w.Line("              read(21, *) cbuf");
  w.Line("            enddo");
  w.Line();
}

// Steps cbuf(i:i) over the blanks that follow a keyword.
void WriteSkipBlanks(TCodeWriter& w) {
  w.Line("              do while(cbuf(i:i) .eq. ' ')");
  w.Line("                i = i + 1");
  w.Line("              enddo");
  w.Line("c             ---------------------------------");
  w.Line();
}

// Copies the digits at cbuf(i:) into digit and converts them into target.
void WriteStoreDigits(const char* target, TCodeWriter& w) {
  w.Line("c             ---- store digit and change it to integer");
  w.Line("              j = 1");
  // Every non-blank character is copied, starting after the blanks WriteSkipBlanks stepped over;
  // with "  200 " following the keyword, digit gets "200".
  w.Line("              do while(cbuf(i:i) .ne. ' ')");
  w.Line("                digit(j:j) = cbuf(i:i)");
  w.Line("                i = i + 1");
  w.Line("                j = j + 1");
  w.Line("              enddo");
  w.Line("c             ---------------------------------");
  // A blank after the copied characters ends the number inside digit, as digit may still hold a
  // longer earlier value.
  w.Line("              digit(j:j) = ' '");
  w.Line({"              call VexnorCharToNum(digit, ", target, ")"});
}

// Reads records until one passes the test of the do-while line (the inner
// read indented by innerIndent); the end of the file jumps to label.
void WriteReadUntil(int32_t label, const std::string& doWhile, const char* innerIndent,
                    TCodeWriter& w) {
  // One read before the loop and one inside it, so a record that already matches is not skipped;
  // reaching the end of the file in either read leaves the seeking loop for the continue at label.
  w.Line({"              read(UNIT=21, FMT='(A A)', END=", std::to_string(label), ") cbuf"});
  w.Folded(doWhile);
  w.Line({innerIndent, "read(UNIT=21, FMT='(A A)', END=", std::to_string(label), ") cbuf"});
  w.Line("              enddo");
  w.Line("c             -------------------------------------------");
  w.Line();
  w.Line();
}

void WriteReadProblemSize(int32_t label, TCodeWriter& w) {
  // Unbounded loop: it is left only by the goto in WriteTakeCase or by END= at the end of the
  // file.
  w.Line("            do");
  w.Line("c             --- Find problemsize");
  WriteReadUntil(label, "              do while (index(cbuf,'Vexnor_PROBSIZE') .eq. 0)",
                 "                ", w);

  w.Line("c             ---- find space");
  // index + len places i just after the keyword, at the blanks before the size.
  w.Line("              i = index(cbuf,'Vexnor_PROBSIZE')+len('Vexnor_PROBSIZE')");
  WriteSkipBlanks(w);

  WriteStoreDigits("inum", w);
  w.Line("c             -----------------------------------------");
  w.Line();
}

void WriteReadBestCase(const TTuneRegion& region, int32_t label, TCodeWriter& w) {
  w.Line("c             --- Find parameter");
  WriteReadUntil(label, "              do while (index(cbuf, '" + region.Name + "_I') .eq. 0)",
                 "                 ", w);

  w.Line("c             ---- find space");
  // The + 2 counts the "_I" suffix: for a name of 6 characters the position is index + 8, just
  // past "<name>_I".
  w.Folded({"              i = index(cbuf, '", region.Name, "_I')+",
            std::to_string(region.Name.size() + 2)});
  WriteSkipBlanks(w);

  WriteStoreDigits("ibsw", w);
  w.Line();
}

void WriteTakeCase(int32_t label, TCodeWriter& w) {
  w.Line("c             --- inputed n is less than filed num?");
  // The driver writes sizes in ascending order, so the first size not below n wins: with sizes
  // 100, 200 and 300 and n = 150, the loop passes 100 and takes the best case of 200.
  w.Line("              if (n .le. inum) then");
  w.Line("                isw = ibsw");
  w.Line({"                goto ", std::to_string(label)});
  w.Line("              endif");
  w.Line("            enddo");
  w.Line("c           === end of seeking loop for n");
  w.LineF(" %-6d     continue", label);
  w.Line();

  w.Line("c           --- File close");
  w.Line("            close(21, status = 'keep')");
  w.Line();
  w.Line("c           --- This is last parameter");
  // Reached from a failed open or after the end of the file; in the second case isw is still -1
  // when n exceeds every size, and it takes the best case of the last size read.
  w.LineF(" %-6d     if (isw .eq. -1) then", label + 2);
  w.Line("              isw = ibsw");
  w.Line("            endif");
  w.Line();
  w.Line("          endif");
  w.Line("c         === end of myid == 1");
  w.Line();
}

void WriteFileLookup(const TTuneRegion& region, int32_t label, TCodeWriter& w) {
  WriteOpenParameterFile(region, label, w);
  WriteReadProblemSize(label, w);
  WriteReadBestCase(region, label, w);
  WriteTakeCase(label, w);
}

// --- Lookup by least-squares fitting ---------------------------------------

// Every process calls VexnorLSM_Est_Param with nparm and m_lsm, so they are
// set before process 0 reads the result file. ibsw is the case taken when
// that file is missing or shorter than nparm records: 1, as without fitting.
void WriteReadCoefficients(const TTuneRegion& region, int32_t label, TCodeWriter& w) {
  w.Line(Sjis("c         !!!!!fitting用処理"));
  w.Line("c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  w.Line();
  w.Line(Sjis("c           !!! varidから分かるパラメタの総数"));
  w.Line({"            nparm = ", std::to_string(region.CaseCount)});
  w.Line();
  w.Line(Sjis("c           !!! polynolial x の値"));
  w.Line({"            m_lsm = ", std::to_string(region.FitOrder)});
  w.Line();
  w.Line("c         --- case 1 unless the whole result file is read");
  // Set on every process before the myid test. Only process 0 can clear it.
  w.Line("          ibsw = 1");
  w.Line("          if (myid .eq. 0) then");
  w.Line();
  w.Line("c           === file open for LSM");
  // The name is the region name, "_", the first letter of KindName and "_LSM.dat"; for "Mat" of
  // kind "Install" that is Mat_I_LSM.dat.
  w.Folded("            open(21, status = 'old', file = '" + region.Name + "_" +
           region.KindName.substr(0, 1) + "_LSM.dat',");
  w.Line({"     &           action = 'read', pad= 'yes', err =", std::to_string(label + 2), ")"});
  w.Line();

  // isw serves as the loop counter here; the case itself is set later by VexnorLSM_Est_Param.
  w.Line("            do isw=1, nparm");
  w.Line({"              read (21, ", std::to_string(label), ", end =", std::to_string(label + 2),
          ", err =", std::to_string(label + 2), ") dtemp,"});
  // Case isw goes into column isw - 1 of a_lsm, with m_lsm + 1 coefficients at rows 0 to m_lsm;
  // dtemp takes the leading field.
  w.Line("     &            (a_lsm(iii, isw-1), iii=0, m_lsm)");
  w.LineF(" %-6d       format(D20.10, 20D20.10)", label);
  w.Line("            enddo");
  // Reached only after all nparm records are read; a short or bad file jumps to label + 2 with
  // ibsw still 1.
  w.Line("            ibsw = 0");
  w.Line();
  // Reached also when the file did not open: closing a unit that is not
  // connected does nothing.
  w.LineF(" %-6d     close(21, status = 'keep')", label + 2);
  w.Line();

  w.Line("c           do i=1, nparm");
  w.Line({"c              write (*, ", std::to_string(label), ") dble(i),"});
  w.Line("c     &              (a_lsm(iii, i-1), iii=0, m_lsm)");
  w.Line("c           enddo");
  w.Line();
  w.Line("          endif");
  w.Line();
  w.Line();
}

void WriteEstimateCase(int32_t label, TCodeWriter& w) {
  // Every process needs the coefficients for VexnorLSM_Est_Param, so the whole array is sent,
  // whatever part the file filled.
  w.Line("          call MPI_BCAST(a_lsm,");
  w.Line("     &         (VexnorLSM_MAX_M+1)*VexnorLSM_MAX_NPARM,");
  w.Line("     &          MPI_DOUBLE_PRECISION,0,");
  w.Line("     &          MPI_COMM_WORLD,ierr)");
  w.Line();
  w.Line();

  w.Line("c          ==== Tuned Parameters do not exist.");
  w.Line("c           if (myid .eq. 0) then");
  w.Line("c              print *, \"I estimate parameters by LSM.\"");
  w.Line("c           endif");
  w.Line();
  w.Line("c           if (myid .eq. 0) then");
  w.Line("c             do i=1, nparm");
  // label + 1 appears only in these comment lines of the generated code.
  w.Line({"c                write (*, ", std::to_string(label + 1), ") dble(i),"});
  w.Line("c     &              (a_lsm_TrdUd(iii, i-1), iii=0, VexnorLSM_MAX_M)");
  w.Line("c             enddo");
  w.Line("c             print *, \"\"");
  w.LineF("c %-6d      format(D20.10, 20D20.10)", label + 1);
  w.Line("c           endif");
  w.Line();

  w.Line("          call VexnorLSM_Est_Param(n, nparm, m_lsm,");
  w.Line("     &               a_lsm, isw)");
  // On processes other than 0, ibsw is still 1, so their isw becomes 1; the broadcast of isw from
  // process 0 in WriteParamLookup then replaces it.
  w.Line("          if (ibsw .ne. 0) isw = ibsw");
  w.Line();
  w.Line("c          print *, \"isw=\",isw");
  w.Line();
  w.Line(Sjis("c         !!!!!fitting用処理 の終り"));
  w.Line("c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  w.Line();
}

void WriteFittingLookup(const TTuneRegion& region, int32_t label, TCodeWriter& w) {
  WriteReadCoefficients(region, label, w);
  WriteEstimateCase(label, w);
}

}  // namespace

void WriteParamLookup(const TTuneRegion& region, int32_t label, TCodeWriter& w) {
  w.Line();
  w.Line();
  // The block runs when Vexnor_Routine contains the region name anywhere in it.
  w.Folded({"        if (index(Vexnor_Routine,'", region.Name, "') .ne. 0) then"});
  w.Line();

  // FitMethod 0 reads the tuned parameter file; any other value uses the fitted coefficients.
  if (region.FitMethod == 0) {
    WriteFileLookup(region, label, w);
  } else {
    WriteFittingLookup(region, label, w);
  }

  w.Line("c         === braodcast best param");
  // Every process leaves with process 0's isw.
  w.Line("          call MPI_BCAST(isw,1,MPI_INTEGER,0,MPI_COMM_WORLD,ierr)");
  w.Line();
  w.Line("        endif");
  w.Comment("c       === end of " + region.Name);
}
