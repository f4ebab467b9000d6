// Memory services on Linux.
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void BackWithMemory(void* bytes, size_t size) {
#if defined(MADV_POPULATE_WRITE)
  const long page = sysconf(_SC_PAGESIZE);
  if (bytes == nullptr || page <= 0) {
    return;
  }
  const uintptr_t pageSize = static_cast<uintptr_t>(page);
  const uintptr_t start = reinterpret_cast<uintptr_t>(bytes);
  const uintptr_t first = (start + pageSize - 1) / pageSize * pageSize;
  const uintptr_t end = (start + size) / pageSize * pageSize;
  if (end > first) {
    // Fails on kernels before 5.14; the pages then come one fault at a time.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
  }
#else
  (void)bytes;
  (void)size;
#endif
}

}  // namespace platform
