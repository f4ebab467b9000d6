// Unrolled candidate bodies: the lines each shape of loop gives, the copy
// numbers behind them, and the regions that are reported instead.
#include "codegen/unroll_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "codegen/candidates.h"
#include "codegen/unroll_copies.h"
#include "platform/encoding.h"
#include "test_support.h"

namespace {

struct TUnrolled {
  explicit TUnrolled(const std::string& source)
      : Pipeline(source), context(ContextFor(Pipeline, Reporter)) {
    Text = Written([&](TCodeWriter& w) { WriteCandidates(Pipeline.Region(), context, w); });
  }

  // The body of candidate k: the lines after its declarations up to its
  // closing lines.
  std::string Body(int k) const {
    const std::string heading =
        "subroutine " + Pipeline.Region().RoutineName + "_" + std::to_string(k) + "(";
    size_t at = Text.find(heading);
    if (at == std::string::npos) {
      return "(no candidate " + std::to_string(k) + ")";
    }
    size_t start = Text.find("\n\n", at) + 2;
    size_t end = Text.find("\n\n      return\n", start);
    return Text.substr(start, end - start + 1);
  }

  TPipeline Pipeline;
  TRecordingReporter Reporter;
  TGenContext context;
  std::string Text;
};

// A subroutine s(n, ...) with one unroll region around body.
std::string Region(const std::string& declarations, const std::string& variables,
                   const std::string& varied, const std::string& body) {
  return "      subroutine s(n, m, is, ie, a, x, y, b, c, t)\n"
         "      integer n, m, is, ie\n      real*8 a, x(n), y(n), b(n,n), c(n,n), t\n" +
         declarations + "!Vexnor$ install unroll " + variables + " region start\n" + varied + body +
         "!Vexnor$ install unroll " + variables + " region end\n      end\n";
}

const char kDaxpy[] = "      do i = 1, n\n        y(i) = a*x(i) + y(i)\n      enddo\n";

TEST(UnrollWriter, TheDaxpyRegionUnrolledToDepthsTwoAndThree) {
  TUnrolled u(Region("", "(i)", "!Vexnor$ varied (i) from 1 to 3\n", kDaxpy));
  EXPECT_EQ(u.Body(1), kDaxpy);
  EXPECT_EQ(u.Body(2), "      im =  n/2\n"
                       "      i =  1\n"
                       "      do ii =1,im\n"
                       "        y(i) = a*x(i) + y(i)\n"
                       "        y(i+1) = a*x(i+1) + y(i+1)\n"
                       "        i = i+2\n"
                       "      enddo\n"
                       "      il = modulo( n,2)\n"
                       "      if (il .ne. 0) then\n"
                       "        do i = 1+im*2, n\n"
                       "          y(i) = a*x(i) + y(i)\n"
                       "        enddo\n"
                       "      endif\n");
  EXPECT_EQ(u.Body(3), "      im =  n/3\n"
                       "      i =  1\n"
                       "      do ii =1,im\n"
                       "        y(i) = a*x(i) + y(i)\n"
                       "        y(i+1) = a*x(i+1) + y(i+1)\n"
                       "        y(i+2) = a*x(i+2) + y(i+2)\n"
                       "        i = i+3\n"
                       "      enddo\n"
                       "      il = modulo( n,3)\n"
                       "      if (il .ne. 0) then\n"
                       "        do i = 1+im*3, n\n"
                       "          y(i) = a*x(i) + y(i)\n"
                       "        enddo\n"
                       "      endif\n");
  EXPECT_EQ(u.Reporter.Errors, 0);
}

// The count lines of the loop bounds: an expression is enclosed in
// parentheses where joining it to the count would change its value.
TEST(UnrollWriter, BoundsKeepTheirValueInTheCounts) {
  struct {
    const char* Loop;
    std::vector<std::string> Lines;  // the count lines and the remainder DO statement
  } cases[] = {
      {"do i = is, ie",
       {"      im = ( ie- is+1)/2", "      il = modulo(( ie- is+1),2)",
        "        do i = is+im*2, ie"}},
      {"do i = 1, n-1",
       {"      im = ( n-1)/2", "      il = modulo( n-1,2)", "        do i = 1+im*2, n-1"}},
      {"do i = is+1, ie",
       {"      im = ( ie-( is+1)+1)/2", "      il = modulo(( ie-( is+1)+1),2)",
        "        do i = is+1+im*2, ie"}},
      {"do i = n, 1, -1",
       {"      im = ( 1- n+( -1))/(2*( -1))", "      il = modulo(( 1- n+( -1))/( -1),2)",
        "        do i = n+im*2*( -1), 1, -1"}},
  };
  for (const auto& c : cases) {
    TUnrolled u(Region("", "(i)", "!Vexnor$ varied (i) from 1 to 2\n",
                       std::string("      ") + c.Loop + "\n        y(i) = x(i)\n      enddo\n"));
    std::vector<std::string> lines = Lines(u.Body(2));
    for (const std::string& line : c.Lines) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.Loop << "\n"
                                                                          << line << "\n"
                                                                          << u.Body(2);
    }
  }
}

