// Shared test helpers.
#include "test_support.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "directives/directive_parser.h"
#include "frontend/declarations.h"
#include "frontend/pass1.h"
#include "platform/terminal_window.h"

// Each display line is recorded, and every closeAt_ entry equal to it adds one pending close
// request. Nothing is delivered here; ProcessMessages delivers the requests later.
void TFakeWindow::AddText(const std::string& text) {
  std::string lines = platform::LogLinesForDisplay(text);
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    std::string line = lines.substr(start, end - start);
    Lines.push_back(line);
    for (const std::string& at : closeAt_) {
      if (at == line) {
        ++pending_;
      }
    }
    start = end + 1;
  }
}

// One close request is delivered per pending match. So a line that matched two closeAt_ entries
// delivers two requests in the same call.
void TFakeWindow::ProcessMessages() {
  ++ProcessCount;
  while (pending_ > 0) {
    --pending_;
    DeliverCloseRequest();
  }
}

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexnor-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why it is handed the string's own writable
  // buffer.
  char* made = mkdtemp(pattern.data());
  path_ = std::string(made ? made : pattern.c_str()) + "/";
}

TTempFolder::~TTempFolder() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TTempFolder::Write(const std::string& name, const std::string& bytes) const {
  // Path() already ends with "/", so the name is appended directly.
  std::string path = path_ + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

// Reads in 4096-byte chunks until fread returns 0; a file that cannot be opened yields an empty
// string.
std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return bytes;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, n);
  }
  std::fclose(file);
  return bytes;
}

// Wraps text in single quotes and turns each embedded quote into '\'' so the shell rejoins the
// pieces. For example, it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

TCommandResult RunCommand(const std::string& command, const std::string& folder) {
  TCommandResult result;
  // The "&&" keeps the command from running when the cd fails. "2>&1" merges standard error into
  // the captured Output.
  std::string line =
      (folder.empty() ? "" : "cd " + ShellQuote(folder) + " && ") + command + " 2>&1";
  std::FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) {
    result.Output = "cannot start: " + line;
    return result;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.Output.append(buffer, n);
  }
  int status = pclose(pipe);
  // A normal exit stores its code. A signal stores 128 plus its number, so SIGKILL (9) gives 137.
  // If pclose fails, Status keeps its default of -1.
  if (status != -1 && WIFEXITED(status)) {
    result.Status = WEXITSTATUS(status);
  } else if (status != -1 && WIFSIGNALED(status)) {
    result.Status = 128 + WTERMSIG(status);
  }
  return result;
}

// A hard link needs no room; a copy is the way out when the temporary
// folder lies on another file system.
TTranslator::TTranslator() {
  namespace fs = std::filesystem;
  const fs::path exe(VEXNOR_EXE);
  const fs::path linked = fs::path(folder_.Path()) / exe.filename();
  std::error_code error;
  fs::create_hard_link(exe, linked, error);
  if (error) {
    fs::copy_file(exe, linked, error);
  }
  // The data folder is copied recursively beside the linked executable. Any error here is left in
  // error and not checked.
  fs::copy(exe.parent_path() / "vex_data", fs::path(folder_.Path()) / "vex_data",
           fs::copy_options::recursive, error);
}

std::string TTranslator::Executable() const {
  // Rebuilds the same name the constructor linked, relying on Path() ending with "/".
  return folder_.Path() + std::filesystem::path(VEXNOR_EXE).filename().string();
}

TCommandResult TTranslator::Run(const std::vector<std::string>& arguments) const {
  std::string command = ShellQuote(Executable());
  for (const std::string& argument : arguments) {
    command += " " + ShellQuote(argument);
  }
  return RunCommand(command);
}

testing::AssertionResult HasLines(const std::string& text, const std::vector<std::string>& lines) {
  std::vector<std::string> all = Lines(text);
  // Tries every start position at which the expected lines still fit. With 5 lines and 2 expected,
  // at runs 0 to 3. An empty expected list succeeds at once.
  for (size_t at = 0; at + lines.size() <= all.size(); ++at) {
    if (std::equal(lines.begin(), lines.end(), all.begin() + static_cast<long>(at))) {
      return testing::AssertionSuccess();
    }
  }
  std::string wanted;
  for (const std::string& line : lines) {
    wanted += "  [" + line + "]\n";
  }
  return testing::AssertionFailure() << "lines not found in order:\n" << wanted << "in:\n" << text;
}

// "a\n\nb\n" gives {"a", "", "b"}: a final line end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string CardLine(const std::string& text, const std::string& columns73) {
  // A 10-character text gets 62 blanks, so columns73 begins in column 73. Text of 72 or more
  // characters gets no padding.
  return text + std::string(text.size() < 72 ? 72 - text.size() : 0, ' ') + columns73 + "\n";
}

std::string Kinds(const TTokenList& list) {
  std::string out;
  // Skips the first and last entries, the sentinels, so a list of size 2 or less yields "".
  for (size_t i = 1; i + 1 < list.size(); ++i) {
    out += KindName(list[i]->Kind) + " " + std::string(list[i]->Text) + "\n";
  }
  return out;
}

TAnalysedSource::TAnalysedSource(const std::string& source) {
  List = BuildTokenList(source, Reporter);
  AnalyseDeclarations(List, Vars, Reporter);
}

TPipeline::TPipeline(const std::string& source, TSourceForm form, TPass4::TBuilding building)
    : Form(form) {
  // The passes run in order: records, declarations, directives, then Pass 4. Building is set
  // before Run so that Run sees it.
  List = BuildTokenList(source, Reporter, form);
  AnalyseDeclarations(List, Vars, Reporter);
  ParseDirectives(List);
  Pass = std::make_unique<TPass4>(List, Vars, Regions, Reporter);
  Pass->Building = building;
  Pass->Run();
}

TGenContext ContextFor(const TPipeline& pipeline, TReporter& reporter) {
  TGenContext context(reporter);
  // The context keeps a pointer to the pipeline's regions, so the pipeline must outlive the
  // context.
  context.RegionList = &pipeline.Regions;
  context.SourceForm = pipeline.Form;
  context.SysVars = pipeline.Pass->SysVars;
  return context;
}
