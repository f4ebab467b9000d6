// The transformed source.
#include "output/source_writer.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Runs the passes over source in the given form and returns only what WriteSource writes. Messages
// go to a local reporter and are dropped.
std::string Transformed(const std::string& source, TSourceForm form = TSourceForm::Fixed) {
  TPipeline p(source, form);
  TRecordingReporter reporter;
  TGenContext context = ContextFor(p, reporter);
  return Written([&](TCodeWriter& w) { WriteSource(p.List, p.Regions, context, w); }, form);
}

// Include lines for the four routine files, in alphabetical order. The writer puts them after the
// first program-unit end statement, with a blank line before and after.
const char kIncludes[] =
    "      include 'Vexnor_ControlRoutines.f'\n"
    "      include 'Vexnor_DynamicRoutines.f'\n"
    "      include 'Vexnor_InstallRoutines.f'\n"
    "      include 'Vexnor_StaticRoutines.f'\n";

TEST(SourceWriter, CopiesASourceWithoutRegionsByteForByte) {
  const std::string source =
      "c     a program\n      program p\n      x = 1 ! set\n      select case (k)\n"
      "      end select\n      end\n\n      subroutine s\n      end\n\n\n";
  // The only change: after the first "      end\n" the writer adds "\n", the includes and "\n", so
  // the original blank line and subroutine s follow unchanged.
  EXPECT_EQ(Transformed(source),
            "c     a program\n      program p\n      x = 1 ! set\n      select case (k)\n"
            "      end select\n      end\n\n" + std::string(kIncludes) +
                "\n\n      subroutine s\n      end\n\n\n");
}

// Fixed-form lines with sequence numbers in the card columns: the lines
// the transformed source keeps stay as they are, the region's commented
// lines too, and the statements it moves (a pre-processing block) leave
// the card columns out.
TEST(SourceWriter, KeepsTheCardColumnsOfTheLinesItKeeps) {
  const std::string heading = CardLine("      subroutine s(a, n)", "ABC00010");
  const std::string kept =
      CardLine("      real a(n,", "ABC00020") + CardLine("     &  2)", "ABC00030");
  const std::string region =
      "!Vexnor$ static select region start\n!Vexnor$ name q\n"
      "!Vexnor$ pripro sub region start\n" +
      CardLine("      a(1,1) = 0", "ABC00040") + "!Vexnor$ pripro sub region end\n" +
      CardLine("      a(1,2) = n", "ABC00050") + "!Vexnor$ static select region end\n";
  const std::string end = CardLine("      end", "ABC00060");
  // The region becomes the iusw1_q declaration after the heading, a SetParm call, the pripro block
  // copied out between commented directives, and a call passing n, a and iusw1_q. The region
  // itself follows with its statements commented by replacing column 1 with "c", which keeps the
  // card columns in place.
  EXPECT_EQ(Transformed(heading + kept + region + end),
            heading + "      integer iusw1_q\n" + kept +
                "      call Vexnor_SetParm(2,'q',N, iusw1_q)\n"
                "c!Vexnor$ pripro sub region start\n      a(1,1) = 0\n"
                "c!Vexnor$ pripro sub region end\n"
                "      call Vexnor_Staticq(n,a,iusw1_q)\n"
                "!Vexnor$ static select region start\n!Vexnor$ name q\n"
                "!Vexnor$ pripro sub region start\n" +
                CardLine("c     a(1,1) = 0", "ABC00040") + "!Vexnor$ pripro sub region end\n" +
                CardLine("c     a(1,2) = n", "ABC00050") + "!Vexnor$ static select region end\n" +
                end + "\n" + kIncludes + "\n");
}

