// Compiling generated-style Fortran with the MPI compiler and running it
// under mpirun, for tests that prove the Fortran side.
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

namespace fortran {

using ::TCommandResult;

// The repository's vex_data folder, which holds VexnorScript.h.
std::string IncludeFolder();

// The compile command users are told to run, up to the source files:
// "mpif90 -fallow-argument-mismatch -I <include folder>".
std::string CompileCommand(const std::string& includeFolder);

// The lines of a program's output that begin with "RESULT", each with its
// line end.
std::string ResultLines(const std::string& output);

// The best cases a parameter file records for region name, in order.
std::vector<int> BestCases(const std::string& file, const std::string& name);

// A line of a timing table: problem size, case, seconds and mark.
struct TTimingRow {
  int Size = 0;
  int Case = 0;
  double Seconds = 0;
  std::string Mark;
};

// The lines of a timing table that are not comments, in order; a line
// that does not read as four columns gives a row with case 0.
std::vector<TTimingRow> TimingRows(const std::string& table);

// A fresh temporary folder in which Fortran files are written, compiled
// and run; removed with the object.
class TFortranWorkspace {
 public:
  const std::string& Path() const { return folder_.Path(); }

  // Writes text into the file name inside the folder; returns its path.
  std::string Write(const std::string& name, const std::string& text) const;

  // Compiles the named files of the folder into the executable, with
  // CompileCommand(IncludeFolder()) plus -Werror=line-truncation and the
  // extra flags, inside the folder, ended after 300 seconds. Ok() when the
  // compiler succeeded.
  TCommandResult Compile(const std::vector<std::string>& files,
                         const std::string& executable = "prog",
                         const std::vector<std::string>& extraFlags = {}) const;

  // Runs the executable of the folder under "mpirun --oversubscribe -np
  // processes" in the folder (running as root allowed, no standard input),
  // ended after 120 seconds.
  TCommandResult RunMpi(int processes, const std::string& executable = "prog") const;

  // The same with the standard output of each process kept apart, whole
  // lines in order, in the file executable + "." + rank + ".out" of the
  // folder; Output holds what mpirun and standard error say.
  TCommandResult RunMpiApart(int processes, const std::string& executable = "prog") const;

 private:
  TTempFolder folder_;
};

// Writes the program file name into workspace, translates it and compiles
// the transformed source as users do (with the extra flags) into "prog";
// true when every step succeeded, else false with the failure added.
bool TranslateAndCompile(const TFortranWorkspace& workspace, const std::string& name,
                         const std::string& source, const std::vector<std::string>& flags = {});

// The RESULT lines of the program compiled and run untranslated on two
// processes.
std::string UntranslatedResult(const std::string& name, const std::string& source);

// A variable a case checker compares: its type, name and dimensions (in
// terms of the length n, "(0:n+1)" or "" for a scalar).
struct TCheckedVariable {
  std::string Type;
  std::string Name;
  std::string Dims;
};

// A subroutine name(n) that runs every case of a dispatcher on the same
// input: before each case "call <init>(n, <every variable>)" sets the
// variables, then "call <routine>(<arguments>, case)" runs it. After case 1
// the values are kept; a later case that leaves any variable different in
// any bit prints "MISMATCH <label> <n> <case>". It ends printing
// "DONE <label> <n>".
std::string CaseChecker(const std::string& name, int label, const std::string& routine,
                        const std::string& arguments, int cases,
                        const std::vector<TCheckedVariable>& variables, const std::string& init);

// The MISMATCH lines of a run of checkers, and how many DONE lines it had.
std::vector<std::string> Mismatches(const std::string& output, int& done);

}  // namespace fortran
