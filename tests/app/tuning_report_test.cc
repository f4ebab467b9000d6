// The tuning report on hand-written timing tables: what it reads from a
// table, the report of every kind of table the drivers write, and the
// report program as the demo runs it.
#include "app/tuning_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace {

// The table mixes "\r\n" and "\n" endings and holds a blank line, a title line, a column header,
// remarks after the rows and four malformed rows at size 300000. The expectations show that only
// the two comment lines after the title become notes. Neither the header nor a remark after the
// rows becomes a note. Each malformed row is skipped: a bad number, a fifth word, a case too large
// for an int32, or too few words.
TEST(TimingTable, ReadsNotesRowsAndTheCasesAFitChose) {
  const TTimingTable table =
      ReadTimingTable("# Static region sel\r\n"
                      "# seconds: the largest over the processes\r\n"
                      "# each the least of 3 timed runs\n"
                      "#     size   case         seconds  mark\n"
                      "    100000      1    1.433793E-02  -\n"
                      "    100000      3    6.230000E-07  rejected\n"
                      "\n"
                      "    200000      2    2.510883E-02  chosen\r\n"
                      "# at size 200000, the fit chose case 7\n"
                      "# a remark after the rows\n"
                      "    300000      2    x.5E-02  chosen\n"        // no number
                      "    300000      2    1.0E-02  chosen extra\n"  // five words
                      "    300000      99999999999    1.0E-02  -\n"   // no case number
                      "    300000\n");
  // The first note's line ended in "\r\n", yet it matches without the carriage return and without
  // its leading "# ".
  EXPECT_EQ(table.Notes, (std::vector<std::string>{"seconds: the largest over the processes",
                                                   "each the least of 3 timed runs"}));
  // Three rows come through: the two at 100000 and the one at 200000. The blank line between them
  // does not end the rows.
  ASSERT_EQ(table.Rows.size(), 3u);
  EXPECT_EQ(table.Rows[0].Size, 100000);
  EXPECT_EQ(table.Rows[0].Case, 1);
  // Seconds are read from E notation as doubles, so they are compared with a tolerance rather than
  // exactly.
  EXPECT_DOUBLE_EQ(table.Rows[0].Seconds, 1.433793E-02);
  EXPECT_EQ(table.Rows[0].Mark, "-");
  // The mark is kept as its word; the reader does not interpret it.
  EXPECT_EQ(table.Rows[1].Mark, "rejected");
  EXPECT_EQ(table.Rows[2].Size, 200000);
  EXPECT_EQ(table.Rows[2].Case, 2);
  EXPECT_EQ(table.Rows[2].Mark, "chosen");
  // The remark "at size 200000, the fit chose case 7" becomes the pair (200000, 7), although no
  // row at that size has case 7.
  EXPECT_EQ(table.FitChoices, (std::vector<std::pair<int64_t, int32_t>>{{200000, 7}}));
  // An empty text gives a table without rows rather than failing.
  EXPECT_TRUE(ReadTimingTable("").Rows.empty());
}

// Regions of every kind of table: unrolling depths, sub regions with a
// varied value and a case rejected by verification, a fit that chose a case
// it did not measure and never measured case 1, and a region not tuned.
const char kSource[] = "      program p\n"
                       "      include 'VexnorScript.h'\n"
                       "      integer N\n"
                       "      parameter (N = 400)\n"
                       "      real*8 a(N), b(N)\n"
                       "      integer i\n"
                       "!Vexnor$ install unroll (i) region start\n"
                       "!Vexnor$ name ax\n"
                       "!Vexnor$ varied (i) from 1 to 4\n"
                       "      do i = 1, N\n"
                       "        a(i) = 2 * a(i)\n"
                       "      enddo\n"
                       "!Vexnor$ install unroll (i) region end\n"
                       "!Vexnor$ static select region start\n"
                       "!Vexnor$ name sel\n"
                       "!Vexnor$ select sub region start\n"
                       "      b = a\n"
                       "!Vexnor$ select sub region end\n"
                       "!Vexnor$ select sub region start\n"
                       "!Vexnor$ varied (nb) from 1 to 2\n"
                       "      b(1:N:nb) = a(1:N:nb)\n"
                       "!Vexnor$ select sub region end\n"
                       "!Vexnor$ static select region end\n"
                       "!Vexnor$ static select region start\n"
                       "!Vexnor$ name fit\n"
                       "!Vexnor$ varied (kb) from 1 to 4\n"
                       "!Vexnor$ fitting least-squares 1 sampled (2, 4)\n"
                       "      b = a * kb\n"
                       "!Vexnor$ static select region end\n"
                       "!Vexnor$ dynamic select region start\n"
                       "!Vexnor$ name dyn\n"
                       "!Vexnor$ varied (m) from 1 to 2\n"
                       "      b = a + m\n"
                       "!Vexnor$ dynamic select region end\n"
                       "      end\n";

