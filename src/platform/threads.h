// Threads of the run beside its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// Work beside the run's own thread, on a thread that takes no signals, so
// that close requests and the file size limit still reach the run's own
// thread; joined as a std::thread is (and when it goes out of scope). The
// work mostly goes to the run's worker, a thread kept for one piece of work
// after another: a new thread of a virtual machine can take milliseconds
// to start. Not joinable when no thread could take the work.
class TThread {
 public:
  TThread() = default;
  ~TThread() { join(); }
  TThread(TThread&& other) noexcept { *this = std::move(other); }
  TThread& operator=(TThread&& other) noexcept;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  bool joinable() const { return job_ != nullptr || thread_.joinable(); }
  void join();

  struct TJob;

 private:
  friend TThread StartSignalFreeThread(std::function<void()> work);
  std::shared_ptr<TJob> job_;  // work on the worker
  std::thread thread_;         // or a thread of its own
};

TThread StartSignalFreeThread(std::function<void()> work);

// Starts the worker now, so that it is ready when the first work comes.
void StartWorker();

// Starts work that never ends on a thread of its own that takes no
// signals, detached; false when no thread could be started.
bool StartEndlessThread(std::function<void()> work);

// Jobs 0 to count-1, each made once, ahead of its turn: a second thread
// makes them in order (Work), and the thread that takes the turns
// (AwaitTurn) makes the next ones itself whenever it would wait. Before a
// job is taken, the owner says whether it is made ahead at all (or left
// to be made at its turn by the thread taking turns) and whether there is
// room for it yet; what admission reads is changed under the jobs' lock
// (Change), which wakes the waiting threads.
class TJobsAhead {
 public:
  enum class TAdmission : uint8_t { MakeAhead, AtItsTurn, NotYet };
  // make(job, thread) runs outside the lock, on thread 0 (the one taking
  // turns) or 1 (the one calling Work).
  TJobsAhead(size_t count, std::function<TAdmission(size_t)> admit,
             std::function<void(size_t, size_t)> make);

  // Makes jobs until none is left or Stop was called. A job that throws
  // ends the work; its turn throws the same.
  void Work();
  // Waits for job k's turn: true when it was made ahead, false when the
  // caller is to make it now. Makes later jobs meanwhile.
  bool AwaitTurn(size_t k);
  template <typename TChange>
  void Change(TChange change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change();
    changed_.notify_all();
  }
  // No more jobs are taken.
  void Stop() {
    Change([this] { stopping_ = true; });
  }

 private:
  enum class TState : uint8_t { Open, Making, Made, AtItsTurn, Failed };
  // Under the lock: the next job admitted, while there is one and room.
  bool TakeJob(size_t& job);
  void Make(size_t job, size_t thread);

  std::function<TAdmission(size_t)> admit_;
  std::function<void(size_t, size_t)> make_;
  std::vector<TState> states_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;  // the next job to take
  bool stopping_ = false;
  std::exception_ptr failure_;
};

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
  // The count, once it is beyond have; waits for it meanwhile, doing what
  // help does while it finds work that brings the count on (help returns
  // false when it found none).
  size_t AwaitBeyond(size_t have, const std::function<bool()>& help = {}) const;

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
