// Pass 5: the output folder and files, the name checks and the order of
// generation.
#include "output/pass5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "codegen/codegen_messages.h"
#include "output/name_overlaps.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

using platform::Sjis;

// Builds one select region of the given kind: a start directive, a name directive only when name
// is non-empty, the statement "x = 1", then body and the end directive. Region("static", "bb")
// gives four lines, and tests join several after kProgram and close them with "      end".
std::string Region(const std::string& kind, const std::string& name, const std::string& body = "") {
  // Without a name line the region has no name of its own. In ReportsNamesInsideOtherNames, ten
  // such regions are reported by their numbers, as "1" and "10".
  std::string n = name.empty() ? "" : "!Vexnor$ name " + name + "\n";
  return "!Vexnor$ " + kind + " select region start\n" + n + "      x = 1\n" + body + "!Vexnor$ " +
         kind + " select region end\n";
}

// A reporter that asks the run to stop when a given line is shown.
class TStoppingReporter : public TRecordingReporter {
 public:
  // The base records the line first, so the line that triggers the stop is still in Lines. StopAt
  // is compared with the text as passed, without the "show: " prefix the recorded lines carry,
  // which is why tests set it to "TuneRegion = 2/3".
  void ShowLine(const std::string& text) override {
    TRecordingReporter::ShowLine(text);
    if (text == StopAt) {
      Abort = true;
    }
  }
  std::string StopAt;
  // The run reads this through context.AbortFlag, which points here, so the reporter must outlive
  // the pass that holds that pointer.
  bool Abort = false;
};

// The start of a program whose tuning drivers know their largest size.
const std::string kProgram = "      program p\n!Vexnor$ Vexnor_ENDTUNESIZE = 100\n";

// Runs pass 5 over one source in its own temporary folder and keeps everything for the checks.
// Members are built in declaration order, so folder, Pipeline and reporter exist before context is
// made from Pipeline and reporter. Reordering the fields would hand ContextFor unbuilt objects.
struct TGenerated {
  // support, when given, is the fitting support file of the translator's
  // data folder (the source's folder stands for the translator's).
  TGenerated(const std::string& source, const std::string& stopAt = "",
             const std::string& support = "", bool makeAhead = true)
      : Pipeline(source), context(ContextFor(Pipeline, reporter)) {
    // The source file sits in the temporary folder, so the five outputs land in its "Vexnor"
    // subfolder, where Output looks.
    path = folder.Write("prog.f", source);
    if (!support.empty()) {
      platform::CreateFolders(folder.Path() + "vex_data");
      folder.Write("vex_data/ControlSubrutions.f", support);
    }
    reporter.StopAt = stopAt;
    // Set before Generate so that a stop requested by ShowLine during generation is seen.
    context.AbortFlag = &reporter.Abort;
    TPass5 pass5(path, Pipeline.List, Pipeline.Vars, Pipeline.Regions, context, folder.Path());
    // True makes the region routines ahead on a second thread, and false writes them in turn.
    // MakingAheadChangesNeitherFilesNorMessages compares the two.
    pass5.MakeAhead = makeAhead;
    // Generate stores the length of the region-name list in its argument; it is 1 for a program
    // with no regions.
    pass5.Generate(routineListLength);
    // The outputs are read only after they are committed here, so Output sees the finished files.
    platform::CommitTogether(pass5.OutputFiles());
  }
  std::string Output(const std::string& name) const {
    return ReadFileBytes(folder.Path() + "Vexnor/" + name);
  }

  TTempFolder folder;
  TPipeline Pipeline;
  std::string path;
  TStoppingReporter reporter;
  TGenContext context;
  int32_t routineListLength = 0;
};

