// What the tuning drivers do besides timing each case once: the timing
// table, inputs restored before every run, repeated timings and the check
// of every case against case 1, line by line; and the drivers with the
// settings at their defaults, which stay as they were.
#include "codegen/driver_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/tuning_routine.h"
#include "test_support.h"

namespace {

// Passes 1 to 4 over a source and the drivers of its regions.
struct TDrivers {
  explicit TDrivers(const std::string& source, bool table = false)
      : Pipeline(source), Context(ContextFor(Pipeline, Pipeline.Reporter)) {
    Context.DebugFlag = false;
    Context.RoutineListLength = 7;
    Context.TimingTable = table;
  }

  std::string Driver(size_t k = 0) {
    return Written([&](TCodeWriter& w) { WriteTuningRoutine(Pipeline.Region(k), Context, w); });
  }

  std::string All() {
    std::string drivers;
    for (size_t k = 0; k < Pipeline.Regions.size(); ++k) {
      drivers += Driver(k);
    }
    return drivers;
  }

  TPipeline Pipeline;
  TGenContext Context;
};

// The lines of text from the first that begins with from up to the first
// after it that begins with to, both included, each with its line end.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
  std::string section;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    const bool first = !inside && line.rfind(from, 0) == 0;
    inside = inside || first;
    if (inside) {
      section += line + "\n";
      if (!first && line.rfind(to, 0) == 0) {
        break;
      }
    }
  }
  return section;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Regions of every kind with what the drivers must cope with: setup, pre-
// and post-processing blocks, a cost rule, and fitting.
const char kEveryKind[] = R"f(      subroutine work(a, b, k, n)
      integer n, k
      real*8 a(n, n), b(n)
!Vexnor$ Vexnor_ENDTUNESIZE = 300
!Vexnor$ install select region start
!Vexnor$ name ins
!Vexnor$ varied (p) from 1 to 3
!Vexnor$ according estimated 2.0d0*N
!Vexnor$ setup sub region start
      k = 2
!Vexnor$ setup sub region end
!Vexnor$ pripro sub region start
      b(1) = 0
!Vexnor$ pripro sub region end
      a(1, 1) = b(1) + p + k
!Vexnor$ postpro sub region start
      k = k + 1
!Vexnor$ postpro sub region end
!Vexnor$ install select region end
!Vexnor$ static select region start
!Vexnor$ name fit
!Vexnor$ fitting least-squares 1 sampled (1, 3)
!Vexnor$ varied (q) from 1 to 4
      b(1) = q
!Vexnor$ static select region end
!Vexnor$ dynamic select region start
!Vexnor$ name dyn
!Vexnor$ varied (r) from 1 to 2
      a(1, 1) = b(n) + r
!Vexnor$ dynamic select region end
      end
)f";

// Directives that set the settings to their defaults (the digits do not
// count without verification) write the same drivers as none, with and
// without the switches and the timing table.
TEST(DriverChecks, SettingsAtTheirDefaultsChangeNoDriver) {
  const std::string defaults = "!Vexnor$ Vexnor_VERIFY = 0\n!Vexnor$ Vexnor_REPEAT = 1\n"
                               "!Vexnor$ Vexnor_VERIFYDIGITS = 3\n";
  for (bool table : {false, true}) {
    for (bool visual : {false, true}) {
      TDrivers plain(kEveryKind, table);
      TDrivers set(defaults + kEveryKind, table);
      ASSERT_EQ(plain.Pipeline.Reporter.Errors, 0);
      ASSERT_EQ(set.Pipeline.Reporter.Errors, 0);
      plain.Context.VisualFlag = set.Context.VisualFlag = visual;
      plain.Context.DebugFlag = set.Context.DebugFlag = visual;
      EXPECT_EQ(set.All(), plain.All()) << "table " << table << ", visual " << visual;
    }
  }
}

// A region whose driver repeats its timings: the setup block sets k once
// per problem size, the pre-processing block resets a(1), the post-
// processing block changes k.
const char kRepeat[] = R"f(      subroutine work(a, k, n)
      integer n, k
      real*8 a(n)
