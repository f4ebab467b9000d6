// Every program of examples/ the whole way, as its README tells a user to
// run it: translated without an error, compiled with the README's command
// (plus -Werror=line-truncation), run under mpirun on two processes, it
// prints on every process the RESULT lines that the untranslated program
// prints, and the parameter file of each of its regions records a valid
// case for every problem size; its timing tables reject no case and say
// how the example asked its cases to be checked and timed. The window sums
// show that the tuning picks the way that does a tenth of the work.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "fortran/fortran_support.h"
#include "test_support.h"

namespace {

struct TExample {
  const char* File;  // in examples/
  // Heading lines every timing table of the example holds.
  const char* TableHeadings = "";
};

const TExample kExamples[] = {
    {"matvec.f"},
    {"daxpy.f"},
    {"matmul.f"},
    {"blocked.f", "# each the least of 3 timed runs\n# cases checked against case 1 to 12 digits\n"},
    {"window.f"},
    {"heat.f"},
    {"transpose.f"},
    {"blas_gemv.f"},
    {"freeform.f90"},
};

std::string ExamplePath(const std::string& file) {
  return std::string(VEXNOR_SOURCE_DIR) + "/examples/" + file;
}

// The RESULT lines each of the two processes printed, one block per rank.
std::string ResultsByRank(const fortran::TFortranWorkspace& workspace) {
  std::string results;
  for (int rank = 0; rank < 2; ++rank) {
    results += "rank " + std::to_string(rank) + ":\n" +
               fortran::ResultLines(
                   ReadFileBytes(workspace.Path() + "prog." + std::to_string(rank) + ".out"));
  }
  return results;
}

struct TRegion {
  std::string Kind;  // Install, Static or Dynamic
  std::string Name;
  int CaseCount = 0;
};

// The regions of the translator's region summary, with their case counts.
std::vector<TRegion> Regions(const std::string& log) {
  std::vector<TRegion> regions;
  std::regex heading("^(Install|Static|Dynamic) (Define|Variable|Select|Unroll) (\\w+)\\r?$");
  std::regex count("^  Case Count = (\\d+)\\r?$");
  for (const std::string& line : Lines(log)) {
    std::smatch match;
    if (std::regex_match(line, match, heading)) {
      regions.push_back({match[1], match[3]});
    } else if (!regions.empty() && std::regex_match(line, match, count)) {
      regions.back().CaseCount = std::stoi(match[1]);
    }
  }
  return regions;
}

// The number of problem-size records of a parameter file.
size_t ProblemSizes(const std::string& file) {
  size_t count = 0;
  for (const std::string& line : Lines(file)) {
    count += line.find("(Vexnor_PROBSIZE ") != std::string::npos ? 1 : 0;
  }
  return count;
}

// Translates the example in workspace and compiles its transformed source
// into "prog"; the translator's log, or empty with the failure added.
std::string TranslateAndCompile(const fortran::TFortranWorkspace& workspace,
                                const std::string& file) {
  std::string path = workspace.Write(file, ReadFileBytes(ExamplePath(file)));
  TCommandResult translation = TTranslator().Run({path});
  if (!translation.Ok()) {
    ADD_FAILURE() << translation.Output;
    return "";
  }
  fortran::TCommandResult compiled = workspace.Compile({"Vexnor/Vexnor_" + file});
  if (!compiled.Ok()) {
    ADD_FAILURE() << compiled.Output;
    return "";
  }
  return translation.Output;
}

void PrintTo(const TExample& example, std::ostream* out) { *out << example.File; }

class Examples : public ::testing::TestWithParam<TExample> {};

TEST_P(Examples, TranslatedPrintsWhatTheSourcePrintsAndRecordsValidCases) {
  const TExample& example = GetParam();
  const std::string source = ReadFileBytes(ExamplePath(example.File));
  ASSERT_FALSE(source.empty());

  fortran::TFortranWorkspace original;
  original.Write(example.File, source);
  fortran::TCommandResult compiled = original.Compile({example.File});
  ASSERT_TRUE(compiled.Ok()) << compiled.Output;
  fortran::TCommandResult run = original.RunMpiApart(2);
  ASSERT_TRUE(run.Ok()) << run.Output;
  const std::string expected = ResultsByRank(original);
  ASSERT_FALSE(fortran::ResultLines(expected).empty()) << "the example prints no RESULT line";

  fortran::TFortranWorkspace translated;
  const std::string log = TranslateAndCompile(translated, example.File);
  ASSERT_FALSE(log.empty());
  run = translated.RunMpiApart(2);
  ASSERT_TRUE(run.Ok()) << run.Output;
  EXPECT_EQ(ResultsByRank(translated), expected);

  const std::vector<TRegion> regions = Regions(log);
  ASSERT_FALSE(regions.empty()) << log;
  for (const TRegion& region : regions) {
    SCOPED_TRACE(region.Name);
    const std::string file =
        ReadFileBytes(translated.Path() + "Vexnor_" + region.Kind + region.Name + "Param.dat");
    const std::vector<int> best = fortran::BestCases(file, region.Name);
    ASSERT_FALSE(best.empty()) << file;
    EXPECT_EQ(best.size(), ProblemSizes(file)) << file;
    for (int k : best) {
      EXPECT_GE(k, 1) << file;
      EXPECT_LE(k, region.CaseCount) << file;
    }
    const std::string table =
        ReadFileBytes(translated.Path() + "Vexnor_" + region.Kind + region.Name + "Times.dat");
    ASSERT_FALSE(table.empty()) << region.Name;
    EXPECT_NE(table.find(example.TableHeadings), std::string::npos) << table;
    EXPECT_EQ(table.find("rejected"), std::string::npos) << table;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, Examples, ::testing::ValuesIn(kExamples), [](const auto& info) {
  std::string name = info.param.File;
  return name.substr(0, name.find('.'));
});

// The direct window sum (case 1) adds ten elements per sum, the running
// one (case 2) two: every problem size records the running one.
TEST(Examples, TheWindowSumsRecordTheWayWithATenthOfTheWork) {
  fortran::TFortranWorkspace workspace;
  ASSERT_FALSE(TranslateAndCompile(workspace, "window.f").empty());
  fortran::TCommandResult run = workspace.RunMpi(2);
  ASSERT_TRUE(run.Ok()) << run.Output;
  EXPECT_EQ(fortran::BestCases(ReadFileBytes(workspace.Path() + "Vexnor_StaticwindowParam.dat"),
                               "window"),
            (std::vector<int>{2, 2}))
      << run.Output;
}

}  // namespace
