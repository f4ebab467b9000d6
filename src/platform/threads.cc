// POSIX threads that take no signals.
#include "platform/threads.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// With the sanitizers' allocator there is no such heap to prepare.
#if defined(__SANITIZE_ADDRESS__)
#define VEXNOR_THREAD_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXNOR_THREAD_HEAP 0
#endif
#endif
#if !defined(VEXNOR_THREAD_HEAP) && defined(__GLIBC__)
#define VEXNOR_THREAD_HEAP 1
#endif

// The memory a thread of the run may take, made ready at its start. A
// thread allocates from a heap of its own, which otherwise grows a page or
// two at a time, each step a system call that stops the other thread too.
void PrepareHeap() {
#if VEXNOR_THREAD_HEAP
  constexpr size_t kThreadHeap = size_t{32} << 20;
  // Taken and given back at once: the heap keeps its size.
  void* volatile block = std::malloc(kThreadHeap);
  std::free(block);
#endif
}

}  // namespace

std::thread StartSignalFreeThread(std::function<void()> work) {
  // A new thread starts with the signal mask of the thread that makes it.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread thread;
  try {
    thread = std::thread([work = std::move(work)] {
      PrepareHeap();
      work();
    });
  } catch (const std::system_error&) {
    thread = std::thread();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

// The other thread is mostly only a little behind: it is given the core a
// few times before this one sleeps in short steps.
size_t TProgress::AwaitBeyond(size_t have) const {
  for (int round = 0;; ++round) {
    const size_t count = Reached();
    if (count > have) {
      return count;
    }
    if (round < 64) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
}

}  // namespace platform