!Vexnor$ Vexnor_ENDTUNESIZE = 100
!Vexnor$ Vexnor_REPEAT = 3
!Vexnor$ static select region start
!Vexnor$ name rep
!Vexnor$ varied (p) from 1 to 2
!Vexnor$ setup sub region start
      k = 2
!Vexnor$ setup sub region end
!Vexnor$ pripro sub region start
      a(1) = 0
!Vexnor$ pripro sub region end
      a(1) = a(1) + k + p
!Vexnor$ postpro sub region start
      k = k + 1
!Vexnor$ postpro sub region end
!Vexnor$ static select region end
      end
)f";

// With repeats the inputs are set once per problem size and saved; every
// run, the untimed one included, starts from them, the pre- and post-
// processing statements around each; the least of the timed runs is the
// case's time. Nothing of the verification is written.
TEST(DriverChecks, RepeatsRestoreTheInputsBeforeEveryRun) {
  TDrivers d(kRepeat);
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  const std::string driver = d.Driver();
  EXPECT_TRUE(
      HasLines(driver, {"      real*8 a(NN)", "c     ---- the inputs every run starts from",
                        "      integer Vexnor_S1, Vexnor_S2", "      real*8 Vexnor_S3(NN)", ""}));
  EXPECT_TRUE(HasLines(driver, {"      real*8  dBestTime1", "      integer Vexnor_Rep",
                                "      real*8  Vexnor_Min", ""}));
  EXPECT_EQ(Section(driver, "      do iloop_n=", "          t_all = Vexnor_Min"),
            R"f(      do iloop_n=Vexnor_STARTTUNESIZE,
     &           Vexnor_ENDTUNESIZE,
     &           Vexnor_SAMPDIST
        N = iloop_n
        NX = iloop_n
        NY = iloop_n
        NZ = iloop_n
        k = 1
        a = 1
c!Vexnor$ setup sub region start
      k = 2
c!Vexnor$ setup sub region end
        Vexnor_S1 = n
        Vexnor_S2 = k
        Vexnor_S3 = a

        do iloop_static=1, 2

          iusw1 = F1(iloop_static)

c         ---- one untimed run, then the least time of 3 runs
          Vexnor_Min = huge(Vexnor_Min)
          do Vexnor_Rep = 0, 3
            n = Vexnor_S1
            k = Vexnor_S2
            a = Vexnor_S3
c!Vexnor$ pripro sub region start
      a(1) = 0
c!Vexnor$ pripro sub region end

            call MPI_BARRIER(MPI_COMM_WORLD, ierr)
            t1 = MPI_WTIME()

            call Vexnor_Staticrep(n, k, a, iusw1)

            call MPI_BARRIER(MPI_COMM_WORLD, ierr)
            t2 = MPI_WTIME()
            t_all = t2 - t1
            call MPI_ALLREDUCE(t_all, bt, 1, MPI_DOUBLE_PRECISION,
     &           MPI_MAX, MPI_COMM_WORLD, ierr)
            t_all = bt

c!Vexnor$ postpro sub region start
      k = k + 1
c!Vexnor$ postpro sub region end

            if (Vexnor_Rep .ge. 1) then
              Vexnor_Min = min(Vexnor_Min, t_all)
            endif
          enddo
          t_all = Vexnor_Min
)f");
  EXPECT_TRUE(HasLines(
      driver, {"          t_all = Vexnor_Min", "", "c          if (Vexnor_DEBUG .ge. 1)then"}));
  for (const char* verification : {"Vexnor_R1", "Vexnor_Bad", "Vexnor_Case", "Vexnor_Times"}) {
    EXPECT_FALSE(Has(driver, verification)) << verification;
  }
}

// A region with a variable of every type: an integer, a logical, a
// character, a double complex scalar, a real array with a lower bound of
// 0 and a complex array; labelled statements in its setup and
// pre-processing blocks.
const char kVerify[] = R"f(      subroutine work(n, k, ok, s, z, a, c)
      integer n, k
      logical ok
      character*4 s
      complex*16 z
      real*8 a(0:n, 2)
      complex c(n)
