// Case numbers in words, as the tuning report shows them: sub regions and
// varied values in the dispatcher's order, unrolling depths as the
// candidates take them.
#include "regions/case_description.h"

#include <gtest/gtest.h>

#include "codegen/unroll_state.h"
#include "test_support.h"

namespace {

// Two varied ranges, i over 4 values and j over 2, give 4 × 2 = 8 cases; the expected words show j
// changing fastest, so case 2 is i=1, j=3 and case 3 is i=2, j=2.
const char kSelect[] =
    "      subroutine s(a)\n"
    "!Vexnor$ static select region start\n"
    "!Vexnor$ varied (i) from 1 to 4\n!Vexnor$ varied (j) from 2 to 3\n      a = i + j\n"
    "!Vexnor$ static select region end\n      end\n";

// The outer range p, with 2 values, combines with each sub region's own range: sub region 1 with
// q's 3 values takes cases 1 to 6, and sub region 2 with r's 4 values takes cases 7 to 14. Within
// each sub region p changes slower than q or r, as case 6 (p=2, q=3) shows.
const char kSubRegions[] =
    "      subroutine s(a)\n!Vexnor$ install select region start\n"
    "!Vexnor$ varied (p) from 1 to 2\n"
    "!Vexnor$ select sub region start\n!Vexnor$ varied (q) from 1 to 3\n      a = q\n"
    "!Vexnor$ select sub region end\n"
    "!Vexnor$ select sub region start\n!Vexnor$ varied (r) from 5 to 8\n      a = r\n"
    "!Vexnor$ select sub region end\n!Vexnor$ install select region end\n      end\n";

// Sub regions without a varied range have one case each, so the words name only the sub region.
const char kPlainSubRegions[] =
    "      subroutine s(a)\n!Vexnor$ static select region start\n"
    "!Vexnor$ select sub region start\n      a = 1\n!Vexnor$ select sub region end\n"
    "!Vexnor$ select sub region start\n      a = 2\n!Vexnor$ select sub region end\n"
    "!Vexnor$ static select region end\n      end\n";

// A region with neither ranges nor sub regions has the single case 1, which is described by an
// empty string.
const char kOneCase[] = "      subroutine s(a)\n!Vexnor$ static select region start\n      a = 1\n"
                        "!Vexnor$ static select region end\n      end\n";

// The ranges of kSelect on two nested loops.
const char kUnroll[] =
    "      subroutine s(a, n)\n      integer n\n      real a(n, n)\n"
    "!Vexnor$ install unroll (i, j) region start\n"
    "!Vexnor$ varied (i) from 1 to 4\n!Vexnor$ varied (j) from 2 to 3\n"
    "      do i = 1, n\n        do j = 1, n\n          a(i, j) = 0\n        enddo\n"
    "      enddo\n"
    "!Vexnor$ install unroll (i, j) region end\n      end\n";

TEST(CaseDescription, NamesTheSubRegionTheValuesAndTheDepths) {
  struct {
    const char* Source;
    int32_t Case;
    const char* Words;
  } cases[] = {
      // The result page reads case 2 as "i=1,j=3".
      {kSelect, 1, "i=1, j=2"},
      {kSelect, 2, "i=1, j=3"},
      {kSelect, 3, "i=2, j=2"},
      {kSelect, 8, "i=4, j=3"},
      {kSubRegions, 1, "sub region 1, p=1, q=1"},
      {kSubRegions, 6, "sub region 1, p=2, q=3"},
      {kSubRegions, 7, "sub region 2, p=1, r=5"},
      {kSubRegions, 14, "sub region 2, p=2, r=8"},
      {kPlainSubRegions, 2, "sub region 2"},
      {kOneCase, 1, ""},
      // Depths count the values of a range from 1: j's two values give
      // depths 1 and 2.
      {kUnroll, 1, "i not unrolled, j not unrolled"},
      {kUnroll, 2, "i not unrolled, j unrolled 2 times"},
      {kUnroll, 3, "i unrolled 2 times, j not unrolled"},
      {kUnroll, 8, "i unrolled 4 times, j unrolled 2 times"},
      // Numbers of no case.
      {kSelect, 0, ""},
      {kSelect, 9, ""},
      {kSubRegions, 15, ""},
      {kUnroll, -1, ""},
  };
  // Each case builds its pipeline anew from its source; a source with errors ends the test before
  // any description is compared.
  for (const auto& c : cases) {
    TPipeline p(c.Source);
    ASSERT_EQ(p.Reporter.Errors, 0) << c.Source;
    // Numbers outside 1 to the case count, 0 and -1 included, describe as the empty string, as the
    // last four cases check.
    EXPECT_EQ(CaseDescription(p.Region(), c.Case), c.Words) << c.Source << "case " << c.Case;
  }
}

// Every candidate of an unroll region is described with the depths it is
// written with.
TEST(CaseDescription, GivesTheDepthsOfEveryCandidate) {
  // Three ranges of 3, 2 and 4 values over three nested loops give 3 × 2 × 4 = 24 candidates.
  TPipeline p("      subroutine s(a, n)\n      integer n\n      real a(n, n, n)\n"
              "!Vexnor$ install unroll (i, j, k) region start\n"
              "!Vexnor$ varied (i) from 1 to 3\n!Vexnor$ varied (j) from 0 to 1\n"
              "!Vexnor$ varied (k) from 2 to 5\n"
              "      do i = 1, n\n        do j = 1, n\n          do k = 1, n\n"
              "            a(i, j, k) = 0\n          enddo\n        enddo\n      enddo\n"
              "!Vexnor$ install unroll (i, j, k) region end\n      end\n");
  ASSERT_EQ(p.Reporter.Errors, 0);
  const TTuneRegion& region = p.Region();
  ASSERT_EQ(region.CaseCount, 24);
  // The expected words come from the unroll state's own depths for each case, so the wording is
  // checked against the depth order the generator uses, not against a hand-written table.
  TUnrollState state(region);
  for (int32_t k = 1; k <= region.CaseCount; ++k) {
    state.SetCase(region, k);
    std::string expected;
    for (size_t u = 0; u < 3; ++u) {
      const std::string name = region.VariedName[u];
      // Depth 1 reads "not unrolled" and any other depth reads "unrolled N times"; entries are
      // joined by ", " in the order of the varied names.
      expected +=
          (u == 0 ? "" : ", ") +
          (state.Depth[u] == 1 ? name + " not unrolled"
                               : name + " unrolled " + std::to_string(state.Depth[u]) + " times");
    }
    EXPECT_EQ(CaseDescription(region, k), expected) << "case " << k;
  }
}

}  // namespace
