// Texts of the tuning report.
#include "app/report_messages.h"

namespace report_messages {

// As in app_messages, each message is built with slot values and keyed by its function's name, and
// every function of this namespace has one entry.
std::vector<platform::TMessageTemplate> Templates() {
  // RegionHeading takes the text slot for its kind, name and table, and the number slot for its
  // case count, in parameter order.
  const std::string& s = platform::kTextSlot;
  // Rejected's int64_t size takes this int32_t slot widened.
  const int32_t d = platform::kNumberSlot;
  return platform::MessageTemplates({
      {"Usage", Usage()},
      {"CannotReadSource", CannotReadSource(s, s)},
      {"SourceHasErrors", SourceHasErrors(s)},
      {"Title", Title(s)},
      {"NoRegions", NoRegions()},
      {"RegionHeading", RegionHeading(s, s, d, s)},
      {"ColumnHeadings", ColumnHeadings(s)},
      {"CaseWithWords", CaseWithWords(d, s)},
      {"CaseNumber", CaseNumber(d)},
      {"NotACase", NotACase(d)},
      {"NoneChosen", NoneChosen()},
      {"NotMeasured", NotMeasured()},
      {"Rejected", Rejected(s, d)},
      {"NoTable", NoTable(s)},
      {"EmptyTable", EmptyTable(s)},
      {"FilesHeading", FilesHeading()},
      {"TransformedSource", TransformedSource(s, s)},
      {"ParameterFile", ParameterFile(s, s)},
      {"TimingTable", TimingTable(s, s)},
      {"FittingFile", FittingFile(s, s)},
  });
}

// report_main prints this to standard output for --help and exits with 0. With no argument or more
// than two, it prints it to standard error and exits with 1.
std::string Usage() {
  return "Usage: vexnor_report SOURCE [FOLDER]\n"
         "\n"
         "Shows what the tuning of a translated and run program chose: for every\n"
         "region of SOURCE and every problem size, the chosen case, its time and\n"
         "the time of case 1, from the timing tables Vexnor_<Kind><name>Times.dat\n"
         "in FOLDER, the folder the program ran in (by default the folder Vexnor\n"
         "beside SOURCE); then where the output files are.\n";
}

std::string CannotReadSource(const std::string& path, const std::string& reason) {
  return "vexnor_report: cannot read " + path + " (" + reason + ")";
}

// The colon leads on to the pass errors, which report_main prints one per line in UTF-8.
std::string SourceHasErrors(const std::string& path) {
  return "vexnor_report: the translator reports errors in " + path + ":";
}

std::string Title(const std::string& source) { return "Tuning report of " + source; }

std::string NoRegions() { return "The source has no tuning region."; }

// For kind "dynamic", name "R", 3 cases and table "T.dat", this gives "dynamic region R, 3 cases
// (T.dat)".
std::string RegionHeading(const std::string& kind, const std::string& name, int32_t cases,
                          const std::string& table) {
  return kind + " region " + name + ", " + std::to_string(cases) + " cases (" + table + ")";
}

// The padding goes right after "chosen case", so the caller widens that column's heading by the
// padding's length.
std::string ColumnHeadings(const std::string& padding) {
  return "      size  chosen case" + padding + "      seconds  case 1 seconds";
}

std::string CaseWithWords(int32_t number, const std::string& words) {
  return "case " + std::to_string(number) + " (" + words + ")";
}

std::string CaseNumber(int32_t number) { return "case " + std::to_string(number); }

std::string NotACase(int32_t number) {
  return "case " + std::to_string(number) + " (no case of this region: translate and run again)";
}

std::string NoneChosen() { return "none chosen"; }

// A single dash stands in the place of a time.
std::string NotMeasured() { return "-"; }

// Rejected("case 2", 1000) gives "  case 2 rejected by verification at size 1000", indented two
// spaces like the other lines under a region.
std::string Rejected(const std::string& caseText, int64_t size) {
  return "  " + caseText + " rejected by verification at size " + std::to_string(size);
}

std::string NoTable(const std::string& table) {
  return "  no timing table " + table + ": the program has not tuned this region in this folder";
}

std::string EmptyTable(const std::string& table) {
  return "  " + table + " lists no measured case";
}

std::string FilesHeading() { return "Files"; }

// The folder is joined straight to "Vexnor_*Routines.f", so it needs its trailing separator:
// "dir/Vexnor/" gives "dir/Vexnor/Vexnor_*Routines.f".
std::string TransformedSource(const std::string& path, const std::string& folder) {
  return "  " + path + ": the transformed source; it includes the generated routines " + folder +
         "Vexnor_*Routines.f";
}

std::string ParameterFile(const std::string& path, const std::string& region) {
  return "  " + path + ": the chosen case per problem size of " + region +
         ", which later runs read";
}

std::string TimingTable(const std::string& path, const std::string& region) {
  return "  " + path + ": the time of every measured case of " + region;
}

std::string FittingFile(const std::string& path, const std::string& region) {
  return "  " + path + ": the fitted costs of " + region + ", from which later runs choose";
}

}  // namespace report_messages
