// Compiling and running Fortran under MPI for the tests.
#include "fortran/fortran_support.h"

#include <regex>

namespace fortran {

std::string IncludeFolder() { return std::string(VEXNOR_SOURCE_DIR) + "/vex_data"; }

std::string CompileCommand(const std::string& includeFolder) {
  return "mpif90 -fallow-argument-mismatch -I " + includeFolder;
}

std::string ResultLines(const std::string& output) {
  std::string lines;
  for (const std::string& line : Lines(output)) {
    if (line.rfind("RESULT", 0) == 0) {
      lines += line + "\n";
    }
  }
  return lines;
}

std::vector<int> BestCases(const std::string& file, const std::string& name) {
  std::vector<int> cases;
  std::regex record("\\(" + name + "_I\\s+(-?\\d+)");
  for (std::sregex_iterator it(file.begin(), file.end(), record), end; it != end; ++it) {
    cases.push_back(std::stoi((*it)[1]));
  }
  return cases;
}

std::string TFortranWorkspace::Write(const std::string& name, const std::string& text) const {
  return folder_.Write(name, text);
}

TCommandResult TFortranWorkspace::Compile(const std::vector<std::string>& files,
                                          const std::string& executable,
                                          const std::vector<std::string>& extraFlags) const {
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
  const std::string program = ShellQuote(executable);
  return RunUnderMpirun(
      processes,
      "sh -c " + ShellQuote("exec ./" + program + " > " + program + ".$OMPI_COMM_WORLD_RANK.out"),
      Path());
}

}  // namespace fortran
