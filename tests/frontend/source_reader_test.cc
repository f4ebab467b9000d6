// The source reader and the slice step: records made from fixed-form and
// free-form text, and the exact source slices.
#include "frontend/source_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/encoding.h"

#include "test_support.h"

namespace {

// One table-driven case: a name for the test output, the source bytes, the Kinds() text the
// records must give (each record as its kind, a blank and its text on a line of its own) and the
// source form.
struct TReaderCase {
  const char* Name;
  const char* Source;
  const char* Expected;  // Kinds() after lexing
  // Defaults to Fixed, so a case written with three values reads as fixed form and only the
  // free-form cases name a fourth.
  TSourceForm Form = TSourceForm::Fixed;
};

// Names a case in test output instead of printing its bytes.
void PrintTo(const TReaderCase& c, std::ostream* os) { *os << c.Name; }

// Each entry traces one rule. For example, in FiveBlanksAlwaysContinue the second line has five
// blanks and a '1' in column 6, which marks a fixed-form continuation, so only the '2' goes on the
// statement and the record is IntConst 2, not 12. In ZeroInColumnSixIsNoContinuation, a '0' in
// column 6 starts a new statement and "0y" comes out as a Label. EmptyFile still yields one end
// record.
const TReaderCase kReaderCases[] = {
    {"EmptyFile", "", "EndOfStatement \n"},
    {"FixedFormContinuation", "      x = 1\n     &+ 2\n",
     "Word x\nAssign =\nIntConst 1\nOperator +\nIntConst 2\nEndOfStatement \n"},
    {"FiveBlanksAlwaysContinue", "x = 1 +\n     12\n",
     "Word x\nAssign =\nIntConst 1\nOperator +\nIntConst 2\nEndOfStatement \n"},
    {"ZeroInColumnSixIsNoContinuation", "      x = 1\n     0y = 2\n",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nLabel 0y\nAssign =\nIntConst 2\n"
     "EndOfStatement \n"},
    {"ColumnOneComments", "C comment\n* star\nc lower\n c not\n",
     "ColumnComment C comment\nEndOfStatement \nColumnComment * star\nEndOfStatement \n"
     "ColumnComment c lower\nEndOfStatement \nWord c\nWord not\nEndOfStatement \n"},
    {"TrailingBangComment", "x = y ! note\n",
     "Word x\nAssign =\nWord y\nBangComment ! note\nEndOfStatement \n"},
    {"BangCommentEndsWord", "x = y! note\n",
     "Word x\nAssign =\nWord y\nBangComment ! note\nEndOfStatement \n"},
    {"DoubledApostrophe", "s = 'it''s'\n", "Word s\nAssign =\nStringConst 'it's'\nEndOfStatement \n"},
    {"DoubleQuoteHasNoDoubling", "s = \"a\"\"b\"\n",
     "Word s\nAssign =\nStringConst \"a\"\nStringConst \"b\"\nEndOfStatement \n"},
    {"DelimitersInsideStrings", "s = 'a,b ! c'\n",
     "Word s\nAssign =\nStringConst 'a,b ! c'\nEndOfStatement \n"},
    {"LastLineWithoutLineFeed", "x = 1\ny = 2",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nWord y\nAssign =\nIntConst 2\n"
     "EndOfStatement \n"},
    {"EmptyLinesAddNothing", "a = 1\n\n\n\nb = 2\n",
     "Word a\nAssign =\nIntConst 1\nEndOfStatement \nWord b\nAssign =\nIntConst 2\n"
     "EndOfStatement \n"},
    {"FreeFormContinuationBlank", "a = b + &\n  c\n",
     "Word a\nAssign =\nWord b\nOperator +\nWord c\nEndOfStatement \n", TSourceForm::Free},
    {"FreeFormContinuationAmpersand", "a = b + &\n&c\n",
     "Word a\nAssign =\nWord b\nOperator +\nWord c\nEndOfStatement \n", TSourceForm::Free},
    {"FreeFormContinuationOverEmptyLine", "a = b + &\n\n  c\n",
     "Word a\nAssign =\nWord b\nOperator +\nWord c\nEndOfStatement \n", TSourceForm::Free},
    {"FreeFormContinuationStartingWithDelimiter", "a = b &\n+c\n",
     "Word a\nAssign =\nWord b\nOperator +\nWord c\nEndOfStatement \n", TSourceForm::Free},
    {"AmpersandAfterBlanksLeadsTheContinuation", "a = b + &\n  & c\n",
     "Word a\nAssign =\nWord b\nOperator +\nWord c\nEndOfStatement \n", TSourceForm::Free},
    {"FreeFormContinuationOverBlankLines", "a = b + &\n   \n \n  c\n",
     "Word a\nAssign =\nWord b\nOperator +\nWord c\nEndOfStatement \n", TSourceForm::Free},
    {"FreeFormContinuationOverCommentLines", "a = b + &\n  ! one\n! two\n\n   & c\n",
     "Word a\nAssign =\nWord b\nOperator +\nBangComment ! one\nBangComment ! two\nWord c\n"
     "EndOfStatement \n",
     TSourceForm::Free},
    {"CommentAfterTheTrailingAmpersand", "a = b + & ! note\n  c\nd = 1\n",
     "Word a\nAssign =\nWord b\nOperator +\nBangComment ! note\nWord c\nEndOfStatement \n"
     "Word d\nAssign =\nIntConst 1\nEndOfStatement \n",
     TSourceForm::Free},
    {"FreeFormContinuationLineBeginningInColumnOne", "a = b + &\nc\n",
     "Word a\nAssign =\nWord b\nOperator +\nWord c\nEndOfStatement \n", TSourceForm::Free},
    {"FreeFormColumnOneLettersAreStatements", "call f(x)\nc = 1\nC = 5\n* = 2\ny = 3\n     x = 4\n",
     "CALL call\nWord f\nLParen (\nWord x\nRParen )\nEndOfStatement \nWord c\nAssign =\n"
     "IntConst 1\nEndOfStatement \nWord C\nAssign =\nIntConst 5\nEndOfStatement \n"
     "Operator *\nAssign =\nIntConst 2\nEndOfStatement \n"
     "Word y\nAssign =\nIntConst 3\nEndOfStatement \nWord x\nAssign =\nIntConst 4\n"
     "EndOfStatement \n",
     TSourceForm::Free},
    {"CarriageReturnsIgnored", "a = 1\r\nb = 2\r\n",
     "Word a\nAssign =\nIntConst 1\nEndOfStatement \nWord b\nAssign =\nIntConst 2\n"
     "EndOfStatement \n"},
    {"UnclosedStringRunsToEnd", "s = 'abc\nx = 1\n",
     "Word s\nAssign =\nStringConst 'abc\nx = 1\nEndOfStatement \n"},
    {"ContinuationAfterCommentLines", "      x = 1\nC note\n! more\n     &+ 2\n",
     "Word x\nAssign =\nIntConst 1\nColumnComment C note\nBangComment ! more\nOperator +\n"
     "IntConst 2\nEndOfStatement \n"},
    {"ContinuationAfterATrailingComment", "      x = 1 ! a\nC note\n     &+ 2\n",
     "Word x\nAssign =\nIntConst 1\nBangComment ! a\nColumnComment C note\nOperator +\n"
     "IntConst 2\nEndOfStatement \n"},
    {"ContinuationWithoutAStatementBeforeIt", "C first\n     &x = 1\n",
     "ColumnComment C first\nWord x\nAssign =\nIntConst 1\nEndOfStatement \n"},
};

// An empty fixture whose only job is to make TReaderCase the parameter type of the TEST_P below.
class ReaderCases : public ::testing::TestWithParam<TReaderCase> {};

// Every case is lexed in its own form and must match record for record with no error reported, so
// even UnclosedStringRunsToEnd, whose string swallows the rest of the input, reads silently.
TEST_P(ReaderCases, MakesTheRecords) {
  TRecordingReporter reporter;
  TTokenList list = BuildTokenList(GetParam().Source, reporter, GetParam().Form);
  EXPECT_EQ(Kinds(list), GetParam().Expected);
  EXPECT_EQ(reporter.Errors, 0);
}

// The generator names each instance after its case. Google Test needs these names to be unique and
// to hold only letters, digits and underscores, which the names in the table meet.
INSTANTIATE_TEST_SUITE_P(Reader, ReaderCases, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// In fixed form the card columns are no part of a statement: no record
// comes of them, whatever they hold ("!" and quotes too), a word running
// into them ends at column 72, and comment lines stay whole. The slices
// leave them out of SrcText and keep them in the exact text.
TEST(SourceReader, CardColumnsOfFixedFormAreNoPartOfTheStatement) {
  // Source and Expected are std::string rather than char pointers because these cases are put
  // together at run time with CardLine and std::string repeats.
  struct {
    const char* Name;
    std::string Source;
    std::string Expected;
  } cases[] = {
      {"SequenceNumber", CardLine("      X = 1", "SEL00310"),
       "Word X\nAssign =\nIntConst 1\nEndOfStatement \n"},
      {"WordCutAtColumn72", CardLine("      X = " + std::string(59, 'Y') + "ABC", "DEF"),
       "Word X\nAssign =\nWord " + std::string(59, 'Y') + "ABC\nEndOfStatement \n"},
      {"BangInTheCardColumns", CardLine("      X = 1", "!A'B\"C"),
       "Word X\nAssign =\nIntConst 1\nEndOfStatement \n"},
      {"BangInAString", CardLine("      S = 'A!B'", "SEL00320"),
       "Word S\nAssign =\nStringConst 'A!B'\nEndOfStatement \n"},
      {"CommentsStayWhole",
       "C" + std::string(75, '-') + "\n" + CardLine("      X = 1 ! note", "runs on") + "!Vexnor$ " +
           std::string(70, 'd') + "\n",
       "ColumnComment "
       "C---------------------------------------------------------------------------\n"
       "EndOfStatement \nWord X\nAssign =\nIntConst 1\n"
       "BangComment ! note                                                      runs on\n"
       "EndOfStatement \nBangComment !Vexnor$ "
       "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd\n"
       "EndOfStatement \n"},
      {"ContinuedStatement",
       CardLine("      X = 1", "SEL00330") + CardLine("", "SEL00340") +
           CardLine("     &  + 2", "SEL00350"),
       "Word X\nAssign =\nIntConst 1\nOperator +\nIntConst 2\nEndOfStatement \n"},
  };
  // In WordCutAtColumn72 the statement part is 10 + 59 + 3 = 72 characters. The word therefore
  // ends exactly at column 72, and the DEF after it adds nothing to the record.
  for (const auto& c : cases) {
    TRecordingReporter reporter;
    // No form is given, so the source is read as fixed form, the only form that has card columns.
    TTokenList list = BuildTokenList(c.Source, reporter);
    EXPECT_EQ(Kinds(list), c.Expected) << c.Name;
    EXPECT_EQ(reporter.Errors, 0) << c.Name;
    std::string statements;
    std::string exact;
    // SrcText leaves the card columns out, while ExactText() gives them back. Two strings are
    // built so that both halves of that rule can be checked.
    for (const auto& t : list) {
      statements += t->SrcText;
      exact += t->ExactText();
    }
    // The exact texts joined together must give back the source byte for byte, card columns and
    // comment lines included.
    EXPECT_EQ(exact, c.Source) << c.Name;
    // Every line of SrcText that is no comment line ends by column 72.
    std::istringstream lines(statements);
    // An empty line reads line[0] as the string's terminating null, which std::string allows, and
    // so it passes the test below.
    for (std::string line; std::getline(lines, line);) {
      // Lines holding a '!' or starting with 'C' are comment lines and stay whole. For example,
      // "C" followed by 75 dashes is 76 characters long and must not fail this check.
      if (line.find('!') == std::string::npos && line[0] != 'C') {
        EXPECT_LE(line.size(), 72u) << c.Name << ": " << line;
      }
    }
  }
  // Free form has no card columns.
  TRecordingReporter reporter;
  // With the same card line in free form, the sequence number becomes an ordinary Word record
  // after the assignment.
  TTokenList list = BuildTokenList(CardLine("x = 1", "SEL00310"), reporter, TSourceForm::Free);
  EXPECT_EQ(Kinds(list), "Word x\nAssign =\nIntConst 1\nWord SEL00310\nEndOfStatement \n");
}

// The list holds a record before x, and two at the end after b = 2, that Kinds() does not print.
// Index 3 is therefore y: its slice " y" carries the blank before it, the comment's slice takes
// its line feed, and b's slice "\n\nb" holds the two empty lines.
TEST(SourceReader, SlicesHoldTheBlanksAndLineEndsBeforeEachRecord) {
  TRecordingReporter reporter;
  TTokenList list = BuildTokenList("x = y! note\n\n\nb = 2\n", reporter);
  // An ASSERT, so that the fixed indexes below are never read past the end of a shorter list.
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list[3]->Text, "y");
  EXPECT_EQ(list[3]->SrcText, " y");
  EXPECT_EQ(list[4]->SrcText, "! note\n");
  EXPECT_EQ(list[5]->SrcText, "");  // the comment's end record ends where it ends
  EXPECT_EQ(list[6]->SrcText, "\n\nb");
  EXPECT_EQ(list[0]->SrcText, "");
  EXPECT_EQ(list[10]->SrcText, "");
}

// The tab is on the seventh line. Three reports result: the message, "Line = 7", and an echo of
// the line with each tab shown as [TAB] and the carriage return gone. The line has two tabs but is
// reported only once.
TEST(SourceReader, ReportsATabWithItsLineAndEcho) {
  std::string source = "a = 1\nb = 2\nc = 3\nd = 4\ne = 5\nf = 6\n  g =\t7\t! x\r\nh = 8\n";
  TRecordingReporter reporter;
  TTokenList list = BuildTokenList(source, reporter);
  ASSERT_EQ(reporter.Lines.size(), 3u);
  EXPECT_EQ(reporter.Lines[0], "error: " + platform::Sjis("TAB文字が含まれています。"));
  EXPECT_EQ(reporter.Lines[1], "error: Line = 7");
  EXPECT_EQ(reporter.Lines[2], "error:   g =[TAB]7[TAB]! x\n");
  // The records after the TAB line are still read, and no byte is lost.
  std::string joined;
  for (const auto& t : list) {
    joined += t->SrcText;
  }
  // The erase-remove idiom drops every carriage return. The joined slices keep the tabs but not
  // the carriage returns.
  std::string withoutCr = source;
  withoutCr.erase(std::remove(withoutCr.begin(), withoutCr.end(), '\r'), withoutCr.end());
  EXPECT_EQ(joined, withoutCr);
}

// One source is read in both forms, although each form splits its statements differently. Either
// way, no byte of the source may be lost from the slices.
TEST(SourceReader, ContinuedStatementsKeepEveryByteInTheirSlices) {
  const std::string source = "a = b + & ! x\n\n  ! y\n  & c\n      d = 1\nC z\n     &  + 2\n";
  for (TSourceForm form : {TSourceForm::Fixed, TSourceForm::Free}) {
    TRecordingReporter reporter;
    TTokenList list = BuildTokenList(source, reporter, form);
    std::string joined;
    for (const auto& t : list) {
      joined += t->SrcText;
    }
    EXPECT_EQ(joined, source);
    EXPECT_EQ(list.back()->Line, 8);
  }
}

TEST(SourceReader, SourceFormFollowsTheExtension) {
  EXPECT_EQ(SourceFormOf("a/prog.f90"), TSourceForm::Free);
  EXPECT_EQ(SourceFormOf("PROG.F95"), TSourceForm::Free);
  EXPECT_EQ(SourceFormOf("x.f08"), TSourceForm::Free);
  EXPECT_EQ(SourceFormOf("prog.f"), TSourceForm::Fixed);
  EXPECT_EQ(SourceFormOf("prog.for"), TSourceForm::Fixed);
  EXPECT_EQ(SourceFormOf("f90"), TSourceForm::Fixed);
}

TEST(SourceReader, PositionsAndLinesOfRecords) {
  TRecordingReporter reporter;
  TTokenList list = BuildTokenList("a = 1\nb = 2\n", reporter);
  // The word completed by a line end carries the next line's number; the end
  // record the line end makes carries the line it ends.
  EXPECT_EQ(list[0]->Line, 0);
  EXPECT_EQ(list[0]->SrcPos, 0);
  EXPECT_EQ(list[1]->Line, 1);
  EXPECT_EQ(list[3]->Line, 2);
  EXPECT_EQ(list[3]->SrcPos, 5);
  EXPECT_EQ(list[4]->Line, 1);
  EXPECT_EQ(list[4]->SrcPos, 6);
  EXPECT_EQ(list.back()->SrcPos, 12);
  EXPECT_EQ(list.back()->Line, 3);
}

// Free form is used so that no column-72 cut applies. A 100000-character word, string and comment
// must each come back whole in one record.
TEST(SourceReader, LongWordsLinesAndStringsAreWhole) {
  std::string word(100000, 'w');
  std::string text(100000, 'x');
  std::string source = word + " = '" + text + "' ! " + text + "\n";
  TRecordingReporter reporter;
  TTokenList list = BuildTokenList(source, reporter, TSourceForm::Free);
  // Seven records: the leading one, the word, "=", the string, the comment, the end record and the
  // final one.
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[1]->Text, word);
  EXPECT_EQ(list[3]->Text, "'" + text + "'");
  EXPECT_EQ(list[4]->Text, "! " + text);
}

}  // namespace
