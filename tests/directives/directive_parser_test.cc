// Pass 3: which comment lines are directives, and the directive record that
// each of them gets (compared whole through TScript::Dump).
#include "directives/directive_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <thread>

#include "platform/encoding.h"
#include "test_support.h"

namespace {

// The dumps of the directive records attached to list, one per line.
std::string Scripts(const TTokenList& list) {
  // Appends the Dump of every record that carries a directive, each followed by a newline, in list
  // order. Records without a Script add nothing, so a source with no directive gives the empty
  // string that several cases expect.
  std::string out;
  for (const auto& record : list) {
    if (record->Script) {
      out += record->Script->Dump() + "\n";
    }
  }
  return out;
}

TTokenList ParseSource(const std::string& source) {
  TRecordingReporter reporter;
  // The reader must report no errors here, so any difference a case shows comes from Pass 3 and
  // not from a source the reader rejected.
  TTokenList list = BuildTokenList(source, reporter);
  EXPECT_EQ(reporter.Errors, 0);
  // ParseDirectives works on the list in place and attaches a Script to each record it takes as a
  // directive.
  ParseDirectives(list);
  return list;
}

// A list holding one comment record with exactly this text, for bytes the
// reader would not let through (TAB and other control bytes).
TTokenList OneComment(const std::string& text) {
  TTokenList list;
  // The comment record sits between two Sentinel records, with an EndOfStatement after it. This is
  // the same frame around a line that RandomLinesKeepInvariants builds for its generated lines.
  list.push_back(std::make_unique<TToken>("", Sentinel, 0, 1));
  list.push_back(std::make_unique<TToken>("", BangComment, 0, 1));
  // The text is passed to list.Keep and the record's Text takes what Keep returns, the same way
  // RandomLinesKeepInvariants stores its lines.
  list.back()->Text = list.Keep(text);
  list.push_back(std::make_unique<TToken>("\n", EndOfStatement, 0, 2));
  list.push_back(std::make_unique<TToken>("", Sentinel, 0, 2));
  // Each record's Index is set to its position in the list, the relation
  // AttachesToTheDirectiveLineOnly checks for lists the reader builds.
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->Index = static_cast<int32_t>(i);
  }
  return list;
}

// Returns the Script of the first directive record, or nullptr when the list holds none. Callers
// assert on the result before they use it.
const TScript* FirstScript(const TTokenList& list) {
  for (const auto& record : list) {
    if (record->Script) {
      return record->Script.get();
    }
  }
  return nullptr;
}

// One parameterised case: a test name, the source or comment text, and the Scripts() output
// expected, empty when no line is a directive.
struct TDirectiveCase {
  const char* Name;
  std::string Source;
  std::string Expected;  // Scripts() after Pass 3
};

// Lets googletest print a failing case by its Name instead of the bytes of the struct.
void PrintTo(const TDirectiveCase& c, std::ostream* os) { *os << c.Name; }

// The tail each dump ends with when the directive sets no fitting: fit 0, order 0 and no sampled
// list.
const std::string kNoFit = " fit=0 order=0 sampled=null";

