// Generated tuning drivers compiled with the MPI compiler and run under
// mpirun: every kind with every switch, with and without the checks and
// repeats, compiles within column 72, a Static driver records its fastest
// case per problem size, a Dynamic driver returns its fastest case, a
// tuning range beyond the copies' extent or beyond what a least-squares
// fit holds stops the program before anything is measured, and the check
// against case 1 rejects every kind of difference in every kind of driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "codegen/tuning_routine.h"
#include "fortran/fortran_support.h"

namespace {

// The drivers of all regions of the pipeline, one after the other; with
// checks, as Vexnor_VERIFY = 1 and Vexnor_REPEAT = 2 have them written.
std::string Drivers(TPipeline& pipeline, bool visual, bool debug, int32_t listLength,
                    bool checks = false) {
  TGenContext context = ContextFor(pipeline, pipeline.Reporter);
  context.VisualFlag = visual;
  context.DebugFlag = debug;
  context.RoutineListLength = listLength;
  if (checks) {
    context.SysVars.Add("Vexnor_VERIFY", 1);
    context.SysVars.Add("Vexnor_REPEAT", 2);
  }
  return Written([&](TCodeWriter& w) {
    for (const auto& region : pipeline.Regions) {
      WriteTuningRoutine(*region, context, w);
    }
  });
}

// A workspace with the drivers, the stand-ins of what they call, a main
// program and the fitting support routines, compiled into "prog".
struct TDriverBuild {
  TDriverBuild(const std::string& drivers, const char* stubs, const char* main) {
    Workspace.Write("drivers.f", drivers);
    Workspace.Write("stubs.f", stubs);
    Workspace.Write("main.f", main);
    Compiled = Workspace.Compile(
        {"drivers.f", "stubs.f", "main.f", fortran::IncludeFolder() + "/ControlSubrutions.f"});
  }
  fortran::TFortranWorkspace Workspace;
  fortran::TCommandResult Compiled;
};

// The records of a list-directed file with every run of blanks made one
// blank and the blanks at both ends dropped, so that the compiler's own
// spacing of numbers does not matter.
std::vector<std::string> Records(const std::string& text) {
  std::vector<std::string> records;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string record;
    for (size_t i = start; i < end; ++i) {
      char c = text[i];
      if (c == ' ' || c == '\r') {
        if (!record.empty() && record.back() != ' ') {
          record += ' ';
        }
      } else {
        record += c;
      }
    }
    if (!record.empty() && record.back() == ' ') {
      record.pop_back();
    }
    records.push_back(record);
    start = end + 1;
  }
  return records;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Regions of every kind with what the drivers must cope with: pre- and
// post-processing, cost rules on sub regions and on a whole region, the
// longest region name, a named constant sizing an array, variables typed
// implicitly or only by DIMENSION, a dummy attribute, a Dynamic region
// sized by NX, and fitting in regions of every kind.
const char kAllKinds[] = R"f(      subroutine work(a, b, w, x, kb, n, nx)
      integer n, nx, m
      parameter (m = 4)
      real*8 a(n, n), b(nx), w(m)
      real*8, intent(inout) :: x
      dimension kb(10)
!Vexnor$ Vexnor_ENDTUNESIZE = 300
!Vexnor$ install select region start
!Vexnor$ name mat
!Vexnor$ varied (p) from 1 to 3
!Vexnor$ according estimated 2.0d0*N*N
!Vexnor$ pripro sub region start
      x = 0
!Vexnor$ pripro sub region end
      a(1, 1) = b(1) + w(1) + x + p + kb(1) + t
!Vexnor$ postpro sub region start
      x = x + 1
!Vexnor$ postpro sub region end
!Vexnor$ install select region end
!Vexnor$ static select region start
!Vexnor$ name static_region_with_the_longest_allowed_name
!Vexnor$ fitting least-squares 1 sampled (1, 3)
!Vexnor$ select sub region start
!Vexnor$ varied (q) from 1 to 2
      b(1) = q
!Vexnor$ select sub region end
!Vexnor$ select sub region start
!Vexnor$ according (N .gt. 100)
      b(1) = 0
!Vexnor$ select sub region end
!Vexnor$ static select region end
!Vexnor$ dynamic select region start
!Vexnor$ name dyn
!Vexnor$ varied (r) from 1 to 2
!Vexnor$ fitting least-squares 1 sampled (1, 2)
      a(1, 1) = b(nx) + r
!Vexnor$ dynamic select region end
!Vexnor$ install select region start
!Vexnor$ name fit
!Vexnor$ fitting least-squares 2 sampled (1, 3)
!Vexnor$ varied (p) from 1 to 4
      w(1) = p
!Vexnor$ install select region end
      end
)f";

