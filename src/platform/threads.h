// Threads of the run beside its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <thread>

namespace platform {

// Starts work on a thread that takes no signals, so that close requests and
// the file size limit still reach the run's own thread. The thread returned
// is not joinable when none could be started.
std::thread StartSignalFreeThread(std::function<void()> work);

// How far a pass at work on one thread has come, for a thread that reads
// what it made so far: a count of records that only grows. What the pass
// wrote before reaching a count is seen by a thread that saw the count.
class TProgress {
 public:
  static constexpr size_t kAll = std::numeric_limits<size_t>::max();

  void Reach(size_t count) { count_.store(count, std::memory_order_release); }
  // Reaches everything: the pass is done, or has given up.
  void Complete() { Reach(kAll); }
  size_t Reached() const { return count_.load(std::memory_order_acquire); }
  // The count, once it is beyond have; waits for it meanwhile.
  size_t AwaitBeyond(size_t have) const;

 private:
  std::atomic<size_t> count_{0};
};

// Completes a progress when it goes out of scope, the pass's work done or
// left by an exception, so that no reader waits for ever.
class TCompleteOnExit {
 public:
  explicit TCompleteOnExit(TProgress& progress) : progress_(progress) {}
  ~TCompleteOnExit() { progress_.Complete(); }
  TCompleteOnExit(const TCompleteOnExit&) = delete;
  TCompleteOnExit& operator=(const TCompleteOnExit&) = delete;

 private:
  TProgress& progress_;
};

}  // namespace platform