// In SampledPointsAndRanges, 1-3 gives 1, 2, 3. The repeated 2 adds nothing, and so does -2, an
// open range covering 1 and 2 like the open ranges in kSampledCases. The descending 5-4 adds
// nothing and 8 is new, so sampled=(1,2,3,8). In HugeNumbers an order above the int32_t range is
// held at 2147483647 and one below at -2147483648, and 2147483645-99999999999 stops at 2147483647,
// giving three points.
const TDirectiveCase kSourceCases[] = {
    {"CaseIgnored", "!vexnor$ INSTALL select region start\n",
     "kind=Install region=select mark=RegionStart params=null "
     "words=!vexnor$|INSTALL|select|region|start" + kNoFit + "\n"},
    {"SentinelAlone", "!Vexnor$\n!Vexnor$   \n      x = 1\n", ""},
    {"SentinelGluedToKeyword", "!Vexnor$install region start\n", ""},
    {"ColumnCommentLines", "c!Vexnor$ install region start\n*!Vexnor$ static region start\n", ""},
    {"SentinelNotFirstWord", "! !Vexnor$ install region start\n!Vexnor$: install region start\n", ""},
    {"CommentAfterCode", "      x = 1 !Vexnor$ debug on\n",
     "kind=Debug region=none mark=none params=null words=!Vexnor$|debug|on" + kNoFit + "\n"},
    {"StatementWord", "!Vexnor$   x = 4\n",
     "kind=Statement region=none mark=none params=null words=      x = 4" + kNoFit + "\n"},
    {"SystemVariable", "!Vexnor$ Vexnor_ENDTUNESIZE = 400\n",
     "kind=Statement region=none mark=none params=null words=      Vexnor_ENDTUNESIZE = 400" +
         kNoFit + "\n"},
    {"UnrollRegionStart", "!Vexnor$ static unroll (i, j) region start\n",
     "kind=Static region=unroll mark=RegionStart params=(i#1,j#1) "
     "words=!Vexnor$|static|unroll|(|i|,|j|)|region|start" + kNoFit + "\n"},
    {"VariedKeepsItsWords", "!Vexnor$ varied (i) from 1 to 8\n",
     "kind=Varied region=none mark=none params=(i#1) words=!Vexnor$|varied|(|i|)|from|1|to|8" +
         kNoFit + "\n"},
    {"NamesSharedIgnoringCase", "!Vexnor$ install (n) region start\n!Vexnor$ varied (N) from 1 to 4\n",
     "kind=Install region=none mark=RegionStart params=(n#2) words=!Vexnor$|install|(|n|)|region|start" +
         kNoFit + "\n" +
         "kind=Varied region=none mark=none params=(n#2) words=!Vexnor$|varied|(|N|)|from|1|to|4" +
         kNoFit + "\n"},
    {"NameRepeatedInOneList", "!Vexnor$ varied (k, K) from 1 to 2\n!Vexnor$ dynamic (K) region end\n",
     "kind=Varied region=none mark=none params=(k#2,K#1) "
     "words=!Vexnor$|varied|(|k|,|K|)|from|1|to|2" + kNoFit + "\n" +
         "kind=Dynamic region=none mark=RegionEnd params=(k#2) words=!Vexnor$|dynamic|(|K|)|region|end" +
         kNoFit + "\n"},
    {"RegionStartAndEnd",
     "!Vexnor$ install unroll (i) region start\n      x = 1\n!Vexnor$ Install Unroll (i) Region End\n",
     "kind=Install region=unroll mark=RegionStart params=(i#2) "
     "words=!Vexnor$|install|unroll|(|i|)|region|start" + kNoFit + "\n" +
         "kind=Install region=unroll mark=RegionEnd params=(i#2) "
         "words=!Vexnor$|Install|Unroll|(|i|)|Region|End" + kNoFit + "\n"},
    {"SubRegions", "!Vexnor$ select sub region start\n!Vexnor$ SELECT Sub Region END\n",
     "kind=Select region=none mark=SubRegionStart params=null words=!Vexnor$|select|sub|region|start" +
         kNoFit + "\n" +
         "kind=Select region=none mark=SubRegionEnd params=null words=!Vexnor$|SELECT|Sub|Region|END" +
         kNoFit + "\n"},
    {"SetupBlock", "!Vexnor$ setup sub region start\n!Vexnor$ SETUP Sub Region END\n",
     "kind=Setup region=none mark=SubRegionStart params=null words=!Vexnor$|setup|sub|region|start" +
         kNoFit + "\n" +
         "kind=Setup region=none mark=SubRegionEnd params=null words=!Vexnor$|SETUP|Sub|Region|END" +
         kNoFit + "\n"},
    {"MarkIncomplete",
     "!Vexnor$ install sub\n!Vexnor$ install region\n!Vexnor$ static sub region\n"
     "!Vexnor$ dynamic region middle\n!Vexnor$ install sub start\n",
     "kind=Install region=none mark=none params=null words=!Vexnor$|install|sub" + kNoFit + "\n" +
         "kind=Install region=none mark=none params=null words=!Vexnor$|install|region" + kNoFit + "\n" +
         "kind=Static region=none mark=none params=null words=!Vexnor$|static|sub|region" + kNoFit +
         "\n" + "kind=Dynamic region=none mark=none params=null words=!Vexnor$|dynamic|region|middle" +
         kNoFit + "\n" +
         "kind=Install region=none mark=none params=null words=!Vexnor$|install|sub|start" + kNoFit +
         "\n"},
    {"UnclosedParamList", "!Vexnor$ dynamic variable (a, b region start\n",
     "kind=Dynamic region=variable mark=none params=(a#1,b#1,region#1,start#1) "
     "words=!Vexnor$|dynamic|variable|(|a|,|b|region|start" + kNoFit + "\n"},
    {"EmptyParamList", "!Vexnor$ static define () region start\n",
     "kind=Static region=define mark=RegionStart params=null "
     "words=!Vexnor$|static|define|(|)|region|start" + kNoFit + "\n"},
    {"EveryOtherKeyword",
     "!Vexnor$ name mxv\n!Vexnor$ NUMBER 3\n!Vexnor$ according cost = n*n\n!Vexnor$ Parameter (a)\n"
     "!Vexnor$ pripro x = 1\n!Vexnor$ postpro x = 2\n!Vexnor$ vexnor_dynpefthis (\"mxv\")\n",
     "kind=Name region=none mark=none params=null words=!Vexnor$|name|mxv" + kNoFit + "\n" +
         "kind=Number region=none mark=none params=null words=!Vexnor$|NUMBER|3" + kNoFit + "\n" +
         "kind=According region=none mark=none params=null words=!Vexnor$|according|cost|=|n*n" +
         kNoFit + "\n" +
         "kind=Parameter region=none mark=none params=(a#1) words=!Vexnor$|Parameter|(|a|)" + kNoFit +
         "\n" + "kind=Pripro region=none mark=none params=null words=!Vexnor$|pripro|x|=|1" + kNoFit +
         "\n" + "kind=Postpro region=none mark=none params=null words=!Vexnor$|postpro|x|=|2" +
         kNoFit + "\n" +
         "kind=DynPefThis region=none mark=none params=(\"mxv\"#1) "
         "words=!Vexnor$|vexnor_dynpefthis|(|\"mxv\"|)" + kNoFit + "\n"},
    {"ShiftJisBytes", "!Vexnor$ name \x83\x65\x83\x58\x83\x67\n!Vexnor$ \x82\xa0 = 1\n",
     "kind=Name region=none mark=none params=null words=!Vexnor$|name|\x83\x65\x83\x58\x83\x67" +
         kNoFit + "\n" + "kind=Statement region=none mark=none params=null words=      \x82\xa0 = 1" +
         kNoFit + "\n"},
    {"SampledPointsAndRanges", "!Vexnor$ fitting least-squares 5 sampled (1-3, 2, -2, 5-4, 8)\n",
     "kind=Fitting region=none mark=none params=null "
     "words=!Vexnor$|fitting|least-squares|5|sampled|(|1-3|,|2|,|-2|,|5-4|,|8|) "
     "fit=1 order=5 sampled=(1,2,3,8)\n"},
    {"FittingAlone", "!Vexnor$ fitting\n",
     "kind=Fitting region=none mark=none params=null words=!Vexnor$|fitting" + kNoFit + "\n"},
    {"FittingMethodOnly", "!Vexnor$ Fitting Least-Squares\n",
     "kind=Fitting region=none mark=none params=null words=!Vexnor$|Fitting|Least-Squares "
     "fit=1 order=0 sampled=()\n"},
    {"FittingOtherMethodAndListEnd", "!Vexnor$ FITTING spline 3x SAMPLED 4 ) 9\n",
     "kind=Fitting region=none mark=none params=null words=!Vexnor$|FITTING|spline|3x|SAMPLED|4|)|9 "
     "fit=0 order=3 sampled=(4)\n"},
    {"SampledListUnclosed", "!Vexnor$ fitting least-squares 2 sampled (7, 3-4\n",
     "kind=Fitting region=none mark=none params=null "
     "words=!Vexnor$|fitting|least-squares|2|sampled|(|7|,|3-4 fit=1 order=2 sampled=(7,3,4)\n"},
    {"HugeNumbers",
     "!Vexnor$ fitting least-squares 99999999999 sampled (99999999999, 1e300, -0, 5--3, +4)\n"
     "!Vexnor$ fitting least-squares -99999999999 sampled (2147483645-99999999999)\n"
     "!Vexnor$ varied (i) from 99999999999 to 1e300\n",
     "kind=Fitting region=none mark=none params=null "
     "words=!Vexnor$|fitting|least-squares|99999999999|sampled|(|99999999999|,|1e300|,|-0|,|5--3|,|+4|) "
     "fit=1 order=2147483647 sampled=(2147483647,1,4)\n"
     "kind=Fitting region=none mark=none params=null "
     "words=!Vexnor$|fitting|least-squares|-99999999999|sampled|(|2147483645-99999999999|) "
     "fit=1 order=-2147483648 sampled=(2147483645,2147483646,2147483647)\n"
     "kind=Varied region=none mark=none params=(i#1) "
     "words=!Vexnor$|varied|(|i|)|from|99999999999|to|1e300" + kNoFit + "\n"},
};