// Passes 1 to 5 over source as if it were the file at path; returns the
// length of the region-name list.
int32_t GenerateFor(const std::string& source, const std::string& path,
                    const std::string& programFolder, TRecordingReporter& reporter) {
  // Same run as TGenerated, without a stop request or a MakeAhead choice. The caller owns the
  // reporter and passes path and programFolder separately, so a second run into one folder and a
  // relative source path can both be tested.
  TPipeline p(source);
  TGenContext context = ContextFor(p, reporter);
  int32_t length = 0;
  TPass5 pass5(path, p.List, p.Vars, p.Regions, context, programFolder);
  pass5.Generate(length);
  platform::CommitTogether(pass5.OutputFiles());
  return length;
}

// Three regions of two kinds. Each kind's routines go to its own file, the transformed program
// calls each region with its iusw1_ variable, and one progress line per region comes in source
// order.
TEST(Pass5, WritesTheFiveFilesBesideTheSource) {
  TGenerated g(kProgram + Region("install", "a") + Region("static", "bb") +
               Region("install", "ccc") + "      end\n");
  // The name list for the names a, bb and ccc has length 8.
  EXPECT_EQ(g.routineListLength, 8);
  EXPECT_EQ(g.reporter.Errors, 0);
  EXPECT_NE(g.Output("Vexnor_prog.f").find("call Vexnor_Installa(iusw1_a)"), std::string::npos);
  EXPECT_NE(g.Output("Vexnor_InstallRoutines.f").find("subroutine Vexnor_Installccc("),
            std::string::npos);
  EXPECT_NE(g.Output("Vexnor_StaticRoutines.f").find("subroutine Vexnor_Staticbb("),
            std::string::npos);
  // There is no dynamic region, so the dynamic routines file reads as empty.
  EXPECT_EQ(g.Output("Vexnor_DynamicRoutines.f"), "");
  EXPECT_NE(g.Output("Vexnor_ControlRoutines.f").find("subroutine Vexnor_ATset"), std::string::npos);
  EXPECT_EQ(g.reporter.Lines, (std::vector<std::string>{"show: TuneRegion = 1/3",
                                                        "show: TuneRegion = 2/3",
                                                        "show: TuneRegion = 3/3"}));
}

TEST(Pass5, ReportsNamesInsideOtherNames) {
  // "mat" lies inside "matmul" while "vec" lies in neither, so exactly one error names the pair,
  // with the held name first.
  TGenerated overlap(kProgram + Region("static", "mat") + Region("static", "matmul") +
                     Region("static", "vec") + "      end\n");
  EXPECT_EQ(overlap.reporter.Lines.front(),
            "error: " + Sjis("名前の一部が重複しています。( ") + "mat , matmul )");
  EXPECT_EQ(overlap.reporter.Errors, 1);
  std::string ten = kProgram;
  for (int i = 0; i < 10; ++i) {
    ten += Region("static", "");
  }
  // Ten unnamed regions: the name "1" lies inside "10", which gives the single error for that
  // pair.
  TGenerated tenth(ten + "      end\n");
  EXPECT_EQ(tenth.reporter.Errors, 1);
  EXPECT_EQ(tenth.reporter.Lines.front(), "error: " + Sjis("名前の一部が重複しています。( ") + "1 , 10 )");
}

// The first other name holding each name, pair by pair.
std::vector<int32_t> HoldingPairwise(const std::vector<std::string>& names) {
  // Brute-force reference for FirstNamesHolding: for each name, scan the others from index 0 and
  // take the first whose text contains it, or -1 if none does. Equal names hold each other, and an
  // empty name is held by any other name, since find("") succeeds. Example: {"ab", "ab", "xab"}
  // gives {1, 0, -1}.
  std::vector<int32_t> holding(names.size(), -1);
  for (size_t i = 0; i < names.size(); ++i) {
    // The holding[i] < 0 test ends the scan at the first match, which keeps the lowest index.
    for (size_t j = 0; j < names.size() && holding[i] < 0; ++j) {
      if (i != j && names[j].find(names[i]) != std::string::npos) {
        holding[i] = static_cast<int32_t>(j);
      }
    }
  }
  return holding;
}

