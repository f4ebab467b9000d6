// The lexer: joined keywords and operators, labels and construct names,
// keyword classes, numbers, numbering and priorities.
#include "frontend/lexer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace {

// Source is lexed, and Kinds() of the records, one "KIND text" line each, must equal Expected.
struct TLexCase {
  const char* Name;
  const char* Source;
  const char* Expected;  // Kinds() of the records
};

// Names a case in test output instead of printing its bytes.
void PrintTo(const TLexCase& c, std::ostream* os) { *os << c.Name; }

// Two-word keywords merge into one record that keeps the original spacing. A leading number
// becomes a Label only after an end-of-statement record; on the first statement it stays IntConst.
// A signed exponent joins only after a digit mantissa, so `x1e-3` and `1.5e -2` split. Dotted
// words like `.TRUE.` stay Words while `.or.` becomes an Operator. Only a `;` gives an
// end-of-statement record text.
const TLexCase kLexCases[] = {
    {"EndIfJoined", "x = 1\nend if\n",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nENDIF end if\nEndOfStatement \n"},
    {"EndDoJoined", "x = 1\nEND DO\n",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nENDDO END DO\nEndOfStatement \n"},
    {"OtherWordPairs", "do while (x)\nelse if (y) then\ndouble precision d\n",
     "DOWHILE do while\nLParen (\nWord x\nRParen )\nEndOfStatement \nELSEIF else if\nLParen (\n"
     "Word y\nRParen )\nTHEN then\nEndOfStatement \nDOUBLEPRECISION double precision\nWord d\n"
     "EndOfStatement \n"},
    {"GoTo", "x = 1\ngo to 10\n",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nGOTO go to\nIntConst 10\nEndOfStatement \n"},
    {"TwoSymbolOperators", "a >= b\na == b\na /= b\na <= b // c\n",
     "Word a\nOperator >=\nWord b\nEndOfStatement \nWord a\nOperator ==\nWord b\nEndOfStatement \n"
     "Word a\nOperator /=\nWord b\nEndOfStatement \nWord a\nOperator <=\nWord b\nOperator //\n"
     "Word c\nEndOfStatement \n"},
    {"Power", "y = x**2\n", "Word y\nAssign =\nWord x\nOperator **\nIntConst 2\nEndOfStatement \n"},
    {"StatementLabel", "x = 1\n10 continue\n",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nLabel 10\nCONTINUE continue\nEndOfStatement \n"},
    {"ConstructName", "x = 1\nouter: do i = 1, n\n",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nLabel outer:\nDO do\nWord i\nAssign =\n"
     "IntConst 1\nComma ,\nWord n\nEndOfStatement \n"},
    {"LabelOnFirstStatementIsANumber", "10 continue\n", "IntConst 10\nCONTINUE continue\nEndOfStatement \n"},
    {"KeywordCaseIgnored", "Real a\nreal b\nREAL c\n",
     "REAL Real\nWord a\nEndOfStatement \nREAL real\nWord b\nEndOfStatement \nREAL REAL\nWord c\n"
     "EndOfStatement \n"},
    {"SemicolonEndsAStatement", "a = 1; b = 2\n",
     "Word a\nAssign =\nIntConst 1\nEndOfStatement ;\nWord b\nAssign =\nIntConst 2\nEndOfStatement \n"},
    {"DoubleColonAtSecondPlaceIsNoConstructName", "x = 1\ninteger :: n\n",
     "Word x\nAssign =\nIntConst 1\nEndOfStatement \nINTEGER integer\nDoubleColon ::\nWord n\n"
     "EndOfStatement \n"},
    {"Numbers", "x = 2d0 + 3.0_8 + 1.5 + .5 + 1.0d\n",
     "Word x\nAssign =\nRealConst 2d0\nOperator +\nRealConst 3.0_8\nOperator +\nRealConst 1.5\n"
     "Operator +\nRealConst .5\nOperator +\nWord 1.0d\nEndOfStatement \n"},
    {"GluedDottedOperators", "if (a.lt.b) flag = x.and..not.y\n",
     "IF if\nLParen (\nWord a\nOperator .lt.\nWord b\nRParen )\nWord flag\nAssign =\nWord x\n"
     "Operator .and.\nOperator .not.\nWord y\nEndOfStatement \n"},
    {"LogicalConstantsStandApart", "f = .TRUE..or.g.eq..false.\n",
     "Word f\nAssign =\nWord .TRUE.\nOperator .or.\nWord g\nOperator .eq.\nWord .false.\n"
     "EndOfStatement \n"},
    {"NumbersBesideDottedOperators", "t = 1.eq.2.and.1.5e3.gt.x\n",
     "Word t\nAssign =\nIntConst 1\nOperator .eq.\nIntConst 2\nOperator .and.\nRealConst 1.5e3\n"
     "Operator .gt.\nWord x\nEndOfStatement \n"},
    {"SignedExponentsJoin", "x = 1.0d-3*y + 2.5E+2 - 1e-1\n",
     "Word x\nAssign =\nRealConst 1.0d-3\nOperator *\nWord y\nOperator +\nRealConst 2.5E+2\n"
     "Operator -\nRealConst 1e-1\nEndOfStatement \n"},
    {"ExponentJoinAfterDottedOperator", "t = a.lt.1d-6\n",
     "Word t\nAssign =\nWord a\nOperator .lt.\nRealConst 1d-6\nEndOfStatement \n"},
    {"NamesEndingInELetterDoNotJoin", "y = x1e-3 + e-1 + 1.5e -2\n",
     "Word y\nAssign =\nWord x1e\nOperator -\nIntConst 3\nOperator +\nWord e\nOperator -\n"
     "IntConst 1\nOperator +\nWord 1.5e\nOperator -\nIntConst 2\nEndOfStatement \n"},
    {"DottedOperatorsStandingAlone", "x = a .lt. b .AND. c\n",
     "Word x\nAssign =\nWord a\nOperator .lt.\nWord b\nOperator .AND.\nWord c\nEndOfStatement \n"},
};

// Parameterised over kLexCases; PrintTo makes a failing case show its Name.
class LexCases : public ::testing::TestWithParam<TLexCase> {};

TEST_P(LexCases, ClassifiesTheRecords) {
  TRecordingReporter reporter;
  EXPECT_EQ(Kinds(BuildTokenList(GetParam().Source, reporter)), GetParam().Expected);
}

// Each row's Name becomes the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Lexer, LexCases, ::testing::ValuesIn(kLexCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Lexer, NumbersKeepTheirValues) {
  // Whole is ReadNumber's result, true only when all the text is a number; Integer and Value are
  // what it writes back.
  struct {
    const char* Text;
    bool Whole;
    bool Integer;
    double Value;
  } cases[] = {
      {"10", true, true, 10},   {"1.5", true, false, 1.5},  {"2d0", true, false, 2},
      {"3.0_8", true, false, 3}, {"", true, true, 0},        {"x1", false, false, 0},
      {"1.0d", false, false, 1}, {"1.5e3", true, false, 1500}, {"7e", false, false, 7},
      {".e5", false, false, 0},  {"1e999", true, false, HUGE_VAL},
  };
  for (const auto& c : cases) {
    // value starts at -1, so a row expecting 0 proves ReadNumber wrote it. Partial reads such as
    // "1.0d" and "7e" still leave their leading value, 1 and 7.
    double value = -1;
    bool integer = false;
    EXPECT_EQ(ReadNumber(c.Text, value, integer), c.Whole) << c.Text;
    EXPECT_EQ(integer, c.Integer) << c.Text;
    // "1e999" is beyond double range and reads as HUGE_VAL, yet still counts as whole.
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST(Lexer, SplitRecordsKeepTheirExactSlices) {
  TRecordingReporter reporter;
  TTokenList list = BuildTokenList("  if (a.lt.b) x = 1.0d-3\n", reporter);
  std::string slices;
  for (const auto& t : list) {
    slices += "[" + std::string(t->SrcText) + "]";
  }
  // Each slice keeps the blanks before its record, as in "  if" and " (". The empty slices at both
  // ends are the Sentinels, and "[\n]" is the end-of-statement record.
  EXPECT_EQ(slices, "[][  if][ (][a][.lt.][b][)][ x][ =][ 1.0d-3][\n][]");
  // Record 9 is `1.0d-3`, with its signed exponent joined into one RealConst.
  EXPECT_EQ(list[9]->Kind, RealConst);
  EXPECT_DOUBLE_EQ(list[9]->NumberValue(), 1.0e-3);
}

TEST(Lexer, OperatorPriorities) {
  TRecordingReporter reporter;
  TTokenList list =
      BuildTokenList("y = a + b - c * d / e ** f .eqv. g .NEQV. h .and. i\n", reporter);
  std::string priorities;
  for (const auto& t : list) {
    if (t->Kind == Operator) {
      priorities += std::string(t->Text) + "=" + std::to_string(t->Priority) + " ";
    }
  }
  // .eqv. and .NEQV. share 0 regardless of case, + - and .and. get 1, * 2, / 3 and ** 4.
  EXPECT_EQ(priorities, "+=1 -=1 *=2 /=3 **=4 .eqv.=0 .NEQV.=0 .and.=1 ");
}

TEST(Lexer, NumbersRecordsByPositionAfterMerging) {
  TRecordingReporter reporter;
  // Merging `end do` and the construct name changes the record count, so every slot must be filled
  // and renumbered afterwards.
  TTokenList list = BuildTokenList("x = 1\nend do\ny = a ** b\nouter: do i = 1, 2\n", reporter);
  for (size_t i = 0; i < list.size(); ++i) {
    ASSERT_TRUE(list[i]);
    EXPECT_EQ(list[i]->Index, static_cast<int32_t>(i));
  }
}

TEST(Lexer, EmptyListIsLeftAlone) {
  TTokenList list;
  // Lex on an empty list adds nothing, not even Sentinel records.
  Lex(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
