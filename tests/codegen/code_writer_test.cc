// The shared writer of generated text: its line ends, the folding verbs and
// where they differ, comment lines, the fitted sections of routines that
// hold the user's lines, the sinks, and the layout it gives the generators'
// fixed-form lines for a free-form source.
#include "codegen/code_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace {

std::string Chars(size_t count, char c) { return std::string(count, c); }

const std::string kMark = "\n     &";

struct TVerbCase {
  const char* Name;
  std::function<void(TCodeWriter&)> Write;
  std::string Expected;
};

void PrintTo(const TVerbCase& c, std::ostream* os) { *os << c.Name; }

// A statement of 72 columns stays one line with Folded; FoldedWithEnd
// counts its line end as a 73rd character and adds an empty continuation
// line, as the driver heading and the call-site calls have always had.
const TVerbCase kVerbCases[] = {
    {"LineAndEmptyLine",
     [](TCodeWriter& w) {
       w.Line("      x = 1");
       w.Line();
     },
     "      x = 1\n\n"},
    {"FormattedLine", [](TCodeWriter& w) { w.LineF(" %-6d     continue", 110); },
     " 110        continue\n"},
    {"FormattedWidths",
     [](TCodeWriter& w) { w.LineF("%5d|%-4d|%3s|%-3s|%2d|%d%%", 42, -7, "ab", "c", 123, -3); },
     "   42|-7  | ab|c  |123|-3%\n"},
    {"Folded72", [](TCodeWriter& w) { w.Folded(Chars(72, 'a')); }, Chars(72, 'a') + "\n"},
    {"Folded73", [](TCodeWriter& w) { w.Folded(Chars(73, 'a')); }, Chars(72, 'a') + kMark + "a\n"},
    {"FoldedFormatted", [](TCodeWriter& w) { w.FoldedF("%s%d", Chars(71, 'a').c_str(), 12); },
     Chars(71, 'a') + "1" + kMark + "2\n"},
    {"FoldedWithEnd71", [](TCodeWriter& w) { w.FoldedWithEnd(Chars(71, 'a')); },
     Chars(71, 'a') + "\n"},
    {"FoldedWithEnd72GetsEmptyContinuation",
     [](TCodeWriter& w) { w.FoldedWithEnd(Chars(72, 'a')); }, Chars(72, 'a') + kMark + "\n"},
    {"FoldedWithEnd100", [](TCodeWriter& w) { w.FoldedWithEnd(Chars(100, 'a')); },
     Chars(72, 'a') + kMark + Chars(28, 'a') + "\n"},
    {"FoldedSourceKeepsItsOwnEnds",
     [](TCodeWriter& w) { w.FoldedSource("      a = 1;" + Chars(70, 'b') + "\n"); },
     "      a = 1;" + Chars(60, 'b') + kMark + Chars(10, 'b') + "\n"},
    {"ShortComment", [](TCodeWriter& w) { w.Comment("c       === end of mat"); },
     "c       === end of mat\n"},
    {"LongCommentGoesOnInCommentLines",
     [](TCodeWriter& w) { w.Comment("c       === end of " + Chars(60, 'x')); },
     "c       === end of " + Chars(53, 'x') + "\nc" + Chars(7, 'x') + "\n"},
    {"RawAsItStands", [](TCodeWriter& w) { w.Raw("   10 continue\n  x"); }, "   10 continue\n  x"},
};

class WriterVerbs : public testing::TestWithParam<TVerbCase> {};