// A free-form source keeps its own lines (a statement in column 1 that
// begins with "c" among them, and its last line without a line end); what
// the translator writes into it compiles in free form.
TEST(SourceWriter, FreeFormSourceGetsFreeFormCallSitesAndComments) {
  // Inserted lines still use six spaces. The directive inside the do becomes a call at 8 spaces,
  // one block deep, region statements are commented with "!" instead of "c", and the last line
  // "end" keeps its missing line end.
  EXPECT_EQ(Transformed("program p\n  implicit none\n  real :: x(4)\n  integer :: i\n"
                        "  do i = 1, 4\n    !Vexnor$ call report(i)\n  end do\n"
                        "!Vexnor$ static select region start\n!Vexnor$ name sel\n"
                        "!Vexnor$ varied (k) from 1 to 2\nx(1) = k\n"
                        "!Vexnor$ static select region end\nend program p\n"
                        "subroutine report(i)\ncall flush(6)\nend",
                        TSourceForm::Free),
            "program p\n  implicit none\n"
            "      integer iusw1_sel\n"
            "  real :: x(4)\n  integer :: i\n"
            "  do i = 1, 4\n        call report(i)\n  end do\n"
            "      call Vexnor_SetParm(2,'sel',N, iusw1_sel)\n"
            "      call Vexnor_Staticsel(x,iusw1_sel)\n"
            "!Vexnor$ static select region start\n!Vexnor$ name sel\n"
            "!Vexnor$ varied (k) from 1 to 2\n!x(1) = k\n"
            "!Vexnor$ static select region end\nend program p\n\n" +
                std::string(kIncludes) + "\nsubroutine report(i)\ncall flush(6)\nend");
}

TEST(SourceWriter, ASourceWithoutEndGetsNoIncludes) {
  // There is no end statement, so there is no place for the includes and the text is copied as is.
  EXPECT_EQ(Transformed("      x = 1\n"), "      x = 1\n");
}

TEST(SourceWriter, DynPefThisMovesTheParameterCall) {
  const std::string region =
      "!Vexnor$ dynamic select region start\n!Vexnor$ name mat\n      x = 1\n"
      "!Vexnor$ dynamic select region end\n";
  // The name 'MAT', quoted and in capitals, still selects region mat, and the SetParm call moves
  // up to the directive, ahead of the region's own call.
  std::string before = Transformed("      program p\n!Vexnor$ Vexnor_DynPefThis ('MAT')\n" + region +
                                   "      end\n");
  EXPECT_EQ(before.substr(0, before.find("!Vexnor$ dynamic")),
            "      program p\n"
            "      integer iusw1_mat\n"
            "      call Vexnor_SetParm(3,'mat',N, iusw1_mat)\n"
            "      call Vexnor_Dynamicmat(iusw1_mat)\n");
  std::string after = Transformed("      program p\n" + region + "!Vexnor$ Vexnor_DynPefThis (mat)\n"
                                  "      end\n");
  // A directive after the region adds another SetParm call in its place, right after the region
  // end.
  EXPECT_EQ(after.substr(after.find("!Vexnor$ dynamic select region end")),
            "!Vexnor$ dynamic select region end\n"
            "      call Vexnor_SetParm(3,'mat',N, iusw1_mat)\n"
            "      end\n\n" + std::string(kIncludes) + "\n");
  // The region itself was written with its own parameter call before.
  EXPECT_LT(after.find("call Vexnor_SetParm"), after.rfind("call Vexnor_SetParm"));
}

TEST(SourceWriter, StatementDirectivesFollowTheBlockDepth) {
  // Two enclosing do loops put the call at column 11: six spaces plus two per open block.
  EXPECT_EQ(Transformed("      program p\n      do i = 1, n\n      do j = 1, n\n"
                        "!Vexnor$ call report(i, j)\n      enddo\n      enddo\n"),
            "      program p\n      do i = 1, n\n      do j = 1, n\n"
            "          call report(i, j)\n      enddo\n      enddo\n");
}

TEST(SourceWriter, StatementDirectivesFollowLabelledLoops) {
  // Both labelled loops, in the "do 10 i" and "do 10, j" spellings, close at "10 continue", so the
  // next directive returns to six spaces.
  EXPECT_EQ(Transformed("      program p\n      do 10 i = 1, n\n      do 10, j = 1, n\n"
                        "!Vexnor$ call report(i, j)\n   10 continue\n!Vexnor$ call done\n"),
            "      program p\n      do 10 i = 1, n\n      do 10, j = 1, n\n"
            "          call report(i, j)\n   10 continue\n      call done\n");
}