TEST(UnrollWriter, AStepCountsBlocksOfDepthTimesStep) {
  TUnrolled u(Region("", "(i)", "!Vexnor$ varied (i) from 1 to 4\n",
                     "      do i = 1, n, 2\n        y(i) = x(i)\n      enddo\n"));
  EXPECT_EQ(u.Body(4), "      im = ( n- 1+ 2)/(4*( 2))\n"
                       "      i =  1\n"
                       "      do ii =1,im\n"
                       "        y(i) = x(i)\n"
                       "        y(i+2) = x(i+2)\n"
                       "        y(i+4) = x(i+4)\n"
                       "        y(i+6) = x(i+6)\n"
                       "        i = i+4*(2)\n"
                       "      enddo\n"
                       "      il = modulo(( n- 1+ 2)/( 2),4)\n"
                       "      if (il .ne. 0) then\n"
                       "        do i = 1+im*4*( 2), n, 2\n"
                       "          y(i) = x(i)\n"
                       "        enddo\n"
                       "      endif\n");
}

// A temporary set from the index takes one name per copy; a statement that
// depends on no expanded loop and a comment line are written once, an IF
// block once per copy with an empty line after each.
TEST(UnrollWriter, TemporariesCommentsAndIfBlocks) {
  TUnrolled u(Region("", "(i)", "!Vexnor$ varied (i) from 1 to 3\n",
                     "      do i = 1, n\n"
                     "c       scale\n"
                     "        t = x(i)*2\n"
                     "        a = 2.0d0\n"
                     "        if (t .gt. a) then\n"
                     "          y(i) = t\n"
                     "        endif\n"
                     "      enddo\n"));
  EXPECT_EQ(u.Body(3), "      im =  n/3\n"
                       "      i =  1\n"
                       "      do ii =1,im\n"
                       "c       scale\n"
                       "        t = x(i)*2\n"
                       "        t2 = x(i+1)*2\n"
                       "        t3 = x(i+2)*2\n"
                       "        a = 2.0d0\n"
                       "        if (t .gt. a) then\n"
                       "          y(i) = t\n"
                       "        endif\n"
                       "\n"
                       "        if (t2 .gt. a) then\n"
                       "          y(i+1) = t2\n"
                       "        endif\n"
                       "\n"
                       "        if (t3 .gt. a) then\n"
                       "          y(i+2) = t3\n"
                       "        endif\n"
                       "\n"
                       "        i = i+3\n"
                       "      enddo\n"
                       "      if (im .gt. 0) t = t3\n"
                       "      il = modulo( n,3)\n"
                       "      if (il .ne. 0) then\n"
                       "        do i = 1+im*3, n\n"
                       "c       scale\n"
                       "          t = x(i)*2\n"
                       "          a = 2.0d0\n"
                       "          if (t .gt. a) then\n"
                       "            y(i) = t\n"
                       "          endif\n"
                       "\n"
                       "        enddo\n"
                       "      endif\n");
  // t is passed (a dummy argument): its copies are declared with its type.
  EXPECT_NE(u.Text.find("      real*8 t2, t3\n"), std::string::npos) << u.Text;
}