// Fixture for the cases that go through the reader; each case carries all its input.
class SourceCases : public ::testing::TestWithParam<TDirectiveCase> {};

// Whole dumps are compared, so a change in any field fails the case, including word order and the
// count after each parameter name. That count is how many directive entries hold the parameter
// record. In NameRepeatedInOneList the dynamic directive's K shows as k#2 because it holds the
// record first made for k, while the K repeated inside the varied list has a record of its own,
// K#1.
TEST_P(SourceCases, GiveTheseDirectiveRecords) {
  const TDirectiveCase& c = GetParam();
  EXPECT_EQ(Scripts(ParseSource(c.Source)), c.Expected);
}

// The name generator makes each case a test of its own, named after its Name field.
INSTANTIATE_TEST_SUITE_P(Directive, SourceCases, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Comment texts with bytes that the reader never lets into a record.
const TDirectiveCase kRecordCases[] = {
    {"TabGluesSentinelToKeyword", "!Vexnor$\tinstall region start", ""},
    {"TabAfterSentinelIsTrimmed", "!Vexnor$\t install region start",
     "kind=Install region=none mark=RegionStart params=null words=!Vexnor$|install|region|start" +
         kNoFit + "\n"},
    {"TabInsideAWordKeepsIt", "!Vexnor$ install\tunroll region start",
     "kind=Statement region=none mark=none params=null words=      install\tunroll region start" +
         kNoFit + "\n"},
    {"ControlBytesAtWordEndsAreTrimmed", "!Vexnor$ static \x01unroll\x02 (\x03i\x04) region start",
     "kind=Static region=unroll mark=RegionStart params=(i#1) "
     "words=!Vexnor$|static|unroll|(|i|)|region|start" + kNoFit + "\n"},
};

// Fixture for comment texts fed straight to Pass 3 without the reader.
class RecordCases : public ::testing::TestWithParam<TDirectiveCase> {};

TEST_P(RecordCases, GiveTheseDirectiveRecords) {
  const TDirectiveCase& c = GetParam();
  // OneComment builds the list by hand, so the TAB and control bytes of these cases reach
  // ParseDirectives unchanged.
  TTokenList list = OneComment(c.Source);
  ParseDirectives(list);
  EXPECT_EQ(Scripts(list), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Directive, RecordCases, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Of the three lines, only the one beginning with the sentinel gets a Script; the plain statement
// and the "! plain" comment get none.
TEST(DirectiveParser, AttachesToTheDirectiveLineOnly) {
  TTokenList list = ParseSource("      x = 1\n!Vexnor$ name a\n! plain\n");
  for (size_t i = 0; i < list.size(); ++i) {
    const TToken& record = *list[i];
    if (record.Kind == BangComment && record.Text == "!Vexnor$ name a") {
      ASSERT_TRUE(record.Script);
      // The script holds its own position in the list and the full comment text, and Pass 3 alone
      // leaves Region null.
      EXPECT_EQ(record.Script->Index, static_cast<int32_t>(i));
      EXPECT_EQ(record.Script->Text, record.Text);
      EXPECT_EQ(record.Script->Region, nullptr);
    } else {
      EXPECT_FALSE(record.Script) << i;
    }
  }
}

// Parsed in stretches by two threads at once, the directive records are the
// ones of one thread, parameter records shared alike: among names first met
// in different stretches, in any letter case, and repeated in one list.
TEST(DirectiveParser, TwoThreadsGiveTheRecordsOfOne) {
  // Three directive lines and one statement, repeated in turn. The names reuse j and J, so every
  // repeat must share records made far earlier in the list.
  const char* const lines[] = {
      "!Vexnor$ install unroll (j) region start\n", "!Vexnor$ varied (J, k) from 1 to 4\n",
      "!Vexnor$ varied (j, j) from 1 to 2\n",       "      x = 1\n",
  };
  std::string source;
  // The loop writes 6,000 lines. Two directives inserted at k == 3001 make m, M and mm first
  // appear in the middle of the list, not at its start.
  for (int k = 0; k < 6000; ++k) {
    source += lines[k % 4];
    if (k == 3001) {
      source += "!Vexnor$ static (m, M) region start\n!Vexnor$ varied (mm) from 1 to 3\n";
    }
  }
  // A last directive naming M and Mm must share the records made in the middle rather than make
  // new ones.
  source += "!Vexnor$ varied (M, Mm) from 2 to 3\n";
  // Per directive, per parameter: the first directive holding its record.
  auto sharing = [](const TTokenList& list) {
    std::map<const TScValData*, size_t> first;
    std::vector<size_t> holders;
    size_t k = 0;
    for (const auto& record : list) {
      if (record->Script && record->Script->Params) {
        for (const auto& param : *record->Script->Params) {
          holders.push_back(first.emplace(param.get(), k).first->second);
        }
      }
      // k counts directives only, so the ordinals of the two lists line up even though plain
      // records are skipped.
      k += record->Script ? 1 : 0;
    }
    return holders;
  };
  // The single-thread parse through ParseSource is the reference result.
  const TTokenList inTurn = ParseSource(source);
  TRecordingReporter reporter;
  TTokenList shared = BuildTokenList(source, reporter);
  // The test relies on a long list; this checks that it holds more than 3 * 4096 records before
  // the threads start.
  ASSERT_GT(shared.size(), 3 * 4096u);
  // Both threads call Work on the same TDirectiveParse. The join comes before the list is read,
  // since until then the second thread may still be writing records.
  TDirectiveParse parse(shared);
  std::thread second([&parse] { parse.Work(); });
  parse.Work();
  second.join();
  // Equal dumps and equal sharing patterns mean that parsing with two threads left no trace in the
  // result.
  EXPECT_EQ(Scripts(shared), Scripts(inTurn));
  EXPECT_EQ(sharing(shared), sharing(inTurn));
  // m and M first appear in the same directive. m gets a record that the final directive's M also
  // holds (m#2), while M, a repeat inside its own list, gets one of its own (M#1).
  EXPECT_NE(Scripts(shared).find("params=(m#2,M#1)"), std::string::npos);  // both new at once
}

TEST(DirectiveParser, SharedNamesAreOneRecord) {
  TTokenList list = ParseSource("!Vexnor$ install (n) region start\n!Vexnor$ varied (N) from 1 to 4\n");
  std::vector<const TScript*> scripts;
  for (const auto& record : list) {
    if (record->Script) {
      scripts.push_back(record->Script.get());
    }
  }
  ASSERT_EQ(scripts.size(), 2u);
  // Comparing the shared_ptrs compares the records they point to, so n and N resolve to a single
  // record.
  EXPECT_EQ((*scripts[0]->Params)[0], (*scripts[1]->Params)[0]);
}

TEST(DirectiveParser, BuildScriptOutsideTheListGivesNothing) {
  TTokenList list = OneComment("!Vexnor$ name a");
  TParamIndex params;
  // Positions -1 and size() lie just outside the list on each side, and both give nullptr.
  EXPECT_EQ(BuildScript(list, -1, params), nullptr);
  EXPECT_EQ(BuildScript(list, static_cast<int32_t>(list.size()), params), nullptr);
}

// A line of 100,000 characters of one repeated name: every occurrence in the
// line gets its own record, a later directive shares the first.
TEST(DirectiveParser, LongParameterLine) {
  // 50,000 copies of "p," and then q: 50,001 names and 50,000 commas, on a line over 100,000
  // characters long.
  std::string line = "!Vexnor$ varied (";
  for (int i = 0; i < 50000; ++i) {
    line += "p,";
  }
  line += "q) from 1 to 2";
  ASSERT_GE(line.size(), 100000u);
  TTokenList list = ParseSource(line + "\n!Vexnor$ install (P) region start\n");
  std::vector<const TScript*> scripts;
  for (const auto& record : list) {
    if (record->Script) {
      scripts.push_back(record->Script.get());
    }
  }
  ASSERT_EQ(scripts.size(), 2u);
  ASSERT_TRUE(scripts[0]->Params);
  ASSERT_EQ(scripts[0]->Params->size(), 50001u);
  // The first p is held by this directive and by the later install (P), so its use count is 2.
  // Every later p is a repeat within the list and has a record of its own, held once.
  EXPECT_EQ((*scripts[0]->Params)[0].use_count(), 2);
  EXPECT_EQ((*scripts[0]->Params)[1].use_count(), 1);
  EXPECT_EQ((*scripts[0]->Params)[50000]->Name, "q");
  ASSERT_TRUE(scripts[1]->Params);
  EXPECT_EQ((*scripts[1]->Params)[0], (*scripts[0]->Params)[0]);
  // The sentinel, "varied" and "(" make 3 words; the 50,000 p and 50,000 commas make 100,000; q,
  // ")", "from", "1", "to", "2" make 6.
  EXPECT_EQ(scripts[0]->Words.size(), 3u + 100000u + 6u);
}

TEST(DirectiveParser, LongLinesWithoutStructure) {
  std::string word(100000, 'x');
  std::string parens(100000, '(');
  // The first line glues the sentinel to a word and is not a directive. The second is a Statement
  // whose single word is the rest of the line after six spaces. The third is install followed by
  // 100,000 '(' characters.
  TTokenList list = ParseSource("!Vexnor$" + word + "\n!Vexnor$ " + word + "\n!Vexnor$ install " +
                                parens + "\n");
  std::vector<const TScript*> scripts;
  for (const auto& record : list) {
    if (record->Script) {
      scripts.push_back(record->Script.get());
    }
  }
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0]->Kind, DirectiveKind::Statement);
  EXPECT_EQ(scripts[0]->Words, std::vector<std::string>{"      " + word});
  EXPECT_EQ(scripts[1]->Kind, DirectiveKind::Install);
  ASSERT_TRUE(scripts[1]->Params);
  // The first '(' opens the parameter list and, with no ')' to close it, each further '(' is taken
  // as a parameter, as in UnclosedParamList: 99,999 entries, and no region mark is found.
  EXPECT_EQ(scripts[1]->Params->size(), 99999u);
  EXPECT_EQ(scripts[1]->Mark, DirectiveMark::None);
}

// Size, Front and Back are the expected count and end points of the sampled list; Cut is whether
// the parser recorded that the list was cut at the bound.
struct TSampledCase {
  const char* Name;
  std::string List;  // the words after "sampled"
  size_t Size;
  int32_t Front;
  int32_t Back;
  bool Cut;
};

void PrintTo(const TSampledCase& c, std::ostream* os) { *os << c.Name; }

// Concatenates text times times, for the long range lists below; zero or fewer times gives an
// empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// 1-100000 alone fills kMaxSampledPoints: FullListIsNotCut adds only repeats and is not cut, while
// OneMoreIsCut meets 100001 once the list is full and is cut. In TopOfTheRange, 2147483647 comes
// first and 2147483600 to the held end adds 47 new points, 48 in all, ending at 2147483646. In
// InterleavedRanges the points are 9, 2, 3, 4, 7, 1, 5, 6, 8, 10, and the descending 20-18 adds
// nothing.
const TSampledCase kSampledCases[] = {
    {"WideRangeIsCut", "(1-2000000000)", kMaxSampledPoints, 1, 100000, true},
    {"OpenRangeToHugeIsCut", "(-99999999999)", kMaxSampledPoints, 1, 100000, true},
    {"FullListIsNotCut", "(1-100000, 100000, 3)", kMaxSampledPoints, 1, 100000, false},
    {"OneMoreIsCut", "(1-100000, 5, 100001, 7)", kMaxSampledPoints, 1, 100000, true},
    {"TopOfTheRange", "(2147483647-2147483647, 2147483600-99999999999)", 48, 2147483647, 2147483646,
     false},
    {"RepeatedWideRanges", "(" + Repeat("1-100000,", 11000) + ")", kMaxSampledPoints, 1, 100000,
     false},
    {"InterleavedRanges", "(" + Repeat("9-9,", 10) + "2-4, 7-7, 1-10, 20-18)", 10, 9, 10, false},
};

class SampledCases : public ::testing::TestWithParam<TSampledCase> {};

TEST_P(SampledCases, StayWithinTheBound) {
  const TSampledCase& c = GetParam();
  TTokenList list = ParseSource("!Vexnor$ fitting least-squares 2 sampled " + c.List + "\n");
  const TScript* script = FirstScript(list);
  ASSERT_TRUE(script && script->SampledPoints);
  const std::vector<int32_t>& points = *script->SampledPoints;
  ASSERT_EQ(points.size(), c.Size);
  EXPECT_EQ(points.front(), c.Front);
  EXPECT_EQ(points.back(), c.Back);
  EXPECT_EQ(script->SampledCut, c.Cut);
  // No point may appear twice: the set of the points must be as large as the list.
  EXPECT_EQ(std::set<int32_t>(points.begin(), points.end()).size(), points.size());
}

INSTANTIATE_TEST_SUITE_P(Directive, SampledCases, ::testing::ValuesIn(kSampledCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DirectiveParser, InterleavedRangesKeepFirstAppearance) {
  TTokenList list = ParseSource("!Vexnor$ fitting least-squares 2 sampled (9, 2-4, 7, 1-10, 6-12)\n");
  const TScript* script = FirstScript(list);
  ASSERT_TRUE(script && script->SampledPoints);
  // 1-10 adds only the points not seen before, 1, 5, 6, 8 and 10, and 6-12 adds 11 and 12, each in
  // first-appearance order.
  EXPECT_EQ(*script->SampledPoints, (std::vector<int32_t>{9, 2, 3, 4, 7, 1, 5, 6, 8, 10, 11, 12}));
}

// Random directive lines: nothing crashes, and every record keeps the
// invariants later passes rely on.
TEST(DirectiveParser, RandomLinesKeepInvariants) {
  // The pieces mix keywords, parentheses, ranges, numbers beyond int32_t, TAB, a control byte,
  // non-ASCII bytes and the sentinel itself, joined with no separator, so words also glue
  // together.
  const std::vector<std::string> pieces = {
      "(", ")", ",", " ", " ", "-", "1", "7", "3-9", "-4", "99999999999", "1e300", "region", "sub",
      "start", "end", "install", "static", "fitting", "least-squares", "sampled", "varied", "unroll",
      "select", "n", "N", "\t", "\x01", "\x83\x65", "\xff", "!Vexnor$"};
  // A fixed seed makes every run produce the same 300 rounds, so a failure can be repeated.
  std::mt19937 random(31337);
  for (int round = 0; round < 300; ++round) {
    TTokenList list;
    list.push_back(std::make_unique<TToken>("", Sentinel, 0, 1));
    for (int line = 0; line < 4; ++line) {
      // Every third round writes the sentinel in upper case, which the parser matches ignoring
      // case, as in CaseIgnored.
      std::string text = round % 3 == 0 ? "!VEXNOR$ " : "!Vexnor$ ";
      // From 0 to 15 pieces, so bare sentinel lines occur too.
      size_t count = random() % 16;
      for (size_t i = 0; i < count; ++i) {
        text += pieces[random() % pieces.size()];
      }
      // Lines go straight into records without the reader, so the TAB and control pieces reach
      // Pass 3.
      list.push_back(std::make_unique<TToken>(list.Keep(text), BangComment, 0, 1));
      list.push_back(std::make_unique<TToken>("\n", EndOfStatement, 0, 2));
    }
    list.push_back(std::make_unique<TToken>("", Sentinel, 0, 2));
    ParseDirectives(list);
    // Per parameter record: the list entries naming it and its use count.
    std::map<const TScValData*, std::pair<int32_t, long>> holders;
    for (const auto& record : list) {
      if (!record->Script) {
        continue;
      }
      const TScript& script = *record->Script;
      SCOPED_TRACE(script.Text);
      ASSERT_FALSE(script.Words.empty());
      // A Statement keeps its text as one word; any other kind has at least the sentinel and its
      // keyword.
      EXPECT_TRUE(script.Kind == DirectiveKind::Statement ? script.Words.size() == 1
                                                          : script.Words.size() >= 2);
      EXPECT_TRUE(script.Mark >= DirectiveMark::None && script.Mark <= DirectiveMark::SubRegionEnd);
      if (script.Params) {
        // Params is either null or non-empty; an empty () gives null, as EmptyParamList shows.
        EXPECT_FALSE(script.Params->empty());
        for (const auto& param : *script.Params) {
          auto& holder = holders[param.get()];
          ++holder.first;
          // Since use_count is read again at each entry, the value kept is the count at the last
          // entry naming the record, taken after the pass has finished.
          holder.second = param.use_count();
        }
      }
      if (script.SampledPoints) {
        const std::vector<int32_t>& points = *script.SampledPoints;
        EXPECT_LE(points.size(), kMaxSampledPoints);
        EXPECT_EQ(std::set<int32_t>(points.begin(), points.end()).size(), points.size());
      }
    }
    for (const auto& [param, holder] : holders) {
      // Each parameter record's use count must equal the number of entries naming it, so after
      // ParseDirectives no other owner still holds these records.
      EXPECT_EQ(holder.second, holder.first) << param->Name;
    }
  }
}

// The form check of each directive line: what it reports, or nothing.
struct TFormCase {
  // An empty Report means the form check must return an empty string for this line.
  const char* Line;
  std::string Report;  // UTF-8, without the quoted line and its number
};

// Each line is checked on its own. Lines marked as reported by the region (varied without a list,
// a bare select, setup with an extra word) give no report from this check.
const TFormCase kFormCases[] = {
    // Forms that fit, and Fortran statements for the translated program.
    {"!Vexnor$ install select region start", ""},
    {"!Vexnor$ Static Unroll (i, j) Region End", ""},
    {"!Vexnor$ dynamic region start", ""},
    {"!Vexnor$ select sub region start", ""},
    {"!Vexnor$ postpro sub region end", ""},
    {"!Vexnor$ setup sub region start", ""},
    {"!Vexnor$       M = N / 4", ""},
    {"!Vexnor$ varied (i, j) from 1 to 4", ""},
    {"!Vexnor$ varied (i) to 4 from -2", ""},
    {"!Vexnor$ name mxv", ""},
    {"!Vexnor$ Number 3", ""},
    {"!Vexnor$ fitting least-squares 2", ""},
    {"!Vexnor$ fitting least-squares 2 sampled (1-3, 5, -2)", ""},
    {"!Vexnor$ debug", ""},
    {"!Vexnor$ debug (pp, bp)", ""},
    {"!Vexnor$ Vexnor_DynPefThis ('mxv')", ""},
    {"!Vexnor$ according (n .gt. 100) anything", ""},
    {"!Vexnor$ parameter whatever", ""},
    {"!Vexnor$ call Vexnor_ATset(2, routines)", ""},
    {"!Vexnor$ character*200 routines", ""},
    {"!Vexnor$ Vexnor_SAMPDIST = 50", ""},
    {"!Vexnor$ x = region start", ""},
    {"!Vexnor$ varied from 1 to 2", ""},          // the region reports it
    {"!Vexnor$ select region start", ""},         // likewise
    // Misspelt keywords before a region or sub region mark.
    {"!Vexnor$ weird select region start", "ディレクティブの種類 weird は install, static, dynamic, select, setup, pripro, postpro のいずれでもありません。"},
    {"!Vexnor$ instal unroll (i) region end", "ディレクティブの種類 instal は install, static, dynamic, select, setup, pripro, postpro のいずれでもありません。"},
    {"!Vexnor$ slect sub region start", "ディレクティブの種類 slect は install, static, dynamic, select, setup, pripro, postpro のいずれでもありません。"},
    // Words that fit no form, and missing ones.
    {"!Vexnor$ varied (m) fron 1 too 2", "ディレクティブの語 fron は使えません。"},
    {"!Vexnor$ varied (m) from 1 from 2", "ディレクティブの語 from は使えません。"},
    {"!Vexnor$ varied (m) from 1", "ディレクティブに to がありません。"},
    {"!Vexnor$ varied (m) from 1 to n", "ディレクティブの値 n が整数ではありません。"},
    {"!Vexnor$ varied (m) from 1 to 99999999999", "ディレクティブの値 99999999999 が整数ではありません。"},
    {"!Vexnor$ select sub regoin start", "ディレクティブの語 regoin は使えません。"},
    {"!Vexnor$ install weird region start", "ディレクティブの語 weird は使えません。"},
    {"!Vexnor$ install sub region start", "ディレクティブの語 sub は使えません。"},
    {"!Vexnor$ static select region", "ディレクティブに start / end がありません。"},
    {"!Vexnor$ dynamic variable (a, b region start", "ディレクティブに ) がありません。"},
    {"!Vexnor$ install select region start now", "ディレクティブの語 now は使えません。"},
    {"!Vexnor$ pripro x = 1", "ディレクティブの語 x は使えません。"},
    {"!Vexnor$ setup region start now", ""},      // the region reports the kind
    {"!Vexnor$ name", "ディレクティブに 名前 がありません。"},
    {"!Vexnor$ name a b", "ディレクティブの語 b は使えません。"},
    {"!Vexnor$ Number three", "ディレクティブの値 three が整数ではありません。"},
    {"!Vexnor$ fitting", "ディレクティブに least-squares がありません。"},
    {"!Vexnor$ fitting spline 2", "ディレクティブの語 spline は使えません。"},
    {"!Vexnor$ fitting least-squares", "ディレクティブに 整数 がありません。"},
    {"!Vexnor$ fitting least-squares 2 sampeld (1)", "ディレクティブの語 sampeld は使えません。"},
    {"!Vexnor$ fitting least-squares 2 sampled (1, 5--3)", "ディレクティブの語 5--3 は使えません。"},
    {"!Vexnor$ debug on", "ディレクティブの語 on は使えません。"},
    {"!Vexnor$ Vexnor_DynPefThis mxv", "ディレクティブの語 mxv は使えません。"},
};

TEST(DirectiveParser, ReportsWordsThatFitNoForm) {
  for (const TFormCase& c : kFormCases) {
    // The directive is the second source line, after a plain statement, but the number in the
    // report is the 7 passed to CheckDirectiveForm, not its place in the source.
    TTokenList list = ParseSource(std::string("      x = 1\n") + c.Line + "\n");
    const TScript* script = FirstScript(list);
    ASSERT_NE(script, nullptr) << c.Line;
    // A report is the Shift_JIS message, then the directive line in brackets, then "Line = " and
    // the number passed.
    const std::string expected =
        c.Report.empty() ? "" : platform::Sjis(c.Report) + " [" + c.Line + "] Line = 7";
    EXPECT_EQ(CheckDirectiveForm(*script, 7), expected) << c.Line;
  }
}

}  // namespace
