// The tuning report, read from the timing tables beside the parameter files.
#include "app/tuning_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "output/pass5.h"
#include "platform/files.h"
#include "regions/case_description.h"
#include "app/report_messages.h"

namespace {

// The whole text as a number of the type, or false.
bool ReadInteger(const std::string& text, int64_t& value) {
  // An empty text must be refused here, because strtoll would read nothing, leave end at the start
  // and so pass the whole-text check below with a value of 0.
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  // errno is cleared so that only an ERANGE from this strtoll call counts; the end check refuses
  // trailing characters, so "12x" fails while "12" gives 12.
  errno = 0;
  long long read = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) {
    return false;
  }
  value = read;
  return true;
}

// Narrows a whole-text integer to a case number; a value such as 3000000000 reads as an integer
// but is refused as out of int32_t range.
bool ReadCase(const std::string& text, int32_t& value) {
  int64_t read = 0;
  if (!ReadInteger(text, read) || read < INT32_MIN || read > INT32_MAX) {
    return false;
  }
  value = static_cast<int32_t>(read);
  return true;
}

// A row is exactly four blank-separated fields: size, case, seconds and mark, as in "1000 3
// 1.234E-03 chosen"; a fifth field or a missing one refuses the line.
bool ReadRow(const std::string& line, TTimingRow& row) {
  std::istringstream fields(line);
  std::string size, number, seconds, rest;
  if (!(fields >> size >> number >> seconds >> row.Mark) || (fields >> rest)) {
    return false;
  }
  char* end = nullptr;
  // The seconds field must be used up by strtod, just as size and case must be by ReadInteger.
  row.Seconds = std::strtod(seconds.c_str(), &end);
  return end == seconds.c_str() + seconds.size() && ReadInteger(size, row.Size) &&
         ReadCase(number, row.Case);
}

// "# at size <n>, the fit chose case <k>".
bool ReadFitChoice(const std::string& line, std::pair<int64_t, int32_t>& choice) {
  // For "# at size 500, the fit chose case 4" this gives (500, 4); the chose < kAt.size() test
  // keeps the size's substring length from going negative.
  static const std::string kAt = "# at size ";
  static const std::string kChose = ", the fit chose case ";
  const size_t chose = line.find(kChose);
  if (line.compare(0, kAt.size(), kAt) != 0 || chose == std::string::npos || chose < kAt.size()) {
    return false;
  }
  return ReadInteger(line.substr(kAt.size(), chose - kAt.size()), choice.first) &&
         ReadCase(line.substr(chose + kChose.size()), choice.second);
}

// Three decimals in exponent form, so 0.001234 prints as "1.234E-03".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3E", seconds);
  return text;
}

