// Which region names stand inside other region names: the control routines
// find a region by searching its name in the list of all names, so no name
// may be part of another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// For each name, the position of the first other name (in list order)
// that holds it as a part (byte for byte, letter case counting), or -1.
// Time grows with the total length of the names, not with their pairs.
std::vector<int32_t> FirstNamesHolding(const std::vector<std::string>& names);