TEST(Pass5, FindsTheFirstNameHoldingEachName) {
  using V = std::vector<int32_t>;
  // Containment is case-sensitive ("Mul" is not in "matmul"). In {"aaa", "aa", "a", "ba"}, both
  // "aa" and "a" report index 0 rather than a later holder such as "ba".
  EXPECT_EQ(FirstNamesHolding({"mat", "matmul", "vec"}), (V{1, -1, -1}));
  EXPECT_EQ(FirstNamesHolding({"ab", "ab", "xab"}), (V{1, 0, -1}));
  EXPECT_EQ(FirstNamesHolding({"aaa", "aa", "a", "ba"}), (V{-1, 0, 0, -1}));
  EXPECT_EQ(FirstNamesHolding({"mul", "matmul", "", "Mul"}), (V{1, -1, 0, -1}));
  EXPECT_EQ(FirstNamesHolding({}), V{});
  std::mt19937 random(5);
  // Two cases of one letter plus a byte above 0x7F, which is negative where char is signed, so the
  // comparison must treat such bytes as plain bytes.
  const char letters[] = {'a', 'b', 'A', '\x83'};
  for (int round = 0; round < 2000; ++round) {
    // Up to 11 names of up to 4 characters from a four-letter alphabet, so empty lists, empty
    // names, duplicates and containment all occur often. The fixed seed repeats the same 2000
    // rounds.
    std::vector<std::string> names(random() % 12);
    for (std::string& name : names) {
      name.resize(random() % 5);
      for (char& c : name) {
        c = letters[random() % 4];
      }
    }
    // ASSERT ends the test at the first mismatch and prints the names that caused it.
    ASSERT_EQ(FirstNamesHolding(names), HoldingPairwise(names)) << ::testing::PrintToString(names);
  }
}

TEST(Pass5, ReportsVariablesNamedLikeTheGeneratedOnes) {
  TGenerated g(kProgram + "!Vexnor$ static select region start\n!Vexnor$ name r\n"
               "      t_all = bt + 1\n!Vexnor$ static select region end\n      print *, t_all\n"
               "      end\n");
  // t_all is assigned inside region r and used after it, and the first message names both the
  // variable and the region.
  EXPECT_EQ(g.reporter.Errors, 2);
  EXPECT_EQ(g.reporter.Lines.front(),
            "error: " + Sjis("変数名 ") + "t_all" +
                Sjis(" は生成されるルーチンが使う名前と重なります。リージョン ") + "r" +
                Sjis(" では別の名前にしてください。"));
}

// A fitting region of any kind brings the support routines into the
// control routines file; without one they stay out.
TEST(Pass5, FittingRegionsOfEveryKindGetTheSupportRoutines) {
  // A region needs both a varied range and a fitting directive to count as fitting; the last case
  // has only the varied range.
  const std::string fitting =
      "!Vexnor$ varied (p) from 1 to 4\n!Vexnor$ fitting least-squares 1 sampled (1, 3)\n";
  const std::string support = "c     the fitting support routines\n";
  struct {
    const char* Kind;
    std::string Body;
    bool Copied;
  } cases[] = {
      {"install", fitting, true},
      {"static", fitting, true},
      {"dynamic", fitting, true},
      {"static", "!Vexnor$ varied (p) from 1 to 4\n", false},
  };
  for (const auto& c : cases) {
    // Passing support writes vex_data/ControlSubrutions.f into the temporary folder.
    TGenerated g(kProgram + Region(c.Kind, "r", c.Body) + "      end\n", "", support);
    EXPECT_EQ(g.reporter.Errors, 0) << c.Kind << testing::PrintToString(g.reporter.Lines);
    const std::string control = g.Output("Vexnor_ControlRoutines.f");
    // The support text and the "real*8  dtemp" declaration appear together: both when the region
    // fits, neither when it does not.
    EXPECT_EQ(control.find(support) != std::string::npos, c.Copied) << c.Kind;
    EXPECT_EQ(control.find("      real*8  dtemp\n") != std::string::npos, c.Copied) << c.Kind;
  }
}

