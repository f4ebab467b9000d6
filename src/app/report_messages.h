// Texts of the tuning report (vexnor_report): its headings and lines, and
// what it says when it cannot report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_template.h"

namespace report_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

std::string Usage();
std::string CannotReadSource(const std::string& path, const std::string& reason);
// The translator's own error messages follow, one per line.
std::string SourceHasErrors(const std::string& path);
std::string Title(const std::string& source);
std::string NoRegions();

// A region's heading and the heading of its table; padding widens the
// column of the chosen case.
std::string RegionHeading(const std::string& kind, const std::string& name, int32_t cases,
                          const std::string& table);
std::string ColumnHeadings(const std::string& padding);
// A case: "case 3 (i unrolled 3 times)", or "case 1" when nothing tells
// the cases apart.
std::string CaseWithWords(int32_t number, const std::string& words);
std::string CaseNumber(int32_t number);
std::string NotACase(int32_t number);
std::string NoneChosen();
std::string NotMeasured();
std::string Rejected(const std::string& caseText, int64_t size);
std::string NoTable(const std::string& table);
std::string EmptyTable(const std::string& table);

// Where the files are.
std::string FilesHeading();
std::string TransformedSource(const std::string& path, const std::string& folder);
std::string ParameterFile(const std::string& path, const std::string& region);
std::string TimingTable(const std::string& path, const std::string& region);
std::string FittingFile(const std::string& path, const std::string& region);

}  // namespace report_messages