!Vexnor$ Vexnor_ENDTUNESIZE = 100
!Vexnor$ Vexnor_VERIFY = 1
!Vexnor$ Vexnor_VERIFYDIGITS = 9
!Vexnor$ static select region start
!Vexnor$ name chk
!Vexnor$ varied (p) from 1 to 3
!Vexnor$ setup sub region start
      do 10 k = 1, n
        a(k, 1) = k
   10 continue
!Vexnor$ setup sub region end
!Vexnor$ pripro sub region start
      if (ok) goto 20
      ok = .true.
   20 continue
!Vexnor$ pripro sub region end
      a(1, 1) = a(0, 2) + k + p
      z = c(1)
      s = 'abcd'
!Vexnor$ static select region end
      end
)f";

// Before the measuring, at every problem size: the inputs set and saved,
// case 1 run on them and its results kept, then every other case not yet
// rejected run on the same inputs and compared, variable by variable in
// the order of the call: integers and characters with .ne., logicals with
// .neqv., complexes and reals within the tolerance; the lowest process
// that found a difference names it, and the case is rejected. The setup
// and pre-processing statements of this pass take labels of their own.
TEST(DriverChecks, VerificationRunsEveryCaseOnCaseOnesInputsFirst) {
  TDrivers d(kVerify);
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  const std::string driver = d.Driver();
  EXPECT_EQ(Section(driver, "c     ---- every case against", "      enddo"),
            R"f(c     ---- every case against case 1, at every problem size
c     -----------------------------------------
      Vexnor_Bad = .false.
      do iloop_n=Vexnor_STARTTUNESIZE,
     &           Vexnor_ENDTUNESIZE,
     &           Vexnor_SAMPDIST
        s = ' '
        z = 0
        N = iloop_n
        NX = iloop_n
        NY = iloop_n
        NZ = iloop_n
        k = 1
        ok = .false.
        a = 1
        c = 1
c!Vexnor$ setup sub region start
      do 21 k = 1, n
        a(k, 1) = k
   21 continue
c!Vexnor$ setup sub region end
        Vexnor_S1 = n
        Vexnor_S2 = k
        Vexnor_S3 = ok
        Vexnor_S4 = s
        Vexnor_S5 = z
        Vexnor_S6 = a
        Vexnor_S7 = c
        do Vexnor_Case = 0, 3
          if (Vexnor_Case .eq. 0) then
            iusw1 = 1
          else
            iusw1 = F1(Vexnor_Case)
          endif
          if (Vexnor_Case .eq. 0 .or. (iusw1 .ne. 1 .and.
     &        .not. Vexnor_Bad(iusw1))) then
            n = Vexnor_S1
            k = Vexnor_S2
            ok = Vexnor_S3
            s = Vexnor_S4
            z = Vexnor_S5
            a = Vexnor_S6
            c = Vexnor_S7
c!Vexnor$ pripro sub region start
      if (ok) goto 22
      ok = .true.
   22 continue
c!Vexnor$ pripro sub region end
            call Vexnor_Staticchk(n, k, ok, s, z, a, c, iusw1)
            if (Vexnor_Case .eq. 0) then
              Vexnor_R1 = n
              Vexnor_R2 = k
              Vexnor_R3 = ok
              Vexnor_R4 = s
              Vexnor_R5 = z
              Vexnor_R6 = a
              Vexnor_R7 = c
            else
              Vexnor_Diff = .false.
              Vexnor_What = ' '
              if (.not. Vexnor_Diff .and. (n .ne. Vexnor_R1)) then
                Vexnor_Diff = .true.
                Vexnor_What = "n"
              endif
              if (.not. Vexnor_Diff .and. (k .ne. Vexnor_R2)) then
                Vexnor_Diff = .true.
                Vexnor_What = "k"
              endif
              if (.not. Vexnor_Diff .and. (ok .neqv. Vexnor_R3)) then
                Vexnor_Diff = .true.
                Vexnor_What = "ok"
              endif
              if (.not. Vexnor_Diff .and. (s .ne. Vexnor_R4)) then
                Vexnor_Diff = .true.
                Vexnor_What = "s"
              endif
              if (.not. Vexnor_Diff .and. .not. (z .eq. Vexnor_R5
     &      .or. abs(z - Vexnor_R5) .le. Vexnor_Eps*abs(Vexnor_R5)
     &      .or. (z .ne. z .and. Vexnor_R5 .ne. Vexnor_R5))) then
                Vexnor_Diff = .true.
                Vexnor_What = "z"
              endif
              if (.not. Vexnor_Diff) then
                Vexnor_Tol = Vexnor_Eps*maxval(abs(Vexnor_R6))
                Vexnor_At = findloc(reshape(.not. (a .eq. Vexnor_R6
     &      .or. abs(a - Vexnor_R6) .le. Vexnor_Tol
     &      .or. (a .ne. a .and. Vexnor_R6 .ne. Vexnor_R6)),
     &      [size(a)]), .true., 1)
                if (Vexnor_At .ne. 0) then
                  Vexnor_Diff = .true.
                  write (Vexnor_What, '(a, i0, a)')
     &      "element ", Vexnor_At, " of a"
                endif
              endif
              if (.not. Vexnor_Diff) then
                Vexnor_Tol = Vexnor_Eps*maxval(abs(Vexnor_R7))
                Vexnor_At = findloc(.not. (c .eq. Vexnor_R7
     &      .or. abs(c - Vexnor_R7) .le. Vexnor_Tol
     &      .or. (c .ne. c .and. Vexnor_R7 .ne. Vexnor_R7)), .true., 1)
                if (Vexnor_At .ne. 0) then
                  Vexnor_Diff = .true.
                  write (Vexnor_What, '(a, i0, a)')
     &      "c(", lbound(c, 1) + Vexnor_At - 1, ")"
                endif
              endif
              Vexnor_From = huge(Vexnor_From)
              if (Vexnor_Diff) then
                Vexnor_From = myid
              endif
              call MPI_ALLREDUCE(Vexnor_From, Vexnor_First, 1,
     &           MPI_INTEGER, MPI_MIN, MPI_COMM_WORLD, ierr)
              if (Vexnor_First .ne. huge(Vexnor_First)) then
                Vexnor_Bad(iusw1) = .true.
                call MPI_BCAST(Vexnor_What, 200, MPI_CHARACTER,
     &           Vexnor_First, MPI_COMM_WORLD, ierr)
                if (myid .eq. 0) then
                  write (*, '(a, i0, a, i0, 3a, i0, a)')
     &      "Vexnor_ATexecStaticchk: case ", iusw1,
     &      " differs from case 1 at problem size ", iloop_n,
     &      " in ", trim(Vexnor_What), " on process ", Vexnor_First,
     &      "; it is not chosen"
                endif
              endif
            endif
          endif
        enddo
      enddo
)f");
  EXPECT_TRUE(HasLines(driver, {"c     ---- what case 1 leaves, for the other cases to match",
                                "      integer Vexnor_R1, Vexnor_R2", "      logical Vexnor_R3",
                                "      character*4 Vexnor_R4", "      complex*16 Vexnor_R5",
                                "      real*8 Vexnor_R6(0:NN, 2)", "      complex Vexnor_R7(NN)"}));
  EXPECT_TRUE(HasLines(
      driver,
      {"      real*8  dBestTime1", "      logical Vexnor_Bad(3)", "      logical Vexnor_Diff",
       "      character*200 Vexnor_What", "      integer Vexnor_At",
       "      integer Vexnor_Case, Vexnor_From, Vexnor_First",
       "      real*8  Vexnor_Eps, Vexnor_Tol", "      parameter ( Vexnor_Eps = 1.0d-9 )", ""}));
  // The measuring restores the inputs before each case and chooses among
  // the cases not rejected; the original labels stay with it.
  EXPECT_TRUE(HasLines(
      driver, {"          iusw1 = F1(iloop_static)", "", "          n = Vexnor_S1",
               "          k = Vexnor_S2", "          ok = Vexnor_S3", "          s = Vexnor_S4",
               "          z = Vexnor_S5", "          a = Vexnor_S6", "          c = Vexnor_S7",
               "c!Vexnor$ pripro sub region start", "      if (ok) goto 20"}));
  EXPECT_TRUE(HasLines(driver, {"      do 10 k = 1, n", "        a(k, 1) = k", "   10 continue"}));
  EXPECT_TRUE(HasLines(
      driver,
      {"          if (iloop_static .eq. 1) then", "            dBestTime1 = huge(dBestTime1)",
       "            iBestSw1 = 1", "          endif",
       "          if (.not. Vexnor_Bad(iusw1) .and. t_all .lt. dBestTime1) then",
       "            dBestTime1 = t_all", "            iBestSw1 = iusw1", "          endif", ""}));
}