// Stand-ins for the dispatchers of kAllKinds, receiving what the drivers
// pass, and the control routine that reads the progress file.
const char kAllKindsStubs[] =
    R"f(      subroutine Vexnor_Installmat(t, n, nx, m, a, b, w, x, kb, iusw1)
      integer n, nx, m, iusw1
      real t
      real*8 a(n, n), b(nx), w(m), x
      integer kb(10)
      a(1, 1) = iusw1
      end

      subroutine
     &  Vexnor_Staticstatic_region_with_the_longest_allowed_name(nx, b,
     &  iusw1)
      integer nx, iusw1
      real*8 b(nx)
      b(1) = iusw1
      end

      subroutine Vexnor_Dynamicdyn(n, nx, a, b, iusw1)
      integer n, nx, iusw1
      real*8 a(n, n), b(nx)
      a(1, 1) = b(nx) + iusw1
      end

      subroutine Vexnor_Installfit(m, w, iusw1)
      integer m, iusw1
      real*8 w(m)
      w(1) = iusw1
      end

      subroutine VexnorCharToNum(cbuf, inum)
      character*(*) cbuf
      integer inum
      read (cbuf, *) inum
      end
)f";

const char kMinimalMain[] = R"f(      program drvmain
      include 'VexnorScript.h'
      call MPI_INIT(ierr)
      call MPI_FINALIZE(ierr)
      end
)f";

TEST(TuningDriverRun, DriversOfEveryKindCompileWithEverySwitch) {
  TPipeline pipeline(kAllKinds);
  ASSERT_EQ(pipeline.Reporter.Errors, 0) << testing::PrintToString(pipeline.Reporter.Lines);
  ASSERT_EQ(pipeline.Regions.size(), 4u);
  for (bool visual : {false, true}) {
    for (bool debug : {false, true}) {
      // The checks with both switches off and both on.
      for (bool checks : {false, visual == debug}) {
        std::string drivers = Drivers(pipeline, visual, debug, 64, checks);
        ASSERT_EQ(pipeline.Reporter.Errors, 0) << testing::PrintToString(pipeline.Reporter.Lines);
        TDriverBuild build(drivers, kAllKindsStubs, kMinimalMain);
        EXPECT_TRUE(build.Compiled.Ok())
            << "visual " << visual << ", debug " << debug << ", checks " << checks << "\n"
            << build.Compiled.Output << "\n"
            << drivers;
        if (!checks) {
          break;
        }
      }
    }
  }
}

// A Static region tuned over 100, 200 and 300 whose case 2 is the fastest,
// and a Dynamic region whose case 1 is the fastest.
const char kSpeed[] = R"f(      subroutine work(a, b, n)
      integer n
      real*8 a(n), b(n)
!Vexnor$ Vexnor_ENDTUNESIZE = 300
!Vexnor$ static select region start
!Vexnor$ name speed
!Vexnor$ varied (p) from 1 to 3
      a(1) = b(1) + p
!Vexnor$ static select region end
!Vexnor$ dynamic select region start
!Vexnor$ name dyn
!Vexnor$ varied (p) from 1 to 2
      a(1) = b(1) + p
!Vexnor$ dynamic select region end
      end
)f";