// Text already as wide as the width or wider comes back unchanged, so a long value widens its
// column instead of being cut.
std::string PadRight(const std::string& text, size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

std::string PadLeft(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// One region's part of the report, from its timing table.
class TRegionReport {
 public:
  TRegionReport(const TTuneRegion& region, const TTimingTable& table)
      : region_(region), table_(table) {}

  // Rows of the same size that follow each other form one size entry; a size that comes back after
  // another starts a new entry. A rejected case is listed once, at the size of its first
  // rejection. The entries point into table_.Rows, so the table must outlive this object.
  std::string Write(const std::string& tableName) {
    for (const TTimingRow& row : table_.Rows) {
      if (sizes_.empty() || sizes_.back().Size != row.Size) {
        sizes_.push_back({row.Size});
      }
      TSize& size = sizes_.back();
      if (row.Case == 1) {
        size.CaseOne = &row;
      }
      if (row.Mark == "chosen") {
        size.Chosen = &row;
        size.ChosenCase = row.Case;
      }
      if (row.Mark == "rejected" && seenRejected_.insert(row.Case).second) {
        rejected_.push_back(row.Case);
        rejectedAt_.push_back(row.Size);
      }
    }
    // Runs after the rows are grouped, so a fit's choice overrides any measured "chosen" row of
    // that size.
    ApplyFitChoices();
    return Lines(tableName);
  }

 private:
  // Chosen and CaseOne point to rows of the table; null means no such row at that size.
  struct TSize {
    int64_t Size = 0;
    const TTimingRow* Chosen = nullptr;
    const TTimingRow* CaseOne = nullptr;
    int32_t ChosenCase = 0;  // 0: none
  };

  // A fit's choice of a case it did not measure.
  void ApplyFitChoices() {
    // When a size appears in more than one entry, the later index overwrites the earlier, so a fit
    // choice lands on the last entry of that size.
    std::unordered_map<int64_t, size_t> place;
    for (size_t k = 0; k < sizes_.size(); ++k) {
      place[sizes_[k].Size] = k;
    }
    for (const auto& [at, number] : table_.FitChoices) {
      auto found = place.find(at);
      if (found != place.end()) {
        // Chosen is cleared so that the time column shows NotMeasured rather than the time of a
        // case the fit did not pick.
        sizes_[found->second].ChosenCase = number;
        sizes_[found->second].Chosen = nullptr;
      }
    }
  }

  // Numbers outside 1..CaseCount get NotACase; a case with no describing words gets only its
  // number.
  std::string CaseText(int32_t number) const {
    if (number < 1 || number > region_.CaseCount) {
      return report_messages::NotACase(number);
    }
    const std::string words = CaseDescription(region_, number);
    return words.empty() ? report_messages::CaseNumber(number)
                         : report_messages::CaseWithWords(number, words);
  }

  // The chosen column is as wide as "chosen case" (11) or its longest text: with a longest text of
  // 25 characters, ColumnHeadings gets 14 blanks. Notes are written even when the table has no
  // rows.
  std::string Lines(const std::string& tableName) const {
    std::string out;
    for (const std::string& note : table_.Notes) {
      out += "  " + note + "\n";
    }
    std::vector<std::string> chosen;
    size_t width = std::string("chosen case").size();
    for (const TSize& size : sizes_) {
      chosen.push_back(size.ChosenCase == 0 ? report_messages::NoneChosen()
                                            : CaseText(size.ChosenCase));
      width = std::max(width, chosen.back().size());
    }
    if (sizes_.empty()) {
      return out + report_messages::EmptyTable(tableName) + "\n";
    }
    out += report_messages::ColumnHeadings(
               std::string(width - std::string("chosen case").size(), ' ')) +
           "\n";
    const std::string none = report_messages::NotMeasured();
    for (size_t k = 0; k < sizes_.size(); ++k) {
      const TSize& size = sizes_[k];
      // Columns: size right-aligned in 10, chosen case left-aligned, chosen time in 11, case 1
      // time in 14.
      out += PadLeft(std::to_string(size.Size), 10) + "  " + PadRight(chosen[k], width) + "  " +
             PadLeft(size.Chosen != nullptr ? Seconds(size.Chosen->Seconds) : none, 11) + "  " +
             PadLeft(size.CaseOne != nullptr ? Seconds(size.CaseOne->Seconds) : none, 14) + "\n";
    }
    for (size_t k = 0; k < rejected_.size(); ++k) {
      out += report_messages::Rejected(CaseText(rejected_[k]), rejectedAt_[k]) + "\n";
    }
    return out;
  }

  const TTuneRegion& region_;
  const TTimingTable& table_;
  std::vector<TSize> sizes_;
  std::vector<int32_t> rejected_;
  std::unordered_set<int32_t> seenRejected_;
  std::vector<int64_t> rejectedAt_;
};

// The kind name, the region name and what are joined between "Vexnor_" and ".dat".
std::string DataFileName(const TTuneRegion& region, const char* what) {
  return "Vexnor_" + region.KindName + region.Name + what + ".dat";
}

// The files of the run folder that the tuning runs wrote, those there are.
std::string DataFiles(const TRegionList& regions, const std::string& runFolder) {
  std::string out;
  for (const auto& region : regions) {
    // Only the files that exist in the run folder are listed.
    const std::string param = runFolder + DataFileName(*region, "Param");
    if (platform::FileExists(param)) {
      out += report_messages::ParameterFile(param, region->Name) + "\n";
    }
    const std::string times = runFolder + DataFileName(*region, "Times");
    if (platform::FileExists(times)) {
      out += report_messages::TimingTable(times, region->Name) + "\n";
    }
    // The fitting file's name takes only the first letter of the kind name, and it is listed only
    // when the region has a nonzero FitMethod.
    const std::string fit =
        runFolder + region->Name + "_" + region->KindName.substr(0, 1) + "_LSM.dat";
    if (region->FitMethod != 0 && platform::FileExists(fit)) {
      out += report_messages::FittingFile(fit, region->Name) + "\n";
    }
  }
  return out;
}

}  // namespace

// A CR before the line end is dropped so that CRLF files read the same. Fit-choice lines are tried
// before other '#' lines, since they also begin with '#'. '#' lines after the first row are not
// kept as headings, and lines of no known form are skipped.
TTimingTable ReadTimingTable(const std::string& text) {
  TTimingTable table;
  std::vector<std::string> headings;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::pair<int64_t, int32_t> choice;
    TTimingRow row;
    if (ReadFitChoice(line, choice)) {
      table.FitChoices.push_back(choice);
    } else if (line.compare(0, 1, "#") == 0) {
      if (table.Rows.empty()) {
        headings.push_back(line.compare(0, 2, "# ") == 0 ? line.substr(2) : line.substr(1));
      }
    } else if (ReadRow(line, row)) {
      table.Rows.push_back(row);
    }
  }
  // Between the region's name and the column headings.
  if (headings.size() > 2) {
    // The first heading (the region's name) and the last (the column headings) are left out; with
    // two headings or fewer there are no notes.
    table.Notes.assign(headings.begin() + 1, headings.end() - 1);
  }
  return table;
}

std::string TuningReport(const TRegionList& regions, const std::string& sourcePath,
                         const std::string& outputFolder, const std::string& runFolder) {
  std::string out = report_messages::Title(sourcePath) + "\n";
  // Even with no regions, the files section below is still written.
  if (regions.empty()) {
    out += "\n" + report_messages::NoRegions() + "\n";
  }
  for (const auto& region : regions) {
    const std::string tableName = DataFileName(*region, "Times");
    out += "\n" +
           report_messages::RegionHeading(region->KindName, region->Name, region->CaseCount,
                                          tableName) +
           "\n";
    std::string text;
    std::string error;
    // A table that cannot be read gives NoTable; the reader's error text is not shown, and the
    // next region follows.
    if (!platform::ReadWholeFile(runFolder + tableName, text, error)) {
      out += report_messages::NoTable(runFolder + tableName) + "\n";
      continue;
    }
    const TTimingTable table = ReadTimingTable(text);
    // The temporary report holds references to table, which lives until the end of this loop pass.
    out += TRegionReport(*region, table).Write(tableName);
  }
  out += "\n" + report_messages::FilesHeading() + "\n";
  // The transformed source is named "Vexnor_" plus the source's file name, inside outputFolder.
  out += report_messages::TransformedSource(outputFolder + "Vexnor_" + FileNameOf(sourcePath),
                                            outputFolder) +
         "\n";
  return out + DataFiles(regions, runFolder);
}