// Two unroll loops, i outside j, with a loop that is not unrolled between
// them: the statement is written for (i, j), (i, j+1), (i+1, j), (i+1, j+1)
// in the block of j, twice in its remainder, and the remainder of i writes
// the loop of j as the source does.
TEST(UnrollWriter, NestedUnrollLoopsWriteEveryCombination) {
  TUnrolled u(Region("      integer k\n", "(i, j)",
                     "!Vexnor$ varied (i) from 1 to 2\n!Vexnor$ varied (j) from 1 to 2\n",
                     "      do i = 1, n\n"
                     "        do k = 1, n\n"
                     "          do j = 1, n\n"
                     "            c(i,j) = c(i,j) + b(i,k)*b(k,j)\n"
                     "          enddo\n"
                     "        enddo\n"
                     "      enddo\n"));
  EXPECT_EQ(u.Body(4), "      im =  n/2\n"
                       "      i =  1\n"
                       "      do ii =1,im\n"
                       "        do k = 1, n\n"
                       "          jm =  n/2\n"
                       "          j =  1\n"
                       "          do ji =1,jm\n"
                       "            c(i,j) = c(i,j) + b(i,k)*b(k,j)\n"
                       "            c(i,j+1) = c(i,j+1) + b(i,k)*b(k,j+1)\n"
                       "            c(i+1,j) = c(i+1,j) + b(i+1,k)*b(k,j)\n"
                       "            c(i+1,j+1) = c(i+1,j+1) + b(i+1,k)*b(k,j+1)\n"
                       "            j = j+2\n"
                       "          enddo\n"
                       "          jl = modulo( n,2)\n"
                       "          if (jl .ne. 0) then\n"
                       "            do j = 1+jm*2, n\n"
                       "              c(i,j) = c(i,j) + b(i,k)*b(k,j)\n"
                       "              c(i+1,j) = c(i+1,j) + b(i+1,k)*b(k,j)\n"
                       "            enddo\n"
                       "          endif\n"
                       "        enddo\n"
                       "        i = i+2\n"
                       "      enddo\n"
                       "      il = modulo( n,2)\n"
                       "      if (il .ne. 0) then\n"
                       "        do i = 1+im*2, n\n"
                       "          do k = 1, n\n"
                       "            do j = 1, n\n"
                       "              c(i,j) = c(i,j) + b(i,k)*b(k,j)\n"
                       "            enddo\n"
                       "          enddo\n"
                       "        enddo\n"
                       "      endif\n");
}

// A body whose iterations depend on each other (a sum, a jump) is written
// whole once per iteration, each copy with labels of its own; a labelled
// loop is written as a block loop.
TEST(UnrollWriter, DependentIterationsRunInTurnWithLabelsOfTheirOwn) {
  TUnrolled u(Region("", "(i)", "!Vexnor$ varied (i) from 1 to 2\n",
                     "      do 20 i = 1, n\n"
                     "        if (x(i) .lt. 0) go to 20\n"
                     "        a = a + x(i)\n"
                     "   20 continue\n"));
  EXPECT_EQ(u.Body(2), "      im =  n/2\n"
                       "      i =  1\n"
                       "      do ii =1,im\n"
                       "        if (x(i) .lt. 0) go to 21\n"
                       "        a = a + x(i)\n"
                       "   21 continue\n"
                       "        if (x(i+1) .lt. 0) go to 22\n"
                       "        a = a + x(i+1)\n"
                       "   22 continue\n"
                       "        i = i+2\n"
                       "      enddo\n"
                       "      il = modulo( n,2)\n"
                       "      if (il .ne. 0) then\n"
                       "        do i = 1+im*2, n\n"
                       "          if (x(i) .lt. 0) go to 20\n"
                       "          a = a + x(i)\n"
                       "   20 continue\n"
                       "        enddo\n"
                       "      endif\n");
}

// A jump to the labelled END DO of an unroll loop ends the copy it is in.
TEST(UnrollWriter, AJumpToALabelledEndDoEndsItsCopy) {
  TUnrolled u(Region("", "(i)", "!Vexnor$ varied (i) from 1 to 2\n",
                     "      do 30 i = 1, n\n"
                     "        if (x(i) .lt. 0) go to 30\n"
                     "        a = a + x(i)\n"
                     "   30 end do\n"));
  const std::string body = u.Body(2);
  EXPECT_NE(body.find("      do ii =1,im\n"
                      "        if (x(i) .lt. 0) go to 31\n"
                      "        a = a + x(i)\n"
                      "   31 continue\n"
                      "        if (x(i+1) .lt. 0) go to 32\n"
                      "        a = a + x(i+1)\n"
                      "   32 continue\n"
                      "        i = i+2\n"
                      "      end do\n"),
            std::string::npos)
      << body;
  EXPECT_NE(
      body.find("          if (x(i) .lt. 0) go to 30\n          a = a + x(i)\n   30 end do\n"),
      std::string::npos)
      << body;
}

TEST(UnrollWriter, TheIndexReadAfterTheLoopKeepsItsStartWhenNoIterationRan) {
  TUnrolled u(Region("", "(i)", "!Vexnor$ varied (i) from 1 to 2\n",
                     std::string(kDaxpy) + "      m = i\n"));
  const std::string body = u.Body(2);
  EXPECT_NE(body.find("      endif\n      if (im .lt. 0) i = 1\n      m = i\n"), std::string::npos)
      << body;
}

TEST(UnrollWriter, EveryLineStaysWithinColumn72) {
  const std::string longName(40, 'q');
  TUnrolled u("      subroutine s(n, " + longName + ", y)\n      integer n, " + longName +
              "\n      real*8 y(n)\n"
              "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 2\n"
              "      do i = " +
              longName + " + 1, n - " + longName +
              "\n        y(i) = 0\n"
              "      enddo\n!Vexnor$ install unroll (i) region end\n      end\n");
  for (const std::string& line : Lines(u.Text)) {
    EXPECT_LE(line.size(), 72u) << line;
  }
  EXPECT_NE(u.Text.find("        do i = " + longName.substr(0, 57)), std::string::npos) << u.Text;
}