// Every case fills the whole arrays of the problem size it is given, so a
// copy smaller than that size would be overrun; all but the fast case then
// wait 200 milliseconds, far more than a loaded machine's scheduling can add
// to the fast case.
const char kSpeedStubs[] = R"f(      subroutine Vexnor_Staticspeed(n, a, b, iusw1)
      integer n, iusw1
      real*8 a(n), b(n)
      call busy(n, a, b, iusw1, 2)
      end

      subroutine Vexnor_Dynamicdyn(n, a, b, iusw1)
      integer n, iusw1
      real*8 a(n), b(n)
      call busy(n, a, b, iusw1, 1)
      end

      subroutine busy(n, a, b, iusw1, ifast)
      integer n, iusw1, ifast
      real*8 a(n), b(n)
      include 'VexnorScript.h'
      integer i
      real*8 t0
      do i = 1, n
        b(i) = dble(i)
        a(i) = b(i) + iusw1
      enddo
      if (iusw1 .ne. ifast) then
        t0 = MPI_WTIME()
        do while (MPI_WTIME() - t0 .lt. 0.2d0)
        enddo
      endif
      end

      subroutine VexnorCharToNum(cbuf, inum)
      character*(*) cbuf
      integer inum
      read (cbuf, *) inum
      end
)f";

const char kSpeedMain[] = R"f(      program runmain
      include 'VexnorScript.h'
      integer ibest
      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
      Vexnor_STARTTUNESIZE = 100
      Vexnor_ENDTUNESIZE = 300
      Vexnor_SAMPDIST = 100
      Vexnor_DEBUG = 0
      call Vexnor_ATexecStaticspeed('speed,dyn')
      call Vexnor_ATexecDynamicdyn('speed,dyn', 250, ibest)
      write (*, '(a, i0)') 'dynamic best ', ibest
      call MPI_FINALIZE(ierr)
      end
)f";

TEST(TuningDriverRun, DriversRecordTheFastestCaseUnderMpi) {
  TPipeline pipeline(kSpeed);
  ASSERT_EQ(pipeline.Reporter.Errors, 0) << testing::PrintToString(pipeline.Reporter.Lines);
  std::string drivers = Drivers(pipeline, true, false, 9);
  TDriverBuild build(drivers, kSpeedStubs, kSpeedMain);
  ASSERT_TRUE(build.Compiled.Ok()) << build.Compiled.Output << "\n" << drivers;
  const fortran::TFortranWorkspace& workspace = build.Workspace;
  workspace.Write("VexnorATLog.dat", "0\n0\n");

  fortran::TCommandResult run = workspace.RunMpi(2);
  ASSERT_TRUE(run.Ok()) << "status " << run.Status << "\n" << run.Output;
  EXPECT_EQ(Count(run.Output, "dynamic best 1\n"), 2u) << run.Output;

  EXPECT_EQ(Records(ReadFileBytes(workspace.Path() + "Vexnor_StaticspeedParam.dat")),
            (std::vector<std::string>{"(speed", "(Vexnor_NUMPROCS 2 )", "(Vexnor_SAMPDIST 100 )",
                                      "(Vexnor_PROBSIZE 100", "(speed_I 2 )", ")",
                                      "(Vexnor_PROBSIZE 200", "(speed_I 2 )", ")",
                                      "(Vexnor_PROBSIZE 300", "(speed_I 2 )", ")", ")"}));
  EXPECT_EQ(Records(ReadFileBytes(workspace.Path() + "Vexnor_DynamicdynParam.dat")),
            (std::vector<std::string>{"(dyn", "(Vexnor_PROBSIZE 250", "(dyn_I 1 )", ")", ")"}));

  // Both regions done; each log has its header and one record per case and
  // problem size.
  EXPECT_EQ(Records(ReadFileBytes(workspace.Path() + "VexnorATLog.dat")),
            (std::vector<std::string>{"100", "100"}));
  std::vector<std::string> speedLog =
      Records(ReadFileBytes(workspace.Path() + "VexnorATLog_speed.dat"));
  ASSERT_EQ(speedLog.size(), 5u + 3u * 3u) << testing::PrintToString(speedLog);
  EXPECT_EQ(
      std::vector<std::string>(speedLog.begin(), speedLog.begin() + 5),
      (std::vector<std::string>{"2 NUMPROCS", "100 Vexnor_STARTTUNESIZE", "300 VEXNOR_ENDTUNESIZE",
                                "100 VEXNOR_SAMPDIST", "-1 EndOfHeader"}));
  std::vector<std::string> dynLog =
      Records(ReadFileBytes(workspace.Path() + "VexnorATLog_dyn.dat"));
  ASSERT_EQ(dynLog.size(), 5u + 2u) << testing::PrintToString(dynLog);
  EXPECT_EQ(
      std::vector<std::string>(dynLog.begin(), dynLog.begin() + 5),
      (std::vector<std::string>{"2 NUMPROCS", "250 Vexnor_STARTTUNESIZE", "250 VEXNOR_ENDTUNESIZE",
                                "100 VEXNOR_SAMPDIST", "-1 EndOfHeader"}));
}

