// Tuning driver routines: whole drivers of the three kinds, the largest
// problem size, the local copies, cost rules, folding and the switches.
#include "codegen/tuning_routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/fitting_blocks.h"
#include "platform/encoding.h"
#include "test_support.h"

namespace {

// Passes 1 to 4 over a source and the drivers of its regions.
struct TDrivers {
  // Pipeline is declared before Context, so it is built first and ContextFor receives a finished
  // pipeline and its reporter. The flags are set after construction, and the drivers written later
  // by Driver see them.
  explicit TDrivers(const std::string& source, bool visual = false, bool debug = false)
      : Pipeline(source), Context(ContextFor(Pipeline, Pipeline.Reporter)) {
    Context.VisualFlag = visual;
    Context.DebugFlag = debug;
    // The 7 appears in the heading line "character*7 Vexnor_Routines" of Install and Static
    // drivers; Dynamic drivers declare character*(*) instead.
    Context.RoutineListLength = 7;
    // The whole drivers below are the text the drivers had before they
    // wrote the timing table; the tests of the table turn it on.
    Context.TimingTable = false;
  }

  // k counts regions in source order: in kStaticAndDynamic, 0 is the Static region and 1 is the
  // Dynamic one. Each call writes the driver again from the same context.
  std::string Driver(size_t k = 0) {
    return Written([&](TCodeWriter& w) { WriteTuningRoutine(Pipeline.Region(k), Context, w); });
  }

  // Must stay declared before Context, whose initializer reads it.
  TPipeline Pipeline;
  TGenContext Context;
};

// Compares whole lines exactly, leading blanks included, so "      F1(1)=1" does not match
// "F1(1)=1".
bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& each : Lines(text)) {
    if (each == line) {
      return true;
    }
  }
  return false;
}

// The lines from the one after "      parameter ( NN = ...)" up to the blank
// line that ends the local copies.
std::vector<std::string> LocalCopies(const std::string& driver) {
  // If no NN parameter line is found, at runs past the list and the result is empty. Otherwise
  // collecting stops at the first empty line. For kStaticMat this gives "      integer n" and "
  // real*8 a(NN,NN), b(NN)".
  std::vector<std::string> all = Lines(driver);
  std::vector<std::string> copies;
  size_t at = 0;
  // rfind starting at position 0 can match only at position 0, so this is a starts-with test.
  while (at < all.size() && all[at].rfind("      parameter ( NN = ", 0) != 0) {
    ++at;
  }
  for (++at; at < all.size() && !all[at].empty(); ++at) {
    copies.push_back(all[at]);
  }
  return copies;
}

// Vexnor_ENDTUNESIZE = 400 gives NN = 400. The varied range 1 to 3 gives F1(3) holding 1, 2 and 3,
// and a case loop from 1 to 3.
const char kStaticMat[] =
    "      subroutine work(a, b, n)\n"
    "      integer n\n"
    "      real*8 a(n,n), b(n)\n"
    "!Vexnor$ Vexnor_ENDTUNESIZE = 400\n"
    "!Vexnor$ static select region start\n"
    "!Vexnor$ name mat\n"
    "!Vexnor$ varied (p) from 1 to 3\n"
    "      a(1,1) = b(1) + p\n"
    "!Vexnor$ static select region end\n"
    "      end\n";

// The expected text shows the order of steps. The size check makes every process call MPI_FINALIZE
// and stop when Vexnor_ENDTUNESIZE exceeds NN. Then, for each size, N, NX, NY and NZ take iloop_n,
// b gets 1, and the call is timed between barriers. MPI_ALLREDUCE with MPI_MAX gives every process
// the slowest time. The strict less-than keeps the earlier case on a tie. With debug off, the
// measurement print stays commented out.
TEST(TuningRoutine, StaticDriverWithoutSwitches) {
  TDrivers d(kStaticMat);
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  EXPECT_EQ(d.Driver(),
            R"f(c     ==== Static Optimization Routines
c     ==============================================================
      subroutine Vexnor_ATexecStaticmat(Vexnor_Routines)
      character*7 Vexnor_Routines

      include 'VexnorScript.h'

      integer NN
      parameter ( NN = 400 )
      integer n
      real*8 a(NN,NN), b(NN)


      integer iusw1
      integer F1(3)

      integer iBestSw1

      real*8  t1, t2, t_all, bt
      real*8  dBestTime1


c     ---- file create
c     -----------------------------------------
      if (myid .eq. 0) then
        open(11, status = 'replace',
     &     file = 'Vexnor_StaticmatParam.dat',
     &     action = 'write', pad= 'yes')

        write (11, *) "(mat"
        write (11, *) "  (Vexnor_NUMPROCS ", Vexnor_NUMPROCS,")"
        write (11, *) "  (Vexnor_SAMPDIST ", Vexnor_SAMPDIST,")"
      endif
c     ----------------------------------------

c     ---- Start tune
c     -----------------------------------------
      F1(1)=1
      F1(2)=2
      F1(3)=3
      if (Vexnor_ENDTUNESIZE .gt. NN) then
        if (myid .eq. 0) then
          print *, "Vexnor_ATexecStaticmat: Vexnor_ENDTUNESIZE",
     &      Vexnor_ENDTUNESIZE, " exceeds the largest problem size",
     &      NN, " of the tuning routine."
        endif
        call MPI_FINALIZE(ierr)
        stop 1
      endif
      do iloop_n=Vexnor_STARTTUNESIZE,
     &           Vexnor_ENDTUNESIZE,
     &           Vexnor_SAMPDIST

        do iloop_static=1, 3

          iusw1 = F1(iloop_static)

          N = iloop_n
          NX = iloop_n
          NY = iloop_n
          NZ = iloop_n
          b = 1

          call MPI_BARRIER(MPI_COMM_WORLD, ierr)
          t1 = MPI_WTIME()

          call Vexnor_Staticmat(n, a, b, iusw1)

          call MPI_BARRIER(MPI_COMM_WORLD, ierr)
          t2 = MPI_WTIME()
          t_all = t2 - t1
          call MPI_ALLREDUCE(t_all, bt, 1, MPI_DOUBLE_PRECISION,
     &           MPI_MAX, MPI_COMM_WORLD, ierr)
          t_all = bt

c          if (Vexnor_DEBUG .ge. 1)then
c            if (myid .eq. 0) then
c              print *, "N=",iloop_n, "iusw1=", iusw1, t_all
c            endif
c          endif

          if (iloop_static .eq. 1) then
            dBestTime1 = t_all
            iBestSw1 = F1(1)
          else
            if (t_all .lt. dBestTime1) then
              dBestTime1 = t_all
              iBestSw1 = F1(iloop_static)
            endif
          endif

        enddo

c       --- file write
        if (myid .eq. 0) then
          write (11, *) "  (Vexnor_PROBSIZE ", iloop_n, " "
          write (11, *) "     (mat_I ", iBestSw1,")"
          write (11, *) "  )"
        endif
c       -----------------------------------------
      enddo

c     --- file close
      if (myid .eq. 0) then
        write (11, *) ")"
        close(11, status = 'keep')
      endif
c     ---------------------------------------------

      return
      end
c     ==== End of Static Optimization Routines
c     ==============================================================


)f");
}

// A Static region ahead of it makes the Dynamic region the second of two,
// so its progress entry is ExecState(2).
const char kStaticAndDynamic[] =
    "      subroutine work(a, b, n, nx)\n"
    "      integer n, nx\n"
    "      real*8 a(n,n), b(nx)\n"
    "!Vexnor$ Vexnor_ENDTUNESIZE = 400\n"
    "!Vexnor$ static select region start\n"
    "!Vexnor$ name mat\n"
    "      a(1,1) = 0\n"
    "!Vexnor$ static select region end\n"
    "!Vexnor$ dynamic select region start\n"
    "!Vexnor$ name dyn\n"
    "!Vexnor$ varied (p) from 1 to 2\n"
    "      a(1,1) = b(1) + p\n"
    "!Vexnor$ dynamic select region end\n"
    "      end\n";

