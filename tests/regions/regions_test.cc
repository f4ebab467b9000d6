// Pass 4: system variables, tuning regions, their variables and summaries.
#include "regions/pass4.h"

#include <gtest/gtest.h>

#include <random>

#include "directives/directive_parser.h"
#include "frontend/declarations.h"
#include "platform/encoding.h"
#include "regions/output_size.h"
#include "regions/region_summary.h"
#include "regions/region_variables.h"
#include "test_support.h"

namespace {

using platform::Sjis;

// Passes 1 to 4 over a source, with the region arguments as the summary
// shows them.
struct TRegions : TPipeline {
  explicit TRegions(const std::string& source) : TPipeline(source) {}

  // Joins the region's variables in their order with commas, leaving the place of an unpassed
  // variable empty: ",y" means a first variable that is known but not passed, then y passed, and
  // "" means either no variable at all or a single unpassed one.
  std::string Arguments(size_t k = 0) const {
    std::string out;
    const std::vector<TRegionVar>& vars = Region(k).RegionVars;
    for (size_t i = 0; i < vars.size(); ++i) {
      // The comma goes before every entry but the first, so two unpassed variables give ",".
      out += (i == 0 ? "" : ",") + (vars[i].Passed ? vars[i].Name : std::string());
    }
    return out;
  }

  // The errors reported, in UTF-8.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& line : Reporter.Lines) {
      // rfind from position 0 can only match at the start, which makes this a prefix test; the 7
      // characters cut off below are exactly "error: ".
      if (line.rfind("error: ", 0) == 0) {
        // The reported text is CP932, as the expectations built with Sjis show, so it is converted
        // before tests compare it with UTF-8 literals.
        errors.push_back(platform::ToUtf8(line.substr(7)));
      }
    }
    return errors;
  }
};

TEST(SystemVariables, AreLoggedAndRecorded) {
  // "$1F" and "-0x10" are hexadecimal forms, read below as 31 and -16; the call line is a
  // statement, not a setting, so it is neither logged nor recorded.
  TRegions r("!Vexnor$ Vexnor_NUMPROCS = 4\n!Vexnor$ NB = $1F\n!Vexnor$ NC = -0x10\n"
             "!Vexnor$ call setup(n)\n      end\n");
  // Each setting is logged once, in source order, as its text indented by six blanks after the log
  // prefix.
  EXPECT_EQ(r.Reporter.Lines,
            (std::vector<std::string>{"log: " + Sjis("Vexnor変数: ") + "      Vexnor_NUMPROCS = 4",
                                      "log: " + Sjis("Vexnor変数: ") + "      NB = $1F",
                                      "log: " + Sjis("Vexnor変数: ") + "      NC = -0x10"}));
  // Three entries, one per setting; the call line adds none.
  ASSERT_EQ(r.Pass->SysVars.size(), 3u);
  // Lookups ignore case: "vexnor_numprocs" finds the entry written "Vexnor_NUMPROCS", and "nb" the
  // one written "NB".
  EXPECT_EQ(r.Pass->SysVarValue(r.Pass->FindSysVar("vexnor_numprocs")), 4);
  EXPECT_EQ(r.Pass->SysVarValue(r.Pass->FindSysVar("nb")), 31);
  EXPECT_EQ(r.Pass->SysVarValue(r.Pass->FindSysVar("NC")), -16);
  // -1 is the index returned for a name that is not in the table.
  EXPECT_EQ(r.Pass->FindSysVar("none"), -1);
}

// The code generators work on a copy of the table, which must not lean on
// the original.
TEST(SystemVariables, ACopyOfTheTableFindsItsNamesInAnyCase) {
  // The copy outlives the table it is assigned from, so every lookup below runs after the original
  // has been destroyed.
  TSysVarTable copy;
  {
    TSysVarTable table;
    ASSERT_TRUE(table.Add("Vexnor_VERIFYDIGITS", 9));
    ASSERT_TRUE(table.Add("nb", 2));
    // A name that differs only in case is a duplicate: Add refuses it and keeps the first value,
    // 2, as the lookup of "Nb" below shows.
    EXPECT_FALSE(table.Add("NB", 3));
    copy = table;
  }
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy.Value(copy.Find("vexnor_verifydigits")), 9);
  EXPECT_EQ(copy.Value(copy.Find("Nb")), 2);
  // "n" is a prefix of "nb" yet finds nothing, so names match only whole.
  EXPECT_EQ(copy.Find("n"), -1);
}

// Values that are not a plain integer constant (a name, a real, an expression, an 11-digit
// constant) and a name set twice in another case are all errors.
TEST(SystemVariables, ReportBadValuesAndNamesSetTwice) {
  struct {
    const char* Source;
    std::string Error;
  } cases[] = {
      {"!Vexnor$ NB = x\n", Sjis("Vexnor変数に整数定数以外が設定されています。 [") + "      NB = x]"},
      {"!Vexnor$ NB = 4.0\n", Sjis("Vexnor変数に整数定数以外が設定されています。 [") + "      NB = 4.0]"},
      {"!Vexnor$ NB = 2*3\n", Sjis("Vexnor変数に整数定数以外が設定されています。 [") + "      NB = 2*3]"},
      {"!Vexnor$ NB = 99999999999\n",
       Sjis("Vexnor変数に整数定数以外が設定されています。 [") + "      NB = 99999999999]"},
      {"!Vexnor$ NB = 1\n!Vexnor$ nb = 2\n", Sjis("Vexnor変数が２度設定されています。 [") + "      nb = 2]"},
  };
  // Each source is followed by a setting of "later"; the error ends the pass, so that setting is
  // never recorded.
  for (const auto& c : cases) {
    TRegions r(std::string(c.Source) + "!Vexnor$ later = 3\n");
    ASSERT_FALSE(r.Reporter.Lines.empty()) << c.Source;
    // The error is the last line reported: nothing after it is processed.
    EXPECT_EQ(r.Reporter.Lines.back(), "error: " + c.Error);
    EXPECT_EQ(r.Pass->FindSysVar("later"), -1) << "the pass ends at the error";
  }
}

// The settings of the tuning drivers take values in their ranges only: a
// value outside is reported with the range and the pass goes on; the
// bounds themselves are accepted.
TEST(SystemVariables, ReportDriverSettingsOutsideTheirRanges) {
  // Range holds the range the message names; an empty one means the value lies on a bound and must
  // be accepted.
  struct {
    const char* Line;
    const char* Name;
    const char* Range;  // empty: accepted
  } cases[] = {
      {"Vexnor_VERIFY = 2", "Vexnor_VERIFY", "0 から 1"},
      {"vexnor_verify = -1", "Vexnor_VERIFY", "0 から 1"},
      {"Vexnor_VERIFYDIGITS = 0", "Vexnor_VERIFYDIGITS", "1 から 30"},
      {"Vexnor_VERIFYDIGITS = 31", "Vexnor_VERIFYDIGITS", "1 から 30"},
      {"Vexnor_REPEAT = 0", "Vexnor_REPEAT", "1 から 1000"},
      {"Vexnor_REPEAT = 1001", "Vexnor_REPEAT", "1 から 1000"},
      {"Vexnor_VERIFY = 1", "", ""},
      {"Vexnor_VERIFYDIGITS = 30", "", ""},
      {"Vexnor_REPEAT = 1000", "", ""},
  };
  for (const auto& c : cases) {
    const std::string line = c.Line;
    TRegions r("!Vexnor$ " + line + "\n!Vexnor$ later = 3\n");
    if (*c.Range == '\0') {
      EXPECT_EQ(r.Reporter.Errors, 0) << line;
      // The name is the text up to the first blank, e.g. "Vexnor_REPEAT" from "Vexnor_REPEAT =
      // 1000".
      EXPECT_NE(r.Pass->FindSysVar(line.substr(0, line.find(' '))), -1) << line;
    } else {
      EXPECT_EQ(r.Reporter.Errors, 1) << line;
      // The error is the second line reported, and it names the variable in its table spelling
      // even where the source wrote it in lower case, as the case "vexnor_verify = -1" shows.
      EXPECT_EQ(r.Reporter.Lines.at(1), "error: " + Sjis("Vexnor変数 ") + c.Name + Sjis(" は ") +
                                            Sjis(c.Range) + Sjis(" までの値にしてください。 [") +
                                            "      " + line + "]");
    }
    // Unlike the bad values of the test above, a value out of its range does not end the pass: the
    // later setting is still recorded.
    EXPECT_NE(r.Pass->FindSysVar("later"), -1) << line << ": the pass goes on";
  }
}

// Three regions in source order: a static one numbered 3, an install one with no number, and a
// dynamic one numbered 1.
const char kThreeRegions[] =
    "      subroutine s(a)\n      real a\n"
    "!Vexnor$ static select region start\n!Vexnor$ Number 3\n      a = 3\n"
    "!Vexnor$ static select region end\n"
    "!Vexnor$ install select region start\n      a = 0\n!Vexnor$ install select region end\n"
    "!Vexnor$ dynamic select region start\n!Vexnor$ Number 1\n      a = 1\n"
    "!Vexnor$ dynamic select region end\n      end\n";

TEST(Regions, AreOrderedByNumber) {
  TRegions r(kThreeRegions);
  ASSERT_EQ(r.Regions.size(), 3u);
  // The unnumbered region sorts first with Number 0; without a name directive its name is its
  // place in the source, 2.
  EXPECT_EQ(r.Region(0).Name, "2");
  EXPECT_EQ(r.Region(0).Number, 0);
  // Routine names join the kind to the name, and the names follow source places, not numbers: the
  // dynamic region, third in the source and numbered 1, becomes Vexnor_Dynamic3, and the static
  // one, first and numbered 3, Vexnor_Static1.
  EXPECT_EQ(r.Region(1).RoutineName, "Vexnor_Dynamic3");
  EXPECT_EQ(r.Region(2).RoutineName, "Vexnor_Static1");
  EXPECT_EQ(r.Reporter.Errors, 0);
}