// A Static region whose copies are sized by the parameter N, with the
// extra directive lines.
std::string SmallRegion(int size, const std::string& directives) {
  return "      subroutine work(a, n)\n"
         "      integer n\n"
         "      parameter (n = " +
         std::to_string(size) +
         ")\n"
         "      real*8 a(n)\n"
         "!Vexnor$ static select region start\n"
         "!Vexnor$ name small\n" +
         directives +
         "      a(1) = 1\n"
         "!Vexnor$ static select region end\n"
         "      end\n";
}

const char kSmallStubs[] = R"f(      subroutine Vexnor_Staticsmall(n, a, iusw1)
      integer n, iusw1
      real*8 a(n)
      integer i
      print *, 'dispatcher called with', n
      do i = 1, n
        a(i) = iusw1
      enddo
      end
)f";

// The main program that tunes the region over the sizes first to last in
// steps of step.
std::string SmallMain(int first, int last, int step) {
  return "      program smallmain\n"
         "      include 'VexnorScript.h'\n"
         "      call MPI_INIT(ierr)\n"
         "      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)\n"
         "      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)\n"
         "      Vexnor_STARTTUNESIZE = " +
         std::to_string(first) +
         "\n"
         "      Vexnor_ENDTUNESIZE = " +
         std::to_string(last) +
         "\n"
         "      Vexnor_SAMPDIST = " +
         std::to_string(step) +
         "\n"
         "      Vexnor_DEBUG = 0\n"
         "      call Vexnor_ATexecStaticsmall('small')\n"
         "      print *, 'after the driver'\n"
         "      call MPI_FINALIZE(ierr)\n"
         "      end\n";
}

// A tuning range beyond the copies' extent, or with more problem sizes
// than a least-squares fit holds, stops the program before anything is
// measured, with one line from process 0.
TEST(TuningDriverRun, TuningRangeBeyondTheDriverStopsBeforeMeasuring) {
  struct {
    const char* Name;
    std::string Source;
    std::string Main;
    std::vector<std::string> Said;
  } cases[] = {
      {"BeyondTheCopies",
       SmallRegion(200, ""),
       SmallMain(100, 300, 100),
       {"Vexnor_ATexecStaticsmall: Vexnor_ENDTUNESIZE", "exceeds the largest problem size"}},
      {"BeyondTheFit",
       SmallRegion(2000, "!Vexnor$ varied (p) from 1 to 4\n"
                         "!Vexnor$ fitting least-squares 1 sampled (1, 3)\n"),
       SmallMain(1, 600, 1),
       {"Vexnor_ATexecStaticsmall: the tuning range has", " 600 ",
        " problem sizes; the least-squares fit takes at most", " 512"}},
  };
  for (const auto& c : cases) {
    TPipeline pipeline(c.Source);
    ASSERT_EQ(pipeline.Reporter.Errors, 0)
        << c.Name << testing::PrintToString(pipeline.Reporter.Lines);
    std::string drivers = Drivers(pipeline, false, true, 5);
    TDriverBuild build(drivers, kSmallStubs, c.Main.c_str());
    ASSERT_TRUE(build.Compiled.Ok()) << c.Name << build.Compiled.Output << "\n" << drivers;

    fortran::TCommandResult run = build.Workspace.RunMpi(2);
    EXPECT_NE(run.Status, 0) << c.Name << run.Output;
    EXPECT_EQ(Count(run.Output, c.Said[0]), 1u) << c.Name << run.Output;
    for (const std::string& part : c.Said) {
      EXPECT_NE(run.Output.find(part), std::string::npos) << c.Name << ": " << part << "\n"
                                                          << run.Output;
    }
    EXPECT_EQ(run.Output.find("dispatcher called"), std::string::npos) << c.Name << run.Output;
    EXPECT_EQ(run.Output.find("after the driver"), std::string::npos) << c.Name << run.Output;
  }
}

