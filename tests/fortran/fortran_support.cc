// Compiling and running Fortran under MPI for the tests.
#include "fortran/fortran_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

namespace fortran {

std::string IncludeFolder() { return std::string(VEXNOR_SOURCE_DIR) + "/vex_data"; }

std::string CompileCommand(const std::string& includeFolder) {
  // The gfortran flag -fallow-argument-mismatch turns argument-type mismatch errors into warnings,
  // which lets programs pass buffers of different types to the same MPI routines.
  return "mpif90 -fallow-argument-mismatch -I " + includeFolder;
}

std::string ResultLines(const std::string& output) {
  std::string lines;
  for (const std::string& line : Lines(output)) {
    // Leading spaces are skipped, so a padded line such as "   RESULT  3.0" is kept. A line of
    // only spaces gives npos and is dropped.
    const size_t text = line.find_first_not_of(' ');
    if (text != std::string::npos && line.compare(text, 6, "RESULT") == 0) {
      lines += line + "\n";
    }
  }
  return lines;
}

std::vector<int> BestCases(const std::string& file, const std::string& name) {
  std::vector<int> cases;
  // Each match of "(name_I", whitespace and a signed integer adds one entry, in file order. Two
  // records "(sel_I 3" give {3, 3}.
  std::regex record("\\(" + name + "_I\\s+(-?\\d+)");
  for (std::sregex_iterator it(file.begin(), file.end(), record), end; it != end; ++it) {
    cases.push_back(std::stoi((*it)[1]));
  }
  return cases;
}

std::vector<TTimingRow> TimingRows(const std::string& table) {
  std::vector<TTimingRow> rows;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    // Blank lines and '#' header lines are skipped, so only data rows are counted.
    if (line.empty() || line[0] == '#') {
      continue;
    }
    TTimingRow row;
    std::istringstream columns(line);
    std::string seconds;
    // A row lacking any of the four columns is still pushed, with Case 0, so row counts and case
    // checks fail on it rather than losing it. Seconds is read as text and parsed by strtod, which
    // also accepts "inf" and "nan", so std::isfinite can reject them.
    if (!(columns >> row.Size >> row.Case >> seconds >> row.Mark)) {
      row.Case = 0;
    } else {
      row.Seconds = std::strtod(seconds.c_str(), nullptr);
    }
    rows.push_back(row);
  }
  return rows;
}

bool TranslateAndCompile(const TFortranWorkspace& workspace, const std::string& name,
                         const std::string& source, const std::vector<std::string>& flags) {
  std::string path = workspace.Write(name, source);
  TCommandResult translation = TTranslator().Run({path});
  if (!translation.Ok()) {
    // ADD_FAILURE records a non-fatal failure carrying the tool's output, and the false result
    // lets the caller's ASSERT stop the test.
    ADD_FAILURE() << translation.Output;
    return false;
  }
  // The translated source is compiled from Vexnor/Vexnor_<name>, and the executable is always
  // named prog.
  TCommandResult compiled = workspace.Compile({"Vexnor/Vexnor_" + name}, "prog", flags);
  if (!compiled.Ok()) {
    ADD_FAILURE() << compiled.Output;
    return false;
  }
  return true;
}

std::string UntranslatedResult(const std::string& name, const std::string& source) {
  // A separate workspace keeps the untranslated build apart from translated files. Failures are
  // only EXPECTs, so the returned RESULT lines may be empty, which callers check.
  TFortranWorkspace original;
  original.Write(name, source);
  TCommandResult compiled = original.Compile({name});
  EXPECT_TRUE(compiled.Ok()) << compiled.Output;
  TCommandResult run = original.RunMpi(2);
  EXPECT_TRUE(run.Ok()) << run.Output;
  return ResultLines(run.Output);
}

std::string TFortranWorkspace::Write(const std::string& name, const std::string& text) const {
  return folder_.Write(name, text);
}

