// The whole way: programs with tuning regions are translated, compiled as
// users compile them, run under MPI, and compute what the untranslated
// programs compute. One has a before-execution select region (with sub
// regions, a varied parameter, pre- and post-processing, a cost rule and a
// debug directive) and a run-time region moved by DynPefThis; one has
// regions of every kind tuned through least-squares fits; two are programs
// in the style of the reference BLAS; one is written in free form; the
// small programs of everyday/ each show one form of everyday Fortran and
// carry their expected lines as "c RESULT" comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "fortran/fortran_support.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

using fortran::BestCases;
using fortran::ResultLines;
using fortran::TranslateAndCompile;
using fortran::UntranslatedResult;

// The lines of the source that begin with "c RESULT", without the "c ".
std::string ExpectedLines(const std::string& source) {
  std::string lines;
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("c RESULT", 0) == 0 || line.rfind("! RESULT", 0) == 0) {
      lines += line.substr(2) + "\n";
    }
  }
  return lines;
}

// The RESULT lines of the program translated, compiled with the extra
// flags and run on two processes; empty, with the failure added, when a
// step fails.
std::string TranslatedResult(const fortran::TFortranWorkspace& workspace, const std::string& name,
                             const std::string& source, const std::vector<std::string>& flags) {
  if (!TranslateAndCompile(workspace, name, source, flags)) {
    return "";
  }
  fortran::TCommandResult run = workspace.RunMpi(2);
  EXPECT_TRUE(run.Ok()) << run.Output;
  return ResultLines(run.Output);
}

TEST(Translation, AProgramInTheStyleOfTheReferenceBlasComputesWhatTheSourceComputes) {
  const std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/tests/e2e/blas_style_program.f");
  ASSERT_FALSE(source.empty());
  fortran::TFortranWorkspace translated;
  const std::string output =
      TranslatedResult(translated, "blas_style_program.f", source, {"-fcheck=all"});
  EXPECT_NE(output.find("RESULT XERBLA DSYMV  parameter  1\n"), std::string::npos) << output;
  EXPECT_EQ(output, UntranslatedResult("blas_style_program.f", source));
  // The select region was tuned for sizes 20 and 40 over its three cases.
  std::vector<int> starts =
      BestCases(ReadFileBytes(translated.Path() + "Vexnor_StaticstartsParam.dat"), "starts");
  ASSERT_EQ(starts.size(), 2u);
  for (int best : starts) {
    EXPECT_GE(best, 1);
    EXPECT_LE(best, 3);
  }
}

// The lines of a region's prints "KSCAL n m incx alpha" in output, with
// their numbers as printed, before the line "TUNED" (the tuning runs) or
// after it (the program's own call).
std::set<std::string> SetupPrints(const std::string& output, bool tuning) {
  std::set<std::string> prints;
  std::regex print("^KSCAL\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\S+)$");
  bool tuned = false;
  for (const std::string& line : Lines(output)) {
    tuned = tuned || line == "TUNED";
    std::smatch match;
    if (tuned != tuning && std::regex_search(line, match, print)) {
      prints.insert(match.str(1) + " " + match.str(2) + " " + match.str(3) + " " + match.str(4));
    }
  }
  return prints;
}