// Regions checked against case 1: chk, whose cases differ in every way a
// variable can; dyn, tuned at run time; fit, whose fit over the costs
// (iusw1-3)**2 of its sampled cases 1 to 3 estimates case 3 best.
const char kChecked[] = R"f(      subroutine work(n, k, ok, s, z, a)
      integer n, k
      logical ok
      character*4 s
      complex*16 z
      real*8 a(0:n, 2)
!Vexnor$ Vexnor_ENDTUNESIZE = 8
!Vexnor$ Vexnor_VERIFY = 1
!Vexnor$ Vexnor_VERIFYDIGITS = 9
!Vexnor$ static select region start
!Vexnor$ name chk
!Vexnor$ varied (p) from 1 to 9
      k = p
      ok = .true.
      s = 'abcd'
      z = (1.0d0, 2.0d0)
      a(0, 1) = 1
!Vexnor$ static select region end
!Vexnor$ dynamic select region start
!Vexnor$ name dyn
!Vexnor$ varied (p) from 1 to 3
      a(1, 1) = p
!Vexnor$ dynamic select region end
!Vexnor$ install select region start
!Vexnor$ name fit
!Vexnor$ varied (p) from 1 to 4
!Vexnor$ fitting least-squares 2 sampled (1, 2, 3)
!Vexnor$ according estimated dble((iusw1-3)**2)
      a(1, 1) = p
!Vexnor$ install select region end
      end
)f";

// Case 1 of chk sets every variable, a NaN included; case 2 changes a
// within 9 digits; cases 3 to 7 each change one variable beyond them; case
// 8 changes a on process 1 only, case 9 only at the problem size 8. Case
// 2 of dyn and case 3 of fit write another value.
const char kCheckedStubs[] = R"f(      subroutine Vexnor_Staticchk(n, k, ok, s, z, a, iusw1)
      integer n, k, iusw1
      logical ok
      character*4 s
      complex*16 z
      real*8 a(0:n, 2)
      include 'VexnorScript.h'
      integer i, j
      real*8 zero
      zero = 0.0d0
      k = 7
      ok = .true.
      s = 'abcd'
      z = (1.0d0, 2.0d0)
      do j = 1, 2
        do i = 0, n
          a(i, j) = i + 10*j + 0.5d0
        enddo
      enddo
      a(0, 1) = zero/zero
      select case (iusw1)
      case (2)
        a(2, 1) = a(2, 1)*(1.0d0 + 1.0d-11)
      case (3)
        a(3, 2) = a(3, 2) + 1.0d-6
      case (4)
        ok = .false.
      case (5)
        s = 'abce'
      case (6)
        k = 8
      case (7)
        z = (1.0d0, 2.000001d0)
      case (8)
        if (myid .eq. 1) a(1, 1) = -1
      case (9)
        if (n .gt. 4) a(n, 2) = 0
      end select
      end

      subroutine Vexnor_Dynamicdyn(n, a, iusw1)
      integer n, iusw1
      real*8 a(0:n, 2)
      a(1, 1) = 1
      if (iusw1 .eq. 2) a(1, 1) = 2
      end

      subroutine Vexnor_Installfit(n, a, iusw1)
      integer n, iusw1
      real*8 a(0:n, 2)
      a(1, 1) = 1
      if (iusw1 .eq. 3) a(1, 1) = 3
      end
)f";

const char kCheckedMain[] = R"f(      program chkmain
      include 'VexnorScript.h'
      integer ibest
      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
      Vexnor_STARTTUNESIZE = 4
      Vexnor_ENDTUNESIZE = 8
      Vexnor_SAMPDIST = 4
      Vexnor_DEBUG = 0
      call Vexnor_ATexecStaticchk('chk,dyn,fit')
      call Vexnor_ATexecDynamicdyn('chk,dyn,fit', 6, ibest)
      write (*, '(a, i0)') 'dynamic best ', ibest
      call Vexnor_ATexecInstallfit('chk,dyn,fit')
      call MPI_FINALIZE(ierr)
      end
)f";

// The lines of text that hold part.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(text)) {
    if (line.find(part) != std::string::npos) {
      found.push_back(line);
    }
  }
  return found;
}

