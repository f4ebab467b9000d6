// What a tuning driver does besides timing every case once: it can check
// every case against case 1 (Vexnor_VERIFY), run every case once untimed
// and then several times timed, keeping the fastest run (Vexnor_REPEAT),
// and with either it starts every run from the same inputs, saved once per
// problem size and restored before each run; process 0 writes the timing
// table. The driver (tuning_routine.cc) places these blocks; this file
// writes them. All their Fortran names begin with "Vexnor_", which the
// region analysis never passes, so they cannot meet a copy's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/code_writer.h"
#include "codegen/gen_context.h"
#include "regions/tune_region.h"

// The settings of the checks, read from the system variables.
struct TDriverSettings {
  bool Verify = false;
  int32_t Digits = 12;
  int32_t Repeat = 1;
  bool Table = false;
  // Every run starts from the inputs saved after the defaults and setup.
  bool Restores() const { return Verify || Repeat > 1; }
};

TDriverSettings DriverSettingsOf(const TGenContext& context);

// A statement the checks build, cut into lines that fill columns 7 to 72,
// so that a name or constant cut at the end of a line joins up again in
// either source form (a free-form writer puts the line's "&" right after
// column 72).
void WriteStatement(TCodeWriter& w, const std::string& statement);

class TDriverChecks {
 public:
  // measured: the length of the list F1; size: the problem size as the
  // driver names it (iloop_n, or N in a Dynamic driver).
  TDriverChecks(const TTuneRegion& region, const TDriverSettings& settings, bool dynamic,
                int32_t measured, std::string size, TCodeWriter& w);

  const TDriverSettings& Settings() const { return settings_; }

  // Declarations of the saved inputs and of what case 1 leaves, shaped like
  // the copies; written after them.
  void StateDeclarations();
  // The working variables of the table, the repeats and the checks.
  void WorkingVariables(bool fitting);
  // Process 0 opens the timing table (unit 14) and writes its heading.
  void OpenTable();

  // Every copy that no default value sets gets a neutral one (0, .false.,
  // blanks), so that what the region leaves untouched holds the same in
  // every run and widens no tolerance.
  void ClearState(const std::string& indent);
  // Every copy saved, restored, or kept as case 1's result.
  void SaveState(const std::string& indent);
  void RestoreState(const std::string& indent);

  // The pass that runs case 1 and then every other measured case on the
  // same inputs, comparing what they leave; the driver writes between
  // these the restore, the pre-processing statements and the call.
  void StartVerification();
  void VerifiedCaseHead();
  void VerifiedCaseTail();

  // One untimed run and Repeat timed runs around the driver's timed call;
  // the least time stands in t_all after them.
  void RepeatHead();
  void RepeatTail();

  // The time of the case that the case loop measured, for the table.
  void KeepTime(const std::string& loop);
  // The best case of a size among the cases the check did not reject.
  void BestCase(const std::string& loop);
  // Around a fit's choice: a rejected case estimated best gives way to the
  // measured best.
  void BeforeFittedChoice();
  void AfterFittedChoice();

  // Process 0: the table's lines of one problem size; closing the table.
  void TableRows(bool fitting);
  void CloseTable();

 private:
  void Compare(size_t k, const std::string& indent);
  void Report(const std::string& indent);

  const TTuneRegion& region_;
  const TDriverSettings settings_;
  const bool dynamic_;
  const int32_t measured_;
  const std::string size_;
  TCodeWriter& w_;
  // The copies that every run starts from, with the names of their saved
  // inputs and of case 1's results.
  std::vector<const TValData*> vars_;
  std::vector<std::string> saved_;
  std::vector<std::string> results_;
};