// Process 0 writes the table: opened after the parameter file with its
// heading, one line per measured case of every size after the size's
// record, with the chosen case marked, closed with the parameter file. A
// fitting region notes a chosen case it did not measure; a run-time
// region's size is its argument N.
TEST(DriverChecks, TheTableRecordsEveryMeasuredTime) {
  TDrivers d(kEveryKind, true);
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  const std::string install = d.Driver(0);
  EXPECT_TRUE(HasLines(install, {"      real*8  dBestTime1", "      real*8  Vexnor_Times(3)",
                                 "      character*8 Vexnor_Mark", "      integer Vexnor_K", ""}));
  EXPECT_TRUE(HasLines(
      install,
      {"        write (11, *) \"  (Vexnor_SAMPDIST \", Vexnor_SAMPDIST,\")\"",
       "        open(14, status = 'replace',", "     &     file = 'Vexnor_InstallinsTimes.dat',",
       "     &     action = 'write', pad= 'yes')",
       "        write (14, '(a)') \"# Install region ins\"",
       "        write (14, '(a)') \"# seconds: the largest over the processes\"",
       "        write (14, '(a)') \"#     size   case         seconds  mark\"", "      endif"}));
  // The time the choice compares: after the cost rule.
  EXPECT_TRUE(HasLines(install, {"            t_all = dble(2.0d0*N)", "",
                                 "c          if (Vexnor_DEBUG .ge. 1)then"}));
  EXPECT_TRUE(
      HasLines(install, {"c          endif", "", "          Vexnor_Times(iloop_install) = t_all",
                         "          if (iloop_install .eq. 1) then"}));
  EXPECT_EQ(Section(install, "          write (11, *) \"  )\"", "        endif"),
            R"f(          write (11, *) "  )"
          do Vexnor_K = 1, 3
            Vexnor_Mark = '-'
            if (F1(Vexnor_K) .eq. iBestSw1) then
              Vexnor_Mark = 'chosen'
            endif
            write (14, '(i10, i7, es16.6, 2x, a)') iloop_n,
     &        F1(Vexnor_K), Vexnor_Times(Vexnor_K), trim(Vexnor_Mark)
          enddo
        endif
)f");
  EXPECT_TRUE(HasLines(install, {"        close(11, status = 'keep')",
                                 "        close(14, status = 'keep')", "      endif"}));

  EXPECT_TRUE(HasLines(
      d.Driver(1),
      {"          enddo", "          if (.not. any(F1 .eq. iBestSw1)) then",
       "            write (14, '(a, i0, a, i0)') \"# at size \", iloop_n,",
       "     &        \", the fit chose case \", iBestSw1", "          endif", "        endif"}));
  EXPECT_TRUE(HasLines(d.Driver(2),
                       {"            write (14, '(i10, i7, es16.6, 2x, a)') N,",
                        "     &        F1(Vexnor_K), Vexnor_Times(Vexnor_K), trim(Vexnor_Mark)"}));
  // The heading says how the times were taken.
  TDrivers checked("!Vexnor$ Vexnor_REPEAT = 4\n" + std::string(kVerify), true);
  EXPECT_TRUE(HasLines(checked.Driver(),
                       {"        write (14, '(a)') \"# seconds: the largest over the processes\"",
                        "        write (14, '(a)') \"# each the least of 4 timed runs\"",
                        "        write (14, '(a)') \"# cases checked against case 1 to 9 digits\"",
                        "        write (14, '(a)') \"#     size   case         seconds  mark\""}));
  EXPECT_TRUE(
      HasLines(checked.Driver(), {"            if (Vexnor_Bad(F1(Vexnor_K))) then",
                                  "              Vexnor_Mark = 'rejected'", "            endif"}));
}