TEST(Pass5, StopsAfterTheRegionBeingWrittenWhenAskedTo) {
  TGenerated g(kProgram + Region("install", "a") + Region("install", "b") +
                   Region("install", "c") + "      end\n",
               "TuneRegion = 2/3");
  std::string install = g.Output("Vexnor_InstallRoutines.f");
  // The region being written when the stop came is finished, and the next one is not begun.
  EXPECT_NE(install.find("subroutine Vexnor_Installb("), std::string::npos);
  EXPECT_EQ(install.find("subroutine Vexnor_Installc("), std::string::npos);
  // The transformed source is written last, so a stop before it leaves Vexnor_prog.f empty.
  EXPECT_EQ(g.Output("Vexnor_prog.f"), "");
}

// Made ahead on a second thread or written in turn on one, the five files
// and every message are the same: what a region's writer says comes at its
// region, what the transformed source's says comes last, and a stop
// request takes effect where it does in turn.
TEST(Pass5, MakingAheadChangesNeitherFilesNorMessages) {
  // The jump to a label of the other sub region is reported by the
  // region's dispatcher.
  const std::string jumps =
      "!Vexnor$ static select region start\n!Vexnor$ name jumps\n"
      "!Vexnor$ select sub region start\n      if (x .gt. 5) goto 10\n      x = 1\n"
      "!Vexnor$ select sub region end\n!Vexnor$ select sub region start\n   10 x = 2\n"
      "!Vexnor$ select sub region end\n!Vexnor$ static select region end\n";
  // Twelve cases: the candidates look at a stop request at the tenth.
  const std::string twelve = Region("install", "twelve", "!Vexnor$ varied (p) from 1 to 12\n");
  // Five regions in the order ra, jumps, rc, twelve, rx, so progress reads n/5. jumps produces an
  // error and twelve shows case progress.
  const std::string mixed = kProgram + Region("install", "ra") + jumps + Region("static", "rc") +
                            twelve + Region("dynamic", "rx") + "      end\n";
  std::string many = kProgram;
  for (int k = 0; k < 60; ++k) {
    many += Region(k % 3 == 0 ? "install" : k % 3 == 1 ? "static" : "dynamic", "r" + std::to_string(k));
  }
  many += "      end\n";
  // For each source: no stop, and a stop at a region's progress line; for mixed, also a stop
  // inside the twelve cases.
  const struct {
    std::string Source;
    std::string StopAt;
  } cases[] = {
      {mixed, ""},
      {mixed, "TuneRegion = 2/5"},
      {mixed, codegen_messages::CaseProgress(10, 12)},
      {many, ""},
      {many, "TuneRegion = 41/60"},
  };
  const char* const files[] = {"Vexnor_prog.f", "Vexnor_ControlRoutines.f",
                               "Vexnor_InstallRoutines.f", "Vexnor_StaticRoutines.f",
                               "Vexnor_DynamicRoutines.f"};
  for (const auto& c : cases) {
    // Each run has its own temporary folder, so the two outputs of a case are compared file by
    // file without overwriting each other.
    TGenerated ahead(c.Source, c.StopAt, "", true);
    TGenerated inTurn(c.Source, c.StopAt, "", false);
    EXPECT_EQ(ahead.reporter.Lines, inTurn.reporter.Lines) << c.StopAt;
    for (const char* file : files) {
      EXPECT_EQ(ahead.Output(file), inTurn.Output(file)) << file << " " << c.StopAt;
    }
  }
  // The cases show what they stand for: the dispatcher's error at its
  // region, and the twelve cases' progress.
  TGenerated shown(mixed);
  const std::vector<std::string>& lines = shown.reporter.Lines;
  // Seven lines. The checked ones place the dispatcher's error naming jumps right after region 2's
  // progress and before region 3's, and the tenth-case progress at index 5.
  ASSERT_EQ(lines.size(), 7u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[1], "show: TuneRegion = 2/5");
  EXPECT_NE(lines[2].find(" jumps "), std::string::npos);
  EXPECT_EQ(lines[3], "show: TuneRegion = 3/5");
  EXPECT_EQ(lines[5], "show: " + codegen_messages::CaseProgress(10, 12));
}