TEST(TuningRoutine, DynamicDriverWithVisualizationAndDebugPrints) {
  // The Dynamic driver takes N and iBestSw1 as arguments and measures at that one size, so no size
  // loop surrounds its case loop. With visual on, process 0 writes a log header with N as both
  // range ends. Each time the summed time reaches 1.0 it writes the progress (100*0 +
  // 100*(iloop_dynamic-1)/2)/1, which is 50 for the second case. At the end the entry is set to
  // 100.
  TDrivers d(kStaticAndDynamic, true, true);
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  // The dispatcher call passes n and then N before the arrays. The blank-line loops on unit 13 pad
  // the log for cases between sampled values; with F1 = 1, 2 they run from 1 to 0, from 2 to 1 and
  // from 3 to 2, so none of them writes a line.
  EXPECT_EQ(d.Driver(1),
            R"f(c     ==== Dynamic Optimization Routines
c     ==============================================================
      subroutine Vexnor_ATexecDynamicdyn(Vexnor_Routines,N,iBestSw1)
      character*(*) Vexnor_Routines
      integer N
      integer iBestSw1

      include 'VexnorScript.h'

      integer NN
      parameter ( NN = 400 )
      real*8 a(N,N), b(N)


      integer iusw1
      integer F1(2)


      real*8  t1, t2, t_all, bt
      real*8  dBestTime1

      integer inum,iloop_v,LoopCount
      integer ExecState(2)
      character*100 cbuf
      real*8 t_all_sum

c     ---- file create
c     -----------------------------------------
      if (myid .eq. 0) then
        open(11, status = 'replace',
     &     file = 'Vexnor_DynamicdynParam.dat',
     &     action = 'write', pad= 'yes')

        write (11, *) "(dyn"

        LoopCount = 1

        open(12, status = 'old',
     &     file = 'VexnorATLog.dat',
     &     action = 'read', pad= 'yes')

        do iloop_v = 1, 2
          read(12, *) cbuf
          call VexnorCharToNum(cbuf,inum)
          ExecState(iloop_v) = inum
        enddo
        close(12, status = 'keep')

        open(13, status = 'replace',
     &     file = 'VexnorATLog_dyn.dat',
     &     action = 'write', pad= 'yes')
        write (13, *) VEXNOR_NUMPROCS , "NUMPROCS"
        write (13, *) N, "Vexnor_STARTTUNESIZE"
        write (13, *) N, "VEXNOR_ENDTUNESIZE"
        write (13, *) 100, "VEXNOR_SAMPDIST"
        write (13, *) -1, "EndOfHeader"

      endif
c     ----------------------------------------

c     ---- Start tune
c     -----------------------------------------
      F1(1)=1
      F1(2)=2
      t_all_sum = 0

        do iloop_dynamic=1, 2

          iusw1 = F1(iloop_dynamic)

          b = 1

          call MPI_BARRIER(MPI_COMM_WORLD, ierr)
          t1 = MPI_WTIME()

          call Vexnor_Dynamicdyn(n, N, a, b, iusw1)

          call MPI_BARRIER(MPI_COMM_WORLD, ierr)
          t2 = MPI_WTIME()
          t_all = t2 - t1
          call MPI_ALLREDUCE(t_all, bt, 1, MPI_DOUBLE_PRECISION,
     &           MPI_MAX, MPI_COMM_WORLD, ierr)
          t_all = bt

          if (myid .eq. 0) then
            t_all_sum = t_all_sum + t_all
            if(t_all_sum .ge. 1.0) then
              t_all_sum = 0
              inum = 0
              ExecState(2) = (100*inum+
     &                    100*(iloop_dynamic-1)/2)/LoopCount
              open(12, status = 'replace',
     &           file = 'VexnorATLog.dat',
     &           action = 'write', pad= 'yes')

              do iloop_v = 1, 2
                write (12, *) ExecState(iloop_v)
              enddo
              close(12, status = 'keep')
            endif
          endif
          if (myid .eq. 0) then
            if (iloop_dynamic .eq. 1) then
              do iloop_vi = 1, F1(iloop_dynamic)-1
                write (13, *)
              enddo
            endif
            write (13, *) t_all
            if (iloop_dynamic .lt. 2) then
              do iloop_vi = F1(iloop_dynamic)+1, F1(iloop_dynamic+1)-1
                write (13, *)
              enddo
            else
              do iloop_vi = F1(iloop_dynamic)+1,2
                write (13, *)
              enddo
            endif
          endif
          if (Vexnor_DEBUG .ge. 1)then
            if (myid .eq. 0) then
              print *, "N=",N, "iusw1=", iusw1, t_all
            endif
          endif

          if (iloop_dynamic .eq. 1) then
            dBestTime1 = t_all
            iBestSw1 = F1(1)
          else
            if (t_all .lt. dBestTime1) then
              dBestTime1 = t_all
              iBestSw1 = F1(iloop_dynamic)
            endif
          endif

        enddo

        if (Vexnor_DEBUG .ge. 1)then
          if (myid .eq. 0) then
             print *, "N=",N, "BestSw=",iBestSW1
          endif
        endif
c       --- file write
        if (myid .eq. 0) then
          write (11, *) "  (Vexnor_PROBSIZE ", N, " "
          write (11, *) "     (dyn_I ", iBestSw1,")"
          write (11, *) "  )"
        endif
c       -----------------------------------------

c     --- file close
      if (myid .eq. 0) then
        write (11, *) ")"
        close(11, status = 'keep')
              ExecState(2) = 100
              open(12, status = 'replace',
     &           file = 'VexnorATLog.dat',
     &           action = 'write', pad= 'yes')

              do iloop_v = 1, 2
                write (12, *) ExecState(iloop_v)
              enddo
              close(12, status = 'keep')
              close(13, status = 'keep')
      endif
c     ---------------------------------------------

      return
      end
c     ==== End of Dynamic Optimization Routines
c     ==============================================================


)f");
}

// The lines the switches add to an Install or Static driver, and the
// places where a Dynamic driver names N instead of the loop's iloop_n.
struct TSwitchCase {
  // Region is 0 for the Static region and 1 for the Dynamic region of kStaticAndDynamic. Expected
  // holds driver lines, blank ones included, that must appear in that driver.
  const char* Name;
  size_t Region;
  bool Visual;
  bool Debug;
  std::vector<std::string> Expected;
};

// Lets gtest print a case by its name alone in failure messages.
void PrintTo(const TSwitchCase& c, std::ostream* os) { *os << c.Name; }

// The Static region of kStaticAndDynamic has one case, hence the divisor 1 in ExecState(1),
// against 2 for the two-case Dynamic region. LoopCount counts problem sizes: a range from 100 to
// 400 with Vexnor_SAMPDIST 100 gives (300 + 100) / 100 = 4. The Static log header names the range
// variables, where the Dynamic one writes N and 100.
const TSwitchCase kSwitchCases[] = {
    {"StaticProgressCountsProblemSizes", 0, true, false,
     {"        LoopCount = Vexnor_ENDTUNESIZE-Vexnor_STARTTUNESIZE",
      "        LoopCount = LoopCount+Vexnor_SAMPDIST", "        LoopCount = LoopCount/Vexnor_SAMPDIST"}},
    {"StaticProgressOfTheSize", 0, true, false,
     {"              inum = (iloop_n-Vexnor_STARTTUNESIZE)/Vexnor_SAMPDIST",
      "              ExecState(1) = (100*inum+",
      "     &                    100*(iloop_static-1)/1)/LoopCount"}},
    {"StaticLogHeaderHasTheRange", 0, true, false,
     {"        write (13, *) Vexnor_STARTTUNESIZE, \"Vexnor_STARTTUNESIZE\"",
      "        write (13, *) VEXNOR_ENDTUNESIZE, \"VEXNOR_ENDTUNESIZE\"",
      "        write (13, *) VEXNOR_SAMPDIST, \"VEXNOR_SAMPDIST\""}},
    {"StaticBestCasePrint", 0, false, true,
     {"        enddo", "", "        if (Vexnor_DEBUG .ge. 1)then", "          if (myid .eq. 0) then",
      "             print *, \"N=\",iloop_n, \"BestSw=\",iBestSW1", "          endif",
      "        endif", "c       --- file write"}},
    {"StaticMeasurementPrint", 0, false, true,
     {"          if (Vexnor_DEBUG .ge. 1)then", "            if (myid .eq. 0) then",
      "              print *, \"N=\",iloop_n, \"iusw1=\", iusw1, t_all", "            endif",
      "          endif", ""}},
    {"DynamicCommentedPrintNamesN", 1, false, false,
     {"c          if (Vexnor_DEBUG .ge. 1)then", "c            if (myid .eq. 0) then",
      "c              print *, \"N=\",N, \"iusw1=\", iusw1, t_all", "c            endif",
      "c          endif", ""}},
    {"DynamicWithoutDebugHasNoBestCasePrint", 1, false, false,
     {"        enddo", "", "c       --- file write"}},
};