// The order of the exchange sort itself, exchange by exchange.
std::vector<size_t> ExchangeSorted(const std::vector<int32_t>& keys) {
  std::vector<size_t> order(keys.size());
  for (size_t k = 0; k < order.size(); ++k) {
    order[k] = k;
  }
  // For each position i in turn, any later entry with a smaller key is swapped into i, so equal
  // keys can change their relative order. Tracing {1, 1, 0}: at i = 0 index 2, with key 0, is
  // swapped in, giving {2, 1, 0}; at i = 1 the two equal keys stay, so the result is {2, 1, 0}.
  for (size_t i = 0; i < order.size(); ++i) {
    for (size_t j = i + 1; j < order.size(); ++j) {
      // Strictly less: an equal key never causes an exchange, which keeps {0, 0, 0} in the order
      // {0, 1, 2}.
      if (keys[order[j]] < keys[order[i]]) {
        std::swap(order[i], order[j]);
      }
    }
  }
  return order;
}

TEST(Regions, EqualNumbersEndInTheOrderOfTheExchangeSort) {
  // The order is not stable: the two regions numbered 1 end reversed, index 1 before index 0.
  EXPECT_EQ(ExchangeSortOrder({1, 1, 0}), (std::vector<size_t>{2, 1, 0}));
  // Tracing {1, 0, 1, 0}: i = 0 swaps index 1 in, giving {1, 0, 2, 3}; i = 1 swaps index 3 in,
  // giving {1, 3, 2, 0}; i = 2 finds no smaller key, so that is the result.
  EXPECT_EQ(ExchangeSortOrder({1, 0, 1, 0}), (std::vector<size_t>{1, 3, 2, 0}));
  EXPECT_EQ(ExchangeSortOrder({0, 0, 0}), (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(ExchangeSortOrder({}), std::vector<size_t>{});
  // The fixed seed makes every run draw the same 3000 key lists.
  std::mt19937 random(17);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 39, so empty and one-element lists are among them.
    std::vector<int32_t> keys(random() % 40);
    // Spreads from 1 to 6 give keys from -1 up to 4; a spread of 1 makes every key -1, and small
    // spreads give many equal keys, which is where the exchange order differs from a stable sort.
    const int32_t spread = static_cast<int32_t>(1 + random() % 6);
    for (int32_t& key : keys) {
      key = static_cast<int32_t>(random() % spread) - 1;
    }
    // The printed keys identify a failing list.
    ASSERT_EQ(ExchangeSortOrder(keys), ExchangeSorted(keys)) << ::testing::PrintToString(keys);
  }
}

TEST(Regions, NestedRegionsAreBothBuiltAndSeeOnlyTheirOwnDirectives) {
  TRegions r(
      "      subroutine s(a)\n"
      "!Vexnor$ install select region start\n!Vexnor$ name outer\n"
      "!Vexnor$ varied (p) from 1 to 2\n"
      "!Vexnor$ static select region start\n!Vexnor$ name inner\n"
      "!Vexnor$ varied (q) from 1 to 5\n      a = 1\n"
      "!Vexnor$ static select region end\n"
      "!Vexnor$ install select region end\n      end\n");
  ASSERT_EQ(r.Regions.size(), 2u);
  EXPECT_EQ(r.Region(0).Name, "outer");
  // The outer region counts only its own range, p's 2 values; the inner range q, with 5 values, is
  // counted by the inner region alone.
  EXPECT_EQ(r.Region(0).CaseCount, 2);
  EXPECT_EQ(r.Region(1).Name, "inner");
  EXPECT_EQ(r.Region(1).CaseCount, 5);
  EXPECT_EQ(r.Region(1).RoutineName, "Vexnor_Staticinner");
  // The directive at the inner region's start index links to the inner region, not to the outer
  // one around it.
  EXPECT_EQ(r.List[static_cast<size_t>(r.Region(1).StartIndex)]->Script->Region, &r.Region(1));
}

TEST(Regions, CaseCounts) {
  TRegions two("      subroutine s(a)\n!Vexnor$ install select region start\n"
               "!Vexnor$ varied (i) from 1 to 4\n!Vexnor$ varied (j) from 2 to 3\n      a = i + j\n"
               "!Vexnor$ install select region end\n      end\n");
  // 4 values of i times 2 of j.
  EXPECT_EQ(two.Region().CaseCount, 8);
  TRegions subs("      subroutine s(a)\n!Vexnor$ static select region start\n"
                "!Vexnor$ varied (p) from 1 to 2\n"
                "!Vexnor$ select sub region start\n!Vexnor$ varied (q) from 1 to 3\n      a = q\n"
                "!Vexnor$ select sub region end\n"
                "!Vexnor$ select sub region start\n!Vexnor$ varied (r) from 5 to 8\n      a = r\n"
                "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n      end\n");
  ASSERT_EQ(subs.Region().SubRegions.size(), 2u);
  // Each sub region multiplies the outer p's 2 values by its own range: 2 × 3 = 6 for q, and 2 × 4
  // = 8 for r.
  EXPECT_EQ(subs.Region().SubRegions[0]->CaseCount, 6);
  EXPECT_EQ(subs.Region().SubRegions[1]->CaseCount, 8);
  // The region's count is the sum over its sub regions, 6 + 8 = 14.
  EXPECT_EQ(subs.Region().CaseCount, 14);
  TRegions none("      subroutine s(a)\n!Vexnor$ static select region start\n      a = 1\n"
                "!Vexnor$ static select region end\n      end\n");
  // With no varied range and no sub region there is still one case.
  EXPECT_EQ(none.Region().CaseCount, 1);
  EXPECT_EQ(two.Reporter.Errors + subs.Reporter.Errors + none.Reporter.Errors, 0);
}

TEST(Regions, NameAndTypeAndSubRegionCostRules) {
  // The start directive names an unroll over i, but the end directive names none; the type is
  // taken from the end, so the region is a select region.
  TRegions r("      subroutine s(a)\n!Vexnor$ static unroll (i) region start\n!Vexnor$ name FFT\n"
             "!Vexnor$ according a .gt. 0\n      a = 1\n!Vexnor$ static region end\n      end\n");
  // The name directive replaces the default name, and the routine name joins the kind to it.
  EXPECT_EQ(r.Region().RoutineName, "Vexnor_StaticFFT");
  EXPECT_EQ(r.Region().KindName, "Static");
  EXPECT_EQ(r.Region().RegionType, RegionType::Select);  // the end directive decides
  EXPECT_TRUE(r.Region().HasAccording);
  // The according text is kept as the whole directive line, newline included.
  EXPECT_EQ(r.Region().AccordingStr, "!Vexnor$ according a .gt. 0\n");
}

TEST(Regions, UnrollLoopsWithAndWithoutStep) {
  // The directive names i, j and k, but only i and j have loops, i with a step of 2 and j with
  // none; each of the three ranges has 2 values, so there are 2 × 2 × 2 = 8 cases, k counted
  // though no loop is found for it.
  TRegions r("      subroutine s(a, n)\n      integer n\n      real a(n)\n"
             "!Vexnor$ install unroll (i, j, k) region start\n"
             "!Vexnor$ varied (i, j, k) from 1 to 2\n"
             "      do i = 1, n, 2\n        a(i) = 0\n      enddo\n"
             "      do j = 1, n\n        a(j) = 1\n      enddo\n"
             "!Vexnor$ install unroll (i, j, k) region end\n      end\n");
  const TTuneRegion& region = r.Region();
  EXPECT_EQ(region.RegionType, RegionType::Unroll);
  ASSERT_NE(region.DoToken[0], nullptr);
  EXPECT_EQ(region.IndexVarToken[0]->Text, "i");
  // Concatenates the token texts of the half-open range [from, to) of the list.
  auto text = [&](int32_t from, int32_t to) {
    std::string out;
    for (int32_t k = from; k < to; ++k) {
      out += r.List[static_cast<size_t>(k)]->Text;
    }
    return out;
  };
  EXPECT_EQ(text(region.InitBegin[0], region.InitStop[0]), "1");
  EXPECT_EQ(text(region.LimitBegin[0], region.LimitStop[0]), "n");
  EXPECT_EQ(text(region.StepBegin[0], region.StepStop[0]), "2");
  // A loop without a step marks both of its step bounds with -1.
  EXPECT_EQ(region.StepBegin[1], -1);
  EXPECT_EQ(region.StepStop[1], -1);
  EXPECT_EQ(region.DoToken[2], nullptr);  // no loop over k
  EXPECT_EQ(region.CaseCount, 8);
  // n bounds loops 0 and 1: its saved BoundMask is bits 0 and 1.
  TValData* n = region.DoToken[0] ? r.List[static_cast<size_t>(region.LimitBegin[0])]->Var : nullptr;
  ASSERT_NE(n, nullptr);
  TMaskTable masks;
  // Fills the table from what the region saved over its own token range.
  RestoreMasks(region, region.StartIndex, region.EndIndex, masks);
  // Bits 0 and 1 both set make 3.
  EXPECT_EQ(masks[n].BoundMask, 3u);
  // i is the index of loop 0 only, so its LoopMask is bit 0, that is 1.
  EXPECT_EQ(masks[region.IndexVarToken[0]->Var].LoopMask, 1u);
}

// Built ahead (on a second thread, or all before the walk) or each at its
// turn, the regions and every message are the same. An unroll region that
// stops early leaves the masks of its loop index set for the next region
// built, which is then built again at its turn; a setting given twice ends
// the pass, and no region after it is kept.
TEST(Pass4, BuildingAheadChangesNeitherRegionsNorMessages) {
  // An unroll region over j, named as given, with depths 1 to the given bound.
  auto unroll = [](const std::string& name, const std::string& to) {
    return "!Vexnor$ install unroll (j) region start\n!Vexnor$ name " + name +
           "\n!Vexnor$ varied (j) from 1 to " + to +
           "\n      do j = 1, n\n        a(j) = b(j) + s\n      enddo\n"
           "!Vexnor$ install unroll (j) region end\n";
  };
  // A select region with two sub regions, followed by a statement that reads x.
  auto select = [](const std::string& name) {
    return "!Vexnor$ static select region start\n!Vexnor$ name " + name +
           "\n!Vexnor$ select sub region start\n      x = j + 1\n"
           "!Vexnor$ select sub region end\n!Vexnor$ select sub region start\n      x = j\n"
           "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n      y = x\n";
  };
  const std::string head =
      "      subroutine s(a, b, n, s, y)\n      integer n\n      real a(n), b(n)\n";
  // Even places get unroll regions and odd places select regions; place 23 is named "bad-23",
  // whose '-' breaks the name rule checked in RegionErrors, and a REPEAT setting follows place 17.
  auto regions = [&](int from, int to) {
    std::string text;
    for (int k = from; k < to; ++k) {
      const std::string name = (k == 23 ? "bad-" : "r") + std::to_string(k);
      text += k % 2 == 0 ? unroll(name, "4") : select(name);
      text += k == 17 ? "!Vexnor$ Vexnor_REPEAT = 3\n" : "";
    }
    return text;
  };
  // Forty regions whose one bad name is reported, while all forty are still built.
  const std::string many = head + regions(0, 40) + "      end\n";
  // "big" asks for 200000 depths and is reported, and its masks reach "after", the region built
  // next.
  const std::string leaks =
      head + unroll("big", "200000") + select("after") + unroll("next", "2") + select("last") +
      "      end\n";
  // REPEAT is set twice after ten regions: the second setting ends the pass, so the ten regions
  // after it are not kept.
  const std::string stops = head + regions(0, 10) + "!Vexnor$ Vexnor_REPEAT = 3\n" +
                            "!Vexnor$ Vexnor_REPEAT = 4\n" + regions(10, 20) + "      end\n";
  // Each region becomes its summary with the settings plus its saved masks, so any difference in
  // what was built shows as a differing string.
  auto built = [](const TPipeline& pipeline) {
    std::vector<std::string> out;
    for (const auto& region : pipeline.Regions) {
      std::string text = RegionSummary(*region, &pipeline.Pass->SysVars) + "masks";
      for (uint32_t mask : region->SavedMasks) {
        text += " " + std::to_string(mask);
      }
      out.push_back(text);
    }
    return out;
  };
  using TBuilding = TPass4::TBuilding;
  for (const std::string& source : {many, leaks, stops}) {
    // Building each region at its turn is the reference; every source must report at least one
    // error, so the error paths are compared as well.
    TPipeline inTurn(source, TSourceForm::Fixed, TBuilding::InTurn);
    EXPECT_GT(inTurn.Reporter.Errors, 0);
    // Both ways of building ahead must give the reference's messages and regions exactly, in the
    // same order.
    for (TBuilding building : {TBuilding::Ahead, TBuilding::AllAheadFirst}) {
      TPipeline ahead(source, TSourceForm::Fixed, building);
      EXPECT_EQ(ahead.Reporter.Lines, inTurn.Reporter.Lines);
      EXPECT_EQ(built(ahead), built(inTurn));
    }
  }
  // The cases show what they stand for.
  TPipeline leaked(leaks);
  ASSERT_EQ(leaked.Regions.size(), 4u);
  // "after" is a select region with no loop, so the "j," in its RefValStr comes only from the
  // masks "big" left; "next" shows j as its own loop index, and "last" shows nothing.
  EXPECT_EQ(leaked.Region(1).RefValStr, "j,");  // the masks "big" left
  EXPECT_EQ(leaked.Region(2).RefValStr, "j,");
  EXPECT_EQ(leaked.Region(3).RefValStr, "");
  // Only the ten regions before the repeated setting are kept.
  EXPECT_EQ(TPipeline(stops).Regions.size(), 10u);
  // The bad name in "many" is reported without dropping its region: all forty are kept.
  EXPECT_EQ(TPipeline(many).Regions.size(), 40u);
}

// A source with one region, and the arguments that region must get.
struct TPassedCase {
  const char* Name;
  const char* Source;
  const char* Arguments;  // RegionVars as the summary shows them
};

// Lets the test framework print a case by its name instead of its bytes.
void PrintTo(const TPassedCase& c, std::ostream* os) { *os << c.Name; }

// Wraps a body in install select region lines; the body is joined by literal concatenation, so it
// must itself be a string literal.
#define REGION(body) \
  "!Vexnor$ install select region start\n" body "!Vexnor$ install select region end\n"

// Expected lists use the notation of Arguments, where an empty place is a variable the region
// knows but need not pass. In WrittenAgainAfter x is overwritten after the region before any read,
// so nothing is passed; in ReadAgainInTheNextIteration the read of x at the top of the loop's next
// pass makes x passed; in TerminalStatementRunsBeforeTheNextIteration the labelled terminal
// statement writes x before that read, so x keeps an empty place.
const TPassedCase kPassedCases[] = {
    {"ReadInside", "      subroutine s\n" REGION("      x = y\n") "      end\n", ",y"},
    {"WrittenInsideReadAfter", "      subroutine s\n" REGION("      x = 1\n") "      z = x\n      end\n",
     "x"},
    {"WrittenAgainAfter", "      subroutine s\n" REGION("      x = 1\n") "      x = 2\n      z = x\n      end\n",
     ""},
    {"DummyArgumentAlwaysPassed", "      subroutine s(x)\n" REGION("      x = 1\n") "      end\n", "x"},
    {"FunctionReferenceNeverPassed", "      subroutine s\n" REGION("      x = f(y)\n") "      end\n",
     ",y"},
    {"ArrayBringsItsBounds",
     "      subroutine s(a)\n      integer m\n      real a(m)\n" REGION("      a(1) = 0\n") "      end\n",
     "m,a"},
    {"OrderedByDeclaration",
     "      subroutine s\n      real c\n      real b\n      real a\n" REGION("      d = a + b + c\n")
     "      end\n",
     ",c,b,a"},
    {"UndeclaredBeforeDeclared",
     "      subroutine s\n      real b\n" REGION("      d = b + u\n") "      end\n", ",u,b"},
    {"ScanStopsAtTheEndOfTheUnit",
     "      subroutine s\n" REGION("      x = 1\n") "      end\n      subroutine t\n      z = x\n      end\n",
     ""},
    {"ScanGoesPastEndSelect",
     "      subroutine s(k)\n      select case (k)\n      case (1)\n" REGION("      x = 1\n")
     "      end select\n      z = x\n      end\n",
     "x"},
    {"SharedNamesComeFromTheInclude",
     "      subroutine s(y)\n" REGION("      y = myid\n      call MPI_BARRIER(MPI_COMM_WORLD, ierr)\n")
     "      end\n",
     "y"},
    {"ReadAgainInTheNextIteration",
     "      subroutine s(n)\n      do it = 1, n\n        y = x\n" REGION("        x = it\n")
     "      enddo\n      end\n",
     "x,it"},
    {"ReadAgainInTheNextIterationOfALabelledLoop",
     "      subroutine s(n)\n      do 10 it = 1, n\n        y = x\n" REGION("        x = it\n")
     "   10 continue\n      end\n",
     "x,it"},
    {"TerminalStatementRunsBeforeTheNextIteration",
     "      subroutine s(n)\n      do 10 it = 1, n\n        y = x\n" REGION("        x = it\n")
     "   10 x = 0\n      end\n",
     ",it"},
    {"CommonVariableIsPassed",
     "      subroutine s\n      common /c/ x\n" REGION("      x = 1\n") "      end\n", "x"},
    {"SavedVariableIsPassed",
     "      subroutine s\n      save\n" REGION("      k = 1\n") "      k = 2\n      end\n", "k"},
    {"ReadAgainAfterAJumpBack",
     "      subroutine s(n)\n   10 continue\n      y = x\n" REGION("      x = y + 1\n")
     "      n = n - 1\n      if (n .gt. 0) go to 10\n      x = 0\n      end\n",
     "x,y"},
    {"AJumpBackAfterAWriteFindsTheValueReplaced",
     "      subroutine s(n)\n   10 continue\n      y = x\n" REGION("      x = y + 1\n")
     "      x = 0\n      n = n - 1\n      if (n .gt. 0) go to 10\n      end\n",
     ",y"},
    {"AJumpForwardIsNoLoop",
     "      subroutine s(n)\n      y = x\n" REGION("      x = y + 1\n")
     "      if (n .gt. 0) go to 20\n   20 x = 0\n      end\n",
     ",y"},
    {"ReadAgainInTheNextIterationOfADoWhileLoop",
     "      subroutine s(n)\n      do while (n .gt. 0)\n        y = x\n" REGION("        x = n\n")
     "        n = n - 1\n      end do\n      end\n",
     "x,n"},
    {"ConstructNamesAreNotPassed",
     "      subroutine s(n, a)\n      real a(n)\n"
     REGION("      outer: do i = 1, n\n        if (i .gt. n - 1) exit outer\n"
            "        chk: if (a(i) .gt. 0) then\n          exit outer\n"
            "        else if (a(i) .lt. -1) then chk\n          cycle outer\n        end if chk\n"
            "        if (i .eq. 1) cycle outer\n"
            "        sel: select case (i)\n        case (1) sel\n          a(i) = 0\n"
            "        end select sel\n      end do outer\n")
     "      end\n",
     ",n,a"},
    {"SubstringsKeepTheString",
     "      subroutine s\n      character*10 t, u\n      integer k\n"
     REGION("      t(1:3) = 'abc'\n      k = ichar(u(2:2))\n")
     "      print *, t, k\n      end\n",
     "t,u,k"},
    {"PartialWriteAfterTheRegionKeepsItLive",
     "      subroutine s\n      character*10 t\n" REGION("      t = 'abcdefghij'\n")
     "      t(1:1) = 'x'\n      print *, t\n      end\n",
     "t"},
    {"ElementWriteInsideKeepsTheArraysOtherElements",
     "      subroutine s\n      real w(10)\n      w(2) = 2\n" REGION("      w(1) = 1\n      x = w(2)\n")
     "      print *, x\n      end\n",
     "x,w"},
    {"MaskedAssignmentKeepsTheOtherElements",
     "      subroutine s\n      real y(4), x(4)\n      y = 1\n"
     REGION("      where (x .gt. 0) y = x\n      t = sum(y)\n") "      print *, t\n      end\n",
     "t,y,x"},
    {"WhereConstructKeepsTheOtherElements",
     "      subroutine s\n      real y(4), x(4)\n      y = 1\n"
     REGION("      where (x .gt. 0)\n        y = x\n      end where\n      t = sum(y)\n")
     "      print *, t\n      end\n",
     "t,y,x"},
    {"MaskedAssignmentAfterTheRegionKeepsItLive",
     "      subroutine s\n      real y(4), x(4)\n" REGION("      y = 2\n")
     "      where (x .gt. 0) y = x\n      print *, y\n      end\n",
     "y"},
    {"DeclaredProceduresAreNotPassed",
     "      subroutine s(n, x)\n      double precision ddot, x(n), y\n      external ddot, g\n"
     "      intrinsic max\n"
     REGION("      y = ddot(n, x, 1) + max(n, 1)\n      call t(g, y)\n") "      print *, y\n      end\n",
     "n,x,y"},
    {"LocalArrayBringsItsBounds",
     "      subroutine s(n, r)\n      integer n\n      real r, w(n)\n"
     REGION("      w = 1\n      r = w(1)\n") "      end\n",
     ",n,r"},
};

// Each parameter is one TPassedCase, and the suite runs one test per entry.
class PassedCases : public ::testing::TestWithParam<TPassedCase> {};

// Every case must have exactly one region and no error, so the list compared is that region's.
TEST_P(PassedCases, PassWhatTheRegionNeeds) {
  TRegions r(GetParam().Source);
  ASSERT_EQ(r.Regions.size(), 1u);
  EXPECT_EQ(r.Arguments(), GetParam().Arguments);
  EXPECT_EQ(r.Reporter.Errors, 0);
}

// Each case's Name becomes its test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Regions, PassedCases, ::testing::ValuesIn(kPassedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The call site of a nested region asks for the case of the problem size
// N, so the region around it passes N even where no statement names it;
// the varied parameter of the nested region is a number in that region's
// cases, not a variable of the outer one.
TEST(Regions, ARegionAroundANestedOnePassesNButNotItsVariedNames) {
  TRegions r("      subroutine s(n, m, x, r)\n      integer n, m\n      real x(m), r\n"
             "!Vexnor$ static select region start\n!Vexnor$ name outer\n"
             "!Vexnor$ varied (kt) from 1 to 2\n      x(1) = kt\n"
             "!Vexnor$ dynamic select region start\n!Vexnor$ name inner\n"
             "!Vexnor$ varied (ku) from 1 to 2\n      r = x(1) + ku\n"
             "!Vexnor$ dynamic select region end\n!Vexnor$ static select region end\n"
             "      end\n");
  ASSERT_EQ(r.Regions.size(), 2u);
  // The outer region passes n first though none of its statements names n, because the nested
  // region's call site asks for the case of N; ku, the inner range, is passed by neither region.
  EXPECT_EQ(r.Arguments(0), "n,,m,x,r");
  // The inner region's own list holds no n.
  EXPECT_EQ(r.Arguments(1), "m,x,,r");
  EXPECT_EQ(r.Reporter.Errors, 0);
}

// The kind of a literal (2.0_DP) is the named constant of that name in the
// region's own unit, whatever other units call their constants; the kinds
// follow the unit's declarations, not the order of the literals.
TEST(Regions, LiteralKindsAreTheNamedConstantsOfTheRegionsUnit) {
  // Unit s declares wp before dp; unit t declares dp, wp and qp in that order, and its region's
  // literals name WP, dp and qp in yet another order and case.
  TRegions r("      subroutine s\n      integer, parameter :: wp = 8, dp = 8\n"
             "      x = 1.0_wp\n      end\n"
             "      subroutine t(y)\n      integer, parameter :: dp = 8, wp = 8, qp = 16\n"
             "      real y\n" REGION("      y = 2.0_WP * 3.0_dp + 4_qp\n") "      end\n");
  ASSERT_EQ(r.Regions.size(), 1u);
  std::vector<std::string> kinds;
  for (const TRegionVar& v : r.Region().RegionVars) {
    if (v.KindConstant) {
      kinds.push_back(v.Name + " of unit " + std::to_string(v.Var->Unit));
    }
  }
  // The kinds come out in t's declaration order, dp, wp, qp, all of the same unit, whatever order
  // s declares its constants in; the upper-case WP of the literal is matched to wp.
  EXPECT_EQ(kinds, (std::vector<std::string>{"dp of unit 1", "wp of unit 1", "qp of unit 1"}));
  EXPECT_EQ(r.Reporter.Errors, 0);
}

TEST(Regions, AWriteInAnotherSubRegionIsNoLaterWrite) {
  TRegions r(
      "      subroutine s(a)\n      real a, x\n"
      "!Vexnor$ static select region start\n!Vexnor$ name outer\n"
      "!Vexnor$ select sub region start\n"
      "!Vexnor$ dynamic select region start\n!Vexnor$ name inner\n      x = a\n"
      "!Vexnor$ dynamic select region end\n      a = a + 1\n      x = x + 1\n"
      "!Vexnor$ select sub region end\n"
      "!Vexnor$ select sub region start\n      x = 2 * a\n!Vexnor$ select sub region end\n"
      "!Vexnor$ static select region end\n      a = x\n      end\n");
  ASSERT_EQ(r.Regions.size(), 2u);
  EXPECT_EQ(r.Region(1).Name, "inner");
  // Inside inner, x is written and then read by "x = x + 1" in the same sub region, and a is read,
  // so both are passed; the write "x = 2 * a" stands in the other sub region, which does not run
  // after this one.
  EXPECT_EQ(r.Arguments(1), "a,x");
  // The outer region passes a, a dummy argument, and x, which is read after the region.
  EXPECT_EQ(r.Arguments(0), "a,x");
  EXPECT_EQ(r.Reporter.Errors, 0);
}

TEST(Regions, AWriteInTheSubRegionHoldingTheRegionReplacesTheValue) {
  TRegions r(
      "      subroutine s(a)\n      real a, x\n"
      "!Vexnor$ static select region start\n!Vexnor$ name outer\n"
      "!Vexnor$ select sub region start\n"
      "!Vexnor$ dynamic select region start\n!Vexnor$ name inner\n      x = a\n"
      "!Vexnor$ dynamic select region end\n      x = 2\n      a = x\n"
      "!Vexnor$ select sub region end\n"
      "!Vexnor$ static select region end\n      a = x\n      end\n");
  ASSERT_EQ(r.Regions.size(), 2u);
  // Here "x = 2" replaces inner's x in the same sub region before any read, so only a is passed,
  // after x's empty place.
  EXPECT_EQ(r.Arguments(1), ",a");
  EXPECT_EQ(r.Arguments(0), "a,x");
  EXPECT_EQ(r.Reporter.Errors, 0);
}

// Only the tuning driver runs a setup block: what it reads or writes does
// not decide what the region passes (j is passed because the region reads
// it, k is not), and its statement lines are statements, not settings.
TEST(Regions, ASetupBlockIsNoPartOfTheRegionsVariablesNorOfTheSettings) {
  TRegions r("      subroutine s(a, n, m)\n      integer n, m, j, k\n      real*8 a(n)\n"
             "!Vexnor$ static select region start\n!Vexnor$ setup sub region start\n"
             "      j = 1\n      k = m\n!Vexnor$ m = 7\n!Vexnor$ setup sub region end\n"
             "      a(j) = m\n!Vexnor$ static select region end\n      end\n");
  // j is passed because "a(j) = m" reads it, n because it bounds a, and m because the region reads
  // it; k, used only in the setup block, has no place at all.
  EXPECT_EQ(r.Arguments(), "n,m,j,a");
  // The line "m = 7" in the setup block is a statement, so no setting is recorded.
  EXPECT_EQ(r.Pass->SysVars.size(), 0u);
  EXPECT_EQ(r.Reporter.Errors, 0);
}

TEST(Regions, DependenceOnTheUnrolledIndex) {
  // Each name in RefValStr ends with a comma, so two names give "i,t,".
  TRegions r("      subroutine s(a, n)\n      integer n\n      real a(n), t\n"
             "!Vexnor$ install unroll (i) region start\n!Vexnor$ varied (i) from 1 to 4\n"
             "      do i = 1, n\n        t = a(i)\n        a(i) = t\n        t = t + a(i)\n"
             "      enddo\n!Vexnor$ install unroll (i) region end\n      end\n");
  // t takes a value of loop i; a is only indexed by it.
  EXPECT_EQ(r.Region().RefValStr, "i,t,");
}

TEST(Regions, EverydayFortranPassesExactlyTheProgramsVariables) {
  TRegions r(
      "      subroutine solve(n, a, b, tol)\n      implicit none\n      integer n, i\n"
      "      real*8 a(n), b(n), tol, err, w\n      logical done\n"
      "!Vexnor$ static select region start\n"
      "      done = .false.\n      err = 0.0d0\n"
      "      do i = 1, n\n        w = a(i)*1.0d-3\n"
      "        if (w.gt.tol.and..not.done) then\n          b(i) = w\n"
      "        else if (w.lt.-tol) then\n          b(i) = -w\n        endif\n"
      "        err = max(err, abs(w))\n      enddo\n"
      "!Vexnor$ static select region end\n"
      "      print *, err, done\n      end\n");
  // i and w are locals: their places stay empty, their names stay known.
  EXPECT_EQ(r.Arguments(), "n,a,,b,,tol,err,done");
  // Collects the unpassed names in list order.
  std::string locals;
  for (const TRegionVar& v : r.Region().RegionVars) {
    // The source packs operators and exponents against names, as in w.gt.tol.and..not.done and
    // 1.0d-3, yet every entry must be a Fortran name, spelled as the variable's own.
    EXPECT_TRUE(IsFortranName(v.Var->Name)) << v.Var->Name;
    EXPECT_EQ(v.Name, v.Var->Name);
    if (!v.Passed) {
      locals += v.Name + " ";
    }
  }
  // Only i and w, in list order, are unpassed.
  EXPECT_EQ(locals, "i w ");
}

// Each case must yield exactly one error: in JumpIntoTheRegion three statements outside refer to
// label 20 and only the first is reported, while the jump inside the region is no error; in
// TooManyCases the two ranges of 2000000000 values each give far more than the limit of 100000
// cases.
TEST(Regions, RegionErrors) {
  struct {
    const char* Name;
    std::string Source;
    std::string Error;
  } cases[] = {
      {"NoEnd", "!Vexnor$ install select region start\n      x = 1\n",
       Sjis("region end が見つかりません。")},
      {"VariedWithoutNames",
       REGION("!Vexnor$ varied from 1 to 2\n"), Sjis("varied の変数指定が見つかりません。")},
      {"SubRegionWithoutEnd",
       REGION("!Vexnor$ select sub region start\n      x = 1\n"), Sjis("sub region endが見つかりません。")},
      {"NestedInUnroll",
       "!Vexnor$ install unroll region start\n!Vexnor$ static select region start\n"
       "!Vexnor$ static select region end\n!Vexnor$ install unroll region end\n",
       Sjis("Unroll内のRegionネストは、サポートしていません。")},
      {"AllocatesAPassedArray",
       "      real, allocatable :: c(:)\n"
       "!Vexnor$ static select region start\n      allocate(c(n))\n      c(1) = 0\n"
       "!Vexnor$ static select region end\n",
       Sjis("配列 ") + "c" +
           Sjis(" はリージョンの中で割り付け・解放できません。リージョンの外で割り付けてください。 [") +
           "allocate(c(n))]"},
      {"NotATuningKind", "!Vexnor$ select region start\n!Vexnor$ select region end\n",
       Sjis("region start の種類が install, static, dynamic のいずれでもありません。 [") +
           "!Vexnor$ select region start]"},
      {"NameWithPath", REGION("!Vexnor$ name ../x\n"),
       Sjis("リージョン名は英数字と'_'だけで書き、生成される名前が63文字以内になる長さにしてください。 [") + "../x]"},
      {"NameTooLong", REGION("!Vexnor$ name " + std::string(44, 'n') + "\n"),
       Sjis("リージョン名は英数字と'_'だけで書き、生成される名前が63文字以内になる長さにしてください。 [") +
           std::string(44, 'n') + "]"},
      {"TooManyVaried",
       REGION("!Vexnor$ varied (a1,a2,a3,a4,a5,a6,a7,a8,a9,b1,b2,b3,b4,b5,b6,b7,b8,b9,c1,c2,c3,c4,"
              "c5,c6,c7,c8,c9,d1,d2,d3,d4,d5,d6) from 1 to 1\n"),
       Sjis("varied の変数は1つのリージョンにつき32個までです。")},
      {"RangeReversed", REGION("!Vexnor$ varied (i) from 5 to 2\n"),
       Sjis("varied の範囲の終わりが始まりより小さくなっています。 [") +
           "!Vexnor$ varied (i) from 5 to 2]"},
      {"TooManyCases",
       REGION("!Vexnor$ varied (i) from 1 to 2000000000\n!Vexnor$ varied (j) from 1 to 2000000000\n"),
       Sjis("ケース数が多すぎます。上限は") + "100000" + Sjis("です。")},
      {"SampledOutside",
       REGION("!Vexnor$ varied (i) from 1 to 4\n!Vexnor$ fitting least-squares 2 sampled (1, 5)\n"),
       Sjis("sampled の点 ") + "5" + Sjis(" がケース番号 1 から ") + "4" + Sjis(" の範囲にありません。")},
      {"JumpIntoTheRegion",
       "      if (x .gt. 2) go to 20\n" REGION("   20 x = 1\n      go to 20\n")
       "      read (*, 20, err=20) x\n",
       Sjis("リージョンの中の文番号 ") + "20" +
           Sjis(" をリージョンの外の文が参照しています。リージョンの外に移してください。 [") +
           "if (x .gt. 2) go to 20]"},
      {"FormatOfTheRegionReadAfterIt",
       REGION("   30 format (i5)\n") "      write (*, 30) 1\n",
       Sjis("リージョンの中の文番号 ") + "30" +
           Sjis(" をリージョンの外の文が参照しています。リージョンの外に移してください。 [") +
           "write (*, 30) 1]"},
      {"SampledCut",
       REGION("!Vexnor$ varied (i) from 1 to 4\n!Vexnor$ fitting least-squares 2 sampled (1-2000000000)\n"),
       Sjis("sampled の点が多すぎます。")},
  };
  // Each source sits between a subroutine heading and its end, and its one error must be the last
  // line reported.
  for (const auto& c : cases) {
    TRegions r("      subroutine s\n" + c.Source + "      end\n");
    ASSERT_EQ(r.Reporter.Errors, 1) << c.Name;
    EXPECT_EQ(r.Reporter.Lines.back(), "error: " + c.Error) << c.Name;
  }
}

// An unroll region of the loop below over depths 1 to the given one.
std::string UnrolledLoop(int32_t depth) {
  // The loop reads x and writes y over the index i; the region varies i's depth from 1 to the
  // given depth, so the depth is also the case count.
  return "      subroutine s(x, y, n)\n      real x(n), y(n)\n"
         "!Vexnor$ install unroll (i) region start\n!Vexnor$ name axpy\n"
         "!Vexnor$ varied (i) from 1 to " +
         std::to_string(depth) +
         "\n      do i = 1, n\n        y(i) = y(i) + 2.0 * x(i)\n      end do\n"
         "!Vexnor$ install unroll (i) region end\n      end\n";
}

// A region whose candidates would write more than the bound is reported in
// Pass 4, before anything is written; one just under it is not.
TEST(Regions, TheBoundOnWhatARegionWrites) {
  // The message pieces are UTF-8, around the region's name and the estimated size in megabytes.
  const std::string before = "リージョン ";
  const std::string after = " MB になります。上限は 64 MB です。varied の範囲を狭めてください。";
  // Thirty statements per case: over 100000 cases they make a select region large without any
  // unrolling.
  std::string selectBody;  // 30 statements, written once per case
  for (int32_t i = 1; i <= 30; ++i) {
    selectBody += "      a(" + std::to_string(i) + ") = a(n) + k * " + std::to_string(i) + "\n";
  }
  // Each source stays within the limit of 100000 cases (100000 depths, 300 × 300 = 90000 pairs,
  // 100000 select cases), so the error it meets is the bound on what is written.
  struct {
    const char* Name;
    std::string Source;
    const char* Region;
    int64_t LeastMegabytes;
  } cases[] = {
      // 100000 cases, within the case limit: about 200 GB of unrolled loops.
      {"DepthsTo100000", UnrolledLoop(100000), "axpy", 100000},
      {"NestedLoops",
       "      subroutine s(a, n)\n      real a(n, n)\n"
       "!Vexnor$ install unroll (i, j) region start\n!Vexnor$ varied (i, j) from 1 to 300\n"
       "      do i = 1, n\n        do j = 1, n\n          a(i, j) = 0\n        end do\n"
       "      end do\n!Vexnor$ install unroll (i, j) region end\n      end\n",
       "1", 1000},
      {"SelectCases",
       "      subroutine s(a, n)\n      real a(n)\n"
       "!Vexnor$ static select region start\n!Vexnor$ name many\n"
       "!Vexnor$ select sub region start\n!Vexnor$ varied (k) from 1 to 100000\n" +
           selectBody +
           "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n"
           "      end\n",
       "many", 65},
  };
  for (const auto& c : cases) {
    TRegions r(c.Source);
    ASSERT_EQ(r.Reporter.Errors, 1) << c.Name;
    // Converted so it can be compared with the UTF-8 pieces.
    const std::string error = platform::ToUtf8(r.Reporter.Lines.back());
    const std::string head = "error: " + before + c.Region + " の候補のコードが約 ";
    // The message must begin with the head, which includes the region's name.
    ASSERT_EQ(error.compare(0, head.size(), head), 0) << c.Name << ": " << error;
    // Longer than head and tail together, so at least one character is left for the number between
    // them.
    ASSERT_GT(error.size(), head.size() + after.size()) << c.Name;
    EXPECT_EQ(error.substr(error.size() - after.size()), after) << c.Name;
    // The text between head and tail is the size; stoll reads it, and text that is no number
    // throws and fails the test.
    const std::string number = error.substr(head.size(), error.size() - head.size() - after.size());
    EXPECT_GE(std::stoll(number), c.LeastMegabytes) << c.Name << ": " << error;
  }
  // Depths 1 to 1750 stay just under the bound, 1 to 1800 go over it.
  TRegions under(UnrolledLoop(1750));
  EXPECT_EQ(under.Reporter.Errors, 0);
  ASSERT_EQ(under.Regions.size(), 1u);
  // 1750 depths must come within 10 percent of the bound without passing it, so this pair of
  // depths holds the estimate near the bound from both sides.
  EXPECT_GT(EstimatedOutputBytes(under.Region()), 0.9 * static_cast<double>(kMaxRegionBytes));
  EXPECT_EQ(under.Region().CaseCount, 1750);
  // 1800 depths pass the bound and give exactly one error.
  EXPECT_EQ(TRegions(UnrolledLoop(1800)).Reporter.Errors, 1);
}

// Input that used to pass without a word and give a program that does not
// compile or does not do what was asked. The source goes between
// "subroutine s(n)" (line 1) and "end"; texts in UTF-8.
TEST(Regions, ReportsWhatWouldOtherwiseGoUnnoticed) {
  // The texts are UTF-8 because Errors() converts the lines reported.
  const std::string unknownKind =
      " は install, static, dynamic, select, setup, pripro, postpro のいずれでもありません。";
  const std::string blocks =
      "リージョンが DO, IF, SELECT CASE のブロックをまたいでいます。ブロック全体を囲むか、ブロックの中で閉じてください。";
  const std::string sampDist = "Vexnor変数 Vexnor_SAMPDIST は 1 から 1000000000 までの値にしてください。";
  // Errors lists every error expected, in order, and is empty for none: MisspeltKindOnAnEnd gives
  // two, the missing end first, and the last case must give none although it sets nb to -3 and
  // puts statement lines and a call among the settings, whereas the misspelt Vexnor_SAMPDSIT is
  // refused.
  struct {
    const char* Name;
    std::string Source;
    std::vector<std::string> Errors;
  } cases[] = {
      {"MisspeltKindOnAStart", "!Vexnor$ weird select region start\n      x = 1\n",
       {"ディレクティブの種類 weird" + unknownKind + " [!Vexnor$ weird select region start] Line = 2"}},
      {"MisspeltKindOnAnEnd",
       "!Vexnor$ static select region start\n      x = 1\n!Vexnor$ statc select region end\n",
       {"region end が見つかりません。",
        "ディレクティブの種類 statc" + unknownKind + " [!Vexnor$ statc select region end] Line = 4"}},
      {"OtherKeywordOnAnEnd",
       "!Vexnor$ static select region start\n      x = 1\n!Vexnor$ select region end\n",
       {"region end の種類が install, static, dynamic のいずれでもありません。 [!Vexnor$ select "
        "region end] Line = 4"}},
      {"EndWithoutStart", "      x = 1\n!Vexnor$ static select region end\n",
       {"region end に対応する region start がありません。 [!Vexnor$ static select region end] Line = 3"}},
      {"UnknownWordsInVaried", REGION("!Vexnor$ varied (m) fron 1 too 2\n      x = m\n"),
       {"ディレクティブの語 fron は使えません。 [!Vexnor$ varied (m) fron 1 too 2] Line = 3"}},
      {"MisspeltSubRegion",
       REGION("!Vexnor$ select sub regoin start\n      x = 1\n!Vexnor$ select sub region end\n"),
       {"ディレクティブの語 regoin は使えません。 [!Vexnor$ select sub regoin start] Line = 3"}},
      {"RegionLeavesALoop",
       "      do i = 1, n\n!Vexnor$ static select region start\n      x = i\n      enddo\n"
       "!Vexnor$ static select region end\n",
       {blocks + " [!Vexnor$ static select region start] Line = 3"}},
      {"RegionEntersAnIf",
       REGION("      x = 1\n      if (n .gt. 0) then\n") "      x = 2\n      endif\n",
       {blocks + " [!Vexnor$ install select region start] Line = 2"}},
      {"RegionSpansBranches",
       "      if (n .gt. 0) then\n!Vexnor$ static select region start\n      x = 1\n      else\n"
       "      x = 2\n!Vexnor$ static select region end\n      endif\n",
       {blocks + " [!Vexnor$ static select region start] Line = 3"}},
      {"RegionSpansCases",
       "      select case (n)\n      case (1)\n!Vexnor$ static select region start\n      x = 1\n"
       "      case default\n      x = 2\n!Vexnor$ static select region end\n      end select\n",
       {blocks + " [!Vexnor$ static select region start] Line = 4"}},
      {"RegionSpansUnits",
       "!Vexnor$ static select region start\n      x = 1\n      end\n      subroutine t\n"
       "!Vexnor$ static select region end\n",
       {"リージョンがプログラム単位の END をまたいでいます。 [!Vexnor$ static select region start] "
        "Line = 2"}},
      {"EndTuneSizeTooLarge", "!Vexnor$ Vexnor_ENDTUNESIZE = 2147483647\n",
       {"Vexnor変数 Vexnor_ENDTUNESIZE は 1 から 1000000000 までの値にしてください。 [      "
        "Vexnor_ENDTUNESIZE = 2147483647]"}},
      {"EndTuneSizeNegative", "!Vexnor$ Vexnor_ENDTUNESIZE = -2147483648\n",
       {"Vexnor変数 Vexnor_ENDTUNESIZE は 1 から 1000000000 までの値にしてください。 [      "
        "Vexnor_ENDTUNESIZE = -2147483648]"}},
      {"SampDistZero", "!Vexnor$ Vexnor_SAMPDIST = 0\n",
       {sampDist + " [      Vexnor_SAMPDIST = 0]"}},
      {"SampDistNegative", "!Vexnor$ vexnor_sampdist = -5\n",
       {sampDist + " [      vexnor_sampdist = -5]"}},
      {"DebugLevel", "!Vexnor$ Vexnor_DEBUG = -1\n",
       {"Vexnor変数 Vexnor_DEBUG は 0 から 9 までの値にしてください。 [      Vexnor_DEBUG = -1]"}},
      {"ProcessCount", "!Vexnor$ Vexnor_NUMPROCS = 0\n",
       {"Vexnor変数 Vexnor_NUMPROCS は 1 から 1000000 までの値にしてください。 [      Vexnor_NUMPROCS = 0]"}},
      {"StartAboveEnd", "!Vexnor$ Vexnor_STARTTUNESIZE = 200\n!Vexnor$ Vexnor_ENDTUNESIZE = 100\n",
       {"Vexnor_STARTTUNESIZE (200) が Vexnor_ENDTUNESIZE (100) より大きくなっています。"}},
      {"MisspeltSystemVariable", "!Vexnor$ Vexnor_SAMPDSIT = 50\n",
       {"Vexnor変数 Vexnor_SAMPDSIT は設定できません。設定できるのは Vexnor_NUMPROCS, "
        "Vexnor_STARTTUNESIZE, Vexnor_ENDTUNESIZE, Vexnor_SAMPDIST, Vexnor_DEBUG, "
        "Vexnor_VERIFY, Vexnor_VERIFYDIGITS, Vexnor_REPEAT です。 [      "
        "Vexnor_SAMPDSIT = 50]"}},
      {"StatementsAndSettingsThatFit",
       "!Vexnor$ character*200 routines\n!Vexnor$ call Vexnor_ATset(2, routines)\n"
       "!Vexnor$ Vexnor_SAMPDIST = 50\n!Vexnor$ Vexnor_STARTTUNESIZE = 100\n"
       "!Vexnor$ Vexnor_ENDTUNESIZE = 100\n!Vexnor$ nb = -3\n"
       "      do i = 1, n\n" REGION("      if (n .gt. 0) then\n      x = 1\n      else\n"
                                   "      x = 2\n      endif\n") "      enddo\n",
       {}},
  };
  for (const auto& c : cases) {
    TRegions r("      subroutine s(n)\n" + c.Source + "      end\n");
    EXPECT_EQ(r.Errors(), c.Errors) << c.Name;
  }
}

// A procedure received as an argument cannot reach the generated routines,
// however the region refers to it.
TEST(Regions, DummyProceduresInARegionAreReported) {
  // The dummy f is used as a function, called, and passed on as an actual argument; each use must
  // give the same single error.
  const char* uses[] = {"      y = f(y)\n", "      call f(y)\n", "      call t(f)\n"};
  for (const char* use : uses) {
    TRegions r(std::string("      subroutine s(f, y)\n      external f\n") +
               "!Vexnor$ install select region start\n" + use +
               "!Vexnor$ install select region end\n      end\n");
    ASSERT_EQ(r.Reporter.Errors, 1) << use;
    // The quoted statement is the use without its six leading blanks and its newline: substr(6,
    // size - 7) of "      call f(y)\n" is "call f(y)".
    EXPECT_EQ(r.Reporter.Lines.back(),
              "error: " + Sjis("仮引数の手続き ") + "f" +
                  Sjis(" はリージョンの中で使えません。リージョンの外で呼び出してください。 [") +
                  std::string(use).substr(6, std::string(use).size() - 7) + "]")
        << use;
  }
  // Outside the region, or a dummy of another unit: nothing to report.
  TRegions elsewhere(
      "      subroutine u(f, y)\n      external f\n      call f(y)\n" REGION("      y = 1\n")
      "      end\n      subroutine s(y)\n" REGION("      call f(y)\n") "      end\n");
  // In u, f is a dummy but is called outside the region; in s, f inside the region is no dummy of
  // s.
  EXPECT_EQ(elsewhere.Reporter.Errors, 0);
}

// A statement function's definition stays in its unit, and the generated
// routines would call an external function of its name instead.
TEST(Regions, StatementFunctionsInARegionAreReported) {
  // f is a statement function of the unit, defined by "f(t) = t * t" after the declarations.
  const std::string unit =
      "      subroutine s(n, x)\n      double precision x(n), f, t, y\n      f(t) = t * t\n";
  TRegions used(unit + REGION("      do i = 1, n\n        x(i) = f(x(i)) + f(1d0)\n      enddo\n") +
                "      end\n");
  // One error for the statement, though f is used twice in it.
  EXPECT_EQ(used.Errors(), std::vector<std::string>{"文関数 f はリージョンの中で使えません。"
                                                    "値をリージョンの外で計算するか、"
                                                    "リージョンの中に式を書き下してください。 "
                                                    "[x(i) = f(x(i)) + f(1d0)]"});
  // Its value taken before the region is what the message asks for.
  TRegions outside(unit + "      y = f(x(1))\n" + REGION("      x(1) = y\n") + "      end\n");
  // Taking f's value before the region and using the result inside gives no error.
  EXPECT_EQ(outside.Errors(), std::vector<std::string>{});
}

// The statements of a region move into generated routines: a RETURN there
// would leave only them and let the unit run on after the region (harmless
// when only the END of the unit follows, but not in a block the tuning
// driver runs), and an ENTRY there would be no entry of the unit. The
// source goes between "subroutine s(n, x, *)" (line 1) and "end"; texts in
// UTF-8.
TEST(Regions, ReturnAndEntryInARegionAreReported) {
  const std::string returns =
      " の中の RETURN 文は、生成されるルーチンから戻るだけで、プログラム単位からは戻りません。"
      "RETURN をリージョンの外に移してください。 [";
  const std::string entry =
      " の中の ENTRY 文は、生成されるルーチンに移るため、プログラム単位の入口になりません。"
      "ENTRY をリージョンの外に移してください。 [";
  // Any statement after the region makes a RETURN in it reportable.
  const std::string after = "      x(1) = -1\n";  // a statement the unit runs after the region
  // In ANestedRegionReportsItsOwn the outer region's error comes before the inner one's although
  // its RETURN comes later, and the outer region cites only the RETURN outside the inner region.
  struct {
    const char* Name;
    std::string Source;
    std::vector<std::string> Errors;
  } cases[] = {
      {"LogicalIfInASubRegion",
       "!Vexnor$ static select region start\n!Vexnor$ name early\n"
       "!Vexnor$ select sub region start\n      if (n .lt. 3) return\n      x(1) = 0\n"
       "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n" + after,
       {"リージョン early" + returns + "if (n .lt. 3) return] Line = 6"}},
      {"AlternateReturnInAnUnrolledLoop",
       "!Vexnor$ install unroll (i) region start\n!Vexnor$ name un\n"
       "!Vexnor$ varied (i) from 1 to 2\n      do i = 1, n\n"
       "        if (x(i) .lt. 0) return 1\n      enddo\n!Vexnor$ install unroll (i) region end\n" +
           after,
       {"リージョン un" + returns + "if (x(i) .lt. 0) return 1] Line = 7"}},
      {"LabelledReturnInABlockIf",
       "!Vexnor$ dynamic define region start\n      x(1) = 1\n      if (n .gt. 0) then\n"
       "   10 return\n      endif\n!Vexnor$ dynamic define region end\n" + after,
       {"リージョン 1" + returns + "10 return] Line = 6"}},
      {"ANestedRegionReportsItsOwn",
       "!Vexnor$ static select region start\n!Vexnor$ name outer\n"
       "!Vexnor$ install select region start\n!Vexnor$ name inner\n      return\n"
       "!Vexnor$ install select region end\n      return\n!Vexnor$ static select region end\n" +
           after,
       {"リージョン outer" + returns + "return] Line = 9",
        "リージョン inner" + returns + "return] Line = 7"}},
      // The loop around the region runs on after it.
      {"InALoopThatRunsOn",
       "      do 20 i = 1, n\n" REGION("      if (x(i) .lt. 0) return\n") "   20 continue\n",
       {"リージョン 1" + returns + "if (x(i) .lt. 0) return] Line = 5"}},
      // The tuning driver runs a setup block too.
      {"InASetupBlock",
       "!Vexnor$ static select region start\n!Vexnor$ name st\n"
       "!Vexnor$ setup sub region start\n      if (n .lt. 3) return\n"
       "!Vexnor$ setup sub region end\n      x(1) = 0\n!Vexnor$ static select region end\n",
       {"リージョン st" + returns + "if (n .lt. 3) return] Line = 6"}},
      {"Entry", REGION("      x(1) = 1\n      entry t(n, x)\n      x(2) = 2\n"),
       {"リージョン 1" + entry + "entry t(n, x)] Line = 5"}},
      // RETURN and ENTRY outside any region, and STOP inside one, are
      // translated as they are.
      {"AroundTheRegion",
       "      if (n .lt. 3) return\n" REGION("      if (n .gt. 9) stop\n"
                                           "      if (n .gt. 5) then\n        stop 1\n      endif\n")
       "      return 1\n      entry t(n, x)\n      return\n",
       {}},
      // Where only CONTINUE, END IF, RETURN and the END of the unit follow
      // the region, a RETURN in its cases ends the unit either way.
      {"NothingRunsAfter",
       "      if (n .gt. 0) then\n"
       "!Vexnor$ static select region start\n!Vexnor$ name tail\n"
       "!Vexnor$ select sub region start\n      if (n .lt. 3) return\n      x(1) = 0\n"
       "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n"
       "   10 endif\n      continue\n      return\n",
       {}},
      // The other branches of the block IF around the region do not run
      // after it.
      {"BeforeTheElseBranches",
       "      if (n .gt. 0) then\n"
       "!Vexnor$ static select region start\n!Vexnor$ name tail\n"
       "!Vexnor$ select sub region start\n      if (n .lt. 3) return\n      x(1) = 0\n"
       "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n"
       "      else if (n .lt. -5) then\n      if (n .lt. -9) then\n      x(2) = 1\n"
       "      endif\n      else\n      x(1) = 1\n      endif\n",
       {}},
      // A statement after the whole block IF does.
      {"BeforeTheElseBranchesAndMore",
       "      if (n .gt. 0) then\n"
       "!Vexnor$ static select region start\n!Vexnor$ name tail\n"
       "!Vexnor$ select sub region start\n      if (n .lt. 3) return\n      x(1) = 0\n"
       "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n"
       "      else\n      if (n .lt. -9) then\n      x(2) = 1\n      endif\n      endif\n" +
           after,
       {"リージョン tail" + returns + "if (n .lt. 3) return] Line = 7"}},
  };
  for (const auto& c : cases) {
    TRegions r("      subroutine s(n, x, *)\n      real x(n)\n" + c.Source + "      end\n");
    EXPECT_EQ(r.Errors(), c.Errors) << c.Name;
  }
}

// Vexnor_DynPefThis writes the parameter call of the dynamic region it
// names at its own place, with the N and the case variable of the region's
// unit: it must name a dynamic region, in its own scoping unit. Texts in
// UTF-8.
TEST(Regions, DynPefThisNamesADynamicRegionOfItsOwnUnit) {
  // A dynamic region named step, for the cases to place around.
  const std::string step =
      "!Vexnor$ dynamic select region start\n!Vexnor$ name step\n      x = 2 * x\n"
      "!Vexnor$ dynamic select region end\n";
  // Each case appends the line the directive stands on.
  const std::string otherUnit =
      "Vexnor_DynPefThis がリージョン step と別のプログラム単位にあります。"
      "リージョンと同じプログラム単位に置いてください。 [!Vexnor$ Vexnor_DynPefThis (step)] Line = ";
  // In BeforeAndAfterInItsUnit the name may be quoted and in another case, ('STEP') naming step,
  // and the directive may stand before or after the region, even with the region inside a loop.
  struct {
    const char* Name;
    std::string Source;
    std::vector<std::string> Errors;
  } cases[] = {
      {"InTheCallingProgram",
       "      program p\n!Vexnor$ Vexnor_DynPefThis (step)\n      call s(x)\n      end\n"
       "      subroutine s(x)\n" + step + "      end\n",
       {otherUnit + "2"}},
      {"BeforeTheRegionsHeading",
       "      program p\n      end\n!Vexnor$ Vexnor_DynPefThis (step)\n"
       "      subroutine s(x)\n" + step + "      end\n",
       {otherUnit + "3"}},
      {"InAnotherModuleProcedure",
       "      module m\n      contains\n      subroutine a(x)\n"
       "!Vexnor$ Vexnor_DynPefThis (step)\n      call s(x)\n      end subroutine\n"
       "      subroutine s(x)\n" + step + "      end subroutine\n      end module\n",
       {otherUnit + "4"}},
      {"Misspelt",
       "      subroutine s(x)\n!Vexnor$ Vexnor_DynPefThis (stpe)\n" + step + "      end\n",
       {"Vexnor_DynPefThis の名前 stpe の dynamic リージョンがありません。 "
        "[!Vexnor$ Vexnor_DynPefThis (stpe)] Line = 2"}},
      {"AStaticRegion",
       "      subroutine s(x)\n!Vexnor$ Vexnor_DynPefThis (st)\n"
       "!Vexnor$ static select region start\n!Vexnor$ name st\n      x = 1\n"
       "!Vexnor$ static select region end\n      end\n",
       {"Vexnor_DynPefThis の名前 st の dynamic リージョンがありません。 "
        "[!Vexnor$ Vexnor_DynPefThis (st)] Line = 2"}},
      {"BeforeAndAfterInItsUnit",
       "      subroutine s(x)\n!Vexnor$ Vexnor_DynPefThis ('STEP')\n      do i = 1, 3\n" + step +
           "      enddo\n!Vexnor$ Vexnor_DynPefThis (step)\n      end\n",
       {}},
  };
  // Errors() is empty for the last case, which must report nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(TRegions(c.Source).Errors(), c.Errors) << c.Name;
  }
}