// KMV(TRANS, M, N, ALPHA, A, LDA, X, INCX, BETA, Y, INCY) with A(LDA,*),
// X(*), Y(*) and labelled loops, holding an install unroll region, a
// before-execution select region and a run-time region: the tuning
// drivers declare copies that compile, give LDA, M, the start indices and
// the increments values that keep every region inside the copies, and the
// program, built plainly and with run-time checks, runs without a bounds
// error, records cases of each region and computes what the untranslated
// program computes. The region of KSCAL prints what it runs on: in the
// tuning runs, the values its setup block sets.
TEST(Translation, ABlasStyleRoutineIsTunedOnInputsItsDriverDefines) {
  const std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/tests/e2e/kmv_program.f");
  ASSERT_FALSE(source.empty());
  const std::string expected = UntranslatedResult("kmv_program.f", source);
  ASSERT_FALSE(expected.empty());
  for (const std::vector<std::string>& flags :
       {std::vector<std::string>{}, std::vector<std::string>{"-fcheck=all"}}) {
    const std::string build = flags.empty() ? "plain" : "checked";
    fortran::TFortranWorkspace translated;
    ASSERT_TRUE(TranslateAndCompile(translated, "kmv_program.f", source, flags)) << build;
    fortran::TCommandResult run = translated.RunMpiApart(2);
    ASSERT_TRUE(run.Ok()) << build << "\n" << run.Output;
    const std::string output = ReadFileBytes(translated.Path() + "prog.0.out");
    EXPECT_EQ(ResultLines(output), expected) << build << "\n" << output;
    EXPECT_EQ(run.Output.find("Fortran runtime error"), std::string::npos) << run.Output;

    struct {
      const char* File;
      const char* Name;
      size_t Sizes;
      int Cases;
    } regions[] = {{"Vexnor_InstallkcolsParam.dat", "kcols", 3, 3},
                   {"Vexnor_StatickstartParam.dat", "kstart", 3, 3},
                   {"Vexnor_DynamickdotsParam.dat", "kdots", 1, 2},
                   {"Vexnor_InstallkscalParam.dat", "kscal", 3, 2}};
    for (const auto& region : regions) {
      std::vector<int> best = BestCases(ReadFileBytes(translated.Path() + region.File), region.Name);
      EXPECT_EQ(best.size(), region.Sizes) << build << " " << region.Name;
      for (int k : best) {
        EXPECT_GE(k, 1) << build << " " << region.Name;
        EXPECT_LE(k, region.Cases) << build << " " << region.Name;
      }
    }
    EXPECT_EQ(SetupPrints(output, true),
              (std::set<std::string>{"16 4 2 2.500", "32 8 2 2.500", "48 12 2 2.500"}))
        << build << "\n" << output;
    EXPECT_EQ(SetupPrints(output, false), (std::set<std::string>{"48 24 1 0.500"}))
        << build << "\n" << output;
  }
}

// A free-form program: a module of kind parameters with an assumed-shape
// function, implicit none, "::" declarations, an allocatable array,
// statements in column 1 that begin with "c" or "C", statements continued
// over blank and comment lines, and a region of every kind (an install
// unroll region, a static select region whose varied parameter picks a
// SELECT CASE branch, with pripro, postpro and debug directives, and a
// run-time region moved by DynPefThis). Its transformed copy keeps the
// extension .f90, compiles with the README's command, computes what the
// untranslated program computes, and every region was tuned.
TEST(Translation, AFreeFormProgramComputesWhatTheSourceComputes) {
  const std::string name = "free_form_program.f90";
  const std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/tests/e2e/" + name);
  ASSERT_FALSE(source.empty());
  const std::string expected = UntranslatedResult(name, source);
  ASSERT_FALSE(expected.empty());

  fortran::TFortranWorkspace translated;
  EXPECT_EQ(TranslatedResult(translated, name, source, {"-fcheck=all"}), expected);
  // Two sizes of the install and the static region (2 cases each), and the
  // one size the run-time region was tuned for (3 cases).
  for (const auto& [file, region, sizes, cases] :
       std::vector<std::tuple<std::string, std::string, size_t, int>>{
           {"Vexnor_InstallfillParam.dat", "fill", 2, 2},
           {"Vexnor_StaticscaleParam.dat", "scale", 2, 2},
           {"Vexnor_DynamicdynParam.dat", "dyn", 1, 3}}) {
    std::vector<int> best = BestCases(ReadFileBytes(translated.Path() + file), region);
    EXPECT_EQ(best.size(), sizes) << region;
    for (int k : best) {
      EXPECT_GE(k, 1) << region;
      EXPECT_LE(k, cases) << region;
    }
  }
}

// The RESULT lines each of two processes printed, in rank order, from a
// program compiled into "prog" in workspace.
std::vector<std::string> ResultLinesByRank(const fortran::TFortranWorkspace& workspace) {
  fortran::TCommandResult run = workspace.RunMpiApart(2);
  EXPECT_TRUE(run.Ok()) << run.Output;
  std::vector<std::string> ranks;
  for (const char* rank : {"0", "1"}) {
    ranks.push_back(ResultLines(ReadFileBytes(workspace.Path() + "prog." + rank + ".out")));
  }
  return ranks;
}

class EverydayFortran : public ::testing::TestWithParam<const char*> {};

