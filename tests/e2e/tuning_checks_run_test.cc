// Checked and repeated tuning the whole way: programs that set
// Vexnor_VERIFY and Vexnor_REPEAT by directives are translated, compiled as
// users compile them, run under mpirun on two processes, and their
// parameter files and timing tables show what was measured and chosen. A
// select region with a fast variant that computes nothing is never chosen
// with verification and always chosen without it; of two variants, the
// one doing a tenth of the work is chosen at every size with repeated
// timings; an unrolled accumulating loop runs from the same inputs in
// every run, so that every case agrees with case 1 and every time is
// finite; and a free-form program with long names compiles and runs
// checked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fortran/fortran_support.h"
#include "test_support.h"

namespace {

using fortran::BestCases;
using fortran::ResultLines;
using fortran::TimingRows;
using fortran::TTimingRow;

// A program under IMPLICIT NONE that tunes its before-execution regions
// over the problem sizes 100000 to 200000 in steps of step, with the
// directives settings; body works on x and y of 200000 elements, and
// process 0 then prints the sum of y.
std::string Program(const std::string& settings, int step, const std::string& body) {
  return R"f(      program checked
      implicit none
      include 'VexnorScript.h'
      integer N
      parameter (N = 200000)
      integer i, k
      real*8 x(N), y(N)
!Vexnor$ character*200 routines

      call MPI_INIT(ierr)
      call MPI_COMM_RANK(MPI_COMM_WORLD, myid, ierr)
      call MPI_COMM_SIZE(MPI_COMM_WORLD, Vexnor_NUMPROCS, ierr)
!Vexnor$ Vexnor_STARTTUNESIZE = 100000
!Vexnor$ Vexnor_ENDTUNESIZE = 200000
!Vexnor$ Vexnor_SAMPDIST = )f" +
         std::to_string(step) + "\n!Vexnor$ Vexnor_DEBUG = 0\n" + settings +
         R"f(!Vexnor$ call Vexnor_ATset(2, routines)
!Vexnor$ call Vexnor_ATexec(2, routines)

)f" + body +
         R"f(
      if (myid .eq. 0) print '(a, f20.6)', 'RESULT', sum(y)
      call MPI_FINALIZE(ierr)
      end
)f";
}

// Three ways to double a vector: two that add forty terms each, in two
// loop orders, and one that is fast because it computes nothing.
const char kThreeWays[] = R"f(      do i = 1, N
        x(i) = dble(mod(i, 7)) + 0.25d0
        y(i) = -1.0d0
      enddo

!Vexnor$ static select region start
!Vexnor$ name sel
!Vexnor$ select sub region start
      do i = 1, N
        y(i) = 0.0d0
        do k = 1, 40
          y(i) = y(i) + 0.05d0*x(i)
        enddo
      enddo
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      do i = 1, N
        y(i) = 0.0d0
      enddo
      do k = 1, 40
        do i = 1, N
          y(i) = y(i) + 0.05d0*x(i)
        enddo
      enddo
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      continue
!Vexnor$ select sub region end
!Vexnor$ static select region end
)f";

// The marks of the table rows of case k, in order of the sizes.
std::vector<std::string> Marks(const std::vector<TTimingRow>& rows, int k) {
  std::vector<std::string> marks;
  for (const TTimingRow& row : rows) {
    if (row.Case == k) {
      marks.push_back(row.Mark);
    }
  }
  return marks;
}

// With verification the wrong way is reported once, at the first size, and
// never chosen: the program computes what the untranslated one computes.
// Without it the wrong way is the fastest at every size, and the program
// then computes nothing.
TEST(TuningChecks, AVariantThatComputesSomethingElseIsNeverChosenWithVerification) {
  const std::string expected =
      fortran::UntranslatedResult("threeways.f", Program("", 100000, kThreeWays));
  ASSERT_FALSE(expected.empty());
  for (const char* verify : {"1", "0"}) {
    SCOPED_TRACE(std::string("Vexnor_VERIFY = ") + verify);
    const bool on = *verify == '1';
    fortran::TFortranWorkspace workspace;
    const std::string settings =
        std::string("!Vexnor$ Vexnor_VERIFY = ") + verify + "\n!Vexnor$ Vexnor_REPEAT = 3\n";
    ASSERT_TRUE(fortran::TranslateAndCompile(workspace, "threeways.f",
                                             Program(settings, 100000, kThreeWays)));
    fortran::TCommandResult run = workspace.RunMpi(2);
    ASSERT_TRUE(run.Ok()) << run.Output;

    const std::string report =
        "Vexnor_ATexecStaticsel: case 3 differs from case 1 at problem size 100000 in y(1) on "
        "process 0; it is not chosen\n";
    EXPECT_EQ(run.Output.find(report) != std::string::npos, on) << run.Output;
    EXPECT_EQ(run.Output.find("differs from case 1"), run.Output.rfind("differs from case 1"))
        << run.Output;

    const std::vector<int> best =
        BestCases(ReadFileBytes(workspace.Path() + "Vexnor_StaticselParam.dat"), "sel");
    ASSERT_EQ(best.size(), 2u);
    const std::vector<TTimingRow> rows =
        TimingRows(ReadFileBytes(workspace.Path() + "Vexnor_StaticselTimes.dat"));
    ASSERT_EQ(rows.size(), 6u);
    if (on) {
      for (int k : best) {
        EXPECT_NE(k, 3);
      }
      EXPECT_EQ(Marks(rows, 3), (std::vector<std::string>{"rejected", "rejected"}));
      EXPECT_EQ(ResultLines(run.Output), expected);
    } else {
      EXPECT_EQ(best, (std::vector<int>{3, 3}));
      EXPECT_EQ(Marks(rows, 3), (std::vector<std::string>{"chosen", "chosen"}));
      EXPECT_NE(ResultLines(run.Output), expected);
    }
  }
}

