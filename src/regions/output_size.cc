// The estimate of what the candidates of a region write.
#include "regions/output_size.h"

#include <array>
#include <unordered_map>

#include "frontend/do_loops.h"

namespace {

// The bytes a statement copy adds where it names the index of an unrolled
// loop ("I" becomes "I+3").
constexpr double kIndexGrowth = 3;
// Blanks a select case puts before each copied line, about a tenth.
constexpr double kCaseIndent = 1.1;
// A case of a select region: "        case(k)".
constexpr double kCaseLine = 16;
// A routine of an unroll candidate without its variables: its call in the
// dispatcher, the SUBROUTINE, RETURN and END lines.
constexpr double kCandidateRoutine = 160;

int64_t RangeOf(const TVariedList& list, int32_t u) {
  const size_t k = static_cast<size_t>(u);
  const int64_t range = static_cast<int64_t>(list.VariedTo[k]) - list.VariedFrom[k] + 1;
  return range < 1 ? 1 : range;
}

// The bytes of the records from first to last that a candidate copies.
double SourceBytes(const TTuneRegion& region, int32_t first, int32_t last) {
  const TTokenList& list = *region.TokenList;
  double bytes = 0;
  for (int32_t i = first; i <= last && i >= 0 && static_cast<size_t>(i) < list.size(); ++i) {
    const TToken& record = *list[static_cast<size_t>(i)];
    bytes += record.Script ? 0 : static_cast<double>(record.SrcText.size());
  }
  return bytes;
}

// The heading, declarations and call of one unroll candidate: the argument
// list written twice and a declaration per variable.
double CandidateRoutineBytes(const TTuneRegion& region) {
  const TTokenList& list = *region.TokenList;
  double bytes = kCandidateRoutine + 2.0 * static_cast<double>(region.RoutineName.size());
  for (const TRegionVar& entry : region.RegionVars) {
    const double name = static_cast<double>(entry.Name.size());
    bytes += (entry.Passed ? 2 * (name + 2) : 0) + name + 12;
    const TValData& var = *entry.Var;
    if (var.DimStart >= 0 && var.DimEnd >= var.DimStart &&
        static_cast<size_t>(var.DimEnd) < list.size()) {
      for (int32_t i = var.DimStart; i <= var.DimEnd; ++i) {
        bytes += static_cast<double>(list[static_cast<size_t>(i)]->SrcText.size());
      }
    }
  }
  return bytes;
}

// Unroll regions. Over all cases, a statement inside the loops of mask M is
// written prod(u in M) S(u) * prod(u not in M) n(u) times, where n(u) is the
// number of depths of variable u and S(u) the copies its loop writes summed
// over them: 1 at depth 1, d + 1 at depth d >= 2.
double UnrollBytes(const TTuneRegion& region) {
  const TTokenList& list = *region.TokenList;
  const int32_t count = region.VariedCount < kMaxVaried ? region.VariedCount : kMaxVaried;
  std::array<int32_t, kMaxVaried> first{};
  std::array<int32_t, kMaxVaried> last{};
  for (int32_t u = 0; u < count; ++u) {
    const size_t k = static_cast<size_t>(u);
    first[k] = last[k] = -1;
    const TToken* doToken = region.DoToken[k];
    if (doToken == nullptr) {
      continue;
    }
    const TDoLoop loop = DescribeDoLoop(list, doToken->Index);
    first[k] = loop.BodyStart;
    last[k] = loop.Terminal < 0   ? region.EndIndex
              : loop.TerminalRuns ? loop.TerminalEnd
                                  : loop.Terminal - 1;
  }
  std::unordered_map<uint32_t, double> bytesOfMask;
  for (int32_t i = region.StartIndex; i <= region.EndIndex; ++i) {
    const TToken& record = *list[static_cast<size_t>(i)];
    if (record.Script) {
      continue;
    }
    uint32_t mask = 0;
    double bytes = static_cast<double>(record.SrcText.size());
    for (int32_t u = 0; u < count; ++u) {
      const size_t k = static_cast<size_t>(u);
      if (first[k] <= i && i <= last[k]) {
        mask |= 1u << u;
        const TToken* index = region.IndexVarToken[k];
        if (index != nullptr && index->Var != nullptr && record.Var == index->Var) {
          bytes += kIndexGrowth;
        }
      }
    }
    bytesOfMask[mask] += bytes;
  }
  double total = 0;
  for (const auto& [mask, bytes] : bytesOfMask) {
    double copies = 1;
    for (int32_t u = 0; u < count; ++u) {
      const double n = static_cast<double>(RangeOf(region, u));
      copies *= (mask >> u & 1u) != 0 ? n * (n + 1) / 2 + n - 1 : n;
    }
    total += bytes * copies;
  }
  return total + static_cast<double>(region.CaseCount) * CandidateRoutineBytes(region);
}

// Select regions: each case writes the statements outside the sub regions
// and those of its own sub region.
double SelectBytes(const TTuneRegion& region) {
  const double whole = SourceBytes(region, region.StartIndex, region.EndIndex);
  if (region.SubRegions.empty()) {
    return static_cast<double>(region.CaseCount) * (whole * kCaseIndent + kCaseLine);
  }
  double common = whole;
  for (const auto& sub : region.SubRegions) {
    common -= SourceBytes(region, sub->StartIndex, sub->EndIndex);
  }
  double total = 0;
  for (const auto& sub : region.SubRegions) {
    const double own = SourceBytes(region, sub->StartIndex, sub->EndIndex);
    total += static_cast<double>(sub->CaseCount) * ((common + own) * kCaseIndent + kCaseLine);
  }
  return total;
}

}  // namespace

double EstimatedOutputBytes(const TTuneRegion& region) {
  return region.RegionType == RegionType::Unroll ? UnrollBytes(region) : SelectBytes(region);
}