class SwitchCases : public testing::TestWithParam<TSwitchCase> {};

// Each case builds the source again with its own switches, so no driver sees the flags of another
// case.
TEST_P(SwitchCases, WriteTheirLines) {
  const TSwitchCase& c = GetParam();
  TDrivers d(kStaticAndDynamic, c.Visual, c.Debug);
  EXPECT_TRUE(HasLines(d.Driver(c.Region), c.Expected));
}

INSTANTIATE_TEST_SUITE_P(Drivers, SwitchCases, testing::ValuesIn(kSwitchCases),
                         [](const testing::TestParamInfo<TSwitchCase>& info) {
                           return std::string(info.param.Name);
                         });

// Debug is on, so the debug prints are written while every progress and log name must stay absent.
// The patterns "(12" and "(13" catch any open, write or close on units 12 and 13.
TEST(TuningRoutine, WithoutVisualizationNoProgressOrLogFileIsTouched) {
  for (size_t k : {0, 1}) {
    TDrivers d(kStaticAndDynamic, false, true);
    std::string driver = d.Driver(k);
    for (const char* unit : {"(12", "(13", "ExecState", "t_all_sum", "LoopCount"}) {
      EXPECT_EQ(driver.find(unit), std::string::npos) << unit << " in region " << k;
    }
  }
}

// Expected is the single line that gives NN its value; the test looks for it together with "
// integer NN".
struct TSizeCase {
  const char* Name;
  std::string Source;
  std::string Expected;  // the parameter line of NN
};

void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }

// The region has no name directive and no Vexnor_ENDTUNESIZE of its own, so the declarations
// passed in decide NN.
std::string Region(const std::string& declarations) {
  return "      subroutine work(a)\n" + declarations +
         "!Vexnor$ install select region start\n      a = 1\n"
         "!Vexnor$ install select region end\n      end\n";
}

// A Vexnor_ENDTUNESIZE directive, even in lower case, wins over a parameter N. A real value is cut
// to its integer part, so 1000.7 gives 1000. The name may be N or NN in either case. When both are
// declared, the one listed first in the type statement decides (nn here), and its 8*8 is evaluated
// to 64. An n with no parameter value is passed over in favour of nn = 30.
const TSizeCase kSizeCases[] = {
    {"EndTuneSizeBeatsParameterN",
     Region("      integer N\n      parameter (N = 400)\n!Vexnor$ vexnor_endtunesize = 2000\n"),
     "      parameter ( NN = 2000 )"},
    {"ParameterN", Region("      integer N\n      parameter (N = 400)\n"), "      parameter ( NN = 400 )"},
    {"RealParameterNTruncated", Region("      real N\n      parameter (N = 1000.7)\n"),
     "      parameter ( NN = 1000 )"},
    {"ParameterNNInLowerCase", Region("      integer nn\n      parameter (nn = 64)\n"),
     "      parameter ( NN = 64 )"},
    {"FirstInTheVariableListWins",
     Region("      integer nn, n\n      parameter (n = 50)\n      parameter (nn = 8*8)\n"),
     "      parameter ( NN = 64 )"},
    {"NWithoutAValueIsPassedOver",
     "      subroutine work(a, n)\n      integer n\n      parameter (nn = 30)\n"
     "!Vexnor$ install select region start\n      a = n\n!Vexnor$ install select region end\n"
     "      end\n",
     "      parameter ( NN = 30 )"},
};

class SizeCases : public testing::TestWithParam<TSizeCase> {};