TCommandResult TFortranWorkspace::Compile(const std::vector<std::string>& files,
                                          const std::string& executable,
                                          const std::vector<std::string>& extraFlags) const {
  // -Werror=line-truncation turns statements cut past the source's line limit into compile errors
  // instead of silent truncation. Extra flags come before the files, and every piece is
  // shell-quoted.
  std::string command =
      "timeout 300 " + CompileCommand(ShellQuote(IncludeFolder())) + " -Werror=line-truncation";
  for (const std::string& flag : extraFlags) {
    command += " " + ShellQuote(flag);
  }
  for (const std::string& file : files) {
    command += " " + ShellQuote(file);
  }
  command += " -o " + ShellQuote(executable);
  return RunCommand(command, Path());
}

namespace {

// mpirun on processes copies of what runs, time-limited, inside folder.
TCommandResult RunUnderMpirun(int processes, const std::string& what, const std::string& folder) {
  // The two variables let Open MPI run as root. --oversubscribe allows more processes than cores,
  // and input from /dev/null keeps mpirun from waiting on stdin.
  std::string command = "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 timeout 120 "
                        "mpirun --oversubscribe -np " +
                        std::to_string(processes) + " " + what + " < /dev/null";
  return RunCommand(command, folder);
}

}  // namespace

TCommandResult TFortranWorkspace::RunMpi(int processes, const std::string& executable) const {
  return RunUnderMpirun(processes, "./" + ShellQuote(executable), Path());
}

// Open MPI gives every process its rank in OMPI_COMM_WORLD_RANK.
TCommandResult TFortranWorkspace::RunMpiApart(int processes, const std::string& executable) const {
  // The variable expands inside each process's own shell, so rank 0 writes prog.0.out, rank 1
  // prog.1.out. exec replaces the shell with the program.
  const std::string program = ShellQuote(executable);
  return RunUnderMpirun(
      processes,
      "sh -c " + ShellQuote("exec ./" + program + " > " + program + ".$OMPI_COMM_WORLD_RANK.out"),
      Path());
}

std::string CaseChecker(const std::string& name, int label, const std::string& routine,
                        const std::string& arguments, int cases,
                        const std::vector<TCheckedVariable>& variables, const std::string& init) {
  const std::string number = std::to_string(label);
  std::string declarations;
  std::string all;
  std::string keep;
  std::string compare;
  // Each variable is declared twice: the working copy and a _1 copy that keeps case 1's result.
  for (const TCheckedVariable& v : variables) {
    declarations +=
        "      " + v.Type + " " + v.Name + v.Dims + ", " + v.Name + "_1" + v.Dims + "\n";
    all += ", " + v.Name;
    keep += "          " + v.Name + "_1 = " + v.Name + "\n";
    // transfer reinterprets values as default integers, so the comparison is bit for bit: a
    // differing NaN or -0 counts as a mismatch.
    compare += "          bad = bad .or. any(transfer([" + v.Name + "], [0]) .ne.\n" +
               "     &      transfer([" + v.Name + "_1], [0]))\n";
  }
  // For each kase, init resets the inputs and the dispatcher gets kase as its last argument. Case
  // 1 is saved, the other cases are compared with it, and DONE prints once per call.
  return "      subroutine " + name + "(n)\n      integer n, kase\n      logical bad\n" +
         declarations + "      do kase = 1, " + std::to_string(cases) + "\n" + "        call " +
         init + "(n" + all + ")\n" + "        call " + routine + "(" + arguments +
         (arguments.empty() ? "" : ", ") + "kase)\n" + "        if (kase .eq. 1) then\n" + keep +
         "        else\n          bad = .false.\n" + compare +
         "          if (bad) print '(a, 3i4)', 'MISMATCH', " + number + ", n, kase\n" +
         "        endif\n      enddo\n      print '(a, 2i4)', 'DONE', " + number +
         ", n\n      end\n\n";
}

std::vector<std::string> Mismatches(const std::string& output, int& done) {
  std::vector<std::string> mismatches;
  done = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("MISMATCH", 0) == 0) {
      mismatches.push_back(line);
    }
    // One DONE line is printed per checker call, so done counts checker calls.
    done += line.rfind("DONE", 0) == 0 ? 1 : 0;
  }
  return mismatches;
}

}  // namespace fortran
