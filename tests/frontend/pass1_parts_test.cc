// A source read in two parts at once gives the records and messages of one
// reading, wherever the second part begins: every line of the examples and
// of sources whose statements, strings and comments run over line ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "frontend/pass1.h"
#include "test_support.h"

namespace {

// Everything Pass 1 gives a record, one line per record.
std::string Records(const TTokenList& list) {
  std::string out;
  for (const auto& record : list) {
    const TToken& t = *record;
    out += std::to_string(t.Index) + " " + KindName(t.Kind) + " [" + std::string(t.Text) + "] {" +
           std::string(t.SrcText) + "} exact {" + std::string(t.ExactText()) + "} pos " +
           std::to_string(t.SrcPos) + " line " + std::to_string(t.Line) + " priority " +
           std::to_string(t.Priority) + (t.SliceCut ? " cut" : "") + "\n";
  }
  return out;
}

std::string Said(const TRecordingReporter& reporter) {
  std::string out;
  for (const std::string& line : reporter.Lines) {
    out += line + "\n";
  }
  return out;
}

// Reads source in two parts from the start of every line and compares
// with one reading; returns how many lines the second part began at.
int ExpectSameAtEveryLine(const std::string& source, TSourceForm form) {
  TRecordingReporter oneReporter;
  const TTokenList one = BuildTokenListInParts(source, oneReporter, form, std::string::npos);
  const std::string records = Records(one);
  const std::string said = Said(oneReporter);
  int inParts = 0;
  for (size_t at = 1; at < source.size(); ++at) {
    if (source[at - 1] != '\n') {
      continue;
    }
    TRecordingReporter reporter;
    bool parts = false;
    const TTokenList two = BuildTokenListInParts(source, reporter, form, at, &parts);
    EXPECT_EQ(Records(two), records) << "second part from offset " << at;
    EXPECT_EQ(Said(reporter), said) << "second part from offset " << at;
    inParts += parts ? 1 : 0;
  }
  return inParts;
}

TEST(Pass1InParts, GivesTheRecordsOfOneReadingFromEveryLineOfTheExamples) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VEXNOR_SOURCE_DIR "/examples")) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || path.size() < 2 || (path.substr(path.size() - 2) != ".f" &&
                                                        path.substr(path.size() - 4) != ".f90")) {
      continue;
    }
    SCOPED_TRACE(path);
    EXPECT_GT(ExpectSameAtEveryLine(ReadFileBytes(path), SourceFormOf(path)), 0);
    ++files;
  }
  EXPECT_GT(files, 3);
}

// Lines whose reading depends on the lines before them: a fixed-form
// continuation after comment lines, one that joins END to IF, a string and
// a free-form "&" that run over line ends, card columns, carriage returns,
// a TAB (an error with its line number), labels and construct names.
TEST(Pass1InParts, GivesTheRecordsOfOneReadingWhereLinesRunOn) {
  const std::string fixed =
      "      subroutine s(a, n)\n"
      "      real a(n)\n"
      "      x = a(1) +\n"
      "c     a comment between\n"
      "* and another\n"
      "     &    a(2)\n"
      "      if (x .gt. 0) then\n"
      "        x = 0\n"
      "      end\n"
      "     &if\n"
      "      y = 'it''s a\n"
      "      string over lines'\n"
      "      z = 1                                                           00010\r\n"
      "      w = 2\r\n"
      "\tq = 3\n"
      "  100 continue\n"
      "      call f(x, &\n"
      "      y)\n"
      "      go to 100\n"
      "      v = \"unclosed\n"
      "      end\n";
  const int fixedParts = ExpectSameAtEveryLine(fixed, TSourceForm::Fixed);
  EXPECT_GT(fixedParts, 3);

  const std::string free =
      "subroutine s(a, n)\n"
      "  real :: a(n)\n"
      "  x = a(1) + & ! note\n"
      "      ! a comment line\n"
      "\n"
      "      & a(2)\n"
      "  outer: do i = 1, n\n"
      "    x = x + a(i) ** 2\n"
      "  end do outer\n"
      "  s = 'a string &\n"
      "  &over lines'\n"
      "  if (x > 0) then\n"
      "    x = 0\n"
      "  end &\n"
      "  if\n"
      "end subroutine\n";
  const int freeParts = ExpectSameAtEveryLine(free, TSourceForm::Free);
  EXPECT_GT(freeParts, 3);
}

// Random lines of the bytes that drive the reader's rules, in both forms:
// wherever the second part begins, the records and messages are those of
// one reading (mostly because the first part is read on past the line).
TEST(Pass1InParts, GivesTheRecordsOfOneReadingForRandomLines) {
  std::mt19937 random(20261213);
  const std::string alphabet = "     \n\n\r!&'\"Cc*0123456789abDdeE.,;:()=+-/<>%$?_\t";
  int inParts = 0;
  for (int round = 0; round < 300; ++round) {
    std::string source;
    const size_t lines = 2 + random() % 12;
    for (size_t line = 0; line < lines; ++line) {
      // Some lines begin a statement, so that the second part is used.
      source += round % 3 == 0 ? "      x" : "";
      const size_t length = random() % 30;
      for (size_t i = 0; i < length; ++i) {
        source.push_back(alphabet[random() % alphabet.size()]);
      }
      source.push_back('\n');
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    inParts += ExpectSameAtEveryLine(source, round % 2 == 0 ? TSourceForm::Fixed : TSourceForm::Free);
  }
  EXPECT_GT(inParts, 100);
}

}  // namespace
