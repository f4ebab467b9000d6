// Call sites and case bodies of select regions.
#include "codegen/call_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "codegen/processing_block.h"
#include "platform/encoding.h"
#include "test_support.h"

namespace {

// The helper writes the call site of the pipeline's first region in the given mode and form.
// Errors go to a recorder that is not checked here. With debug false, the lines a debug directive
// brings are themselves commented, as the first debug case shows.
std::string CallSite(const std::string& source, TCallSiteMode mode, bool debug = true,
                     TSourceForm form = TSourceForm::Fixed) {
  TPipeline p(source, form);
  TRecordingReporter reporter;
  TGenContext context = ContextFor(p, reporter);
  context.DebugFlag = debug;
  return Written([&](TCodeWriter& w) { WriteCallSite(p.Region(), context, "", mode, w); }, form);
}

// The region holds a continued statement and a labelled line, so the commented copy has to handle
// column 6 and the label field.
const char kMat[] =
    "      subroutine s(a, n)\n      real a(n)\n      integer n\n"
    "!Vexnor$ install select region start\n!Vexnor$ name mat\n"
    "      a(1) = n\n     &  + 1\n   10 continue\n"
    "!Vexnor$ install select region end\n      end\n";

// The full mode writes the SetParm call, the routine call with the region's variables and
// iusw1_mat, and then the region itself. Directive lines are kept as they are, and each statement
// line has its blank column 1 replaced by "c".
TEST(CallSite, ReplacesTheRegionAndCommentsItsLines) {
  EXPECT_EQ(CallSite(kMat, CallSiteFull),
            "      call Vexnor_SetParm(1,'mat',N, iusw1_mat)\n"
            "      call Vexnor_Installmat(a,n,iusw1_mat)\n"
            "!Vexnor$ install select region start\n"
            "!Vexnor$ name mat\n"
            "c     a(1) = n\n"
            "c    &  + 1\n"
            "c  10 continue\n"
            "!Vexnor$ install select region end\n");
}

// When column 1 holds a digit, "c" is put in front rather than over it. "12345 x = 1" becomes
// "c12345 x = 1", keeping the label whole; the blank-led "go to" line is overwritten as usual.
TEST(CallSite, ALabelInColumnOneStaysWholeInTheCommentedCopy) {
  std::string out = CallSite(
      "      subroutine s(x)\n!Vexnor$ static select region start\n      go to 12345\n"
      "12345 x = 1\n1     continue\n!Vexnor$ static select region end\n      end\n",
      CallSiteFull);
  EXPECT_NE(out.find("\nc     go to 12345\nc12345 x = 1\nc1     continue\n"), std::string::npos)
      << out;
}

// In free form every line of the copy becomes a "!" comment, also one that
// begins in column 1 with a letter or a label, and one that grows past
// column 132 goes on in another; the pre-processing brackets and the debug
// prints take the layout both forms accept.
TEST(CallSite, FreeFormCommentsEveryLineWithBang) {
  // The note is 12 characters plus 120, or 132 columns, so with its "!" it would reach column 133.
  // The expected copy keeps "!" and the first 131 characters, then puts the last character on a
  // second "!" line.
  const std::string note = "call t(a) ! " + std::string(120, 'n');
  const std::string out =
      CallSite("subroutine s(a, n)\n  real :: a(n)\n  integer :: n\n"
               "  !Vexnor$ install select region start\n!Vexnor$ name mat\n"
               "!Vexnor$ pripro sub region start\ncount = 0\n!Vexnor$ pripro sub region end\n"
               "  a(1) = n &\n\n     + 1  ! plus one\n" +
                   note +
                   "\n10 continue\n!Vexnor$ debug (bp)\n"
                   "!Vexnor$ install select region end\nend subroutine\n",
               CallSiteFull, true, TSourceForm::Free);
  // The line is padded so "&" lands in column 73 and the next line carries "&" in column 6. This
  // requires the line to be at most 72 characters.
  auto continued = [](const std::string& line) {
    return line + std::string(72 - line.size(), ' ') + "&\n";
  };
  // The pripro block comes between the two calls, with its directives as "!!Vexnor$" lines and its
  // statement left live. In the copy, a blank column 1 is replaced by "!" ("  a(1)" becomes "!
  // a(1)"). A non-blank column 1 gets "!" in front ("count" and "10 continue"). Blank lines and
  // directive lines stay as they are. The debug prints for bp follow the debug directive live,
  // because debug is true.
  EXPECT_EQ(out, "      call Vexnor_SetParm(1,'mat',N, iusw1_mat)\n"
                 "!!Vexnor$ pripro sub region start\n"
                 "count = 0\n"
                 "!!Vexnor$ pripro sub region end\n"
                 "      call Vexnor_Installmat(a,n,iusw1_mat)\n"
                 "  !Vexnor$ install select region start\n"
                 "!Vexnor$ name mat\n"
                 "!Vexnor$ pripro sub region start\n"
                 "!count = 0\n"
                 "!Vexnor$ pripro sub region end\n"
                 "! a(1) = n &\n"
                 "\n"
                 "!    + 1  ! plus one\n"
                 "!" +
                     note.substr(0, 131) + "\n!" + note.substr(131) +
                     "\n"
                     "!10 continue\n"
                     "!Vexnor$ debug (bp)\n"
                     "      if(Vexnor_DEBUG .ge. 1)then\n"
                     "        print *, \"myid: \",myid\n"
                     "        print *, \"Install Routine: \",\"mat\"\n" +
                     continued("        print *, \"Vexnor_STARTTUNESIZE: \",") +
                     "     &      Vexnor_STARTTUNESIZE\n" +
                     continued("        print *, \"Vexnor_ENDTUNESIZE: \",") +
                     "     &      Vexnor_ENDTUNESIZE\n" +
                     continued("        print *, \"Vexnor_SAMPDIST: \",") +
                     "     &      Vexnor_SAMPDIST\n"
                     "      endif\n"
                     "!Vexnor$ install select region end\n");
}

// For the mode without the parameter call, only the beginning is checked: the output must start
// with the routine call.
TEST(CallSite, ModesLeaveOutTheirParts) {
  EXPECT_EQ(CallSite(kMat, CallSiteInCase),
            "      call Vexnor_SetParm(1,'mat',N, iusw1_mat)\n"
            "      call Vexnor_Installmat(a,n,iusw1_mat)\n");
  EXPECT_EQ(CallSite(kMat, CallSiteParameterOnly), "      call Vexnor_SetParm(1,'mat',N, iusw1_mat)\n");
  std::string noParameter = CallSite(kMat, CallSiteNoParameter);
  EXPECT_EQ(noParameter.rfind("      call Vexnor_Installmat(a,n,iusw1_mat)\n", 0), 0u);
}

// Blank lines inside the region are copied blank, and no live "x =" line is left after the copy.
TEST(CallSite, StatementsAfterEmptyLinesBecomeComments) {
  std::string out = CallSite(
      "      subroutine s(x)\n!Vexnor$ static select region start\n\n      x = 1\n\n\n"
      "      x = 2\n!Vexnor$ static select region end\n      end\n",
      CallSiteFull);
  EXPECT_NE(out.find("\nc     x = 1\n\n\nc     x = 2\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("\n      x ="), std::string::npos) << out;
}

// The lines a debug directive brings into the commented copy, from the
// line after the directive up to the region's end line.
struct TDebugCase {
  // Used as the name of the test instance.
  const char* Name;
  const char* Directive;
  // The generation context's DebugFlag for this case.
  bool Debug;
  // The expected lines after the directive, up to but not including the region's end line.
  std::vector<std::string> Lines;
};

// This lets gtest print a case by its name when it reports a failure.
void PrintTo(const TDebugCase& c, std::ostream* os) { *os << c.Name; }

// One expected line per line of the table.
// clang-format off
const TDebugCase kDebugCases[] = {
    {"BoundsCaseAndAnUnknownNameAsComments",
     "!Vexnor$ debug (bp, pp, xyz)",
     false,
     {"c      if(Vexnor_DEBUG .ge. 1)then",
      "c        print *, \"myid: \",myid",
      "c        print *, \"Install Routine: \",\"mat\"",
      "c        print *, \"Vexnor_STARTTUNESIZE: \",",
      "c     &      Vexnor_STARTTUNESIZE",
      "c        print *, \"Vexnor_ENDTUNESIZE: \",",
      "c     &      Vexnor_ENDTUNESIZE",
      "c        print *, \"Vexnor_SAMPDIST: \",",
      "c     &      Vexnor_SAMPDIST",
      "c        print *, \"iusw1: \",iusw1_mat",
      "c        print *, \"Error! : xyz \"",
      "c        print *, \"You can only specify the system parameters\"",
      "c        print *, \"   in the co-operator of debug. \"",
      "c      endif"}},
    // Only a name holding "Vexnor" exactly counts as a system variable.
    {"SystemVariablesSpelledExactly",
     "!Vexnor$ debug (Vexnor_NUMPROCS, VEXNOR_NUMPROCS)",
     true,
     {"      if(Vexnor_DEBUG .ge. 1)then",
      "        print *, \"myid: \",myid",
      "        print *, \"Install Routine: \",\"mat\"",
      "        print *, \"Vexnor_NUMPROCS: \",",
      "     &      Vexnor_NUMPROCS",
      "        print *, \"Error! : VEXNOR_NUMPROCS \"",
      "        print *, \"You can only specify the system parameters\"",
      "        print *, \"   in the co-operator of debug. \"",
      "      endif"}},
    {"WithoutParameters",
     "!Vexnor$ debug",
     true,
     {"      if(Vexnor_DEBUG .ge. 1)then",
      "        print *, \"myid: \",myid",
      "        print *, \"Install Routine: \",\"mat\"",
      "      endif"}},
};
// clang-format on

class DebugCases : public testing::TestWithParam<TDebugCase> {};

// With DebugFlag false, each generated line is the live line with "c" put in front. In the
// expectations, bp brings the three tuning size prints, pp brings the iusw1 print, and an unknown
// name like xyz brings three error prints instead of a value.
TEST_P(DebugCases, ExpandInTheCommentedCopy) {
  const TDebugCase& c = GetParam();
  std::vector<std::string> lines = Lines(
      CallSite("      subroutine s\n!Vexnor$ install select region start\n"
               "!Vexnor$ name mat\n" +
                   std::string(c.Directive) + "\n!Vexnor$ install select region end\n      end\n",
               CallSiteFull, c.Debug));
  auto directive = std::find(lines.begin(), lines.end(), c.Directive);
  ASSERT_NE(directive, lines.end());
  // This compares every line from just after the directive to just before the last line, which
  // must be the region's end.
  EXPECT_EQ(std::vector<std::string>(directive + 1, lines.end() - 1), c.Lines);
  EXPECT_EQ(lines.back(), "!Vexnor$ install select region end");
}

// Each instance is named after Name, so those names must be valid test-name characters.
INSTANTIATE_TEST_SUITE_P(CallSite, DebugCases, testing::ValuesIn(kDebugCases),
                         [](const testing::TestParamInfo<TDebugCase>& info) {
                           return std::string(info.param.Name);
                         });

// The block as written; the writer says whether it wrote one.
std::string Block(const TTuneRegion& region, TProcessingKind which, TReporter& reporter) {
  // wrote starts false, so if the writer returned nothing and wrote nothing, the check below still
  // holds.
  bool wrote = false;
  std::string text =
      Written([&](TCodeWriter& w) { wrote = WriteProcessingBlock(region, which, reporter, w); });
  // The writer's result must match whether it wrote text: true exactly when the block is not
  // empty.
  EXPECT_EQ(wrote, !text.empty());
  return text;
}

std::string Case(const std::string& source, int32_t k) {
  TPipeline p(source);
  TRecordingReporter reporter;
  TGenContext context = ContextFor(p, reporter);
  TCaseLabels labels(p.Region());
  // Each call uses a fresh TCaseLabels, so the labels of other cases do not affect this one.
  return Written([&](TCodeWriter& w) { WriteCase(p.Region(), context, k, labels, w); });
}

// p has 2 values and q has 3, giving 6 cases, with the first varied name changing slowest. Case 5
// is index 4, which is (p-1)*3 + (q-1) = 1*3 + 1, so p=2 and q=2. Only whole names are replaced:
// the space in "a( p)" survives, and each line moves four columns right.
TEST(Case, VariedNamesBecomeTheirValues) {
  const char source[] =
      "      subroutine s(a)\n      real a(10)\n!Vexnor$ static select region start\n"
      "!Vexnor$ varied (p) from 1 to 2\n!Vexnor$ varied (q) from 1 to 3\n"
      "      a( p) = q\n      a(1) = a(p)+q\n!Vexnor$ static select region end\n      end\n";
  EXPECT_EQ(Case(source, 5), "          a( 2) = 2\n          a(1) = a(2)+2\n");
  EXPECT_EQ(Case(source, 1), "          a( 1) = 1\n          a(1) = a(1)+1\n");
}

// Sub region 1 with m from 1 to 2 gives cases 1 and 2, and sub region 2 gives case 3. Case 2 is
// therefore m=2 and case 3 is x = 9. The pripro statements appear in neither.
TEST(Case, OnlyTheCasesSubRegionAndNoProcessingBlocks) {
  const char source[] =
      "      subroutine s(x)\n!Vexnor$ static select region start\n"
      "!Vexnor$ pripro sub region start\n      x = 0\n!Vexnor$ pripro sub region end\n"
      "!Vexnor$ select sub region start\n!Vexnor$ varied (m) from 1 to 2\n      x = m\n"
      "!Vexnor$ select sub region end\n"
      "!Vexnor$ select sub region start\n      x = 9\n!Vexnor$ select sub region end\n"
      "!Vexnor$ static select region end\n      end\n";
  EXPECT_EQ(Case(source, 2), "          x = 2\n");
  EXPECT_EQ(Case(source, 3), "          x = 9\n");
}

// The statement text moves four columns right while label 10 stays in the label field. The nested
// install region is written as its two calls, indented like the statements.
TEST(Case, LabelsStayInTheirColumnsAndNestedRegionsBecomeCallSites) {
  const char source[] =
      "      subroutine s(x)\n!Vexnor$ static select region start\n"
      "      x = 1\n   10 continue\n"
      "!Vexnor$ install select region start\n!Vexnor$ name inner\n      x = 2\n"
      "!Vexnor$ install select region end\n"
      "!Vexnor$ static select region end\n      end\n";
  EXPECT_EQ(Case(source, 1),
            "          x = 1\n   10     continue\n"
            "          call Vexnor_SetParm(1,'inner',N, iusw1_inner)\n"
            "          call Vexnor_Installinner(x,iusw1_inner)\n");
}

// Cases 1 and 2 of the pipeline's first region, written by one dispatcher.
std::string FirstTwoCases(const TPipeline& p, TReporter& reporter) {
  // Both cases share one TCaseLabels, so labels used by case 1 are known when case 2 is written.
  TGenContext context = ContextFor(p, reporter);
  TCaseLabels labels(p.Region());
  return Written([&](TCodeWriter& w) {
    WriteCase(p.Region(), context, 1, labels, w);
    WriteCase(p.Region(), context, 2, labels, w);
  });
}

// Case 1 keeps labels 20 and 10, while case 2 renumbers them to 21 and 22. Label 99 lies outside
// the region, so each copy still jumps to it, but the error naming region lab and the statement is
// recorded once although two cases are written.
TEST(Case, LaterCasesTakeFreshLabelsAndLabelsOutsideAreReportedOnce) {
  TPipeline p(
      "      subroutine s(x, n)\n      integer n\n      real x(n)\n"
      "!Vexnor$ static select region start\n!Vexnor$ name lab\n"
      "!Vexnor$ varied (p) from 1 to 2\n"
      "      do 10 i = 1, n\n        if (x(i)) 20, 10, 10\n   20   x(i) = p\n   10 continue\n"
      "      if (n .gt. 9) go to 99\n"
      "!Vexnor$ static select region end\n   99 continue\n      end\n");
  TRecordingReporter reporter;
  std::string cases = FirstTwoCases(p, reporter);
  EXPECT_EQ(cases,
            "          do 10 i = 1, n\n            if (x(i)) 20, 10, 10\n   20       x(i) = 1\n"
            "   10     continue\n          if (n .gt. 9) go to 99\n"
            "          do 22 i = 1, n\n            if (x(i)) 21, 22, 22\n   21       x(i) = 2\n"
            "   22     continue\n          if (n .gt. 9) go to 99\n");
  EXPECT_EQ(reporter.Lines,
            (std::vector<std::string>{"error: " + platform::Sjis("リージョン ") + "lab" +
                                      platform::Sjis(" の文が、同じケースにコピーされない文番号 ") +
                                      "99" + platform::Sjis(" を参照しています。 [") +
                                      "if (n .gt. 9) go to 99]"}));
}

// The blocks of a nested region run at its call site in each case (not a
// second time around the outer region), with the labels of that case.
TEST(Case, ANestedRegionsBlocksTakeTheLabelsOfEachCase) {
  // Inside case 1, the nested dynamic region keeps labels 30 and 40; in case 2 its blocks get 41
  // and 42. The blocks' statements keep their own columns, unlike the case statements around them.
  // The outer region gets no blocks of its own, while the inner region still has its block with
  // the original label 30.
  TPipeline p(
      "      subroutine s(x, n)\n"
      "!Vexnor$ static select region start\n!Vexnor$ name outer\n"
      "!Vexnor$ varied (p) from 1 to 2\n"
      "      x = p\n"
      "!Vexnor$ dynamic select region start\n!Vexnor$ name inner\n"
      "!Vexnor$ pripro sub region start\n"
      "      do 30 i = 1, n\n   30 x = x + 2\n"
      "!Vexnor$ pripro sub region end\n"
      "!Vexnor$ postpro sub region start\n   40 x = x * 2\n!Vexnor$ postpro sub region end\n"
      "      x = x + 1\n"
      "!Vexnor$ dynamic select region end\n"
      "!Vexnor$ static select region end\n      end\n");
  TRecordingReporter reporter;
  std::string cases = FirstTwoCases(p, reporter);
  const std::string block =
      "          call Vexnor_SetParm(3,'inner',N, iusw1_inner)\n"
      "c!Vexnor$ pripro sub region start\n"
      "      do %1 i = 1, n\n   %1 x = x + 2\n"
      "c!Vexnor$ pripro sub region end\n"
      "          call Vexnor_Dynamicinner(n,x,iusw1_inner)\n"
      "c!Vexnor$ postpro sub region start\n   %2 x = x * 2\nc!Vexnor$ postpro sub region end\n";
  // The template is filled in for each case by replacing %1 and %2 with that case's labels.
  auto withLabels = [&block](const std::string& a, const std::string& b) {
    std::string text = std::regex_replace(block, std::regex("%1"), a);
    return std::regex_replace(text, std::regex("%2"), b);
  };
  EXPECT_EQ(cases, "          x = 1\n" + withLabels("30", "40") + "          x = 2\n" +
                       withLabels("41", "42"));
  EXPECT_EQ(reporter.Errors, 0);
  EXPECT_EQ(Block(p.Region(), Pripro, reporter), "");
  EXPECT_EQ(Block(p.Region(), Postpro, reporter), "");
  EXPECT_NE(Block(p.Region(1), Pripro, reporter).find("   30 x = x + 2\n"), std::string::npos);
}

// Case 1 is the sub region holding label 10, so it is clean. Case 2 jumps to 10 from the other sub
// region, which is outside its case, so exactly one error is added.
TEST(Case, ALabelOfAnotherSubRegionIsOutsideTheCase) {
  TPipeline p(
      "      subroutine s(x)\n!Vexnor$ static select region start\n!Vexnor$ name alt\n"
      "!Vexnor$ select sub region start\n   10 x = 1\n!Vexnor$ select sub region end\n"
      "!Vexnor$ select sub region start\n      go to 10\n!Vexnor$ select sub region end\n"
      "!Vexnor$ static select region end\n      end\n");
  TRecordingReporter reporter;
  TGenContext context = ContextFor(p, reporter);
  TCaseLabels labels(p.Region());
  Written([&](TCodeWriter& w) { WriteCase(p.Region(), context, 1, labels, w); });
  EXPECT_EQ(reporter.Errors, 0);
  Written([&](TCodeWriter& w) { WriteCase(p.Region(), context, 2, labels, w); });
  EXPECT_EQ(reporter.Errors, 1);
}

// An array of open shape is passed with the bounds it has at the call.
TEST(CallSite, ArraysOfOpenShapePassTheirBounds) {
  // For each dimension of the open-shape array a and the allocatable c, the lower and upper bounds
  // follow the array. The line fills 72 columns and breaks inside "ubound", continuing with "&" in
  // column 6.
  EXPECT_EQ(CallSite("      subroutine s(a, c)\n      real, intent(inout) :: a(:, 0:)\n"
                     "      real, allocatable :: c(:)\n"
                     "!Vexnor$ install select region start\n!Vexnor$ name shp\n"
                     "      a(1, 0) = c(1)\n!Vexnor$ install select region end\n      end\n",
                     CallSiteInCase),
            "      call Vexnor_SetParm(1,'shp',N, iusw1_shp)\n"
            "      call Vexnor_Installshp(a,lbound(a,1),ubound(a,1),lbound(a,2),uboun\n"
            "     &d(a,2),c,lbound(c,1),ubound(c,1),iusw1_shp)\n");
}

TEST(ProcessingBlock, CollectsEveryBlockOfItsKind) {
  // The three pripro blocks are merged under one start and one end line, in source order. The
  // comment line "c note" is kept. The block holding only a debug directive adds nothing, and the
  // select sub region's statement stays out.
  TPipeline p(
      "      subroutine s(x)\n!Vexnor$ static select region start\n"
      "!Vexnor$ pripro sub region start\n      x = 0\n!Vexnor$ pripro sub region end\n"
      "!Vexnor$ postpro sub region start\n      x = 9\n!Vexnor$ postpro sub region end\n"
      "!Vexnor$ select sub region start\n      x = 5\n!Vexnor$ select sub region end\n"
      "!Vexnor$ pripro sub region start\nc note\n      x = x + 1\n!Vexnor$ pripro sub region end\n"
      "!Vexnor$ pripro sub region start\n!Vexnor$ debug (pp)\n!Vexnor$ pripro sub region end\n"
      "!Vexnor$ static select region end\n      end\n");
  TRecordingReporter reporter;
  EXPECT_EQ(Block(p.Region(), Pripro, reporter),
            "c!Vexnor$ pripro sub region start\n      x = 0\nc note\n      x = x + 1\n"
            "c!Vexnor$ pripro sub region end\n");
  EXPECT_EQ(Block(p.Region(), Postpro, reporter),
            "c!Vexnor$ postpro sub region start\n      x = 9\nc!Vexnor$ postpro sub region end\n");
  EXPECT_EQ(reporter.Errors, 0);
  // The only pripro block holds just a debug directive, so the block is empty and Block also
  // checks that the writer said it wrote nothing.
  TPipeline empty("      subroutine s(x)\n!Vexnor$ static select region start\n"
                  "!Vexnor$ pripro sub region start\n!Vexnor$ debug (pp)\n"
                  "!Vexnor$ pripro sub region end\n      x = 1\n!Vexnor$ static select region end\n"
                  "      end\n");
  EXPECT_EQ(Block(empty.Region(), Pripro, reporter), "");
}

// A setup block takes its statements and its "!Vexnor$" statement lines,
// also inside a select sub region, with the sub regions nested in it; the
// blocks of a region nested in the region belong to that region.
TEST(ProcessingBlock, SetupBlocksFollowTheSubRegionRules) {
  // The setup block takes "!Vexnor$ x = 2.5d0" as the live statement "x = 2.5d0". It also takes
  // the select sub region nested in it, and the setup sub region inside the later select sub
  // region. The nested install region's own setup belongs only to region 1.
  TPipeline p(
      "      subroutine s(x, m)\n!Vexnor$ static select region start\n"
      "!Vexnor$ setup sub region start\n      m = 4\n!Vexnor$ x = 2.5d0\n"
      "!Vexnor$ select sub region start\n      x = x + m\n!Vexnor$ select sub region end\n"
      "!Vexnor$ setup sub region end\n"
      "!Vexnor$ select sub region start\n!Vexnor$ setup sub region start\n      m = 5\n"
      "!Vexnor$ setup sub region end\n      x = m\n!Vexnor$ select sub region end\n"
      "!Vexnor$ install select region start\n!Vexnor$ setup sub region start\n      m = 6\n"
      "!Vexnor$ setup sub region end\n      x = 1\n!Vexnor$ install select region end\n"
      "!Vexnor$ static select region end\n      end\n");
  ASSERT_EQ(p.Regions.size(), 2u) << testing::PrintToString(p.Reporter.Lines);
  TRecordingReporter reporter;
  EXPECT_EQ(Block(p.Region(), TProcessingKind::Setup, reporter),
            "c!Vexnor$ setup sub region start\n      m = 4\n      x = 2.5d0\n      x = x + m\n"
            "      m = 5\nc!Vexnor$ setup sub region end\n");
  EXPECT_EQ(Block(p.Region(), Pripro, reporter), "");
  EXPECT_EQ(Block(p.Region(1), TProcessingKind::Setup, reporter),
            "c!Vexnor$ setup sub region start\n      m = 6\nc!Vexnor$ setup sub region end\n");
  EXPECT_EQ(reporter.Errors, 0);

  // The setup sub region is opened but never closed before the region ends.
  TPipeline open("      subroutine s(m)\n!Vexnor$ static select region start\n"
                 "!Vexnor$ setup sub region start\n      m = 4\n"
                 "!Vexnor$ static select region end\n      end\n");
  Block(open.Region(), TProcessingKind::Setup, reporter);
  // The shared recorder must hold exactly this one error line, so none of the earlier Block calls
  // recorded anything.
  EXPECT_EQ(reporter.Lines,
            std::vector<std::string>{"error: " + platform::Sjis("sub region endが見つかりません。")});
}

}  // namespace