// The call site of a region hands its unit's problem size N to the
// lookup: under IMPLICIT NONE a unit must declare N, unless its names may
// come from a module or another include file.
TEST(Regions, AnUndeclaredProblemSizeUnderImplicitNoneIsReported) {
  const std::string reported =
      "error: " + Sjis("リージョン ") + "zr" +
      Sjis(" のあるプログラム単位はIMPLICIT NONEで、呼び出しに使う問題サイズの変数 N "
           "が宣言されていません。"
           "N を整数で宣言し、問題サイズを設定してください。");
  // One region named zr; the cases differ only in the unit around it.
  const std::string region =
      "!Vexnor$ install select region start\n!Vexnor$ name zr\n      x = 1.0d0\n"
      "!Vexnor$ install select region end\n";
  // Errors is how many errors the source gives, 0 or 1: an include of VexnorScript.h or a
  // declaration of n in another unit does not count, a USE does, and the IMPLICIT NONE of a host
  // module counts while that of a sibling procedure does not.
  struct {
    const char* Name;
    std::string Source;
    int Errors;
  } cases[] = {
      {"ImplicitNone",
       "      subroutine s(x)\n      implicit none\n      double precision x\n" + region +
           "      end\n",
       1},
      {"NDeclared",
       "      subroutine s(x, n)\n      implicit none\n      integer n\n"
       "      double precision x\n" +
           region + "      end\n",
       0},
      {"ImplicitTyping",
       "      subroutine s(x)\n      double precision x\n" + region + "      end\n", 0},
      {"SharedIncludeOnly",
       "      subroutine s(x)\n      implicit none\n"
       "      include 'VexnorScript.h'\n      double precision x\n" +
           region + "      end\n",
       1},
      {"AModule",
       "      subroutine s(x)\n      use sizes\n      implicit none\n"
       "      double precision x\n" +
           region + "      end\n",
       0},
      {"AnotherUnitDeclaresN",
       "      subroutine t(n)\n      implicit none\n      integer n\n"
       "      end\n      subroutine s(x)\n      implicit none\n"
       "      double precision x\n" +
           region + "      end\n",
       1},
      {"TheHostIsUnderImplicitNone",
       "      module m\n      implicit none\n      contains\n"
       "      subroutine s(x)\n      double precision x\n" +
           region + "      end subroutine\n      end module\n",
       1},
      {"ASiblingIsUnderImplicitNone",
       "      module m\n      contains\n      subroutine t(y)\n"
       "      implicit none\n      real y\n      end subroutine\n"
       "      subroutine s(x)\n      double precision x\n" +
           region + "      end subroutine\n      end module\n",
       0},
  };
  for (const auto& c : cases) {
    TRegions r(c.Source);
    ASSERT_EQ(r.Reporter.Errors, c.Errors) << c.Name;
    if (c.Errors > 0) {
      // When reported, the error is the last line.
      EXPECT_EQ(r.Reporter.Lines.back(), reported) << c.Name;
    }
  }
  // A nested region's call site stands in its outer region's dispatcher:
  // only the outer region is reported.
  TRegions nested("      subroutine s(x)\n      implicit none\n      double precision x\n"
                  "!Vexnor$ static select region start\n!Vexnor$ name zo\n" +
                  region + "!Vexnor$ static select region end\n      end\n");
  // One error only, though both regions stand in the unit: the inner call site stands in the outer
  // region's dispatcher.
  ASSERT_EQ(nested.Reporter.Errors, 1);
  // The blank after "zo" makes the name match whole.
  EXPECT_NE(nested.Reporter.Lines.back().find(Sjis("リージョン ") + "zo "), std::string::npos);
}

