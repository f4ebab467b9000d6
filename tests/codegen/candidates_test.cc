// Dispatchers and unroll candidates.
#include "codegen/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "regions/output_size.h"
#include "test_support.h"

namespace {

// Builds the pipeline from the source, then a generation context from that pipeline and the
// recorder, then writes the first region's candidates into Text. The fields are declared Pipeline,
// reporter, context so that both things the context is built from exist before it.
struct TWritten {
  explicit TWritten(const std::string& source)
      : Pipeline(source), context(ContextFor(Pipeline, reporter)) {
    // at(0) throws on a source with no region, so such a source fails the test instead of reading
    // past the vector.
    Text = Written([&](TCodeWriter& w) { WriteCandidates(*Pipeline.Regions.at(0), context, w); });
  }
  TPipeline Pipeline;
  TRecordingReporter reporter;
  TGenContext context;
  std::string Text;
};

// The lines of text that start with prefix.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(text)) {
    // Searching backwards from position 0 can only match at position 0, so this is a starts-with
    // test.
    if (line.rfind(prefix, 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The declaration lines of a function result assigned in a region, by the
// way the function's type is given.
TEST(Candidates, AFunctionResultKeepsTheFunctionsTypeAndKind) {
  // Each case gives a function heading, the name the region assigns and the declaration line
  // expected verbatim. The recursive case expects real*8 even though the heading spells double
  // precision.
  struct {
    const char* Heading;
    const char* Result;
    const char* Declaration;
  } cases[] = {
      {"      real*8 function tot(n)\n", "tot", "      real*8 tot"},
      {"      double precision function tot(n)\n", "tot", "      double precision tot"},
      {"      recursive double precision function tot(n)\n", "tot", "      real*8 tot"},
      {"      function tot(n)\n      double precision tot\n", "tot", "      double precision tot"},
      {"      complex*16 function g(n) result(r)\n", "r", "      complex*16 r"},
  };
  for (const auto& c : cases) {
    // The region assigns n to the result, so the result is the only name the region needs beyond
    // n.
    TWritten w(std::string(c.Heading) + "      integer n\n!Vexnor$ static select region start\n" +
               "      " + c.Result + " = n\n!Vexnor$ static select region end\n      end\n");
    std::vector<std::string> lines = Lines(w.Text);
    // The comparison is against whole lines, so the declaration must stand alone on its line with
    // the exact leading blanks.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.Declaration), lines.end())
        << c.Heading << w.Text;
  }
}

// The procedures a region refers to keep the types and the EXTERNAL
// declarations the user's unit gives them; default-typed ones get nothing.
TEST(Candidates, ProceduresKeepTheirTypesAndExternalDeclarations) {
  // Lines holds the declarations expected directly above "integer iusw1", in order. The last case
  // expects none, because fnorm there is typed by default.
  struct {
    const char* Declarations;
    const char* Body;
    std::vector<std::string> Lines;  // after the locals, before iusw1
  } cases[] = {
      {"      logical lsame\n      external lsame\n",
       "      if (lsame(c, 'U')) k = 1\n",
       {"      logical lsame", "      external lsame"}},
      {"      double precision fnorm, x(4)\n",
       "      t = fnorm(4, x)\n",
       {"      double precision fnorm"}},
      {"      implicit double precision (f)\n",
       "      t = fnorm(4, t)\n",
       {"      double precision fnorm"}},
      {"      external g\n      intrinsic max\n",
       "      call h(g, max(k, 1))\n",
       {"      external g"}},
      {"", "      t = fnorm(4, t)\n", {}},
  };
  for (const auto& c : cases) {
    // Every case shares the heading with c, k and t, so only the lines in Declarations change what
    // is expected.
    TWritten w(std::string("      subroutine s(c, k, t)\n      character c\n") + c.Declarations +
               "!Vexnor$ static select region start\n" + c.Body +
               "!Vexnor$ static select region end\n      end\n");
    std::vector<std::string> lines = Lines(w.Text);
    auto iusw1 = std::find(lines.begin(), lines.end(), "      integer iusw1");
    ASSERT_NE(iusw1, lines.end()) << w.Text;
    // This takes the as-many lines ending just before iusw1 as are expected. For lsame that is the
    // two lines above it.
    std::vector<std::string> before(iusw1 - static_cast<std::ptrdiff_t>(c.Lines.size()), iusw1);
    EXPECT_EQ(before, c.Lines) << c.Declarations << w.Text;
    // Each declaration once, wherever the procedure is referred to.
    for (const std::string& line : c.Lines) {
      // Counting over all the text checks that a procedure referred to more than once still gets
      // one declaration.
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
  }
}

// Varied from 1 to 2 gives two candidates. A count of two for each line means each candidate
// carries the type and the EXTERNAL line once, and the dispatcher carries neither.
TEST(Candidates, UnrollCandidatesDeclareTheProceduresToo) {
  TWritten w(
      "      subroutine s(a, n)\n      integer n\n      real*8 a(n), dot\n      external dot\n"
      "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 2\n"
      "      do i = 1, n\n        a(i) = dot(i)\n      enddo\n"
      "!Vexnor$ install unroll (i) region end\n      end\n");
  EXPECT_EQ(LinesStartingWith(w.Text, "      real*8 dot").size(), 2u) << w.Text;
  EXPECT_EQ(LinesStartingWith(w.Text, "      external dot").size(), 2u) << w.Text;
}

TEST(Candidates, SelectRegionDispatcherHoldsEveryCase) {
  // The name directive turns the routine into Vexnor_Staticsel. Each of the three cases puts its
  // own value in place of k, and t, assigned inside the region, becomes a local rather than an
  // argument.
  TWritten w(
      "      subroutine s(a, n)\n      integer n\n      real*8 a(n), t\n"
      "!Vexnor$ static select region start\n!Vexnor$ name sel\n!Vexnor$ varied (k) from 1 to 3\n"
      "      t = k\n      a(1) = t\n!Vexnor$ static select region end\n      end\n");
  // The exact text pins the whole layout: scalar n before array a, iusw1 as the last argument
  // selecting the case, case bodies indented four columns past the statements, and two blank lines
  // after end.
  EXPECT_EQ(w.Text, "      subroutine Vexnor_Staticsel(n, a, iusw1)\n"
                    "      integer n\n"
                    "      real*8 a(n)\n"
                    "      real*8 t\n"
                    "      integer iusw1\n"
                    "\n"
                    "      select case(iusw1)\n"
                    "        case(1)\n"
                    "          t = 1\n"
                    "          a(1) = t\n"
                    "        case(2)\n"
                    "          t = 2\n"
                    "          a(1) = t\n"
                    "        case(3)\n"
                    "          t = 3\n"
                    "          a(1) = t\n"
                    "      end select\n"
                    "\n"
                    "      return\n"
                    "      end\n"
                    "\n"
                    "\n");
}

// The card columns of fixed form (sequence numbers in columns 73 to 80)
// are no part of the statements: neither a declaration continued over
// numbered lines nor the case bodies carry them into the dispatcher.
TEST(Candidates, TheCardColumnsStayBehind) {
  // Each CardLine puts sequence text after a statement. The declaration continued over two
  // numbered lines must come out joined as one line.
  TWritten w("      subroutine s(a, n)\n      integer n\n" +
             CardLine("      real*8 a(n,", "DEF00010") + CardLine("     &  2), t", "DEF00020") +
             "!Vexnor$ static select region start\n!Vexnor$ name sel\n"
             "!Vexnor$ varied (k) from 1 to 2\n" +
             CardLine("      t = k", "DEF00030") + CardLine("   10 a(1,1) = t +", "DEF00040") +
             CardLine("     &  1", "DEF00050") + "!Vexnor$ static select region end\n      end\n");
  // No "DEF" anywhere shows that none of the five sequence fields survived.
  EXPECT_EQ(w.Text.find("DEF"), std::string::npos) << w.Text;
  // The continuation text is appended with its own leading blanks, which gives two blanks before
  // 2, and t is split off into its own declaration.
  EXPECT_NE(w.Text.find("      real*8 a(n,  2)\n"), std::string::npos) << w.Text;
  // In case 2 the statement labelled 10 appears labelled 11, and its continuation line keeps its
  // "&" layout, unindented.
  EXPECT_NE(w.Text.find("        case(2)\n          t = 2\n   11     a(1,1) = t +\n     &  1\n"),
            std::string::npos)
      << w.Text;
}

// A single loop over i with three unroll depths, used by the next test.
const char kUnroll[] =
    "      subroutine s(a, n)\n      integer n\n      real a(n)\n"
    "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 3\n"
    "      do i = 1, n\n        a(i) = 0\n      enddo\n"
    "!Vexnor$ install unroll (i) region end\n      end\n";

// The dispatcher is Vexnor_Install1 and takes iusw1. Candidates are numbered _1 to _3 and take
// only the region's arguments.
TEST(Candidates, UnrollRegionCallsOneCandidatePerCase) {
  TWritten w(kUnroll);
  EXPECT_EQ(LinesStartingWith(w.Text, "      subroutine"),
            (std::vector<std::string>{"      subroutine Vexnor_Install1(n, a, iusw1)",
                                      "      subroutine Vexnor_Install1_1(n, a)",
                                      "      subroutine Vexnor_Install1_2(n, a)",
                                      "      subroutine Vexnor_Install1_3(n, a)"}));
  // Case 2 of the dispatcher calls candidate 2 with the same arguments n and a.
  EXPECT_NE(w.Text.find("        case(2)\n           call Vexnor_Install1_2(n, a)\n"),
            std::string::npos);
  // Candidate 1 is the region's code without its directive lines.
  EXPECT_NE(w.Text.find("      subroutine Vexnor_Install1_1(n, a)\n      integer n\n"
                        "      real a(n)\n\n"
                        "      do i = 1, n\n        a(i) = 0\n      enddo\n\n      return\n"),
            std::string::npos)
      << w.Text;
}

// The pre-processing and setup statements run around the call and in the
// tuning driver; no candidate repeats them, and the setup block does not
// make its variables arguments.
TEST(Candidates, UnrollCandidatesLeaveOutProcessingAndSetupBlocks) {
  // The pripro sub region assigns x, and the setup sub region computes k and assigns x. Both sit
  // inside the unroll region, before the loop.
  TWritten w("      subroutine s(n, a, x)\n      integer n, i, k\n      real a(n), x\n"
             "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 2\n"
             "!Vexnor$ pripro sub region start\n      x = 2\n!Vexnor$ pripro sub region end\n"
             "!Vexnor$ setup sub region start\n      k = 3\n      x = k\n"
             "!Vexnor$ setup sub region end\n"
             "      do i = 1, n\n        a(i) = x\n      enddo\n"
             "!Vexnor$ install unroll (i) region end\n      end\n");
  // Candidate 1 keeps x as an argument because its loop reads x. It gets neither k, used only in
  // the setup block, nor its setup statements. The loop index i is declared as a local.
  EXPECT_NE(w.Text.find("      subroutine Vexnor_Install1_1(n, a, x)\n      integer n\n"
                        "      real a(n), x\n      integer i\n\n"
                        "      do i = 1, n\n        a(i) = x\n      enddo\n\n      return\n"),
            std::string::npos)
      << w.Text;
  // The pripro statement appears nowhere in the output, not even in the dispatcher.
  EXPECT_EQ(w.Text.find("x = 2"), std::string::npos) << w.Text;
}

// Declarations of Fortran 90: the unit's USE statements come first, then
// the named constants that give kinds, with their expressions (WP after the
// DP it names; DP2 only for a literal's kind); a constant that gives no
// kind (M) stays an argument. Arrays of open shape arrive with their bounds
// and are declared explicit-shape with them, without ALLOCATABLE or
// DIMENSION.
const char kModern[] =
    "      subroutine work(n, a, b, c)\n      use kinds, only: sp\n"
    "      integer, intent(in) :: n\n"
    "      integer, parameter :: dp = kind(1.0d0), wp = dp, m = 3, dp2 = 8\n"
    "      real(kind=wp), intent(inout) :: a(:)\n      real(8), dimension(0:, :) :: b\n"
    "      real(sp), allocatable :: c(:)\n      real(8) :: t\n"
    "!Vexnor$ install select region start\n"
    "      t = b(0, 1) * 1.0_dp2\n      a(n) = t + c(1) + m\n"
    "!Vexnor$ install select region end\n      end\n";

// Uses the Fortran 90 source described above, where assumed-shape and allocatable arrays must
// become explicit-shape.
TEST(Candidates, ModernDeclarationsKeepTheirKindsAndShapes) {
  TWritten w(kModern);
  // Checked first so that a declaration the pipeline rejected cannot be mistaken for a layout
  // difference.
  ASSERT_EQ(w.Pipeline.Reporter.Errors, 0);
  const std::vector<std::string> lines = Lines(w.Text);
  // Guards the slice of the first 15 lines below.
  ASSERT_GE(lines.size(), 15u) << w.Text;
  // Each array gains a lower- and upper-bound argument per dimension, so two-dimensional b gains
  // four. The heading passes column 72 and goes on in a continuation line.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 15),
            (std::vector<std::string>{
                "      subroutine Vexnor_Install1(n, m, a, a_lb1, a_ub1, b, b_lb1, b_ub1,",
                "     & b_lb2, b_ub2, c, c_lb1, c_ub1, iusw1)",
                "      use kinds, only : sp",
                "      integer, parameter :: dp = kind(1.0d0)",
                "      integer, parameter :: wp = dp",
                "      integer, parameter :: dp2 = 8",
                "      integer, intent(in) :: n",
                "      integer m",
                "      integer a_lb1, a_ub1",
                "      real(kind=wp), intent(inout) :: a(a_lb1:a_ub1)",
                "      integer b_lb1, b_ub1, b_lb2, b_ub2",
                "      real(8) :: b(b_lb1:b_ub1,b_lb2:b_ub2)",
                "      integer c_lb1, c_ub1",
                "      real(sp) :: c(c_lb1:c_ub1)",
                "      real(8) :: t"}))
      << w.Text;
}

TEST(Candidates, NamesAvoidTheRegionsVariables) {
  // The region already uses im and t12, so names built from them must differ.
  TPipeline p("      subroutine s(a, im, t12)\n      real a(10)\n"
              "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 2\n"
              "      do i = 1, 10\n        a(i) = im + t12\n      enddo\n"
              "!Vexnor$ install unroll (i) region end\n      end\n");
  const TTuneRegion& region = p.Region();
  // Joining i and m gives im, a region variable, so an underscore is added. Joining i and l gives
  // il, which is free and stays.
  EXPECT_EQ(UniqueName(region, "i", "m"), "im_");
  EXPECT_EQ(UniqueName(region, "i", "l"), "il");
  // The trailing digits of t12 are dropped before the copy number, so copy 3 is t3. Copy 12 of t
  // would be t12, which is taken, so it becomes t12_. A name of digits only keeps them, so 77 with
  // 2 gives 772.
  EXPECT_EQ(CopyName(region, "t12", 3), "t3");
  EXPECT_EQ(CopyName(region, "t", 12), "t12_");
  EXPECT_EQ(CopyName(region, "77", 2), "772");
}

// Candidates run over every pair of depths, j fastest: (1,1), (1,2), (1,3),
// (2,1), (2,2), (2,3). A temporary that depends on both loops needs one copy
// per combination of the two depths, declared four names to a line.
TEST(Candidates, TemporariesGetOneCopyPerDepthFourToALine) {
  // With i from 1 to 2 and j from 1 to 3 there are six candidates. t is assigned in the inner loop
  // from both a(i) and a(j).
  TWritten w(
      "      subroutine s(a, c, n)\n      integer n\n      real a(n), c(n,n)\n      real*8 t\n"
      "!Vexnor$ install unroll (i, j) region start\n"
      "!Vexnor$ varied (i) from 1 to 2\n!Vexnor$ varied (j) from 1 to 3\n"
      "      do i = 1, n\n      do j = 1, n\n        t = a(i) + a(j)\n        c(i, j) = t\n"
      "      enddo\n      enddo\n!Vexnor$ install unroll (i, j) region end\n      end\n");
  // The copies of t equal the product of the two depths: case 5 is (2,2), giving t to t4. Case 6
  // is (2,3), giving six names, split after four.
  const char* const expected[] = {
      "      real*8 t\n",
      "      real*8 t, t2\n",
      "      real*8 t, t2, t3\n",
      "      real*8 t, t2\n",
      "      real*8 t, t2, t3, t4\n",
      "      real*8 t, t2, t3, t4\n      real*8 t5, t6\n",
  };
  for (int k = 1; k <= 6; ++k) {
    std::string heading = "      subroutine Vexnor_Install1_" + std::to_string(k) + "(n, a, c)\n";
    size_t at = w.Text.find(heading);
    ASSERT_NE(at, std::string::npos) << k << w.Text;
    std::string declarations =
        heading + "      integer n\n      real a(n), c(n,n)\n" + expected[k - 1] + "\n";
    // Only the declaration block right after each heading is compared, up to the blank line that
    // ends it.
    EXPECT_EQ(w.Text.substr(at, declarations.size()), declarations) << k;
  }
  // Case 6 is the last pair, (2,3). DepthProduct gives 6 with 3u and 1 with 0u.
  TUnrollState last(w.Pipeline.Region());
  last.SetCase(w.Pipeline.Region(), 6);
  EXPECT_EQ(DepthProduct(last, 3u), 6);
  EXPECT_EQ(DepthProduct(last, 0u), 1);
}

TEST(Candidates, LocalsKeepTheUnitsImplicitTypeAndNamedConstantsTheirType) {
  // The implicit rule makes t real*8. m is a named constant starting with m, outside a-h and o-z,
  // so it is integer. The separate DIMENSION line for a must merge into one typed declaration.
  TWritten w("      subroutine s(a)\n      implicit real*8 (a-h,o-z)\n      parameter (m = 4)\n"
             "      dimension a(m)\n"
             "!Vexnor$ static select region start\n      t = a(1)\n      a(2) = t * m\n"
             "!Vexnor$ static select region end\n      end\n");
  // m becomes an argument declared integer, a is declared real*8 a(m), and t is a local real*8.
  // Neither the PARAMETER nor the IMPLICIT statement is copied.
  EXPECT_EQ(LinesStartingWith(w.Text, "      "),
            (std::vector<std::string>{
                "      subroutine Vexnor_Static1(m, a, iusw1)", "      integer m",
                "      real*8 a(m)", "      real*8 t", "      integer iusw1",
                "      select case(iusw1)", "        case(1)", "          t = a(1)",
                "          a(2) = t * m", "      end select", "      return", "      end"}));
}

TEST(Candidates, RegionsUsingSharedNamesIncludeTheSharedFile) {
  // myid is referred to but declared nowhere in the unit.
  TWritten w("      subroutine s(y)\n      real*8 y\n!Vexnor$ static select region start\n"
             "      y = myid\n!Vexnor$ static select region end\n      end\n");
  EXPECT_TRUE(w.Pipeline.Region().UsesSharedNames);
  // The include line goes after the user's declarations and before iusw1. This is everything
  // written before the select statement.
  EXPECT_EQ(w.Text.substr(0, w.Text.find("      select case")),
            "      subroutine Vexnor_Static1(y, iusw1)\n      real*8 y\n"
            "      include 'VexnorScript.h'\n      integer iusw1\n\n");
}

TEST(Candidates, LongLinesAreFoldedAtColumn72) {
  // With names of 31 characters, both names together with the expression pass column 72.
  std::string longName(30, 'v');
  TWritten w("      subroutine s(" + longName + "1, " + longName +
             "2)\n"
             "      real*8 " +
             longName + "1, " + longName +
             "2\n"
             "!Vexnor$ static select region start\n"
             "      " +
             longName + "1 = " + longName +
             "2 + 1.0d0 * 2.0d0 ! a remark here\n"
             "!Vexnor$ static select region end\n      end\n");
  size_t start = 0;
  // Each line of the output, the heading and declarations included, must fit in 72 columns.
  while (start < w.Text.size()) {
    size_t end = w.Text.find('\n', start);
    EXPECT_LE(end - start, 72u) << w.Text.substr(start, end - start);
    start = end + 1;
  }
  // The trailing remark on the region's statement is dropped rather than folded into continuation
  // lines.
  EXPECT_EQ(w.Text.find("remark"), std::string::npos);
}

// Pass 4 bounds a region by an estimate of what its candidates write; the
// estimate stays near the written size for each shape of region.
TEST(Candidates, WriteAboutWhatPass4Estimated) {
  // Every case shares this heading, so only the region's shape varies the written size.
  const std::string heading = "      subroutine s(a, b, n, s1)\n      real a(n, n), b(n, n), s1\n";
  struct {
    const char* Name;
    std::string Region;
  } cases[] = {
      {"OneLoop", "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 40\n"
                  "      do i = 1, n\n        a(i, 1) = a(i, 1) + 2.0 * b(i, 1)\n      end do\n"
                  "!Vexnor$ install unroll (i) region end\n"},
      {"NestedLoops",
       "!Vexnor$ install unroll (i, j) region start\n!Vexnor$ varied (i, j) from 1 to 8\n"
       "      do i = 1, n\n        do j = 1, n\n          a(i, j) = b(i, j) * 2.0 + a(i, j)\n"
       "        end do\n      end do\n!Vexnor$ install unroll (i, j) region end\n"},
      {"LoopsOneAfterAnother",
       "!Vexnor$ install unroll (i, j) region start\n!Vexnor$ varied (i) from 1 to 8\n"
       "!Vexnor$ varied (j) from 1 to 8\n      s1 = 0\n"
       "      do i = 1, n\n        s1 = s1 + a(i, 1)\n      end do\n"
       "      do j = 1, n\n        b(j, 1) = a(j, 2) + s1\n      end do\n"
       "!Vexnor$ install unroll (i, j) region end\n"},
      {"SelectSubRegions",
       "!Vexnor$ static select region start\n      s1 = 0\n"
       "!Vexnor$ select sub region start\n!Vexnor$ varied (k) from 1 to 30\n"
       "      do i = 1, n, k\n        a(i, 1) = b(i, 1) + s1\n      end do\n"
       "!Vexnor$ select sub region end\n!Vexnor$ select sub region start\n"
       "!Vexnor$ varied (k) from 1 to 10\n      a(k, 1) = 0\n!Vexnor$ select sub region end\n"
       "!Vexnor$ static select region end\n"},
  };
  // For each shape, the estimate from the pipeline's region is compared with the bytes actually
  // written.
  for (const auto& c : cases) {
    TWritten w(heading + c.Region + "      end\n");
    ASSERT_EQ(w.Pipeline.Reporter.Errors, 0) << c.Name;
    // Written counts every byte of the text. With 10000 bytes written, the estimate must fall
    // strictly between 7000 and 15000.
    const double written = static_cast<double>(w.Text.size());
    const double estimated = EstimatedOutputBytes(w.Pipeline.Region());
    EXPECT_GT(estimated, 0.7 * written) << c.Name << ": " << written;
    EXPECT_LT(estimated, 1.5 * written) << c.Name << ": " << written;
  }
}

TEST(Candidates, ProgressLinesAndTheStopRequest) {
  // Twenty-five cases of one assignment each.
  std::string source = "      subroutine s(x)\n!Vexnor$ static select region start\n"
                       "!Vexnor$ varied (k) from 1 to 25\n      x = k\n!Vexnor$ static select "
                       "region end\n      end\n";
  TWritten w(source);
  // A progress line follows every tenth case written, so 25 cases give two lines and no line for
  // case 25.
  EXPECT_EQ(w.reporter.Lines,
            (std::vector<std::string>{"show: Output Code 10 / 25", "show: Output Code 20 / 25"}));
  TPipeline p(source);
  TRecordingReporter reporter;
  bool abort = true;
  // The context is built directly from the reporter here, so it can carry the stop flag, which is
  // set before writing starts.
  TGenContext context(reporter);
  // The flag is read through a pointer, so abort must stay alive until WriteCandidates returns.
  context.AbortFlag = &abort;
  std::string out = Written([&](TCodeWriter& w) { WriteCandidates(*p.Regions[0], context, w); });
  // The stop is taken where the tenth progress point would fall: cases 1 to 9 are written, but
  // case 10 and the closing "end select" are not.
  EXPECT_NE(out.find("        case(9)\n"), std::string::npos);
  EXPECT_EQ(out.find("        case(10)\n"), std::string::npos);
  EXPECT_EQ(out.find("end select"), std::string::npos);
}

}  // namespace
