// Huge-page blocks on Linux; elsewhere plain aligned blocks.
#include "platform/memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

void* TakeHugeBlock() {
  void* block = nullptr;
  if (posix_memalign(&block, kHugeBlock, kHugeBlock) != 0) {
    return nullptr;
  }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: where the system keeps huge pages off, the block is made of
  // small pages as before.
  madvise(block, kHugeBlock, MADV_HUGEPAGE);
#endif
  return block;
}

}  // namespace platform
