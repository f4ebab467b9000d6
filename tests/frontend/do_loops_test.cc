// DO loops as later passes see them: label, loop variable, body and the
// statement that ends the loop; and the statement helpers beneath them.
#include "frontend/do_loops.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Fixture that finds DO records by their order and prints ranges of record texts.
struct TLoops : TAnalysedSource {
  using TAnalysedSource::TAnalysedSource;

  // The n-th DO or DO WHILE record, from 0.
  int32_t DoRecord(int n) const {
    // `n-- == 0` counts down only on DO and DO WHILE records, so for n = 1 the first DO is skipped
    // and the second one's Index is returned.
    for (const auto& t : List) {
      if ((t->Kind == KwDo || t->Kind == KwDoWhile) && n-- == 0) {
        return t->Index;
      }
    }
    // -1 when there are fewer than n + 1 DO records, the same value TDoLoop uses for an absent
    // field.
    return -1;
  }

  // The texts of the records from..to, inclusive, joined by blanks.
  std::string Texts(int32_t from, int32_t to) const {
    std::string out;
    // The `i >= 0` bound makes a -1 start give an empty string instead of reading before the list;
    // `to < from` also gives an empty string.
    for (int32_t i = from; i >= 0 && i <= to; ++i) {
      // A blank goes only between texts, never before the first.
      out += out.empty() ? "" : " ";
      out += List[static_cast<size_t>(i)]->Text;
    }
    return out;
  }
};

TEST(DoLoops, DescribeLabelledAndBlockLoops) {
  // Four cases: two nested loops sharing the terminal label 10, a loop ended by an assignment, a
  // labelled DO WHILE ended by END DO, and an unlabelled block DO.
  TLoops l(
      "      subroutine s(n)\n"
      "      DO 10 I = 1, N\n        DO 10, J = 1, N\n          X = 0\n   10 CONTINUE\n"
      "      do 20 k = 1, n, 2\n   20 y(k) = 0\n"
      "      do 30 while (m .gt. 0)\n        m = m - 1\n   30 end do\n"
      "      do l = 1, n\n        z = 1\n      end do\n      end\n");
  ASSERT_EQ(l.Reporter.Errors, 0);
  TDoLoop outer = DescribeDoLoop(l.List, l.DoRecord(0));
  EXPECT_EQ(outer.Label, 10);
  EXPECT_EQ(l.Texts(outer.LabelIndex, outer.LabelIndex), "10");
  // Variable and Assign are adjacent records, the loop variable and its '='.
  EXPECT_EQ(l.Texts(outer.Variable, outer.Assign), "I =");
  // The outer loop's body begins with the inner DO statement.
  EXPECT_EQ(l.Texts(outer.BodyStart, outer.BodyStart), "DO");
  // Terminal..TerminalEnd takes in the label and the end-of-statement record, whose empty text
  // leaves the trailing blank.
  EXPECT_EQ(l.Texts(outer.Terminal, outer.TerminalEnd), "10 CONTINUE ");
  // CONTINUE and END DO give TerminalRuns false; the assignment ending loop 20 gives true.
  EXPECT_FALSE(outer.TerminalRuns);
  EXPECT_TRUE(outer.SharedTerminal);

  TDoLoop inner = DescribeDoLoop(l.List, l.DoRecord(1));
  EXPECT_EQ(l.Texts(inner.Variable, inner.Variable), "J");
  // Both loops resolve to the same `10 CONTINUE` record.
  EXPECT_EQ(inner.Terminal, outer.Terminal);
  EXPECT_TRUE(inner.SharedTerminal);

  TDoLoop action = DescribeDoLoop(l.List, l.DoRecord(2));
  EXPECT_EQ(action.Label, 20);
  EXPECT_EQ(l.Texts(action.Terminal, action.TerminalEnd), "20 y ( k ) = 0 ");
  EXPECT_TRUE(action.TerminalRuns);
  EXPECT_FALSE(action.SharedTerminal);

  TDoLoop whileLoop = DescribeDoLoop(l.List, l.DoRecord(3));
  EXPECT_EQ(whileLoop.Label, 30);
  // DO WHILE has no loop variable.
  EXPECT_EQ(whileLoop.Variable, -1);
  EXPECT_EQ(l.Texts(whileLoop.Terminal, whileLoop.TerminalEnd), "30 end do ");
  EXPECT_FALSE(whileLoop.TerminalRuns);

  TDoLoop block = DescribeDoLoop(l.List, l.DoRecord(4));
  EXPECT_EQ(block.Label, 0);
  EXPECT_EQ(block.LabelIndex, -1);
  EXPECT_EQ(l.Texts(block.Variable, block.Variable), "l");
  EXPECT_EQ(l.Texts(block.Terminal, block.TerminalEnd), "end do ");
  EXPECT_FALSE(block.TerminalRuns);
  EXPECT_FALSE(block.SharedTerminal);

  // Index 1 is not a DO record, so Do comes back -1.
  EXPECT_EQ(DescribeDoLoop(l.List, 1).Do, -1);  // not a DO record
}

TEST(DoLoops, AnUnclosedLoopHasNoTerminal) {
  TLoops l("      subroutine s(n)\n      do 10 i = 1, n\n        x = 1\n      end\n");
  TDoLoop loop = DescribeDoLoop(l.List, l.DoRecord(0));
  // Without a statement labelled 10 the label is still reported, but both terminal fields stay -1.
  EXPECT_EQ(loop.Label, 10);
  EXPECT_EQ(loop.Terminal, -1);
  EXPECT_EQ(loop.TerminalEnd, -1);
}

TEST(DoLoops, StatementHelpers) {
  TLoops l("      x = 1\n   10 CONTINUE\n      call f(a,\n     &       b)\n");
  const int32_t label = 5;  // after the Sentinel and x = 1 with its end
  ASSERT_EQ(l.List[static_cast<size_t>(label)]->Kind, Label);
  // A Label record gives its number, and the unlabelled `x` at index 1 gives 0.
  EXPECT_EQ(StatementLabel(l.List, label), 10);
  EXPECT_EQ(StatementLabel(l.List, 1), 0);
  // StatementStart walks back from CONTINUE to the label that opens the statement.
  EXPECT_EQ(StatementStart(l.List, label + 1), label);
  // label + 2 is the end-of-statement record after CONTINUE, which StatementEnd includes.
  EXPECT_EQ(StatementEnd(l.List, label), label + 2);
  // From a record inside the call, StatementSource returns the whole statement across its
  // continuation line, without the final newline.
  EXPECT_EQ(StatementSource(l.List, label + 4), "call f(a,\n     &       b)");
  // An index past the end is clamped to the last record.
  EXPECT_EQ(StatementEnd(l.List, static_cast<int32_t>(l.List.size()) + 5),
            static_cast<int32_t>(l.List.size()) - 1);
}

}  // namespace
