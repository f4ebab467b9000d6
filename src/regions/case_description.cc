// Case numbers in words. Cases are numbered through the sub regions in
// order; inside one, the last varied name changes fastest. The candidates of
// an unroll region take the loops' depths the same way.
#include "regions/case_description.h"

#include <algorithm>
#include <array>

#include "regions/regions_messages.h"

namespace {

// The position of every varied entry of list in its range for the case at
// offset t (from 0), the last entry changing fastest.
std::array<int64_t, kMaxVaried> Positions(const TVariedList& list, int64_t t) {
  std::array<int64_t, kMaxVaried> positions{};
  for (int32_t u = std::min(list.VariedCount, kMaxVaried) - 1; u >= 0; --u) {
    size_t i = static_cast<size_t>(u);
    int64_t range =
        std::max<int64_t>(1, static_cast<int64_t>(list.VariedTo[i]) - list.VariedFrom[i] + 1);
    positions[i] = t % range;
    t /= range;
  }
  return positions;
}

// The words of every varied entry for the case at offset t, joined by ", ":
// words(u, position) gives those of entry u at its position in its range.
template <typename TWords>
std::string Joined(const TVariedList& list, int64_t t, TWords words) {
  const std::array<int64_t, kMaxVaried> positions = Positions(list, t);
  std::string text;
  for (int32_t u = 0; u < list.VariedCount && u < kMaxVaried; ++u) {
    size_t i = static_cast<size_t>(u);
    text += (text.empty() ? "" : ", ") + words(i, positions[i]);
  }
  return text;
}

// "nb=2, m=1".
std::string Values(const TVariedList& list, int64_t t) {
  return Joined(list, t, [&list](size_t i, int64_t position) {
    return regions_messages::CaseValue(list.VariedName[i], list.VariedFrom[i] + position);
  });
}

// "i unrolled 3 times, j not unrolled".
std::string Depths(const TVariedList& list, int64_t t) {
  return Joined(list, t, [&list](size_t i, int64_t position) {
    return position == 0 ? regions_messages::CaseNotUnrolled(list.VariedName[i])
                         : regions_messages::CaseUnrolled(list.VariedName[i], position + 1);
  });
}

}  // namespace

std::string CaseDescription(const TTuneRegion& region, int32_t k) {
  if (k < 1 || k > region.CaseCount) {
    return "";
  }
  int64_t t = k - 1;
  if (region.RegionType == RegionType::Unroll) {
    return Depths(region, t);
  }
  if (region.SubRegions.empty()) {
    return Values(region, t);
  }
  for (size_t j = 0; j < region.SubRegions.size(); ++j) {
    const TSubRegion& sub = *region.SubRegions[j];
    if (t < sub.CaseCount) {
      std::string values = Values(sub, t);
      return regions_messages::CaseSubRegion(static_cast<int64_t>(j) + 1) +
             (values.empty() ? "" : ", " + values);
    }
    t -= sub.CaseCount;
  }
  return "";
}