TEST(RegionSummary, ShowsTheRegionLineByLine) {
  TRegions r("      subroutine s(a, n)\n      real a(10)\n      integer n\n"
             "!Vexnor$ install select region start\n!Vexnor$ name 1\n"
             "!Vexnor$ varied (i) from 1 to 8\n      a(i) = n\n"
             "!Vexnor$ install select region end\n      end\n");
  // Not const, because RefValStr is overwritten below.
  TTuneRegion& region = *r.Regions[0];
  EXPECT_EQ(r.Arguments(), "a,,n");
  // Set by hand, so the summary shows exactly the list given here.
  region.RefValStr = "i,";
  // Lines end in CR LF; the routine line keeps a trailing blank, and the only driver default is
  // the problem size for n.
  EXPECT_EQ(RegionSummary(region),
            "Install Select 1\r\n"
            "Vexnor_Install1(a,,n) \r\n"
            "    varied i from 1 to 8\r\n"
            "  RefValStr = ( i, )\r\n"
            "  Case Count = 8\r\n"
            "    SubRegion Count = 0\r\n"
            "  Driver defaults = ( n=size )\r\n");
}

// The values the tuning driver gives what the region reads or its copies'
// declarations name: the problem size to N, to a lone bound (lda) and to
// the first name of a DO loop's end (m); 1 to other numbers, blanks to
// characters, .false. to logicals; nothing to what the region only writes.
// A variable the region surely sets before it reads it (t) needs no
// value; one it may not set (u) does. The setup block's assignments, plain
// or as statement lines, follow.
TEST(RegionSummary, ListsTheDriversDefaultsAndWhatTheSetupBlockSets) {
  TRegions r("      subroutine kmv(trans, m, n, alpha, a, lda, x, incx, y, done, w,\n"
             "     &                t, u)\n"
             "      character*1 trans\n      integer m, n, lda, incx, k\n"
             "      double precision alpha, a(lda,*), x(*), y(*), w(n), t, u\n      logical done\n"
             "!Vexnor$ static select region start\n!Vexnor$ setup sub region start\n"
             "      k = 2\n!Vexnor$ alpha = 2.5d0\n!Vexnor$ setup sub region end\n"
             "      t = 0\n      if (done) u = 1\n      y(1) = t + u\n"
             "      if (.not. done .and. trans .eq. 'N') then\n        do j = 1, n\n"
             "          do i = 1, m - 1\n"
             "            y(i) = y(i) + alpha * a(i,j) * x(1 + (j-1)*incx)\n"
             "            w(i) = 0\n"
             "          end do\n        end do\n      end if\n"
             "!Vexnor$ static select region end\n      end\n");
  ASSERT_EQ(r.Reporter.Errors, 0);
  const std::string summary = RegionSummary(r.Region());
  // m gets the size as the first name of the loop end "m - 1", lda as the lone bound of a(lda,*);
  // w, only written, and t, set before it is read, are absent, while u, set only when done is
  // true, gets 1. k and alpha are assigned in the setup block, alpha by a statement line, and
  // alpha still gets its default because the region reads it.
  EXPECT_NE(summary.find("    SubRegion Count = 0\r\n"
                         "  Driver defaults = ( trans=' ', m=size, n=size, lda=size, incx=1, "
                         "alpha=1, a=1, x=1, y=1, u=1, done=.false. )\r\n"
                         "  Setup sets = ( k, alpha )\r\n"),
            std::string::npos)
      << summary;
}

