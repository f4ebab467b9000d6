// Memory services on Linux.
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/threads.h"

namespace platform {

namespace {

// Advises the system on the whole pages inside [bytes, bytes + size).
void AdviseWholePages(void* bytes, size_t size, int advice) {
  const long page = sysconf(_SC_PAGESIZE);
  if (bytes == nullptr || page <= 0) {
    return;
  }
  const uintptr_t pageSize = static_cast<uintptr_t>(page);
  const uintptr_t start = reinterpret_cast<uintptr_t>(bytes);
  const uintptr_t first = (start + pageSize - 1) / pageSize * pageSize;
  const uintptr_t end = (start + size) / pageSize * pageSize;
  if (end > first) {
    madvise(reinterpret_cast<void*>(first), end - first, advice);
  }
}

}  // namespace

void BackWithMemory(void* bytes, size_t size) {
#if defined(MADV_POPULATE_WRITE)
  // Fails on kernels before 5.14; the pages then come one fault at a time.
  AdviseWholePages(bytes, size, MADV_POPULATE_WRITE);
#else
  (void)bytes;
  (void)size;
#endif
}

void GiveBackMemory(void* bytes, size_t size) { AdviseWholePages(bytes, size, MADV_DONTNEED); }

namespace {

// The thread that backs blocks with memory beside the run.
class TBacker {
 public:
  // Started on first use; null when no thread can be started.
  static TBacker* Get() {
    static TBacker* const backer = Start();  // never ends before the process
    return backer;
  }

  void Ask(void* bytes, size_t size, bool giveBack) {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back({bytes, size, giveBack});
    changed_.notify_one();
  }

 private:
  struct TAsked {
    void* Bytes;
    size_t Size;
    bool GiveBack;
  };

  static TBacker* Start() {
    auto* backer = new TBacker();
    if (!StartEndlessThread([backer] { backer->Run(); })) {
      delete backer;
      return nullptr;
    }
    return backer;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !asked_.empty(); });
      const TAsked asked = asked_.front();
      asked_.pop_front();
      lock.unlock();
      if (asked.GiveBack) {
        GiveBackMemory(asked.Bytes, asked.Size);
      } else {
        BackWithMemory(asked.Bytes, asked.Size);
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TAsked> asked_;
};

}  // namespace

void BackWithMemoryBeside(void* bytes, size_t size) {
  if (TBacker* backer = TBacker::Get()) {
    backer->Ask(bytes, size, false);
  }
}

void GiveBackMemoryBeside(void* bytes, size_t size) {
  if (TBacker* backer = TBacker::Get()) {
    backer->Ask(bytes, size, true);
  } else {
    GiveBackMemory(bytes, size);
  }
}

}  // namespace platform