// Process 0 prints the expected lines; every process prints what it prints
// untranslated (a wrong result on another process shows there too).
TEST_P(EverydayFortran, ComputesWhatTheSourceComputes) {
  // A name without an extension is a fixed-form ".f" file.
  std::string name = GetParam();
  if (name.find('.') == std::string::npos) {
    name += ".f";
  }
  const std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/tests/e2e/everyday/" + name);
  const std::string expected = ExpectedLines(source);
  ASSERT_FALSE(expected.empty());
  // The untranslated program is only the reference: lines with sequence
  // numbers in the card columns are truncated there as compilers do.
  fortran::TFortranWorkspace original;
  original.Write(name, source);
  ASSERT_TRUE(original.Compile({name}, "prog", {"-Wno-error=line-truncation"}).Ok());
  const std::vector<std::string> untranslated = ResultLinesByRank(original);
  EXPECT_EQ(untranslated[0], expected);

  fortran::TFortranWorkspace workspace;
  ASSERT_TRUE(TranslateAndCompile(workspace, name, source, {"-fcheck=all"}));
  EXPECT_EQ(ResultLinesByRank(workspace), untranslated);
}

INSTANTIATE_TEST_SUITE_P(Translation, EverydayFortran,
                         ::testing::Values("labelled_loops", "unit_ends", "declarations",
                                           "analysis", "nested_blocks", "nested_size",
                                           "nested_in_dynamic", "nested_varied", "card_columns",
                                           "modern_declarations", "kind_constants.f90"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(Translation, TheTranslatedProgramComputesWhatTheSourceComputes) {
  const std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/tests/e2e/tuned_program.f");
  ASSERT_FALSE(source.empty());

  fortran::TFortranWorkspace translated;
  ASSERT_TRUE(TranslateAndCompile(translated, "tuned_program.f", source));
  fortran::TCommandResult run = translated.RunMpi(2);
  ASSERT_TRUE(run.Ok()) << run.Output;
  EXPECT_FALSE(ResultLines(run.Output).empty()) << run.Output;
  EXPECT_EQ(ResultLines(run.Output), UntranslatedResult("tuned_program.f", source));

  // Sizes 100, 150 and 200 of the select region (3 cases), and the one size
  // the run-time region was tuned for (3 cases).
  std::vector<int> scale =
      BestCases(ReadFileBytes(translated.Path() + "Vexnor_StaticscaleParam.dat"), "scale");
  ASSERT_EQ(scale.size(), 3u);
  for (int best : scale) {
    EXPECT_GE(best, 1);
    EXPECT_LE(best, 3);
  }
  // Above 150 the cost rule makes the second sub region's case free.
  EXPECT_EQ(scale[2], 3);
  std::vector<int> dyn =
      BestCases(ReadFileBytes(translated.Path() + "Vexnor_DynamicdynParam.dat"), "dyn");
  ASSERT_EQ(dyn.size(), 1u);
  EXPECT_GE(dyn[0], 1);
  EXPECT_LE(dyn[0], 3);
}

// The cases the debug prints of a tuning driver show as measured, per
// problem size, in the lines of output from the first line equal to from
// (or the start) up to the line equal to to (or the end).
std::map<int, std::set<int>> MeasuredCases(const std::string& output, const std::string& from,
                                           const std::string& to) {
  std::map<int, std::set<int>> measured;
  std::regex print("^\\s*N=\\s*(\\d+)\\s+iusw1=\\s*(\\d+)\\s");
  bool inside = from.empty();
  for (const std::string& line : Lines(output)) {
    if (!to.empty() && line == to) {
      break;
    }
    if (line == from) {
      inside = true;
    }
    std::smatch match;
    if (inside && std::regex_search(line, match, print)) {
      measured[std::stoi(match[1])].insert(std::stoi(match[2]));
    }
  }
  return measured;
}

// The numbers of each record of a fitting result file.
std::vector<std::vector<double>> Records(const std::string& file) {
  std::vector<std::vector<double>> records;
  for (const std::string& line : Lines(file)) {
    std::vector<double> numbers;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
      std::replace(word.begin(), word.end(), 'D', 'E');
      numbers.push_back(std::stod(word));
    }
    records.push_back(numbers);
  }
  return records;
}

// Regions tuned through least-squares fits, in every kind. The install
// region blk (8 cases, fitted by order 2 over the sampled cases 1-2, 4 and
// 8) replaces the clock by the cost (k-5)**2 + N of case k: at each size
// only the sampled cases run, the result file holds per case the exact
// coefficients 0, 1 and (k-5)**2 of the fit over the problem sizes, and the
// region then runs case 5, which no tuning run measured. The static and the
// run-time region are timed at cases 1 and 3 of 4. The program computes
// what the untranslated one computes, also built with run-time checks.
TEST(Translation, FittedRegionsAreTunedFromTheirSampledCases) {
  const std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/tests/e2e/fitted_program.f");
  ASSERT_FALSE(source.empty());
  const std::string expected = UntranslatedResult("fitted_program.f", source);
  ASSERT_FALSE(expected.empty());

  for (const std::vector<std::string>& flags :
       {std::vector<std::string>{}, std::vector<std::string>{"-fcheck=all"}}) {
    const std::string build = flags.empty() ? "plain" : "checked";
    fortran::TFortranWorkspace translated;
    ASSERT_TRUE(TranslateAndCompile(translated, "fitted_program.f", source, flags)) << build;
    // Each process prints into a file of its own, so that the prints of
    // one cannot cut into those of the other.
    fortran::TCommandResult run = translated.RunMpiApart(2);
    ASSERT_TRUE(run.Ok()) << build << "\n" << run.Output;
    const std::string output = ReadFileBytes(translated.Path() + "prog.0.out");
    EXPECT_EQ(ResultLines(output), expected) << build;

    const std::set<int> blkSampled = {1, 2, 4, 8};
    const std::set<int> timedSampled = {1, 3};
    EXPECT_EQ(MeasuredCases(output, "", "TUNED install"),
              (std::map<int, std::set<int>>{
                  {100, blkSampled}, {200, blkSampled}, {300, blkSampled}, {400, blkSampled}}))
        << build << "\n"
        << output;
    EXPECT_EQ(
        MeasuredCases(output, "TUNED install", "TUNED static"),
        (std::map<int, std::set<int>>{
            {100, timedSampled}, {200, timedSampled}, {300, timedSampled}, {400, timedSampled}}))
        << build << "\n"
        << output;
    EXPECT_EQ(MeasuredCases(output, "TUNED static", ""),
              (std::map<int, std::set<int>>{{400, timedSampled}}))
        << build << "\n"
        << output;

    std::vector<std::vector<double>> fit =
        Records(ReadFileBytes(translated.Path() + "blk_I_LSM.dat"));
    ASSERT_EQ(fit.size(), 8u) << build;
    for (size_t c = 1; c <= fit.size(); ++c) {
      const std::vector<double>& record = fit[c - 1];
      ASSERT_EQ(record.size(), 4u) << build << " case " << c;
      const double square = (static_cast<double>(c) - 5.0) * (static_cast<double>(c) - 5.0);
      const std::vector<double> want = {static_cast<double>(c), 0.0, 1.0, square};
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(record[i], want[i], 1e-6) << build << " case " << c << " field " << i;
      }
    }
    // Only process 0 writes the result files: no other process leaves a
    // file of an unopened unit behind.
    EXPECT_FALSE(platform::FileExists(translated.Path() + "fort.10")) << build;
    for (const char* file : {"scale_S_LSM.dat", "dyn_D_LSM.dat"}) {
      std::vector<std::vector<double>> records = Records(ReadFileBytes(translated.Path() + file));
      ASSERT_EQ(records.size(), 4u) << build << " " << file;
      for (const std::vector<double>& record : records) {
        EXPECT_EQ(record.size(), 3u) << build << " " << file;
      }
    }

    // The debug directive of blk prints, on each process, the case the
    // fitted lookup chose.
    for (const char* rank : {"0", "1"}) {
      const std::string prints = ReadFileBytes(translated.Path() + "prog." + rank + ".out");
      std::regex chosen("iusw1:\\s*(\\d+)");
      std::vector<int> cases;
      for (std::sregex_iterator it(prints.begin(), prints.end(), chosen), end; it != end; ++it) {
        cases.push_back(std::stoi((*it)[1]));
      }
      EXPECT_EQ(cases, std::vector<int>{5}) << build << " rank " << rank << "\n" << prints;
    }

    for (const auto& [file, name] : std::vector<std::pair<std::string, std::string>>{
             {"Vexnor_StaticscaleParam.dat", "scale"}, {"Vexnor_DynamicdynParam.dat", "dyn"}}) {
      std::vector<int> best = BestCases(ReadFileBytes(translated.Path() + file), name);
      EXPECT_EQ(best.size(), name == "dyn" ? 1u : 4u) << build << " " << name;
      for (int k : best) {
        EXPECT_GE(k, 1) << build << " " << name;
        EXPECT_LE(k, 4) << build << " " << name;
      }
    }
  }
}

}  // namespace