// The settings of the checks and repeats follow the summary when one of
// them is not its default; the digits count then too.
TEST(RegionSummary, ShowsTheDriverSettingsWhenTheyAreOn) {
  const std::string region = "      subroutine s(a)\n      real a\n"
                             "!Vexnor$ static select region start\n      a = 1\n"
                             "!Vexnor$ static select region end\n      end\n";
  struct {
    const char* Settings;
    // An empty Line means the summary gets no settings line.
    const char* Line;  // empty: none
  } cases[] = {
      {"", ""},
      {"!Vexnor$ Vexnor_VERIFY = 0\n!Vexnor$ Vexnor_REPEAT = 1\n", ""},
      {"!Vexnor$ Vexnor_VERIFYDIGITS = 5\n", ""},
      {"!Vexnor$ Vexnor_VERIFY = 1\n",
       "  Vexnor_VERIFY = 1, Vexnor_VERIFYDIGITS = 12, Vexnor_REPEAT = 1\r\n"},
      {"!Vexnor$ Vexnor_REPEAT = 5\n!Vexnor$ Vexnor_VERIFYDIGITS = 8\n",
       "  Vexnor_VERIFY = 0, Vexnor_VERIFYDIGITS = 8, Vexnor_REPEAT = 5\r\n"},
  };
  for (const auto& c : cases) {
    TRegions r(c.Settings + region);
    ASSERT_EQ(r.Reporter.Errors, 0) << c.Settings;
    const std::string plain = RegionSummary(r.Region());
    // With the settings given, the summary equals the plain one plus at most one line: the
    // defaults (VERIFY 0, REPEAT 1) give none, nor does VERIFYDIGITS alone, while VERIFY = 1
    // brings the line with the default digits count 12.
    EXPECT_EQ(RegionSummary(r.Region(), &r.Pass->SysVars), plain + c.Line) << c.Settings;
  }
}

TEST(RegionSummary, OfARegionWithoutEndAndOfSubRegions) {
  // The region is never closed, so it keeps its initial values: Install Define, no arguments and 0
  // cases.
  TRegions lost("!Vexnor$ install select region start\n      x = 1\n");
  EXPECT_EQ(RegionSummary(lost.Region()),
            "Install Define \r\n() \r\n  RefValStr = (  )\r\n  Case Count = 0\r\n"
            "    SubRegion Count = 0\r\n  Driver defaults = (  )\r\n");
  TRegions subs(REGION("!Vexnor$ select sub region start\n      x = 1\n!Vexnor$ select sub region end\n"
                       "!Vexnor$ select sub region start\n      x = 2\n!Vexnor$ select sub region end\n"));
  std::string summary = RegionSummary(subs.Region());
  // Each sub region gets an AccordingStr line, numbered from 0, empty when it has no according
  // directive.
  EXPECT_NE(summary.find("    AccordingStr(0) = \r\n    AccordingStr(1) = \r\n"), std::string::npos);
}

}  // namespace