TEST(SourceWriter, IncludesFollowTheWholeEndStatement) {
  // The includes go after the whole "end program p", name included, and only once, not again after
  // "end subroutine s".
  EXPECT_EQ(Transformed("      program p\n      x = 1\n      end program p\n"
                        "      subroutine s\n      end subroutine s\n"),
            "      program p\n      x = 1\n      end program p\n\n" + std::string(kIncludes) +
                "\n      subroutine s\n      end subroutine s\n");
  // A trailing comment stays on the end line, and a last line without a line end gets one before
  // the includes.
  EXPECT_EQ(Transformed("      module m\n      end module m ! done"),
            "      module m\n      end module m ! done\n\n" + std::string(kIncludes) + "\n");
}

TEST(SourceWriter, CaseVariablesAreDeclaredInTheRoutineThatHoldsTheRegion) {
  auto region = [](const char* name) {
    return "!Vexnor$ static select region start\n!Vexnor$ name " + std::string(name) +
           "\n      x = 1\n!Vexnor$ static select region end\n";
  };
  std::string out = Transformed(
      "      x = 0\n" + region("m") + "      end\n"
      "      subroutine a(x)\n      implicit none\n      real x\n" + region("a") + "      end\n"
      "      subroutine b(x)\n      use q\n      real x\n" + region("b") + region("b2") +
      "      end\n"
      "      module t\n      implicit none\n      contains\n      subroutine c(x)\n"
      "      real x\n" + region("c") + "      end subroutine c\n      end module t\n");
  // Prefix check: a main program without a heading gets its declaration as the very first line.
  EXPECT_EQ(out.rfind("      integer iusw1_m\n      x = 0\n", 0), 0u) << out;
  // The declaration goes after implicit none and before the first type declaration.
  EXPECT_NE(out.find("      implicit none\n      integer iusw1_a\n      real x\n"), std::string::npos)
      << out;
  // After use; two regions in one routine are declared in source order.
  EXPECT_NE(out.find("      use q\n      integer iusw1_b\n      integer iusw1_b2\n      real x\n"),
            std::string::npos)
      << out;
  // In a module's contained subroutine, the declaration follows that subroutine's heading rather
  // than the module's implicit none.
  EXPECT_NE(out.find("      subroutine c(x)\n      integer iusw1_c\n      real x\n"),
            std::string::npos)
      << out;
}

TEST(SourceWriter, IncludesFollowTheFirstUnitEndOutsideRegions) {
  std::string out = Transformed(
      "      program p\n!Vexnor$ static select region start\n      x = 1\n"
      "!Vexnor$ static select region end\n      end\n      subroutine s\n      end\n");
  // The includes follow the "end" that comes after the region end.
  EXPECT_NE(out.find("!Vexnor$ static select region end\n      end\n\n" + std::string(kIncludes)),
            std::string::npos)
      << out;
}

TEST(SourceWriter, ARegionWithoutEndIsCopiedAsSource) {
  // A start directive without an end makes no region. The start line is dropped and x = 1 is kept
  // with no declaration or call, and with no end statement there are no includes.
  EXPECT_EQ(Transformed("      program p\n!Vexnor$ static select region start\n      x = 1\n"),
            "      program p\n      x = 1\n");
}

TEST(SourceWriter, CaseVariablesAreDeclaredAfterTheSharedInclude) {
  std::string out = Transformed(
      "      program p\n      implicit none\n      include 'VexnorScript.h'\n      integer x, N\n"
      "!Vexnor$ static select region start\n!Vexnor$ name a\n      x = 1\n"
      "!Vexnor$ install select region start\n!Vexnor$ name b\n      x = 2\n"
      "!Vexnor$ install select region end\n!Vexnor$ static select region end\n      end\n");
  // The declaration follows include 'VexnorScript.h' and precedes "integer x, N". Only iusw1_a
  // appears there, not a variable for the install region nested inside.
  EXPECT_EQ(out.substr(0, out.find("      integer x, N")),
            "      program p\n      implicit none\n      include 'VexnorScript.h'\n"
            "      integer iusw1_a\n");
}

}  // namespace