// Two full runs into one folder. The static routine appears only once, since its first and last
// positions in the file are equal.
TEST(Pass5, ASecondRunReplacesTheFiles) {
  TTempFolder folder;
  std::string source = kProgram + Region("static", "s") + "      end\n";
  std::string path = folder.Write("prog.f", source);
  for (int run = 0; run < 2; ++run) {
    TRecordingReporter reporter;
    GenerateFor(source, path, folder.Path(), reporter);
    EXPECT_EQ(reporter.Errors, 0);
  }
  std::string out = ReadFileBytes(folder.Path() + "Vexnor/Vexnor_StaticRoutines.f");
  EXPECT_EQ(out.find("subroutine Vexnor_Statics("), out.rfind("subroutine Vexnor_Statics("));
}

// A plain file named Vexnor takes the folder's place. Making the folder fails, then each of the
// five files fails to open in the order prog, Install, Static, Dynamic, Control, and the blocking
// file is left as it was.
TEST(Pass5, WithoutAFolderNothingIsWritten) {
  TTempFolder folder;
  folder.Write("Vexnor", "a file where the folder should be");
  std::string source = kProgram + Region("static", "s") + "      end\n";
  std::string path = folder.Write("prog.f", source);
  TRecordingReporter reporter;
  GenerateFor(source, path, folder.Path(), reporter);
  const std::string out = folder.Path() + "Vexnor/";
  const std::string reason = " (Not a directory)";
  EXPECT_EQ(
      reporter.Lines,
      (std::vector<std::string>{
          "error: " + Sjis("フォルダが作成出来ません。 ") + "\"" + folder.Path() + "Vexnor\"",
          "error: " + Sjis("ﾌｧｲﾙが開けません ") + "\"" + out + "Vexnor_prog.f\"" + reason,
          "error: " + Sjis("ﾌｧｲﾙが開けません ") + "\"" + out + "Vexnor_InstallRoutines.f\"" +
              reason,
          "error: " + Sjis("ﾌｧｲﾙが開けません ") + "\"" + out + "Vexnor_StaticRoutines.f\"" + reason,
          "error: " + Sjis("ﾌｧｲﾙが開けません ") + "\"" + out + "Vexnor_DynamicRoutines.f\"" +
              reason,
          "error: " + Sjis("ﾌｧｲﾙが開けません ") + "\"" + out + "Vexnor_ControlRoutines.f\"" +
              reason,
      }));
  EXPECT_EQ(ReadFileBytes(folder.Path() + "Vexnor"), "a file where the folder should be");
}

// A source named without a folder sends the output to Vexnor/ under the current folder, so the
// test switches into the temporary folder and back.
TEST(Pass5, ASourceWithoutFolderPutsTheOutputInTheCurrentFolder) {
  TTempFolder folder;
  std::string source = "      program p\n      end\n";
  folder.Write("here.f", source);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.Path().c_str()), 0);
  TRecordingReporter reporter;
  // No regions: the name lists still have length 1.
  EXPECT_EQ(GenerateFor(source, "here.f", folder.Path(), reporter), 1);
  // Returning to the starting folder before the checks leaves later tests in their usual folder.
  EXPECT_EQ(chdir(previous), 0);
  EXPECT_NE(ReadFileBytes(folder.Path() + "Vexnor/Vexnor_here.f").find("      end\n"),
            std::string::npos);
}

}  // namespace