// A fitting region checks its sampled cases; a rejected case that the fit
// estimates best gives way to the best measured one. A run-time region
// checks its cases at the size it is called with.
TEST(DriverChecks, VerificationInFittingAndRunTimeDrivers) {
  TDrivers d("!Vexnor$ Vexnor_VERIFY = 1\n" + std::string(kEveryKind));
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0);
  const std::string fit = d.Driver(1);
  EXPECT_TRUE(HasLines(fit, {"      logical Vexnor_Bad(4)"}));
  EXPECT_TRUE(HasLines(
      fit, {"      integer Vexnor_Case, Vexnor_From, Vexnor_First", "      integer Vexnor_Best"}));
  EXPECT_TRUE(HasLines(fit, {"        do Vexnor_Case = 0, 2"}));
  EXPECT_TRUE(HasLines(fit, {"        enddo", "", "        Vexnor_Best = iBestSw1"}));
  EXPECT_TRUE(HasLines(
      fit, {"c       -----------------------------------------", "",
            "        if (iBestSw1 .ge. 1 .and. iBestSw1 .le. 4) then",
            "          if (Vexnor_Bad(iBestSw1)) then", "            iBestSw1 = Vexnor_Best",
            "          endif", "        endif", "", "c       --- file write"}));
  const std::string dynamic = d.Driver(2);
  EXPECT_EQ(Section(dynamic, "c     ---- every case against", "        do Vexnor_Case"),
            R"f(c     ---- every case against case 1
c     -----------------------------------------
      Vexnor_Bad = .false.
        a = 0
        b = 1
        Vexnor_S1 = a
        Vexnor_S2 = b
        do Vexnor_Case = 0, 2
)f");
  EXPECT_TRUE(HasLines(dynamic, {"     &      \" differs from case 1 at problem size \", N,"}));
  EXPECT_FALSE(Has(dynamic, "iloop_n"));
  EXPECT_FALSE(Has(dynamic, "Vexnor_Best"));
}

