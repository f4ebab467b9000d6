// Messages of the code generators, in CP932.
#pragma once

#include <cstdint>
#include <string>

namespace codegen_messages {

std::string ProblemSizeMissing();                     // parameter (N=)が設定されていません。
std::string CannotOpenSupportFile(const std::string& path);  // ファイル <path>が開けません。

// A fitting region beyond the bounds of the fitting arrays; the region's
// name comes last, in brackets.
std::string FittingCasesBeyondBound(int32_t cases, int32_t bound, const std::string& region);
std::string FittingSamplesBeyondBound(int32_t samples, int32_t bound, const std::string& region);
std::string FittingOrderOutside(int32_t order, int32_t bound, const std::string& region);

}  // namespace codegen_messages
