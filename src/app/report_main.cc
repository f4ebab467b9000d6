// vexnor_report: what the tuning of a translated program chose. Runs the
// translator's first four passes over the source for its regions, then
// reads the timing tables the program's tuning runs wrote.
#include <cstdio>
#include <string>
#include <vector>

#include "directives/directive_parser.h"
#include "frontend/declarations.h"
#include "frontend/pass1.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "regions/pass4.h"
#include "app/report_messages.h"
#include "app/tuning_report.h"

namespace {

// Keeps the errors of the passes; their progress lines are of no use here.
class TErrorList : public TReporter {
 public:
  void LogLine(const std::string&) override {}
  void ShowLine(const std::string&) override {}
  void ReportError(const std::string& text) override { Errors.push_back(text); }
  std::vector<std::string> Errors;
};

// "dir/Vexnor/" for "dir/prog.f", "Vexnor/" for "prog.f".
std::string OutputFolderOf(const std::string& sourcePath) {
  const size_t slash = sourcePath.find_last_of('/');
  return (slash == std::string::npos ? "" : sourcePath.substr(0, slash + 1)) + "Vexnor/";
}

std::string WithSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args.size() > 2 || args[0] == "--help") {
    std::fputs(report_messages::Usage().c_str(), args.empty() || args.size() > 2 ? stderr : stdout);
    return args.size() == 1 ? 0 : 1;
  }
  const std::string sourcePath = platform::UnifySeparators(args[0]);
  std::string source;
  std::string error;
  if (!platform::ReadWholeFile(sourcePath, source, error)) {
    std::fprintf(stderr, "%s\n", report_messages::CannotReadSource(sourcePath, error).c_str());
    return 1;
  }
  // The regions as the translator builds them.
  TErrorList reporter;
  TTokenList tokens = BuildTokenList(std::move(source), reporter, SourceFormOf(sourcePath));
  TValList vars;
  AnalyseDeclarations(tokens, vars, reporter);
  ParseDirectives(tokens);
  TRegionList regions;
  TPass4(tokens, vars, regions, reporter).Run();
  if (!reporter.Errors.empty()) {
    std::fprintf(stderr, "%s\n", report_messages::SourceHasErrors(sourcePath).c_str());
    for (const std::string& text : reporter.Errors) {
      std::fprintf(stderr, "%s\n", platform::ToUtf8(text).c_str());
    }
    return 1;
  }
  const std::string outputFolder = OutputFolderOf(sourcePath);
  const std::string runFolder = args.size() == 2 ? WithSlash(args[1]) : outputFolder;
  std::fputs(TuningReport(regions, sourcePath, outputFolder, runFolder).c_str(), stdout);
  return 0;
}