// Errors are checked again after Driver, because writing a driver can report errors of its own, as
// a missing size does.
TEST_P(SizeCases, GiveTheLargestProblemSize) {
  const TSizeCase& c = GetParam();
  TDrivers d(c.Source);
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  std::string driver = d.Driver();
  EXPECT_TRUE(HasLines(driver, {"      integer NN", c.Expected}));
  EXPECT_EQ(d.Pipeline.Reporter.Errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SizeCases, testing::ValuesIn(kSizeCases),
                         [](const testing::TestParamInfo<TSizeCase>& info) {
                           return std::string(info.param.Name);
                         });

// There is neither a Vexnor_ENDTUNESIZE directive nor a parameter N or NN, so each driver ends
// after its heading and its include line. The unnamed regions take their number in source order as
// their name: Static1 and Install2.
TEST(TuningRoutine, MissingProblemSizeAbandonsTheDriverAfterItsHeading) {
  TDrivers d("      subroutine work(a, n)\n      integer n\n      real a(n)\n"
             "!Vexnor$ static select region start\n      a(1) = 1\n"
             "!Vexnor$ static select region end\n"
             "!Vexnor$ install select region start\n      a(2) = 1\n"
             "!Vexnor$ install select region end\n      end\n");
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  // Both drivers are written before the check, so there is one error line per driver.
  std::string out = d.Driver(0) + d.Driver(1);
  EXPECT_EQ(out,
            "c     ==== Static Optimization Routines\n"
            "c     ==============================================================\n"
            "      subroutine Vexnor_ATexecStatic1(Vexnor_Routines)\n"
            "      character*7 Vexnor_Routines\n"
            "\n"
            "      include 'VexnorScript.h'\n"
            "\n"
            "c     ==== Install Optimization Routines\n"
            "c     ==============================================================\n"
            "      subroutine Vexnor_ATexecInstall2(Vexnor_Routines)\n"
            "      character*7 Vexnor_Routines\n"
            "\n"
            "      include 'VexnorScript.h'\n"
            "\n");
  // The expected message goes through Sjis so that it matches the line the reporter recorded.
  const std::string error = "error: " + platform::Sjis("parameter (N=)が設定されていません。");
  EXPECT_EQ(d.Pipeline.Reporter.Lines, (std::vector<std::string>{error, error}));
}

// The local copies of the variables the dispatcher receives, for a region
// of the given kind in a subroutine with the given heading and
// declarations.
struct TCopyCase {
  // Declarations holds the subroutine heading and its declarations, Statement holds the region
  // body, and Expected holds the lines LocalCopies should return.
  const char* Name;
  const char* Kind;
  std::string Declarations;
  std::string Statement;
  std::vector<std::string> Expected;
};

void PrintTo(const TCopyCase& c, std::ostream* os) { *os << c.Name; }

// Every case gets Vexnor_ENDTUNESIZE = 500, so NN always has a value and no case fails for a
// missing size.
std::string CopySource(const TCopyCase& c) {
  return c.Declarations + "!Vexnor$ Vexnor_ENDTUNESIZE = 500\n!Vexnor$ " + c.Kind +
         " select region start\n" + c.Statement + "!Vexnor$ " + c.Kind +
         " select region end\n      end\n";
}

// Bounds that name a dummy argument or a size name become NN (N in Dynamic drivers), and so do *
// and a dummy's old final bound 1. A local array such as w(1) keeps its bounds, and lo:hi becomes
// -NN:NN. Assumed lengths become 256 and dummy attributes are dropped. Integer constants keep
// their values, real constants become variables, and implicitly typed names come first. Dynamic
// copies leave out the size names n and nx. In the folded case the line reaches column 72 at
// gamma(NN, and ")" goes to the continuation line.
const TCopyCase kCopyCases[] = {
    {"OneTypeStatementOneLine", "static",
     "      subroutine work(a, b, n)\n      integer n\n      real*8 a(N,N), b(N)\n",
     "      a(1,1) = b(1)\n", {"      integer n", "      real*8 a(NN,NN), b(NN)"}},
    {"SizeNamesAfterBlanksAndInTypePart", "install",
     "      subroutine work(a, b, n, nx, ny, nz)\n      integer n, nx, ny, nz\n"
     "      real*8, dimension(nx, NY) :: a\n      real*8 b(N, nz)\n",
     "      a(1,1) = b(1,1)\n",
     {"      integer n, nx, ny, nz", "      real*8, dimension(NN, NN) :: a",
      "      real*8 b(NN, NN)"}},
    {"ParameterNIsAVariable", "static",
     "      subroutine work(a, b)\n      integer N\n      parameter (N = 400)\n"
     "      real*8 a(N), b(N)\n",
     "      a(1) = b(1) + N\n", {"      integer N", "      real*8 a(NN), b(NN)"}},
    {"UntypedParameterGetsItsImplicitType", "static",
     "      subroutine work(a, b)\n      parameter (n = 400)\n      real a(n), b\n",
     "      a(1) = b + n\n", {"      integer n", "      real a(NN), b"}},
    {"IntegerConstantKeepsItsValue", "install",
     "      subroutine work(a, b, n)\n      integer n, m\n      parameter (m = 5)\n"
     "      real*8 a(m), b(n)\n",
     "      a(1) = b(1)\n",
     {"      integer n", "      integer m", "      parameter ( m = 5 )", "      real*8 a(m), b(NN)"}},
    {"RealConstantIsAVariable", "install",
     "      subroutine work(a, b)\n      real*8 a, b, rate\n      parameter (rate = 2.5)\n",
     "      a = b * rate\n", {"      real*8 a, b", "      real*8 rate"}},
    {"ImplicitlyTypedVariablesFirst", "static", "      subroutine work(a)\n      real a\n",
     "      a = b + kk\n", {"      real b", "      integer kk", "      real a"}},
    {"ImplicitRuleTypeText", "static",
     "      subroutine work(a)\n      implicit real*8 (a-h,o-z)\n      dimension a(10)\n",
     "      a(1) = x\n", {"      real*8 x", "      real*8 a(10)"}},
    {"DimensionOnlyEachWithItsOwnType", "static",
     "      subroutine work(a, kb)\n      dimension a(10), kb(10)\n", "      a(1) = kb(1)\n",
     {"      real a(10)", "      integer kb(10)"}},
    {"DummyAttributesLeftOut", "static",
     "      subroutine work(a, b, n)\n      integer, intent(in) :: n\n"
     "      real*8, intent(inout), dimension(n) :: a\n      real*8, optional :: b\n",
     "      a(1) = b\n",
     {"      integer :: n", "      real*8, dimension(NN) :: a", "      real*8 :: b"}},
    {"DynamicCopiesSizedByItsArgument", "dynamic",
     "      subroutine work(a, b, n, nx)\n      integer n, nx\n      real*8 a(n,n), b(nx)\n",
     "      a(1,1) = b(1)\n", {"      real*8 a(N,N), b(N)"}},
    {"DynamicKeepsOtherConstants", "dynamic",
     "      subroutine work(a)\n      integer n, m\n      parameter (n = 100, m = 3)\n"
     "      real*8 a(m, N)\n",
     "      a(1,1) = 0\n", {"      integer m", "      parameter ( m = 3 )", "      real*8 a(m, N)"}},
    {"AssumedSizeAndLeadingDimension", "static",
     "      subroutine work(a, lda, x)\n      integer lda\n"
     "      double precision a(lda,*), x(*)\n",
     "      x(1) = a(1,1)\n", {"      integer lda", "      double precision a(NN,NN), x(NN)"}},
    {"OldAssumedSizeAndDummyBounds", "static",
     "      subroutine work(a, lda, y, m)\n      integer lda, m\n"
     "      real a(lda, 1), y(0:m), w(1)\n",
     "      y(1) = a(1,1) + w(1)\n", {"      integer lda, m", "      real a(NN, NN), y(0:NN), w(1)"}},
    {"VariableLowerBound", "install",
     "      subroutine work(z, lo, hi)\n      integer lo, hi\n      real z(lo:hi, 3)\n",
     "      z(1,1) = 0\n      z(2,2) = z(1,1)\n", {"      integer lo, hi", "      real z(-NN:NN, 3)"}},
    {"AssumedLengthCharacters", "static",
     "      subroutine work(s, t, u, m)\n      integer m\n      character*(*) s\n"
     "      character(len=*) t\n      character(m) u\n",
     "      s(1:1) = t(1:1) // u(1:1)\n",
     {"      integer m", "      character*(256) s", "      character(len=256) t",
      "      character(256) u"}},
    {"AssumedShapeAndAllocatableAreExplicitShape", "static",
     "      subroutine work(a, b, n)\n      integer n\n      real(8), intent(inout) :: a(:)\n"
     "      real(8), dimension(0:, :) :: b\n      real(8), allocatable :: c(:)\n",
     "      a(1) = b(0,1) + c(1)\n",
     {"      real(8) :: a(NN)", "      real(8), dimension(0:NN,NN) :: b",
      "      real(8) :: c(NN)"}},
    {"DynamicCopiesReplaceTheirBoundsByN", "dynamic",
     "      subroutine work(a, lda, x)\n      integer lda\n      real*8 a(lda,*), x(*)\n",
     "      x(1) = a(1,1)\n", {"      integer lda", "      real*8 a(N,N), x(N)"}},
    {"LongLineFolded", "static",
     "      subroutine work(alpha_values, beta_values, gamma, n)\n      integer n\n"
     "      double precision alpha_values(N,N), beta_values(N,N), gamma(N)\n",
     "      alpha_values(1,1) = beta_values(1,1) + gamma(1)\n",
     {"      integer n",
      "      double precision alpha_values(NN,NN), beta_values(NN,NN), gamma(NN",
      "     &)"}},
};

class CopyCases : public testing::TestWithParam<TCopyCase> {};

TEST_P(CopyCases, DeclareTheLocalCopies) {
  const TCopyCase& c = GetParam();
  TDrivers d(CopySource(c));
  // The reporter's lines are printed on failure, so a declaration the pipeline rejects shows its
  // message.
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << testing::PrintToString(d.Pipeline.Reporter.Lines);
  // Compares the copies exactly and in order, so an extra, missing or reordered declaration fails.
  EXPECT_EQ(LocalCopies(d.Driver()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CopyCases, testing::ValuesIn(kCopyCases),
                         [](const testing::TestParamInfo<TCopyCase>& info) {
                           return std::string(info.param.Name);
                         });

// A routine in the style of the reference BLAS: its copies are declared
// with NN (N in a Dynamic driver) for every bound a local cannot have, and
// before each timed call every input gets its value, then the setup block
// runs, statement lines included.
std::string KmvSource(const std::string& kind) {
  // The setup sub region holds both a statement and a directive line, "!Vexnor$ alpha = 2.5d0".
  // The driver writes the directive line as the statement "      alpha = 2.5d0".
  return "      subroutine kmv(trans, m, n, alpha, a, lda, x, incx, y, done, s)\n"
         "      character*1 trans\n      character*(*) s\n      integer m, n, lda, incx\n"
         "      double precision alpha, a(lda,*), x(*), y(*)\n      logical done\n"
         "!Vexnor$ Vexnor_ENDTUNESIZE = 300\n!Vexnor$ " + kind + " select region start\n"
         "!Vexnor$ setup sub region start\n      m = n / 2\n!Vexnor$ alpha = 2.5d0\n"
         "!Vexnor$ setup sub region end\n"
         "      if (.not. done .and. trans .eq. s(1:1)) then\n"
         "        do 20 j = 1, n\n          do 10 i = 1, m\n"
         "            y(i) = y(i) + alpha * a(i,j) * x(1 + (j-1)*incx)\n"
         "   10     continue\n   20   continue\n      end if\n"
         "!Vexnor$ " + kind + " select region end\n      end\n";
}

// Inputs get a value by type before each timed call: characters get ' ', logicals .false., reals
// and incx 1, and m and lda the problem size (iloop_n in the Static driver, N in the Dynamic one).
// The setup lines follow the inputs, with their directives turned into comments, and come before
// the barrier. The Dynamic copies leave n out of the integer line, since N is an argument of that
// driver.
TEST(TuningRoutine, CopiesOfABlasStyleRoutineAndTheirInputs) {
  struct {
    const char* Kind;
    std::vector<std::string> Copies;
    std::vector<std::string> Inputs;
  } cases[] = {
      {"static",
       {"      character*1 trans", "      character*(256) s", "      integer m, n, lda, incx",
        "      double precision alpha, a(NN,NN), x(NN), y(NN)", "      logical done"},
       {"          NZ = iloop_n", "          trans = ' '", "          s = ' '",
        "          m = iloop_n", "          lda = iloop_n", "          incx = 1",
        "          alpha = 1", "          a = 1", "          x = 1", "          y = 1",
        "          done = .false.", "c!Vexnor$ setup sub region start", "      m = n / 2",
        "      alpha = 2.5d0", "c!Vexnor$ setup sub region end", "",
        "          call MPI_BARRIER(MPI_COMM_WORLD, ierr)"}},
      {"dynamic",
       {"      character*1 trans", "      character*(256) s", "      integer m, lda, incx",
        "      double precision alpha, a(N,N), x(N), y(N)", "      logical done"},
       {"          iusw1 = F1(iloop_dynamic)", "", "          trans = ' '", "          s = ' '",
        "          m = N", "          lda = N", "          incx = 1", "          alpha = 1",
        "          a = 1", "          x = 1", "          y = 1", "          done = .false.",
        "c!Vexnor$ setup sub region start", "      m = n / 2", "      alpha = 2.5d0",
        "c!Vexnor$ setup sub region end", "", "          call MPI_BARRIER(MPI_COMM_WORLD, ierr)"}},
  };
  for (const auto& c : cases) {
    TDrivers d(KmvSource(c.Kind));
    ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << testing::PrintToString(d.Pipeline.Reporter.Lines);
    const std::string driver = d.Driver();
    EXPECT_EQ(LocalCopies(driver), c.Copies) << c.Kind;
    // The Static inputs follow "          NZ = iloop_n", and the Dynamic inputs follow the case
    // selection and a blank line.
    EXPECT_TRUE(HasLines(driver, c.Inputs)) << c.Kind;
  }
}

// The driver of a region with Fortran 90 declarations: the unit's USE
// statements right after the heading, the constants that give kinds before
// the copies, copies of open shape declared with NN and handed over with
// their lower bounds and the problem size.
TEST(TuningRoutine, ModernDeclarationsInTheDriver) {
  // The USE statement is written with " : " and placed right after the heading. dp and wp, which
  // give kinds, are split one per line ahead of the other copies. m, a plain constant, becomes an
  // integer with an old-style parameter line.
  TDrivers d("      subroutine work(n, a, b, c)\n      use kinds, only: sp\n"
             "      integer, intent(in) :: n\n"
             "      integer, parameter :: dp = kind(1.0d0), wp = dp, m = 3\n"
             "      real(kind=wp), intent(inout) :: a(:)\n"
             "      real(8), dimension(0:, :) :: b\n      real(sp), allocatable :: c(:)\n"
             "!Vexnor$ Vexnor_ENDTUNESIZE = 50\n!Vexnor$ static select region start\n"
             "      a(n) = b(0, 1) + c(1) + m\n!Vexnor$ static select region end\n      end\n");
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  const std::string driver = d.Driver();
  EXPECT_TRUE(HasLines(driver, {"      subroutine Vexnor_ATexecStatic1(Vexnor_Routines)",
                                "      use kinds, only : sp", "      character*7 Vexnor_Routines"}));
  EXPECT_EQ(LocalCopies(driver),
            (std::vector<std::string>{"      integer, parameter :: dp = kind(1.0d0)",
                                      "      integer, parameter :: wp = dp", "      integer :: n",
                                      "      integer m", "      parameter ( m = 3 )",
                                      "      real(kind=wp) :: a(NN)",
                                      "      real(8), dimension(0:NN,NN) :: b",
                                      "      real(sp) :: c(NN)"}));
  // Each open-shape dummy is passed with its lower bound and iloop_n for every dimension: one pair
  // each for a and c, two pairs for b. The call does not fit in 72 columns and is cut into three
  // lines, even inside lbound(b,1) and iusw1.
  EXPECT_TRUE(HasLines(
      driver,
      {"          call Vexnor_Static1(n, m, a, lbound(a,1), iloop_n, b, lbound(b",
       "     &,1), iloop_n, lbound(b,2), iloop_n, c, lbound(c,1), iloop_n, iusw",
       "     &1)"}));
}

// A real named constant is a variable of the driver: it keeps the value
// the source gives it, zero included.
TEST(TuningRoutine, RealConstantsKeepTheirValues) {
  // The value 0.0d0 is written as 0d0, 0.5d0 stays as written, and both assignments follow the
  // input x = 1.
  TDrivers d("      subroutine work(x)\n      double precision x, zero, half\n"
             "      parameter (zero = 0.0d0, half = 0.5d0)\n"
             "!Vexnor$ Vexnor_ENDTUNESIZE = 50\n!Vexnor$ static select region start\n"
             "      x = x * half + zero\n!Vexnor$ static select region end\n      end\n");
  EXPECT_TRUE(HasLines(d.Driver(), {"          NZ = iloop_n", "          x = 1",
                                    "          zero = 0d0", "          half = 0.5d0", ""}));
}

// The four size names n, nx, ny and nz are passed as n, N, N and N. The copy of a has N for each
// bound, and none of the size names gets a copy of its own.
TEST(TuningRoutine, DynamicDispatcherCallGetsNForEverySizeName) {
  TDrivers d("      subroutine work(a, n, nx, ny, nz)\n      integer n, nx, ny, nz\n"
             "      real*8 a(nx, ny, nz)\n!Vexnor$ Vexnor_ENDTUNESIZE = 500\n"
             "!Vexnor$ dynamic select region start\n      a(1,1,1) = n\n"
             "!Vexnor$ dynamic select region end\n      end\n");
  std::string driver = d.Driver();
  EXPECT_TRUE(HasLine(driver, "          call Vexnor_Dynamic1(n, N, N, N, a, iusw1)")) << driver;
  EXPECT_EQ(LocalCopies(driver), (std::vector<std::string>{"      real*8 a(N, N, N)"}));
}

// Cost rules with and without sub regions.
struct TRuleCase {
  // Body is the region body placed in the Static source below; Expected holds lines that must
  // appear in its driver.
  const char* Name;
  std::string Body;
  std::vector<std::string> Expected;
};

void PrintTo(const TRuleCase& c, std::ostream* os) { *os << c.Name; }

// Cases are numbered across sub regions. Three cases of p and then one more make the second sub
// region's condition case(4); in the next source, one case and then three give case(1) and
// case(2:4). A true condition sets t_all to 0, and an estimated cost replaces t_all by dble of the
// expression. Without sub regions no select case is written and the rule is indented 12 columns.
// The long cost reaches column 72 at 5.0 and is cut there.
const TRuleCase kRuleCases[] = {
    {"ConditionOnTheSecondSubRegion",
     "!Vexnor$ select sub region start\n!Vexnor$ varied (p) from 1 to 3\n      a = p\n"
     "!Vexnor$ select sub region end\n"
     "!Vexnor$ select sub region start\n!Vexnor$ according (N .gt. 100)\n      a = 0\n"
     "!Vexnor$ select sub region end\n",
     {"          t_all = bt", "", "          select case(iusw1)", "            case(4)",
      "              if ((N .gt. 100)) then", "                t_all = 0", "              endif",
      "          end select", "", "c          if (Vexnor_DEBUG .ge. 1)then"}},
    {"EstimatedCostOnARangeOfCases",
     "!Vexnor$ select sub region start\n!Vexnor$ according estimated 3*N\n      a = 1\n"
     "!Vexnor$ select sub region end\n"
     "!Vexnor$ select sub region start\n!Vexnor$ varied (p) from 1 to 3\n"
     "!Vexnor$ according estimated N*p\n      a = p\n!Vexnor$ select sub region end\n",
     {"          select case(iusw1)", "            case(1)", "              t_all = dble(3*N)",
      "            case(2:4)", "              t_all = dble(N*p)", "          end select", ""}},
    {"EstimatedWithoutSubRegions", "!Vexnor$ according estimated 2.0d0*N*N\n      a = 1\n",
     {"          t_all = bt", "", "            t_all = dble(2.0d0*N*N)", ""}},
    {"ConditionWithoutSubRegions", "!Vexnor$ according N .lt. 8\n      a = 1\n",
     {"            if (N .lt. 8) then", "              t_all = 0", "            endif", ""}},
    {"KeywordsInCapitals", "!Vexnor$ ACCORDING Estimated 2*N\n      a = 1\n",
     {"            t_all = dble(2*N)"}},
    {"LongExpressionFolded",
     "!Vexnor$ according estimated 1.0d0*N*N*N + 2.0d0*N*N + 3.0d0*N + 4.0d0 + 5.0d0\n"
     "      a = 1\n",
     {"            t_all = dble(1.0d0*N*N*N + 2.0d0*N*N + 3.0d0*N + 4.0d0 + 5.0",
      "     &d0)"}},
};

class RuleCases : public testing::TestWithParam<TRuleCase> {};

TEST_P(RuleCases, ReplaceTheMeasuredTime) {
  const TRuleCase& c = GetParam();
  // The parameter nn = 100 gives the driver a size, and the dummy N is the name the rules use.
  TDrivers d("      subroutine work(a, N)\n      integer N\n      parameter (nn = 100)\n"
             "!Vexnor$ static select region start\n" +
             c.Body + "!Vexnor$ static select region end\n      end\n");
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << testing::PrintToString(d.Pipeline.Reporter.Lines);
  EXPECT_TRUE(HasLines(d.Driver(), c.Expected));
}

INSTANTIATE_TEST_SUITE_P(Drivers, RuleCases, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<TRuleCase>& info) {
                           return std::string(info.param.Name);
                         });

// The pripro lines stand between the inputs and the first barrier, so they run before the timing
// starts; the postpro lines follow t_all = bt, after the time has been taken. Directive lines
// become comments starting with "c", and statements keep their own columns.
TEST(TuningRoutine, PreAndPostProcessingAroundTheTimedCall) {
  TDrivers d("      subroutine work(a)\n      parameter (nn = 100)\n"
             "!Vexnor$ install select region start\n"
             "!Vexnor$ pripro sub region start\n      a = 0\n!Vexnor$ pripro sub region end\n"
             "      a = a + 1\n"
             "!Vexnor$ postpro sub region start\n      print *, a\n"
             "!Vexnor$ postpro sub region end\n"
             "!Vexnor$ install select region end\n      end\n");
  EXPECT_TRUE(HasLines(d.Driver(),
                       {"          NZ = iloop_n", "", "c!Vexnor$ pripro sub region start",
                        "      a = 0", "c!Vexnor$ pripro sub region end", "",
                        "          call MPI_BARRIER(MPI_COMM_WORLD, ierr)",
                        "          t1 = MPI_WTIME()", "", "          call Vexnor_Install1(a, iusw1)",
                        "", "          call MPI_BARRIER(MPI_COMM_WORLD, ierr)"}));
  EXPECT_TRUE(HasLines(d.Driver(),
                       {"          t_all = bt", "", "c!Vexnor$ postpro sub region start",
                        "      print *, a", "c!Vexnor$ postpro sub region end", "",
                        "c          if (Vexnor_DEBUG .ge. 1)then"}));
}

// Sampled cases are measured in ascending order; without sampled cases
// every case is measured.
TEST(TuningRoutine, FittingRegionsMeasureTheirSampledCases) {
  // Sampled points are sorted and ranges expanded, so (4, 1-2) gives 1, 2 and 4. With no sampled
  // list, all four cases are measured.
  struct {
    const char* Fitting;
    std::vector<std::string> Assignments;
  } cases[] = {
      {"!Vexnor$ fitting least-squares 2 sampled (4, 1-2)\n",
       {"      F1(1)=1", "      F1(2)=2", "      F1(3)=4", ""}},
      {"!Vexnor$ fitting least-squares 2\n",
       {"      F1(1)=1", "      F1(2)=2", "      F1(3)=3", "      F1(4)=4", ""}},
  };
  for (const auto& c : cases) {
    TDrivers d(std::string("      subroutine work(a)\n      parameter (nn = 100)\n"
                           "!Vexnor$ install select region start\n") +
               c.Fitting + "!Vexnor$ varied (p) from 1 to 4\n      a = p\n"
                           "!Vexnor$ install select region end\n      end\n");
    ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << c.Fitting;
    std::string driver = d.Driver();
    // Assignments ends with an empty line, so its size less one is the number of measured cases: 4
    // entries give 3.
    const std::string measured = std::to_string(c.Assignments.size() - 1);
    EXPECT_TRUE(HasLines(driver, c.Assignments)) << c.Fitting;
    // The measured count sets both the length of F1 and the upper end of the case loop.
    EXPECT_TRUE(HasLine(driver, "      integer F1(" + measured + ")")) << c.Fitting;
    EXPECT_TRUE(HasLine(driver, "        do iloop_install=1, " + measured)) << c.Fitting;
  }
}

// A region of 8 cases fitted by order 2 over sampled cases, in its kind.
std::string FittingSource(const std::string& kind, const std::string& sampled,
                          const std::string& order = "2", const std::string& cases = "8") {
  // With the defaults the region has cases 1 to 8 and order 2. The name mat appears in the fitting
  // file names.
  return "      subroutine work(a)\n      parameter (nn = 100)\n!Vexnor$ " + kind +
         " select region start\n!Vexnor$ name mat\n!Vexnor$ varied (p) from 1 to " + cases +
         "\n!Vexnor$ fitting least-squares " + order + " sampled " + sampled +
         "\n      a = p\n!Vexnor$ " + kind + " select region end\n      end\n";
}

// The lines of a text written in UTF-8, as the driver writes them.
std::vector<std::string> SjisLines(const char* text) { return Lines(platform::Sjis(text)); }

// The five fitting blocks of an Install driver, each at its place between
// the lines that surround it; the driver also stops before measuring when
// the tuning range has more problem sizes than the fit holds.
TEST(TuningRoutine, FittingBlocksStandAtTheirPlaces) {
  // For (1, 4, 8), nparm is 8 from the cases, n_lsm is 3 from the sampled points, and m_lsm is 2
  // from the order.
  TDrivers d(FittingSource("install", "(1, 4, 8)"));
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  const std::string driver = d.Driver();

  // The fitting arrays are declared between the copy of a and the case variables, so they take no
  // part in LocalCopies' blank-line boundary... the copies end at "real a" and the blank line
  // after it.
  EXPECT_TRUE(HasLines(driver, SjisLines(R"f(      parameter ( NN = 100 )
      real a

c     !!!!!! fitting用
c     === for estimation using Least Square Method
c        ===  for sumipling data
      real*8  xDim(0:VexnorLSM_MAX_N-1, 0:VexnorLSM_MAX_NPARM-1)
      real*8  yEst(0:VexnorLSM_MAX_N-1, 0:VexnorLSM_MAX_NPARM-1)
      real*8  x(0:VexnorLSM_MAX_N-1)
      real*8  y(0:VexnorLSM_MAX_N-1)
c        === for target coefficients
      real*8  a_lsm(0:VexnorLSM_MAX_M)
      real*8  aa_lsm(0:VexnorLSM_MAX_M, 0:VexnorLSM_MAX_NPARM-1)
c     !!!!!! fitting用終り

      integer iusw1
      integer F1(3))f")));

  // nsamp is counted with the same bounds as the tuning loop and before the NN check, so it equals
  // the number of problem sizes that will be measured.
  EXPECT_TRUE(HasLines(driver, SjisLines(R"f(      F1(1)=1
      F1(2)=4
      F1(3)=8

c     !!!!!! fitting用変数
c     !!! variedから推定する最大パラメタ組合せ数
      nparm = 8

c     !!! パラメタの変化数 / sampled 指定子から算出
      n_lsm = 3

c     !!! 行列サイズに関するサンプル点の個数
      nsamp = 0
      do iloop_n=Vexnor_STARTTUNESIZE,
     &           Vexnor_ENDTUNESIZE,
     &           Vexnor_SAMPDIST
         nsamp = nsamp + 1
      enddo



c     !!! fitting least squares で指定した次元数
      m_lsm = 2

c     !!! サンプリング点インデックス初期化
      isamp_indx = 0

c      print *, "nparm = ", nparm
c      print *, "nsamp = ", nsamp
c      print *, "m_lsm = ", m_lsm

      if (Vexnor_ENDTUNESIZE .gt. NN) then)f")));

  // The nsamp check follows the NN check and stops every process before any measuring, so the
  // fitting arrays are never filled past VexnorLSM_MAX_N sizes.
  EXPECT_TRUE(HasLines(driver, SjisLines(R"f(        stop 1
      endif
      if (nsamp .gt. VexnorLSM_MAX_N) then
        if (myid .eq. 0) then
          print *, "Vexnor_ATexecInstallmat: the tuning range has",
     &      nsamp, " problem sizes; the least-squares fit",
     &      " takes at most", VexnorLSM_MAX_N
        endif
        call MPI_FINALIZE(ierr)
        stop 1
      endif
      do iloop_n=Vexnor_STARTTUNESIZE,)f")));

  // x and y are filled by case index from 0, holding the sampled value and its time. After the
  // case loop, F1(3), the last sampled case, is compared with the case count 8, and only the
  // estimating branch passes iBestSW1 to take the estimate.
  EXPECT_TRUE(HasLines(driver, SjisLines(R"f(              iBestSw1 = F1(iloop_install)
            endif
          endif

c         !!!!!! fitting用変数設定
          x(iloop_install-1) = dble(F1(iloop_install))
          y(iloop_install-1) = t_all

c          print *, iloop_install-1,x(iloop_install-1),y(iloop_install-1)

        enddo

c       ------ fitting処理

c       !!!! 以下のF1(3) と 8 は、sampledの個数と、variedの個数から判断
c           -> sampledの点がvariedの全領域を調べているか判断し、
c              全数判断していれば、最適値を選択
        if (F1(3) .eq. 8) then
c         !!! sampled 指定子なし
c         === if all parameters are mesured or communication optimization
c                then this selects the mesured parameter.
           if (myid .eq. 0) then
              print *, "All parameters are mesured. "
              print *, "So, I will select the measured pararameter."
           endif

c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
c         ! 変更点                         !
c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
c         === using LSM
c         === Parameter Estimated routine for fixing dimansion
c                 and add estimated costs for all range of the parameter
          call VexnorLSM_Est_ParamFxDim(x(0), y(0), n_lsm, m_lsm,
     &           a_lsm(0),  iloop_n, nparm, isamp_indx,
     &           xDim(0,0), yEst(0,0), idummy)
          isamp_indx = isamp_indx + 1
          if (myid .eq. 0) then
             print *, "Best Parameter: ", iBestSW1
          endif
c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!
c         ! 変更点の終り                   !
c         !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!

        else

c         !!! sampled 指定子あり
c         === using LSM
c         === Parameter Estimated routine for fixing dimansion
c                 and add estimated costs for all range of the parameter
          call VexnorLSM_Est_ParamFxDim(x(0), y(0), n_lsm, m_lsm,
     &           a_lsm(0),  iloop_n, nparm, isamp_indx,
     &           xDim(0,0), yEst(0,0), iBestSW1)
          isamp_indx = isamp_indx + 1
          if (myid .eq. 0) then
             print *, "Estimated Best Parameter: ", iBestSW1
          endif
        endif
c       -----------------------------------------

c       --- file write)f")));

  // Process 0 alone opens, writes and closes the fitting result file.
  EXPECT_TRUE(HasLines(driver, SjisLines(R"f(c     ---------------------------------------------

c     !!!!!!!! fitting処理
c     === for LSM to estimate variable dimension
c       === Input xDim, yEst

c      if (myid. eq. 0) then
c        print *, "nsamp=",nsamp, "/ nparm=",nparm
c        do i=0, nsamp-1
c          write(6, 1919) (xDim(i,isw),isw=0, nparm-1)
c        enddo
c        print *, 
c        do i=0, nsamp-1
c          write(6, 1919) (yEst(i,isw),isw=0, nparm-1)
c        enddo
c 1919   format(' ', 20F10.5)
c      endif


c       === 全組合せ数がデータの総数となる。
        n_lsm = nparm

        call VexnorLSM_lsm_DimEst(xDim(0,0), yEst(0,0),
     &               n_lsm, m_lsm, aa_lsm(0,0), nparm, nsamp)


      do isw=1, nparm
        do iii=0, nsamp-1
           xDim(iii, isw-1)=0.0d0
        enddo
      enddo

      do isw=1, nparm
        do iii=0, nsamp-1
          yEst(iii, isw-1)=0.0d0
        enddo
      enddo

c     === Output is aa_lsm.
c       ===  Output
      if (myid .eq. 0) then
         open(10, status = 'replace', file = 'mat_I_LSM.dat',
     &       action = 'write', pad= 'yes')
      do isw=1, nparm
         write (10, 1001) dble(isw),
     &       (aa_lsm(iii, isw-1), iii=0, m_lsm)
 1001    format(D20.10, 20D20.10)
      enddo
      close(10, status = 'keep')
      endif

      if (myid .eq. 0) then
        print *, "Output Parameters =============================="
        do isw=1, nparm
          print *, "Parameter No.: ", isw
          print *, "Sample Points: ", n_lsm, " / Formula Order: ", m_lsm
          print *, "Calculated Coefficients: "
          do iii=0, m_lsm
            print *, aa_lsm(iii, isw-1), " * x^", m_lsm-iii
          enddo
        enddo
c       === End of Output
      endif
c     !!!!!!!! fitting処理の終り
c     !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!

      return)f")));
}

// The test after the case loop compares the last sampled case with the
// case count, whatever lies between: (1, 4, 6) tests F1(3) against 8 too
// (false at run time, so the estimated best case is recorded).
TEST(TuningRoutine, FittingSelectionComparesTheLastSampledCase) {
  struct {
    const char* Sampled;
    std::vector<std::string> Cases;
  } cases[] = {
      {"(1, 4, 8)", {"      F1(1)=1", "      F1(2)=4", "      F1(3)=8"}},
      {"(1, 4, 6)", {"      F1(1)=1", "      F1(2)=4", "      F1(3)=6"}},
  };
  // Both lists have three points, so F1(3) is the last one. Both drivers still compare it with 8,
  // the case count.
  for (const auto& c : cases) {
    TDrivers d(FittingSource("install", c.Sampled));
    ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << c.Sampled;
    const std::string driver = d.Driver();
    EXPECT_TRUE(HasLine(driver, "      integer F1(3)")) << c.Sampled;
    EXPECT_TRUE(HasLines(driver, c.Cases)) << c.Sampled;
    for (const char* line : {"      nparm = 8", "      n_lsm = 3", "      m_lsm = 2",
                             "        if (F1(3) .eq. 8) then"}) {
      EXPECT_TRUE(HasLine(driver, line)) << c.Sampled << ": " << line;
    }
  }
}

// Static and Dynamic regions fit too: the sample lines name the driver's
// own case loop, and a Dynamic driver fits at the one size N it is called
// with and has no tuning range to count or check.
TEST(TuningRoutine, FittingInStaticAndDynamicDriversUsesTheirOwnLoopAndSize) {
  // In the Static driver the sample lines use iloop_static and the fit receives iloop_n. In the
  // Dynamic driver nsamp is set to 1, the fit receives N, and neither the size loop nor the nsamp
  // check is written. The letter in the result file name follows the kind: S or D.
  struct {
    const char* Kind;
    std::vector<std::vector<std::string>> Present;
    std::vector<std::string> Absent;
  } cases[] = {
      {"static",
       {{"          x(iloop_static-1) = dble(F1(iloop_static))",
         "          y(iloop_static-1) = t_all"},
        {"     &           a_lsm(0),  iloop_n, nparm, isamp_indx,"},
        {"         open(10, status = 'replace', file = 'mat_S_LSM.dat',"},
        {"      if (nsamp .gt. VexnorLSM_MAX_N) then"}},
       {"iloop_install"}},
      {"dynamic",
       {{"          x(iloop_dynamic-1) = dble(F1(iloop_dynamic))",
         "          y(iloop_dynamic-1) = t_all"},
        {SjisLines("c     !!! 行列サイズに関するサンプル点の個数")[0], "      nsamp = 1", ""},
        {"     &           a_lsm(0),  N, nparm, isamp_indx,"},
        {"         open(10, status = 'replace', file = 'mat_D_LSM.dat',"}},
       {"iloop_install", "iloop_n", "VexnorLSM_MAX_N)"}},
  };
  for (const auto& c : cases) {
    TDrivers d(FittingSource(c.Kind, "(1, 4, 6)"));
    ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << c.Kind;
    const std::string driver = d.Driver();
    for (const std::vector<std::string>& lines : c.Present) {
      EXPECT_TRUE(HasLines(driver, lines)) << c.Kind;
    }
    for (const std::string& part : c.Absent) {
      EXPECT_EQ(driver.find(part), std::string::npos) << c.Kind << ": " << part;
    }
  }
}

// The fitting arrays hold 4096 cases, 512 measured cases (the sampled ones,
// or every case without a sampled list) and order 9: a region beyond them
// is reported and gets no driver. At the bounds a region is written.
TEST(TuningRoutine, FittingRegionsBeyondTheArraysAreReported) {
  using platform::Sjis;
  // AtTheBounds uses 4096 cases, 512 sampled points from 1-512 and order 9, and must write a
  // driver with no error. An empty sampled list "()" counts all 600 cases as measured.
  struct {
    const char* Name;
    std::string Source;
    std::vector<std::string> Errors;
  } cases[] = {
      {"AtTheBounds", FittingSource("install", "(1-512)", "9", "4096"), {}},
      {"TooManyCases",
       FittingSource("install", "(1, 4097)", "2", "4097"),
       {Sjis("fitting を使うリージョンのケース数 4097 が上限 4096 を超えています。 [mat]")}},
      {"TooManySampled",
       FittingSource("install", "(1-513)", "2", "600"),
       {Sjis("fitting で計測するケース (sampled の点、指定がなければ全ケース) の数 513 が上限 "
             "512 を超えています。 [mat]")}},
      {"EveryCaseMeasured",
       FittingSource("static", "()", "2", "600"),
       {Sjis("fitting で計測するケース (sampled の点、指定がなければ全ケース) の数 600 が上限 "
             "512 を超えています。 [mat]")}},
      {"OrderTooHigh",
       FittingSource("install", "(1, 8)", "10"),
       {Sjis("fitting の次数 10 が 0 から 9 の範囲にありません。 [mat]")}},
      {"OrderNegative",
       FittingSource("dynamic", "(1, 8)", "-1"),
       {Sjis("fitting の次数 -1 が 0 から 9 の範囲にありません。 [mat]")}},
  };
  for (const auto& c : cases) {
    TDrivers d(c.Source);
    // The pipeline itself accepts every case; only WriteTuningRoutine checks these limits.
    ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << c.Name;
    // A fresh reporter and context collect only the errors of this one driver. Everything up to
    // the first ": " of each line is cut off, so only the message is compared.
    TRecordingReporter reporter;
    TGenContext context = ContextFor(d.Pipeline, reporter);
    const std::string driver =
        Written([&](TCodeWriter& w) { WriteTuningRoutine(d.Pipeline.Region(), context, w); });
    std::vector<std::string> errors;
    for (const std::string& line : reporter.Lines) {
      errors.push_back(line.substr(line.find(": ") + 2));
    }
    EXPECT_EQ(errors, c.Errors) << c.Name;
    // A reported error must leave the driver empty, and no error must give some text.
    EXPECT_EQ(driver.empty(), !c.Errors.empty()) << c.Name;
  }
}

// The bounds the translator enforces are the ones the include file gives
// the fitting arrays.
TEST(TuningRoutine, FittingBoundsAreThoseOfTheIncludeFile) {
  // The include file is read from the source tree. Each bound must appear as an exact parameter
  // line: kFitMaxSamples as VexnorLSM_MAX_N, kFitMaxOrder as VexnorLSM_MAX_M and kFitMaxCases as
  // VexnorLSM_MAX_NPARM.
  const std::string header = ReadFileBytes(VEXNOR_SOURCE_DIR "/vex_data/VexnorScript.h");
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, int32_t>>{{"VexnorLSM_MAX_N", kFitMaxSamples},
                                                    {"VexnorLSM_MAX_M", kFitMaxOrder},
                                                    {"VexnorLSM_MAX_NPARM", kFitMaxCases}}) {
    EXPECT_NE(header.find("      parameter (" + name + " = " + std::to_string(value) + ")\n"),
              std::string::npos)
        << name;
  }
}

// RegionName goes into the name directive. Expected holds the lines that follow the two banner
// comment lines.
struct THeadingCase {
  const char* Name;
  const char* Kind;
  std::string RegionName;
  std::vector<std::string> Expected;
};

void PrintTo(const THeadingCase& c, std::ostream* os) { *os << c.Name; }

// The Install heading is 37 + the name's length + 17 characters wide: 17 h give 71 and 18 give 72.
// At 72 the line end goes onto an empty "     &" continuation. The longer Static and Dynamic
// headings are cut at column 72 wherever that falls, even inside Vexnor_Routines or iBestSw1.
const THeadingCase kHeadingCases[] = {
    {"Fits", "install", std::string(17, 'h'),
     {"      subroutine Vexnor_ATexecInstall" + std::string(17, 'h') + "(Vexnor_Routines)",
      "      character*7 Vexnor_Routines"}},
    {"LineEndFoldedOntoAnEmptyContinuation", "install", std::string(18, 'h'),
     {"      subroutine Vexnor_ATexecInstall" + std::string(18, 'h') + "(Vexnor_Routines)",
      "     &", "      character*7 Vexnor_Routines"}},
    {"StaticFolded", "static", "matrix_product_blocked_variant",
     {"      subroutine Vexnor_ATexecStaticmatrix_product_blocked_variant(Vexno",
      "     &r_Routines)", "      character*7 Vexnor_Routines"}},
    {"DynamicFolded", "dynamic", "matrix_product",
     {"      subroutine Vexnor_ATexecDynamicmatrix_product(Vexnor_Routines,N,iB",
      "     &estSw1)", "      character*(*) Vexnor_Routines", "      integer N",
      "      integer iBestSw1"}},
};

class HeadingCases : public testing::TestWithParam<THeadingCase> {};

TEST_P(HeadingCases, FoldAtColumn72) {
  const THeadingCase& c = GetParam();
  TDrivers d("      subroutine work(a)\n      parameter (nn = 100)\n!Vexnor$ " + std::string(c.Kind) +
             " select region start\n!Vexnor$ name " + c.RegionName + "\n      a = 1\n!Vexnor$ " +
             c.Kind + " select region end\n      end\n");
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  std::vector<std::string> lines = Lines(d.Driver());
  // The driver must have more lines than the two banner lines and the expected ones.
  ASSERT_GT(lines.size(), c.Expected.size() + 2);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2,
                                     lines.begin() + 2 + static_cast<long>(c.Expected.size())),
            c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Drivers, HeadingCases, testing::ValuesIn(kHeadingCases),
                         [](const testing::TestParamInfo<THeadingCase>& info) {
                           return std::string(info.param.Name);
                         });

// The longest region name the region model accepts, in every kind, with
// every switch and with fitting: no line passes column 72 (a few comment
// lines of the fitting blocks do, which compilers read no further), and
// the names in file names, records and prints are folded rather than cut.
TEST(TuningRoutine, LongestRegionNameStaysWithinColumn72) {
  // Twelve drivers are written: three kinds, visual off and on, fitting off and on, each with
  // debug on.
  const std::string name(43, 'q');
  const std::string fit =
      "!Vexnor$ varied (p) from 1 to 4\n!Vexnor$ fitting least-squares 1 sampled (1, 3)\n";
  // The kind is written capitalized in the directives and also forms the names that are looked
  // for, such as Vexnor_Install followed by the name and Param.dat.
  for (const std::string kind : {"Install", "Static", "Dynamic"}) {
    for (bool visual : {false, true}) {
      for (bool fitting : {false, true}) {
        const std::string what = kind + (visual ? " visual" : "") + (fitting ? " fitting" : "");
        TDrivers d("      subroutine work(a)\n      parameter (nn = 100)\n!Vexnor$ " + kind +
                       " select region start\n!Vexnor$ name " + name + "\n" + (fitting ? fit : "") +
                       "      a = 1\n!Vexnor$ " + kind + " select region end\n      end\n",
                   visual, true);
        ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << what;
        std::string driver = d.Driver();
        for (const std::string& line : Lines(driver)) {
          // Only when fitting are comment lines starting with "c" allowed past column 72.
          if (!fitting || line.empty() || line[0] != 'c') {
            EXPECT_LE(line.size(), 72u) << what << ": " << line;
          }
        }
        std::string flat = driver;
        // Removing each "\n     &", seven characters, joins the folded pieces, so full names can
        // be searched for even where a cut fell inside them.
        for (size_t at; (at = flat.find("\n     &")) != std::string::npos;) {
          flat.erase(at, 7);
        }
        EXPECT_NE(flat.find("     (" + name + "_I \", iBestSw1,\")\""), std::string::npos) << what;
        EXPECT_NE(flat.find("file = 'Vexnor_" + kind + name + "Param.dat',"), std::string::npos)
            << what;
        if (visual) {
          EXPECT_NE(flat.find("file = 'VexnorATLog_" + name + ".dat',"), std::string::npos) << what;
        }
        if (fitting) {
          // kind[0] gives I, S or D for the least-squares file name.
          EXPECT_NE(flat.find("file = '" + name + "_" + kind[0] + "_LSM.dat',"), std::string::npos)
              << what;
        }
        // Dynamic drivers have no tuning range, so the range message is looked for only in the
        // other two kinds.
        if (fitting && kind != "Dynamic") {
          EXPECT_NE(
              flat.find("print *, \"Vexnor_ATexec" + kind + name + ": the tuning range has\","),
              std::string::npos)
              << what;
        }
      }
    }
  }
}

}  // namespace