// Two ways to double a vector, the first repeating its loop ten times.
const char kTenfold[] = R"f(      do i = 1, N
        x(i) = dble(mod(i, 5))
      enddo

!Vexnor$ static select region start
!Vexnor$ name tenfold
!Vexnor$ select sub region start
      do k = 1, 10
        do i = 1, N
          y(i) = 2.0d0*x(i) + dble(k - k)
        enddo
      enddo
!Vexnor$ select sub region end
!Vexnor$ select sub region start
      do i = 1, N
        y(i) = 2.0d0*x(i)
      enddo
!Vexnor$ select sub region end
!Vexnor$ static select region end
)f";

// Every case runs once untimed and five times timed at each size; the way
// with a tenth of the work is chosen at every size, and the table gives
// both ways' times, the chosen one marked and the least.
TEST(TuningChecks, RepeatedTimingsChooseTheWayWithATenthOfTheWork) {
  const std::string source = Program("!Vexnor$ Vexnor_REPEAT = 5\n", 50000, kTenfold);
  fortran::TFortranWorkspace workspace;
  ASSERT_TRUE(fortran::TranslateAndCompile(workspace, "tenfold.f", source));
  fortran::TCommandResult run = workspace.RunMpi(2);
  ASSERT_TRUE(run.Ok()) << run.Output;
  EXPECT_EQ(ResultLines(run.Output), fortran::UntranslatedResult("tenfold.f", source));

  EXPECT_EQ(BestCases(ReadFileBytes(workspace.Path() + "Vexnor_StatictenfoldParam.dat"), "tenfold"),
            (std::vector<int>{2, 2, 2}));
  const std::string table = ReadFileBytes(workspace.Path() + "Vexnor_StatictenfoldTimes.dat");
  EXPECT_EQ(table.substr(0, table.find("\n    ")),
            "# Static region tenfold\n# seconds: the largest over the processes\n"
            "# each the least of 5 timed runs\n#     size   case         seconds  mark");
  const std::vector<TTimingRow> rows = TimingRows(table);
  ASSERT_EQ(rows.size(), 6u) << table;
  for (size_t i = 0; i < rows.size(); i += 2) {
    const TTimingRow& slow = rows[i];
    const TTimingRow& fast = rows[i + 1];
    EXPECT_EQ(slow.Size, 100000 + 50000 * static_cast<int>(i / 2)) << table;
    EXPECT_EQ(fast.Size, slow.Size) << table;
    EXPECT_EQ(slow.Case, 1) << table;
    EXPECT_EQ(fast.Case, 2) << table;
    EXPECT_EQ(slow.Mark, "-") << table;
    EXPECT_EQ(fast.Mark, "chosen") << table;
    EXPECT_GT(fast.Seconds, 0) << table;
    EXPECT_LE(fast.Seconds, slow.Seconds) << table;
  }
}

// examples/daxpy.f, y = y + alpha*x unrolled 1 to 4 times, tuned with
// verification and three timed runs; after each run a post-processing
// statement prints y(1) on process 0.
std::string Accumulating() {
  std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/examples/daxpy.f");
  const std::string debug = "!Vexnor$ Vexnor_DEBUG = 0\n";
  const std::string end = "!Vexnor$ install unroll (i) region end\n";
  const size_t settings = source.find(debug);
  const size_t regionEnd = source.find(end);
  if (settings == std::string::npos || regionEnd == std::string::npos) {
    return "";
  }
  source.insert(regionEnd, "!Vexnor$ postpro sub region start\n"
                           "      if (myid .eq. 0) print '(a, f12.6)', 'AFTER', y(1)\n"
                           "!Vexnor$ postpro sub region end\n");
  source.insert(settings + debug.size(),
                "!Vexnor$ Vexnor_VERIFY = 1\n!Vexnor$ Vexnor_REPEAT = 3\n");
  return source;
}

