// Tuned-parameter lookup blocks: the parameter-file lookup with its labels,
// the least-squares lookup, and folding of long region names.
#include "codegen/param_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding.h"
#include "test_support.h"

namespace {

using platform::Sjis;

// A subroutine holding one region of the kind with the name and body lines.
std::string RegionSource(const std::string& kind, const std::string& name,
                         const std::string& body) {
  // Puts the body lines after a start directive of the given kind and a name directive, follows
  // them with the statement "a = i", and wraps everything in subroutine s, so the pipeline sees
  // one region with that name.
  return "      subroutine s(a)\n"
         "!Vexnor$ " + kind + " select region start\n"
         "!Vexnor$ name " + name + "\n" + body +
         "      a = i\n"
         "!Vexnor$ " + kind + " select region end\n"
         "      end\n";
}

// Runs the pipeline. If any error was reported, it fails the test and prints the reporter's lines.
// Otherwise it writes the lookup block of the first region with the given label. A parameter-file
// region uses that label and the one two above it (110 gives 110 and 112). A fitting region uses
// three labels from it (100 gives 100, 101 and 102).
std::string Lookup(const std::string& source, int32_t label) {
  TPipeline pipeline(source);
  EXPECT_EQ(pipeline.Reporter.Errors, 0) << testing::PrintToString(pipeline.Reporter.Lines);
  // Returning an empty string keeps Region() from being called when the source gave no region; the
  // comparison with the expected text then fails instead.
  if (pipeline.Regions.empty()) {
    return "";
  }
  return Written([&](TCodeWriter& w) { WriteParamLookup(pipeline.Region(), label, w); });
}

// The whole block, in order: the labels 110 and 112 in the label field
// (columns 2 to 4), END=110 in all four reads, the key length 5 of mat_I.
TEST(ParamLookup, StaticRegionReadsItsParameterFileWithItsLabels) {
  // The name mat becomes the guard, the file Vexnor_StaticmatParam.dat and the key mat_I. The
  // Static kind picks the parameter-file form, and the varied range 1 to 4 leaves no number in the
  // block. The expected text starts with two empty lines, and they are part of the comparison.
  EXPECT_EQ(Lookup(RegionSource("static", "mat", "!Vexnor$ varied (i) from 1 to 4\n"), 110),
            R"f(

        if (index(Vexnor_Routine,'mat') .ne. 0) then

          isw = -1
          ibsw = 1
c         ---- file create
c         -----------------------------------------
          if (myid .eq. 0) then
            open(21, status = 'old',
     &         file = 'Vexnor_StaticmatParam.dat',
     &         action = 'read', pad= 'yes', err =112)

c           --- Seek object file
            read(21, *) cbuf
            do while (index(cbuf,'mat') .eq. 0)
              read(21, *) cbuf
            enddo

            do
c             --- Find problemsize
              read(UNIT=21, FMT='(A A)', END=110) cbuf
              do while (index(cbuf,'Vexnor_PROBSIZE') .eq. 0)
                read(UNIT=21, FMT='(A A)', END=110) cbuf
              enddo
c             -------------------------------------------


c             ---- find space
              i = index(cbuf,'Vexnor_PROBSIZE')+len('Vexnor_PROBSIZE')
              do while(cbuf(i:i) .eq. ' ')
                i = i + 1
              enddo
c             ---------------------------------

c             ---- store digit and change it to integer
              j = 1
              do while(cbuf(i:i) .ne. ' ')
                digit(j:j) = cbuf(i:i)
                i = i + 1
                j = j + 1
              enddo
c             ---------------------------------
              digit(j:j) = ' '
              call VexnorCharToNum(digit, inum)
c             -----------------------------------------

c             --- Find parameter
              read(UNIT=21, FMT='(A A)', END=110) cbuf
              do while (index(cbuf, 'mat_I') .eq. 0)
                 read(UNIT=21, FMT='(A A)', END=110) cbuf
              enddo
c             -------------------------------------------


c             ---- find space
              i = index(cbuf, 'mat_I')+5
              do while(cbuf(i:i) .eq. ' ')
                i = i + 1
              enddo
c             ---------------------------------

c             ---- store digit and change it to integer
              j = 1
              do while(cbuf(i:i) .ne. ' ')
                digit(j:j) = cbuf(i:i)
                i = i + 1
                j = j + 1
              enddo
c             ---------------------------------
              digit(j:j) = ' '
              call VexnorCharToNum(digit, ibsw)

c             --- inputed n is less than filed num?
              if (n .le. inum) then
                isw = ibsw
                goto 110
              endif
            enddo
c           === end of seeking loop for n
 110        continue

c           --- File close
            close(21, status = 'keep')

c           --- This is last parameter
 112        if (isw .eq. -1) then
              isw = ibsw
            endif

          endif
c         === end of myid == 1

c         === braodcast best param
          call MPI_BCAST(isw,1,MPI_INTEGER,0,MPI_COMM_WORLD,ierr)

        endif
c       === end of mat
)f");
}

// The whole block of an Install region fitted by order 2 over 8 cases: it
// reads the coefficients from mat_I_LSM.dat with the format labelled 100;
// label 101 stands only in comment lines. Every process sets nparm and
// m_lsm, which they all pass to VexnorLSM_Est_Param, and a result file that
// does not open, ends early or holds no numbers (label 102) leaves case 1.
TEST(ParamLookup, FittingRegionEstimatesFromItsCoefficients) {
  // The Install kind with a fitting directive picks the least-squares form. nparm 8 comes from the
  // varied range 1 to 8, m_lsm 2 from the order, and the file name from the region name and kind;
  // the sampled list (1, 4, 8) leaves no trace. The expected text goes through Sjis because of its
  // Japanese comment lines, so both sides are compared in the same encoding.
  EXPECT_EQ(Lookup(RegionSource("install", "mat",
                                "!Vexnor$ varied (i) from 1 to 8\n"
                                "!Vexnor$ fitting least-squares 2 sampled (1, 4, 8)\n"),
                   100),
            Sjis(R"f(

        if (index(Vexnor_Routine,'mat') .ne. 0) then

c         !!!!!fitting用処理
c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!

c           !!! varidから分かるパラメタの総数
            nparm = 8

c           !!! polynolial x の値
            m_lsm = 2

c         --- case 1 unless the whole result file is read
          ibsw = 1
          if (myid .eq. 0) then

c           === file open for LSM
            open(21, status = 'old', file = 'mat_I_LSM.dat',
     &           action = 'read', pad= 'yes', err =102)

            do isw=1, nparm
              read (21, 100, end =102, err =102) dtemp,
     &            (a_lsm(iii, isw-1), iii=0, m_lsm)
 100          format(D20.10, 20D20.10)
            enddo
            ibsw = 0

 102        close(21, status = 'keep')

c           do i=1, nparm
c              write (*, 100) dble(i),
c     &              (a_lsm(iii, i-1), iii=0, m_lsm)
c           enddo

          endif


          call MPI_BCAST(a_lsm,
     &         (VexnorLSM_MAX_M+1)*VexnorLSM_MAX_NPARM,
     &          MPI_DOUBLE_PRECISION,0,
     &          MPI_COMM_WORLD,ierr)


c          ==== Tuned Parameters do not exist.
c           if (myid .eq. 0) then
c              print *, "I estimate parameters by LSM."
c           endif

c           if (myid .eq. 0) then
c             do i=1, nparm
c                write (*, 101) dble(i),
c     &              (a_lsm_TrdUd(iii, i-1), iii=0, VexnorLSM_MAX_M)
c             enddo
c             print *, ""
c 101         format(D20.10, 20D20.10)
c           endif

          call VexnorLSM_Est_Param(n, nparm, m_lsm,
     &               a_lsm, isw)
          if (ibsw .ne. 0) isw = ibsw

c          print *, "isw=",isw

c         !!!!!fitting用処理 の終り
c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!

c         === braodcast best param
          call MPI_BCAST(isw,1,MPI_INTEGER,0,MPI_COMM_WORLD,ierr)

        endif
c       === end of mat
)f"));
}

// Lines that would pass column 72 are cut there and go on in "&"
// continuation lines; the others stay as they are.
TEST(ParamLookup, LongNamesAreFoldedWithinColumn72) {
  // With a 43-character name, the guard line is 34 + 43 + 15 = 92 characters wide, well past
  // column 72.
  const std::string name(43, 'q');
  const std::string kVaried = "!Vexnor$ varied (i) from 1 to 8\n";
  const std::string kFitting = "!Vexnor$ fitting least-squares 2 sampled (1, 8)\n";
  const std::string guard = "        if (index(Vexnor_Routine,'" + name + "') .ne. 0) then";
  // Each case lists the lines of its block that pass column 72 before folding. ParameterFile uses
  // the Static parameter-file form, and Fitting uses the least-squares form with the file name
  // ending in _S_LSM.dat. The offset 45 is the 43-character name plus the 2 characters of "_I".
  struct {
    const char* Name;
    std::string Body;
    std::vector<std::string> Long;
  } cases[] = {
      {"ParameterFile",
       kVaried,
       {guard, "     &         file = 'Vexnor_Static" + name + "Param.dat',",
        "            do while (index(cbuf,'" + name + "') .eq. 0)",
        "              do while (index(cbuf, '" + name + "_I') .eq. 0)",
        "              i = index(cbuf, '" + name + "_I')+45"}},
      {"Fitting",
       kVaried + kFitting,
       {guard, "            open(21, status = 'old', file = '" + name + "_S_LSM.dat',"}},
  };
  for (const auto& c : cases) {
    // Both cases use the Static kind and the same four-digit label; only the body directives
    // differ.
    std::string text = Lookup(RegionSource("static", name, c.Body), 9990);
    std::vector<std::string> lines = Lines(text);
    // Every line of the block, continuation lines included, must end by column 72.
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 72u) << c.Name << ": " << line;
    }
    for (const std::string& line : c.Long) {
      ASSERT_GT(line.size(), 72u) << line;
      // The expected fold is a single cut at column 72, followed by "\n     &" and the rest of the
      // line, so each listed line must need only one continuation. The search wraps the result in
      // line ends so that it must stand as whole lines.
      std::string folded = line.substr(0, 72) + "\n     &" + line.substr(72);
      EXPECT_NE(text.find("\n" + folded + "\n"), std::string::npos) << c.Name << ": " << line;
    }
    // The closing comment is 19 + 43 = 62 characters wide, so it stays unfolded and is the last
    // line.
    EXPECT_EQ(lines.back(), "c       === end of " + name) << c.Name;
  }
}

}  // namespace