// Tables are written for ax, sel and fit but not for dyn. The report therefore shows each measured
// region and, for dyn, says why nothing is shown. The case counts come from the source: i from 1
// to 4 gives ax 4 cases; sub region 1 plus sub region 2 with nb from 1 to 2 gives sel 3; kb from 1
// to 4 gives fit 4; m from 1 to 2 gives dyn 2. Times are shown to four significant digits:
// 3.855700E-04 becomes 3.856E-04, and 1.433793E-02 becomes 1.434E-02.
TEST(TuningReport, ShowsTheChosenCaseInWordsWithItsTimeAndThatOfCaseOne) {
  TTempFolder run;
  // Case 4 is chosen at size 100 and case 1 at size 400. The report words them as "i unrolled 4
  // times" and "i not unrolled", and shows the chosen time next to case 1's time at the same size.
  // At size 400 both are the same row, so both columns show 3.856E-04.
  run.Write("Vexnor_InstallaxTimes.dat", "# Install region ax\n"
                                         "# seconds: the largest over the processes\n"
                                         "#     size   case         seconds  mark\n"
                                         "       100      1    4.434100E-05  -\n"
                                         "       100      2    1.377200E-05  -\n"
                                         "       100      3    1.753200E-05  -\n"
                                         "       100      4    1.332000E-05  chosen\n"
                                         "       400      1    3.855700E-04  chosen\n"
                                         "       400      2    4.158730E-04  -\n"
                                         "       400      3    4.099900E-04  -\n"
                                         "       400      4    4.181860E-04  -\n");
  // The expected report lists this file under Files as the chosen case per problem size of ax.
  run.Write("Vexnor_InstallaxParam.dat", " (ax\n )\n");
  // Case 3 is the second value of nb in sub region 2, so it is worded "sub region 2, nb=2". It is
  // marked rejected at both sizes, but the report gives one line naming only size 100.
  run.Write("Vexnor_StaticselTimes.dat", "# Static region sel\n"
                                         "# seconds: the largest over the processes\n"
                                         "# each the least of 3 timed runs\n"
                                         "# cases checked against case 1 to 12 digits\n"
                                         "#     size   case         seconds  mark\n"
                                         "       100      1    1.433793E-02  -\n"
                                         "       100      2    1.360002E-02  chosen\n"
                                         "       100      3    6.230000E-07  rejected\n"
                                         "       200      1    2.711807E-02  -\n"
                                         "       200      2    2.510883E-02  chosen\n"
                                         "       200      3    1.049000E-06  rejected\n");
  // The fit never measured case 1, so the case 1 column shows "-" at both sizes. At size 200 no
  // row is chosen; the remark names case 3, which was not measured. That row therefore shows case
  // 3 worded as kb=3, with "-" for its seconds.
  run.Write("Vexnor_StaticfitTimes.dat", "# Static region fit\n"
                                         "# seconds: the largest over the processes\n"
                                         "#     size   case         seconds  mark\n"
                                         "       100      2    2.000000E-03  -\n"
                                         "       100      4    1.000000E-03  chosen\n"
                                         "       200      2    4.000000E-03  -\n"
                                         "       200      4    3.000000E-03  -\n"
                                         "# at size 200, the fit chose case 3\n");
  // The expected report lists this file last, as the fitted costs of fit.
  run.Write("fit_S_LSM.dat", "\n");
  // The report is built from the translated regions, so the translation must end without errors
  // before the report is compared.
  TPipeline p(kSource);
  ASSERT_EQ(p.Reporter.Errors, 0);
  // run.Path() ends in a separator, since the expected text joins it directly to file names. The
  // chosen-case column is as wide as the longest chosen-case text of each table. That is why the
  // ax and sel headers are padded further than fit's. Only files that exist appear under Files:
  // there is no line for sel or dyn parameters, nor for dyn's times.
  EXPECT_EQ(TuningReport(p.Regions, "src/p.f", "src/Vexnor/", run.Path()),
            "Tuning report of src/p.f\n"
            "\n"
            "Install region ax, 4 cases (Vexnor_InstallaxTimes.dat)\n"
            "  seconds: the largest over the processes\n"
            "      size  chosen case                      seconds  case 1 seconds\n"
            "       100  case 4 (i unrolled 4 times)    1.332E-05       4.434E-05\n"
            "       400  case 1 (i not unrolled)        3.856E-04       3.856E-04\n"
            "\n"
            "Static region sel, 3 cases (Vexnor_StaticselTimes.dat)\n"
            "  seconds: the largest over the processes\n"
            "  each the least of 3 timed runs\n"
            "  cases checked against case 1 to 12 digits\n"
            "      size  chosen case                      seconds  case 1 seconds\n"
            "       100  case 2 (sub region 2, nb=1)    1.360E-02       1.434E-02\n"
            "       200  case 2 (sub region 2, nb=1)    2.511E-02       2.712E-02\n"
            "  case 3 (sub region 2, nb=2) rejected by verification at size 100\n"
            "\n"
            "Static region fit, 4 cases (Vexnor_StaticfitTimes.dat)\n"
            "  seconds: the largest over the processes\n"
            "      size  chosen case        seconds  case 1 seconds\n"
            "       100  case 4 (kb=4)    1.000E-03               -\n"
            "       200  case 3 (kb=3)            -               -\n"
            "\n"
            "Dynamic region dyn, 2 cases (Vexnor_DynamicdynTimes.dat)\n"
            "  no timing table " +
                run.Path() +
                "Vexnor_DynamicdynTimes.dat: the program has not tuned this region in this "
                "folder\n"
                "\n"
                "Files\n"
                "  src/Vexnor/Vexnor_p.f: the transformed source; it includes the generated "
                "routines src/Vexnor/Vexnor_*Routines.f\n"
                "  " +
                run.Path() +
                "Vexnor_InstallaxParam.dat: the chosen case per problem size of ax, which later "
                "runs read\n"
                "  " +
                run.Path() + "Vexnor_InstallaxTimes.dat: the time of every measured case of ax\n" +
                "  " + run.Path() +
                "Vexnor_StaticselTimes.dat: the time of every measured case of sel\n" + "  " +
                run.Path() + "Vexnor_StaticfitTimes.dat: the time of every measured case of fit\n" +
                "  " + run.Path() +
                "fit_S_LSM.dat: the fitted costs of fit, from which later runs choose\n");
}

