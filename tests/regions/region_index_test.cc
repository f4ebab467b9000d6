// The region index read beside Passes 2 and 3, record by record as far as
// both have come, answers as the one read once they are done.
#include "regions/region_index.h"

#include <gtest/gtest.h>

#include <thread>

#include "directives/directive_parser.h"
#include "frontend/declarations.h"
#include "frontend/pass1.h"
#include "test_support.h"

namespace {

// What the index answers for every record, directive and label of list.
std::string Answers(const TRegionIndex& index, const TTokenList& list) {
  std::string out;
  auto add = [&out](int64_t value) { out += std::to_string(value) + " "; };
  for (int32_t record : index.WalkRecords()) {
    add(record);
  }
  out += "\n";
  const int32_t size = static_cast<int32_t>(list.size());
  for (int32_t i = 1; i + 1 < size; ++i) {
    const TToken& t = *list[static_cast<size_t>(i)];
    add(index.RunStart(i));
    add(index.RunEnd(i));
    add(index.UnitEnd(i));
    if (t.Script) {
      const int32_t end = index.MatchingEnd(i);
      add(end);
      add(index.MatchingStart(i));
      add(index.OuterLoop(i, std::max(end, i)));
    }
    if (t.Kind == Label || t.Kind == IntConst) {
      const int32_t label = LeadingInt(t.Text);
      add(index.FirstLabelled(label, 0));
      add(index.FirstReference(label, 0, size));
      add(index.LowestTarget(i, size, index.RunStart(i)));
    }
    const TValData* n = index.ProblemSize(t.Unit);
    out += n != nullptr ? n->Name + "\n" : "-\n";
  }
  return out;
}

TEST(RegionIndex, ReadBesideThePassesAnswersAsReadAfterThem) {
  for (const char* file : {"/examples/matvec.f", "/examples/blas_gemv.f", "/examples/heat.f",
                           "/tests/e2e/blas_style_program.f", "/tests/e2e/unroll_regions.f"}) {
    SCOPED_TRACE(file);
    // Many copies: the passes and the index interleave over many records.
    const std::string one = ReadFileBytes(std::string(VEXNOR_SOURCE_DIR) + file);
    std::string source;
    for (int copy = 0; copy < 30; ++copy) {
      source += one;
    }
    TRecordingReporter reporter;
    TTokenList after = BuildTokenList(source, reporter, TSourceForm::Fixed);
    TValList afterVars;
    AnalyseDeclarations(after, afterVars, reporter);
    ParseDirectives(after);
    const TRegionIndex whole(after, afterVars);

    // Pass 3 on a thread of its own, the index helping it while it waits;
    // then Pass 3 done only by the index, while it waits.
    for (const bool pass3Thread : {true, false}) {
      SCOPED_TRACE(pass3Thread ? "Pass 3 beside" : "Pass 3 by the index");
      TTokenList beside = BuildTokenList(source, reporter, TSourceForm::Fixed);
      TValList besideVars;
      platform::TProgress analysed;
      TDirectiveParse directives(beside);
      std::thread pass2([&] { AnalyseDeclarations(beside, besideVars, reporter, &analysed); });
      std::thread pass3([&directives, pass3Thread] {
        if (pass3Thread) {
          directives.Work();
        }
      });
      const TRegionIndex read(beside, besideVars, &analysed, &directives.Parsed(),
                              [&directives] { return directives.WorkOne(); });
      pass2.join();
      pass3.join();
      EXPECT_EQ(Answers(read, beside), Answers(whole, after));
      EXPECT_FALSE(directives.WorkOne());  // every stretch was taken
    }
  }
}

}  // namespace