// Names as long as Fortran allows keep every line of the checks within
// column 72, and the statements cut at column 72 go on with lines that
// fill columns 7 to 72, so that a name cut at the end of a line joins up
// again in free form too.
TEST(DriverChecks, LongNamesStayWithinColumn72) {
  const std::string name(63, 'v');
  const std::string region = "checked_region_with_the_longest_allowed_nam";
  // The source's own lines keep within column 72 by continuation lines.
  const std::string source =
      "      subroutine work(\n     &" + name +
      ",\n     &n)\n      integer n\n      real*8\n     &" + name +
      "(n,\n     &n)\n!Vexnor$ Vexnor_ENDTUNESIZE = 100\n!Vexnor$ Vexnor_VERIFY = 1\n"
      "!Vexnor$ Vexnor_REPEAT = 2\n!Vexnor$ static select region start\n!Vexnor$ name " +
      region + "\n!Vexnor$ varied (p) from 1 to 2\n      " + name +
      "(1,\n     &1) = p\n!Vexnor$ static select region end\n      end\n";
  TDrivers d(source, true);
  ASSERT_EQ(d.Pipeline.Reporter.Errors, 0) << testing::PrintToString(d.Pipeline.Reporter.Lines);
  const std::string driver = d.Driver();
  for (const std::string& line : Lines(driver)) {
    EXPECT_LE(line.size(), 72u) << line;
  }
  EXPECT_TRUE(HasLines(
      driver, {"                Vexnor_At = findloc(reshape(.not. (" + std::string(21, 'v'),
               "     &" + std::string(42, 'v') + " .eq. Vexnor_R2 .or. abs"}));
  std::vector<std::string> lines = Lines(Written(
      [&](TCodeWriter& w) { WriteStatement(w, "        Vexnor_S1 = " + name + " + " + name); }));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "        Vexnor_S1 = " + std::string(52, 'v'),
                       "     &" + std::string(11, 'v') + " + " + std::string(52, 'v'),
                       "     &" + std::string(11, 'v')}));
  lines = Lines(Written(
      [&](TCodeWriter& w) { WriteStatement(w, "        Vexnor_S1 = " + name + " + " + name); },
      TSourceForm::Free));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(71), "v&");
  EXPECT_EQ(lines[1].substr(71), "v&");
}

}  // namespace