// Case 9 lies beyond ax's 4 cases, so its text tells the user to translate and run again. No row
// at size 200 is marked chosen, so that size reads "none chosen" with "-" for its seconds, while
// its case 1 time still shows. The long case 9 text widens the whole chosen-case column.
TEST(TuningReport, NamesCasesTheRegionDoesNotHaveAndSizesWithoutAChoice) {
  TTempFolder run;
  run.Write("Vexnor_InstallaxTimes.dat", "# Install region ax\n"
                                         "#     size   case         seconds  mark\n"
                                         "       100      1    1.000000E-05  -\n"
                                         "       100      9    1.000000E-06  chosen\n"
                                         "       200      1    2.000000E-05  -\n");
  // A table with only its title line has no rows. The report still counts sel's 3 cases from the
  // source and says the table lists no measured case.
  run.Write("Vexnor_StaticselTimes.dat", "# Static region sel\n");
  TPipeline p(kSource);
  // Folder arguments here are relative and the translator reporter is not checked; only the two
  // report sections are compared.
  const std::string report = TuningReport(p.Regions, "p.f", "Vexnor/", run.Path());
  EXPECT_TRUE(HasLines(
      report,
      {"      size  chosen case                                                   seconds  case 1 "
       "seconds",
       "       100  case 9 (no case of this region: translate and run again)    1.000E-06       "
       "1.000E-05",
       "       200  none chosen                                                         -       "
       "2.000E-05"}))
      << report;
  EXPECT_TRUE(HasLines(report, {"Static region sel, 3 cases (Vexnor_StaticselTimes.dat)",
                                "  Vexnor_StaticselTimes.dat lists no measured case"}))
      << report;
}

