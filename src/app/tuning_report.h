// The tuning report: for every region of a translated source and every
// problem size, the case the tuning chose (in words: its sub region and
// varied values, or its unrolling depths), its time and the time of case 1,
// read from the timing tables the tuning runs wrote; then where the output
// files are.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "regions/pass4.h"

// One measured case of a timing table.
struct TTimingRow {
  int64_t Size = 0;
  int32_t Case = 0;
  double Seconds = 0;
  std::string Mark;  // "chosen", "rejected" or "-"
};

// A timing table as the tuning drivers write it: the heading lines between
// the region's name and the column headings (without their "# "), the rows
// in measuring order, and, by size, the cases a fit chose without
// measuring them. Lines of no such form are skipped.
struct TTimingTable {
  std::vector<std::string> Notes;
  std::vector<TTimingRow> Rows;
  std::vector<std::pair<int64_t, int32_t>> FitChoices;
};

TTimingTable ReadTimingTable(const std::string& text);

// The report of the regions of sourcePath. The translator wrote its files
// into outputFolder, the program ran in runFolder and wrote its data files
// there; both end with "/".
std::string TuningReport(const TRegionList& regions, const std::string& sourcePath,
                         const std::string& outputFolder, const std::string& runFolder);