// Every case that leaves other values than case 1 is reported once, at
// the first problem size where it does, naming the first variable and
// element that differ and the lowest process that saw it; it is never
// chosen, and the timing table marks it at every size. A NaN that both
// cases leave, and a difference within the digits, pass. A fit that
// estimates a rejected case best gives way to the best measured case.
TEST(TuningDriverRun, TheCheckRejectsEveryCaseThatDiffersFromCaseOne) {
  TPipeline pipeline(kChecked);
  ASSERT_EQ(pipeline.Reporter.Errors, 0) << testing::PrintToString(pipeline.Reporter.Lines);
  std::string drivers = Drivers(pipeline, false, false, 11);
  TDriverBuild build(drivers, kCheckedStubs, kCheckedMain);
  ASSERT_TRUE(build.Compiled.Ok()) << build.Compiled.Output << "\n" << drivers;
  const fortran::TFortranWorkspace& workspace = build.Workspace;
  fortran::TCommandResult run = workspace.RunMpi(2);
  ASSERT_TRUE(run.Ok()) << "status " << run.Status << "\n" << run.Output;

  const std::string chk = "Vexnor_ATexecStaticchk: case ";
  const std::string tail = " on process 0; it is not chosen";
  EXPECT_EQ(LinesWith(run.Output, "differs from case 1"),
            (std::vector<std::string>{
                chk + "3 differs from case 1 at problem size 4 in element 9 of a" + tail,
                chk + "4 differs from case 1 at problem size 4 in ok" + tail,
                chk + "5 differs from case 1 at problem size 4 in s" + tail,
                chk + "6 differs from case 1 at problem size 4 in k" + tail,
                chk + "7 differs from case 1 at problem size 4 in z" + tail,
                chk + "8 differs from case 1 at problem size 4 in element 2 of a on process 1; "
                      "it is not chosen",
                chk + "9 differs from case 1 at problem size 8 in element 18 of a" + tail,
                "Vexnor_ATexecDynamicdyn: case 2 differs from case 1 at problem size 6 in "
                "element 2 of a" +
                    tail,
                "Vexnor_ATexecInstallfit: case 3 differs from case 1 at problem size 4 in "
                "element 2 of a" +
                    tail}))
      << run.Output;

  for (int best :
       fortran::BestCases(ReadFileBytes(workspace.Path() + "Vexnor_StaticchkParam.dat"), "chk")) {
    EXPECT_TRUE(best == 1 || best == 2) << best;
  }
  EXPECT_EQ(LinesWith(run.Output, "dynamic best 2").size(), 0u) << run.Output;
  EXPECT_EQ(LinesWith(run.Output, "dynamic best ").size(), 2u) << run.Output;
  EXPECT_EQ(
      fortran::BestCases(ReadFileBytes(workspace.Path() + "Vexnor_InstallfitParam.dat"), "fit"),
      (std::vector<int>{2, 2}));

  // The table of chk: its heading, then per size one line per case, the
  // rejected ones marked at both sizes, one of the others chosen.
  const std::string table = ReadFileBytes(workspace.Path() + "Vexnor_StaticchkTimes.dat");
  EXPECT_EQ(table.substr(0, table.find("\n    ")),
            "# Static region chk\n# seconds: the largest over the processes\n"
            "# cases checked against case 1 to 9 digits\n"
            "#     size   case         seconds  mark");
  const std::vector<fortran::TTimingRow> rows = fortran::TimingRows(table);
  ASSERT_EQ(rows.size(), 18u) << table;
  for (size_t i = 0; i < rows.size(); ++i) {
    const fortran::TTimingRow& row = rows[i];
    EXPECT_EQ(row.Size, i < 9 ? 4 : 8) << table;
    EXPECT_EQ(row.Case, static_cast<int>(i % 9) + 1) << table;
    EXPECT_TRUE(std::isfinite(row.Seconds) && row.Seconds >= 0) << table;
    if (row.Case >= 3) {
      EXPECT_EQ(row.Mark, "rejected") << table;
    } else {
      EXPECT_TRUE(row.Mark == "chosen" || row.Mark == "-") << table;
    }
  }
  EXPECT_EQ(Count(table, " chosen\n"), 2u) << table;
}

}  // namespace