// The line of rank 0 of the program's RESULT lines.
std::string RankZero(const std::string& results) {
  for (const std::string& line : Lines(results)) {
    if (line.rfind("RESULT rank 0 ", 0) == 0) {
      return line;
    }
  }
  return "";
}

// Every run starts from the saved inputs (y = 1, alpha = 1, x = 1): each of
// the untimed and timed runs of the 4 cases at the 4 sizes leaves y(1) =
// 2, no candidate is taken for wrong (one that ran on what earlier runs
// left would be), every time in the table is finite, and one case is
// chosen per size.
TEST(TuningChecks, AnAccumulatingLoopRunsFromTheSameInputsEveryTime) {
  const std::string source = Accumulating();
  ASSERT_FALSE(source.empty());
  fortran::TFortranWorkspace workspace;
  ASSERT_TRUE(fortran::TranslateAndCompile(workspace, "daxpy.f", source));
  fortran::TCommandResult run = workspace.RunMpiApart(2);
  ASSERT_TRUE(run.Ok()) << run.Output;
  const std::string output = ReadFileBytes(workspace.Path() + "prog.0.out");
  EXPECT_EQ(output.find("differs from case 1"), std::string::npos) << output;
  std::vector<std::string> after;
  for (const std::string& line : Lines(output)) {
    if (line.rfind("AFTER", 0) == 0) {
      after.push_back(line);
    }
  }
  ASSERT_EQ(after.size(), 4u * 4u * (1u + 3u) + 1u) << output;
  after.pop_back();  // the program's own run
  EXPECT_EQ(after, std::vector<std::string>(after.size(), "AFTER    2.000000")) << output;
  const std::string untranslated = RankZero(fortran::UntranslatedResult("daxpy.f", source));
  EXPECT_FALSE(untranslated.empty());
  EXPECT_EQ(RankZero(ResultLines(output)), untranslated);

  const std::string table = ReadFileBytes(workspace.Path() + "Vexnor_InstallaxpyTimes.dat");
  const std::vector<TTimingRow> rows = TimingRows(table);
  ASSERT_EQ(rows.size(), 4u * 4u) << table;
  const std::vector<int> best =
      BestCases(ReadFileBytes(workspace.Path() + "Vexnor_InstallaxpyParam.dat"), "axpy");
  ASSERT_EQ(best.size(), 4u);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TTimingRow& row = rows[i];
    EXPECT_EQ(row.Size, 5000 * static_cast<int>(i / 4 + 1)) << table;
    EXPECT_EQ(row.Case, static_cast<int>(i % 4) + 1) << table;
    EXPECT_TRUE(std::isfinite(row.Seconds) && row.Seconds >= 0) << table;
    EXPECT_EQ(row.Mark, row.Case == best[i / 4] ? "chosen" : "-") << table;
  }
}

// examples/freeform.f90 with verification and repeats, its scale factor
// renamed to a name that the statements of the checks cut at column 72:
// the free-form program compiles, no case is taken for wrong, and it
// computes what it computes untranslated.
TEST(TuningChecks, AFreeFormProgramWithLongNamesIsChecked) {
  std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/examples/freeform.f90");
  const std::string debug = "!Vexnor$ Vexnor_DEBUG = 0\n";
  const size_t settings = source.find(debug);
  ASSERT_NE(settings, std::string::npos);
  source.insert(settings + debug.size(),
                "!Vexnor$ Vexnor_VERIFY = 1\n!Vexnor$ Vexnor_REPEAT = 2\n");
  const std::string factor = "the_factor_by_which_every_element_of_x_is_scaled_alpha";
  for (size_t at = source.find("alpha"); at != std::string::npos;
       at = source.find("alpha", at + factor.size())) {
    source.replace(at, 5, factor);
  }
  fortran::TFortranWorkspace workspace;
  ASSERT_TRUE(fortran::TranslateAndCompile(workspace, "freeform.f90", source, {"-fcheck=all"}));
  fortran::TCommandResult run = workspace.RunMpiApart(2);
  ASSERT_TRUE(run.Ok()) << run.Output;
  const std::string output = ReadFileBytes(workspace.Path() + "prog.0.out");
  EXPECT_EQ(output.find("differs from case 1"), std::string::npos) << output;
  const std::string untranslated = RankZero(fortran::UntranslatedResult("freeform.f90", source));
  EXPECT_FALSE(untranslated.empty());
  EXPECT_EQ(RankZero(ResultLines(output)), untranslated);
  EXPECT_EQ(TimingRows(ReadFileBytes(workspace.Path() + "Vexnor_InstallvsumTimes.dat")).size(),
            2u * 4u);
}

}  // namespace