// A loop without its END DO is reported once per open loop in every
// candidate from 2 on; candidate 1 is written whole.
TEST(UnrollWriter, ALoopWithoutItsEndIsReportedInEveryExpandedCandidate) {
  TUnrolled u("      subroutine s(n, y)\n      integer n\n      real*8 y(n)\n"
              "      do k = 1, 2\n"
              "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 3\n"
              "      do i = 1, n\n        y(i) = 0\n"
              "!Vexnor$ install unroll (i) region end\n      enddo\n      end\n");
  const std::string message =
      "error: " + platform::Sjis("文法解析エラー。ENDDOが見つからなかった。");
  EXPECT_EQ(std::count(u.Reporter.Lines.begin(), u.Reporter.Lines.end(), message), 2);
  EXPECT_EQ(u.Body(1), "      do i = 1, n\n        y(i) = 0\n");
}

// A region whose loops cannot be unrolled without changing what they
// compute is reported, and its candidates are written as the source.
TEST(UnrollWriter, RegionsThatCannotBeUnrolledAreReported) {
  struct {
    const char* Varied;
    const char* Body;
    std::string Message;
  } cases[] = {
      {"!Vexnor$ varied (k) from 1 to 2\n", kDaxpy,
       "リージョン 1 の unroll 変数 k の DO ループがリージョンの中にありません。"},
      {"!Vexnor$ varied (i) from 1 to 2\n", "      do i = 1, n\n        n = n - 1\n      enddo\n",
       "リージョン 1 の unroll ループの範囲の変数 n が、ループの中で変わります。 [do i = 1, n]"},
      {"!Vexnor$ varied (i) from 1 to 2\n",
       "      do i = 1, n\n        call shrink(n)\n      enddo\n",
       "リージョン 1 の unroll ループの範囲の変数 n が、ループの中で変わります。 [do i = 1, n]"},
      {"!Vexnor$ varied (i) from 1 to 2\n",
       "      do i = 1, n\n        if (x(i) .lt. 0) exit\n      enddo\n",
       "リージョン 1 の unroll ループの中に、ループを抜ける文があります。 [if (x(i) .lt. 0) exit]"},
      {"!Vexnor$ varied (i) from 1 to 2\n",
       "      do i = 1, n\n        if (x(i) .lt. 0) go to 30\n      enddo\n   30 continue\n",
       "リージョン 1 の unroll ループの中に、ループを抜ける文があります。 [if (x(i) .lt. 0) go to "
       "30]"},
  };
  for (const auto& c : cases) {
    TUnrolled u(Region("", "(i)", c.Varied, c.Body));
    EXPECT_EQ(u.Reporter.Errors, 1) << c.Body;
    EXPECT_NE(std::find(u.Reporter.Lines.begin(), u.Reporter.Lines.end(),
                        "error: " + platform::Sjis(c.Message)),
              u.Reporter.Lines.end())
        << c.Body;
    EXPECT_EQ(u.Body(2), u.Body(1)) << c.Body;
  }
}

TEST(UnrollWriter, CopyNumbers) {
  TDepths depths{};
  depths.fill(1);
  depths[0] = 2;
  depths[1] = 3;
  depths[2] = 4;
  // Loop 2 is the least significant digit: copy 7 over loops 0 and 2 is
  // digit 1 of loop 0 and digit 3 of loop 2.
  EXPECT_EQ(IndexOffset(depths, 7, 0b101, 0), 1);
  EXPECT_EQ(IndexOffset(depths, 7, 0b101, 2), 3);
  EXPECT_EQ(IndexOffset(depths, 7, 0b101, 1), 0);
  // Adding loop 1 with digit 2 between them: 1*12 + 2*4 + 3.
  EXPECT_EQ(CombineCopies(depths, 7, 0b101, 2, 0b010), 23);
  // The copy of a scalar over loops 0 and 1 only, read from copy 23 over
  // all three: digits 1 and 2.
  EXPECT_EQ(CopyNumber(depths, 23, 0b111, 0b011), 5);
  // A loop of the scalar outside the outer mask counts as digit 0.
  EXPECT_EQ(CopyNumber(depths, 1, 0b001, 0b011), 3);
  EXPECT_EQ(LowestBit(0b1100), 2);
  EXPECT_EQ(LowestBit(0), 0);
  EXPECT_EQ(LeadingText("\n      do", "im = "), "\n      im = ");
  EXPECT_EQ(LeadingText(" n", ""), " ");
  EXPECT_EQ(LeadingText("", "x"), "x");
}

}  // namespace
