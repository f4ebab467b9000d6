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
size_t TProgress::AwaitBeyond(size_t have, const std::function<bool()>& help) const {
  for (int round = 0;; ++round) {
    const size_t count = Reached();
    if (count > have) {
      return count;
    }
    if (help && help()) {
      round = 0;
      continue;
    }
    if (round < 64) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
}

TJobsAhead::TJobsAhead(size_t count, std::function<TAdmission(size_t)> admit,
                       std::function<void(size_t, size_t)> make)
    : admit_(std::move(admit)), make_(std::move(make)), states_(count, TState::Open) {}

bool TJobsAhead::TakeJob(size_t& job) {
  while (!stopping_ && next_ < states_.size()) {
    const TAdmission admission = admit_(next_);
    if (admission == TAdmission::NotYet) {
      return false;
    }
    job = next_++;
    if (admission == TAdmission::MakeAhead) {
      states_[job] = TState::Making;
      return true;
    }
    states_[job] = TState::AtItsTurn;
    changed_.notify_all();
  }
  return false;
}

void TJobsAhead::Make(size_t job, size_t thread) {
  make_(job, thread);
  std::lock_guard<std::mutex> lock(mutex_);
  states_[job] = TState::Made;
  changed_.notify_all();
}

void TJobsAhead::Work() {
  for (;;) {
    size_t job = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      while (!TakeJob(job)) {
        if (stopping_ || next_ >= states_.size()) {
          return;
        }
        changed_.wait(lock);
      }
    }
    try {
      Make(job, 1);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      failure_ = std::current_exception();
      states_[job] = TState::Failed;
      changed_.notify_all();
      return;
    }
  }
}

bool TJobsAhead::AwaitTurn(size_t k) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    TState& state = states_[k];
    if (state == TState::Made) {
      return true;
    }
    if (state == TState::Failed) {
      std::exception_ptr failure = failure_;
      lock.unlock();
      std::rethrow_exception(failure);
    }
    if (state == TState::AtItsTurn) {
      return false;
    }
    if (state == TState::Open) {  // not taken yet: it is next
      next_ = k + 1;
      state = TState::AtItsTurn;
      return false;
    }
    size_t job = 0;
    if (TakeJob(job)) {
      lock.unlock();
      Make(job, 0);
      lock.lock();
      continue;
    }
    changed_.wait(lock);
  }
}

}  // namespace platform