// The program the demo runs, on the bundled example and tables written by
// hand, and on sources it cannot report on.
TEST(TuningReport, ReportProgramReadsTheFolderBesideTheSourceOrTheOneGiven) {
  TTempFolder folder;
  // The bundled example is copied into a temporary folder, so the default run folder is the Vexnor
  // folder beside this copy.
  const std::string source =
      folder.Write("matvec.f", ReadFileBytes(VEXNOR_SOURCE_DIR "/examples/matvec.f"));
  // Only scale's table is written. The mxv section must then report a missing table at
  // folder/Vexnor/, which shows the folder the program chose.
  std::filesystem::create_directories(folder.Path() + "Vexnor");
  folder.Write("Vexnor/Vexnor_StaticscaleTimes.dat", "# Static region scale\n"
                                                     "#     size   case         seconds  mark\n"
                                                     "       100      1    7.300000E-07  -\n"
                                                     "       100      2    6.590000E-07  chosen\n");
  // With only the source given, the program reads the tables from the Vexnor folder next to the
  // source.
  TCommandResult run = RunCommand(ShellQuote(VEXNOR_REPORT_EXE) + " " + ShellQuote(source));
  ASSERT_TRUE(run.Ok()) << run.Output;
  EXPECT_TRUE(
      HasLines(run.Output, {"Static region scale, 2 cases (Vexnor_StaticscaleTimes.dat)",
                            "      size  chosen case                seconds  case 1 seconds",
                            "       100  case 2 (sub region 2)    6.590E-07       7.300E-07"}))
      << run.Output;
  EXPECT_NE(run.Output.find("Install region mxv, 4 cases (Vexnor_InstallmxvTimes.dat)\n"
                            "  no timing table " +
                            folder.Path() + "Vexnor/Vexnor_InstallmxvTimes.dat"),
            std::string::npos)
      << run.Output;

  // Another run folder, named without its slash.
  TCommandResult elsewhere = RunCommand(ShellQuote(VEXNOR_REPORT_EXE) + " " + ShellQuote(source) +
                                        " " + ShellQuote(folder.Path() + "none"));
  // The folder "none" does not exist, yet the run succeeds. The expected path shows that a
  // separator was put between "none" and the file name.
  ASSERT_TRUE(elsewhere.Ok()) << elsewhere.Output;
  EXPECT_NE(elsewhere.Output.find("  no timing table " + folder.Path() +
                                  "none/Vexnor_StaticscaleTimes.dat"),
            std::string::npos)
      << elsewhere.Output;

  // broken.f opens a static region and never closes it. The translator reports an error, and the
  // program must quote it and exit with status 1.
  const std::string broken = folder.Write(
      "broken.f", "      program b\n!Vexnor$ static select region start\n      x = 1\n      end\n");
  // Each row gives the words after the program name, the exit status expected and a text that must
  // appear somewhere in the output.
  struct {
    std::string Arguments;
    int Status;
    std::string Says;
  } cases[] = {
      {"", 1, "Usage: vexnor_report SOURCE [FOLDER]"},
      {"--help", 0, "Usage: vexnor_report SOURCE [FOLDER]"},
      {ShellQuote(source) + " a b", 1, "Usage: vexnor_report SOURCE [FOLDER]"},
      {ShellQuote(folder.Path() + "missing.f"), 1,
       "vexnor_report: cannot read " + folder.Path() + "missing.f ("},
      {ShellQuote(broken), 1,
       "vexnor_report: the translator reports errors in " + broken + ":\nregion end"},
  };
  // Help exits 0; no arguments, three arguments, an unreadable file and a source with errors exit
  // 1. The unreadable-file text stops at "(" because the reason after it comes from the system.
  for (const auto& c : cases) {
    TCommandResult result = RunCommand(ShellQuote(VEXNOR_REPORT_EXE) + " " + c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << c.Arguments << "\n" << result.Output;
    EXPECT_NE(result.Output.find(c.Says), std::string::npos) << c.Arguments << "\n"
                                                             << result.Output;
  }
}

}  // namespace