TEST_P(WriterVerbs, WriteExactly) {
  const TVerbCase& c = GetParam();
  EXPECT_EQ(Written(c.Write), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Writer, WriterVerbs, testing::ValuesIn(kVerbCases),
                         [](const testing::TestParamInfo<TVerbCase>& info) {
                           return std::string(info.param.Name);
                         });

// Inside a fitted section a statement line past column 72 is cut there and
// continued on lines of 66 columns, whichever verb wrote it; its trailing
// comment goes first, but not a "!" inside a character constant; comment
// lines and lines within 72 columns stay. The last, unended line is fitted
// when the section ends; outside a section nothing is refitted.
TEST(Writer, FittedSectionKeepsStatementLinesWithinColumn72) {
  const std::string statement = "          x = " + Chars(130, 'y');
  const std::string quoted = "          s = '!" + Chars(60, 'q') + "'";
  std::string text = Written([&](TCodeWriter& w) {
    {
      TFittedLines fitted(w);
      w.Raw(statement + "\n");
      w.Line("          t = u ! " + Chars(70, 'r'));
      w.Line("c" + Chars(90, 'c'));
      w.Line(quoted);
      w.Line("      z = 1");
      w.Raw(statement);
    }
    w.Raw("\n" + statement + "\n");
  });
  const std::string fittedStatement =
      statement.substr(0, 72) + kMark + statement.substr(72, 66) + kMark + statement.substr(138);
  EXPECT_EQ(text, fittedStatement + "\n" + "          t = u\n" + "c" + Chars(90, 'c') + "\n" +
                      quoted.substr(0, 72) + kMark + quoted.substr(72) + "\n" + "      z = 1\n" +
                      fittedStatement + "\n" + statement + "\n");
}

std::string To72(const std::string& line) { return line + Chars(72 - line.size(), ' '); }

// For a free-form source the generators' fixed-form lines take the layout
// both forms accept: "!" comment lines, and an "&" in column 73 (or after
// the statement, before a trailing comment) on the line a continuation line
// continues, also across comment lines. Lines that only look like a comment
// in column 1 (declarations), lines that already end with "&" and what the
// source gives stay; nothing becomes an "&" line of its own; a generated
// statement past column 132 is cut there.
const TVerbCase kFreeFormCases[] = {
    {"CommentLinesBeginWithBang",
     [](TCodeWriter& w) {
       w.Line("c     === Vexnor_ATset");
       w.Line("C note");
       w.Line("*");
       w.Line("c");
       w.Line("c!Vexnor$ pripro sub region start");
     },
     "!     === Vexnor_ATset\n! note\n!\n!\n!!Vexnor$ pripro sub region start\n"},
    {"DeclarationsInColumnOneStayStatements",
     [](TCodeWriter& w) {
       w.Line("character(len=8) :: s");
       w.Line("complex :: z");
     },
     "character(len=8) :: s\ncomplex :: z\n"},
    {"ContinuedLineGetsAmpersandInColumn73",
     [](TCodeWriter& w) {
       w.Line("      open(11, status = 'replace',");
       w.Line("     &     file = 'x.dat',");
       w.Line("     &     action = 'write')");
       w.Line("      x = 1");
     },
     To72("      open(11, status = 'replace',") +
         "&\n     &     file = 'x.dat',&\n     &     action = 'write')\n      x = 1\n"},
    // A statement folded into three lines is cut inside its words: the
    // middle line takes no blank before its "&".
    {"MiddleOfAFoldedStatementGetsNoBlank",
     [](TCodeWriter& w) { w.Folded("      call r(" + std::string(140, 'a') + ")"); },
     "      call r(" + std::string(59, 'a') + "&\n     &" + std::string(65, 'a') + "&\n     &" +
         std::string(16, 'a') + ")\n"},
    {"ContinuationAfterCommentLines",
     [](TCodeWriter& w) {
       w.Line("      print *, 1,");
       w.Line("c     note");
       w.Line();
       w.Line("     &  2");
     },
     To72("      print *, 1,") + "&\n!     note\n\n     &  2\n"},
    {"LineEndingWithAmpersandStays",
     [](TCodeWriter& w) {
       w.Line("  real :: a, &  ");
       w.Line("     &  b");
     },
     "  real :: a, &  \n     &  b\n"},
    {"AmpersandBeforeTrailingComment",
     [](TCodeWriter& w) {
       w.Line("      x = 1 +  ! one");
       w.Line("     & 2");
     },
     "      x = 1 + & ! one\n     & 2\n"},
    {"Folded73", [](TCodeWriter& w) { w.Folded(Chars(73, 'a')); },
     Chars(72, 'a') + "&" + kMark + "a\n"},
    {"FoldedWithEnd72GetsNoEmptyContinuation",
     [](TCodeWriter& w) { w.FoldedWithEnd(Chars(72, 'a')); }, Chars(72, 'a') + "\n"},
    {"FoldedWithEnd100", [](TCodeWriter& w) { w.FoldedWithEnd(Chars(100, 'a')); },
     Chars(72, 'a') + "&" + kMark + Chars(28, 'a') + "\n"},
    {"LongCommentGoesOnInBangLines",
     [](TCodeWriter& w) { w.Comment("c       === end of " + Chars(60, 'x')); },
     "!       === end of " + Chars(53, 'x') + "\n!" + Chars(7, 'x') + "\n"},
    {"GeneratedStatementPastColumn132",
     [](TCodeWriter& w) { w.Line("      x = " + Chars(130, 'y')); },
     "      x = " + Chars(121, 'y') + "&" + kMark + Chars(9, 'y') + "\n"},
    {"SourceStaysAsItIs",
     [](TCodeWriter& w) {
       w.Raw("c = 1\n     &x\n");
       w.Raw("  y = 2");
       w.Line();
       w.Raw("* 3");
     },
     "c = 1\n     &x\n  y = 2\n* 3"},
    {"SourceAfterHeldStatement",
     [](TCodeWriter& w) {
       w.Line("      call s(");
       w.Raw("   x)\n");
       w.Line("      end");
     },
     "      call s(\n   x)\n      end\n"},
    {"FoldedSourceFitsEachLineTo132",
     [](TCodeWriter& w) { w.FoldedSource("  a = b + &\n  c;" + Chars(140, 'd') + "\n"); },
     "  a = b + &\n  c;" + Chars(127, 'd') + "&" + kMark + Chars(13, 'd') + "\n"},
};

class FreeFormWriterVerbs : public testing::TestWithParam<TVerbCase> {};

TEST_P(FreeFormWriterVerbs, WriteExactly) {
  const TVerbCase& c = GetParam();
  EXPECT_EQ(Written(c.Write, TSourceForm::Free), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Writer, FreeFormWriterVerbs, testing::ValuesIn(kFreeFormCases),
                         [](const testing::TestParamInfo<TVerbCase>& info) {
                           return std::string(info.param.Name);
                         });

// In free form a fitted section keeps the generators' lines in the shared
// layout and the user's lines within column 132: a long statement is cut
// with "&" at both ends of the cut, a long comment goes on in "!" lines.
TEST(Writer, FreeFormFittedSectionKeepsUserLinesWithinColumn132) {
  const std::string statement = "    x = " + Chars(200, 'y') + " ! note";
  const std::string comment = "  ! " + Chars(140, 'n');
  std::string text = Written(
      [&](TCodeWriter& w) {
        TFittedLines fitted(w);
        w.Line("      call s(" + Chars(70, 'a') + ")");
        w.Raw(statement + "\n" + comment + "\n");
      },
      TSourceForm::Free);
  const std::string y = "    x = " + Chars(200, 'y');
  EXPECT_EQ(text, "      call s(" + Chars(59, 'a') + "&" + kMark + Chars(11, 'a') + ")\n" +
                      y.substr(0, 131) + "&" + kMark + y.substr(131) + "\n" +
                      comment.substr(0, 132) + "\n!" + comment.substr(132) + "\n");
}

// Copied text gathered in runs reads as the same pieces written one by one
// with Raw, in either form, inside a fitted section or not, across a
// generated line in between and across runs longer than one piece of the
// sink: a line cut between two pieces is fitted as one. Kept pieces are
// slices of one text, so that neighbours join into one view; some are
// mixed with pieces appended as copies.
TEST(Writer, CopiedTextReadsAsItsPiecesWritten) {
  std::vector<std::string> texts = {"      x = 1", " + " + Chars(80, 'y'), "\n", "c note\n  ! "};
  for (int k = 0; k < 80; ++k) {
    texts.push_back("      a(" + std::to_string(k) + ") = " + Chars(k % 3 == 0 ? 1000 : 20, 'b') +
                    "\n");
  }
  texts.push_back("      end\n");
  std::string whole;
  for (const std::string& text : texts) {
    whole += text;
  }
  std::vector<std::string_view> pieces;
  size_t at = 0;
  for (const std::string& text : texts) {
    pieces.push_back(std::string_view(whole).substr(at, text.size()));
    at += text.size();
  }
  enum class TWay { Raw, Appended, Kept, Mixed };
  for (TSourceForm form : {TSourceForm::Fixed, TSourceForm::Free}) {
    for (bool fitting : {false, true}) {
      auto write = [&](TWay way) {
        return Written(
            [&](TCodeWriter& w) {
              std::optional<TFittedLines> fitted;
              if (fitting) {
                fitted.emplace(w);
              }
              TCopiedText copied(w);
              for (size_t k = 0; k < pieces.size(); ++k) {
                if (k == 3) {
                  copied.Flush();
                  w.Line("      call s");
                }
                if (way == TWay::Raw) {
                  w.Raw(pieces[k]);
                } else if (way == TWay::Appended || (way == TWay::Mixed && k % 5 == 4)) {
                  copied.Append(pieces[k]);
                } else if (way == TWay::Mixed && k % 7 == 6) {
                  copied.Text() += pieces[k];
                } else {
                  copied.AppendKept(pieces[k]);
                }
              }
            },
            form);
      };
      const std::string raw = write(TWay::Raw);
      for (TWay way : {TWay::Appended, TWay::Kept, TWay::Mixed}) {
        EXPECT_EQ(write(way), raw)
            << (form == TSourceForm::Free ? "free" : "fixed") << (fitting ? ", fitted" : "")
            << ", way " << static_cast<int>(way);
      }
    }
  }
}

TEST(Writer, FileSinkWritesTheTextAsItComes) {
  TTempFolder folder;
  const std::string path = folder.Path() + "out.f";
  {
    platform::TTextFile file;
    ASSERT_TRUE(file.Open(path));
    TFileSink sink(file);
    TCodeWriter w(sink);
    w.Line("      program p");
    w.Folded("      call s(" + Chars(70, 'a') + ")");
    w.Line("      end");
  }
  EXPECT_EQ(ReadFileBytes(path), "      program p\n      call s(" + Chars(59, 'a') + kMark +
                                     Chars(11, 'a') + ")\n      end\n");
}

}  // namespace
