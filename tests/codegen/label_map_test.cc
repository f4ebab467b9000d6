// Labels of copied statements: every kind of reference is renumbered with
// its label, labels outside the copy are handed back, and fresh labels
// never repeat within a routine.
#include "codegen/label_map.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Reporter is declared before List, so it is constructed first and is ready when BuildTokenList
// receives it in List's initializer; swapping the two fields would hand BuildTokenList a reporter
// that does not exist yet.
struct TCopy {
  TRecordingReporter Reporter;
  TTokenList List;

  explicit TCopy(const std::string& source) : List(BuildTokenList(source, Reporter)) {}

  // Every record but the Sentinels.
  std::vector<TRecordRange> Whole() const {
    // For a list of 10 records this gives the range 1 to 8, which leaves out index 0 and index 9.
    return {{1, static_cast<int32_t>(List.size()) - 2}};
  }

  // Joins the SourceText of every record, the first and the last included, so the result is the
  // whole source as the map writes it and can be compared with a complete expected text.
  std::string Text(const TLabelMap& map) const {
    std::string out;
    for (size_t i = 0; i < List.size(); ++i) {
      out += map.SourceText(static_cast<int32_t>(i));
    }
    return out;
  }
};

TEST(LabelMap, RenumbersEveryKindOfReference) {
  TCopy copy(
      "      DO 10 I = 1, N\n"
      "        IF (A(I)) 20, 30, 40\n"
      "   20   GO TO 10\n"
      "   30   GO TO (10, 20), K\n"
      "   40   GO TO M, (10, 20)\n"
      "   10 CONTINUE\n"
      "      ASSIGN 50 TO M\n"
      "      READ (5, 60, ERR=70, END=80) X\n"
      "      READ (5, '(A)', ADVANCE='NO', EOR=70) C\n"
      "      WRITE (6, FMT=60) X\n"
      "      PRINT 60, X\n"
      "      READ 60, X\n"
      "      IF (X .GT. 0) GO TO 70\n"
      "      CALL S(X, *80)\n"
      "   50 CONTINUE\n"
      "   60 FORMAT (F10.3)\n"
      "   70 CONTINUE\n"
      "   80 CONTINUE\n");
  TLabelMap map(copy.List, copy.Whole());
  // Defined lists the labels in the order the copy defines them, so 20, 30 and 40 come before 10.
  EXPECT_EQ(map.Defined(), (std::vector<int32_t>{20, 30, 40, 10, 50, 60, 70, 80}));
  EXPECT_TRUE(map.OutsideReferences().empty());
  TLabelSource source;
  // Once ReserveIn has marked the copy's own labels as taken, the source hands out labels above
  // 80. The eight labels, in order of definition, become 81 to 88: 20 gives 81, and 10, the
  // fourth, gives 84.
  map.ReserveIn(source);
  ASSERT_TRUE(map.Renumber(source));
  EXPECT_EQ(map.NewLabel(20), 81);
  EXPECT_EQ(map.NewLabel(10), 84);
  // The text covers each way a statement names a label: DO terminator, arithmetic IF, computed and
  // assigned GO TO, ASSIGN, FORMAT with its ERR, END and EOR specifiers, FMT=, the PRINT and READ
  // formats, and the alternate return *80.
  EXPECT_EQ(copy.Text(map),
            "      DO 84 I = 1, N\n"
            "        IF (A(I)) 81, 82, 83\n"
            "   81   GO TO 84\n"
            "   82   GO TO (84, 81), K\n"
            "   83   GO TO M, (84, 81)\n"
            "   84 CONTINUE\n"
            "      ASSIGN 85 TO M\n"
            "      READ (5, 86, ERR=87, END=88) X\n"
            "      READ (5, '(A)', ADVANCE='NO', EOR=87) C\n"
            "      WRITE (6, FMT=86) X\n"
            "      PRINT 86, X\n"
            "      READ 86, X\n"
            "      IF (X .GT. 0) GO TO 87\n"
            "      CALL S(X, *88)\n"
            "   85 CONTINUE\n"
            "   86 FORMAT (F10.3)\n"
            "   87 CONTINUE\n"
            "   88 CONTINUE\n");
}

TEST(LabelMap, LongerLabelsTakeTheBlanksBeforeThem) {
  // "   10" has three blanks before it, room for 99991. "1" stands in column 1 with none before
  // it, so the rest of that line moves four columns right and X = 3 starts in column 11.
  TCopy copy("      X = 1\n   10 X = 2\n1     X = 3\n      GO TO 1\n");
  TLabelMap map(copy.List, copy.Whole());
  TLabelSource source;
  // Reserving 99990 makes the source hand out 99991 and then 99992.
  source.Reserve(99990);
  ASSERT_TRUE(map.Renumber(source));
  EXPECT_EQ(copy.Text(map),
            "      X = 1\n99991 X = 2\n99992     X = 3\n      GO TO 99992\n");
}

TEST(LabelMap, HandsBackReferencesToLabelsOutsideTheCopy) {
  TCopy copy(
      "      IF (N .LE. 0) GO TO 99\n"
      "      DO 10 I = 1, N\n"
      "        READ (5, *, END=98) X\n"
      "   10 CONTINUE\n"
      "      WRITE (6, 97) X\n"
      "   99 RETURN\n");
  // The copy is the first four statements.
  std::vector<TRecordRange> ranges{{1, 0}};
  // The range {1, 0} takes its Last from the fourth EndOfStatement record; if there were fewer
  // than four statements, Last would stay 0.
  int32_t ends = 0;
  for (size_t i = 1; i < copy.List.size(); ++i) {
    if (copy.List[i]->Kind == EndOfStatement && ++ends == 4) {
      ranges[0].Last = static_cast<int32_t>(i);
      break;
    }
  }
  TLabelMap map(copy.List, ranges);
  // Only 10 is defined inside the copy. The label 99 is defined after the copy and 98 nowhere, so
  // both come back from OutsideReferences as record indices in source order. The WRITE naming 97
  // lies outside the copy and is not reported.
  EXPECT_EQ(map.Defined(), (std::vector<int32_t>{10}));
  std::vector<std::string> outside;
  for (int32_t r : map.OutsideReferences()) {
    outside.emplace_back(copy.List[static_cast<size_t>(r)]->Text);
  }
  EXPECT_EQ(outside, (std::vector<std::string>{"99", "98"}));
}

TEST(LabelSource, HandsOutEveryFreeLabelOnceAndThenZero) {
  TLabelSource source;
  source.Reserve(5);
  source.Reserve(99998);
  // Next starts above 99998, the highest label reserved, so it gives 99999 and then wraps to 1.
  EXPECT_EQ(source.Next(), 99999);
  EXPECT_EQ(source.Next(), 1);  // wraps around
  EXPECT_EQ(source.Next(), 2);
  // Labels run from 1 to 99999, so these two calls reserve nothing; the final count shows this.
  source.Reserve(0);       // not a label
  source.Reserve(100000);  // not a label
  // handed starts at 3 for the three labels already given out. The 99999 labels less the two
  // reserved make 99997 in all, and after that Next returns 0 and keeps returning 0.
  int32_t handed = 3;
  for (int32_t label = source.Next(); label != 0; label = source.Next()) {
    ASSERT_NE(label, 5);
    ASSERT_NE(label, 99998);
    ++handed;
  }
  EXPECT_EQ(handed, 99999 - 2);
  EXPECT_EQ(source.Next(), 0);
}

}  // namespace
