// Large blocks for the records a big source makes by the hundred thousand.
#pragma once

#include <cstddef>

namespace platform {

// The size of the blocks TakeHugeBlock gives: one huge page.
constexpr size_t kHugeBlock = 2 * 1024 * 1024;

// A block of kHugeBlock bytes, aligned to its size and marked for the
// system to back it with one huge page, so that filling it costs one page
// fault instead of five hundred. The process keeps it to its end. Null when
// no block can be had.
void* TakeHugeBlock();

}  // namespace platform
