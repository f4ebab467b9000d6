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

// A thread of its own that takes no signals: a new thread starts with the
// signal mask of the thread that makes it.
std::thread StartThread(std::function<void()> work) {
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

// How long a thread that waits for the other keeps its core busy before
// it sleeps: a core that sleeps can take milliseconds to wake on a
// virtual machine, and the run's steps follow each other closely.
constexpr auto kWorkerSpin = std::chrono::milliseconds(30);
constexpr auto kJoinSpin = std::chrono::milliseconds(2);

// Whether flag is set, looked at until it is or the time is over.
bool SpinUntil(const std::atomic<bool>& flag, std::chrono::steady_clock::duration time) {
  const auto until = std::chrono::steady_clock::now() + time;
  for (int round = 0;; ++round) {
    if (flag.load(std::memory_order_acquire)) {
      return true;
    }
    if ((round & 63) == 63 && std::chrono::steady_clock::now() >= until) {
      return false;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

}  // namespace

struct TThread::TJob {
  std::function<void()> Work;
  std::atomic<bool> Done{false};
  std::mutex Mutex;
  std::condition_variable Finished;
};

namespace {

// The worker: one thread that takes one piece of work at a time.
class TWorker {
 public:
  // Started on first use; null when no thread could be started.
  static TWorker* Get() {
    static TWorker* const worker = Start();  // runs until the process ends
    return worker;
  }

  // The work as a job of the worker, or null while it is busy.
  std::shared_ptr<TThread::TJob> TryTake(std::function<void()> work) {
    if (busy_.exchange(true, std::memory_order_acq_rel)) {
      return nullptr;
    }
    auto job = std::make_shared<TThread::TJob>();
    job->Work = std::move(work);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = job;
      posted_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
    return job;
  }

 private:
  static TWorker* Start() {
    auto* worker = new TWorker();
    if (!StartEndlessThread([worker] { worker->Run(); })) {
      delete worker;
      return nullptr;
    }
    return worker;
  }

  void Run() {
    for (;;) {
      if (!SpinUntil(posted_, kWorkerSpin)) {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return posted_.load(std::memory_order_acquire); });
      }
      std::shared_ptr<TThread::TJob> job;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job = std::move(job_);
        posted_.store(false, std::memory_order_relaxed);
      }
      job->Work();  // work given to a thread catches what it throws
      job->Work = nullptr;
      {
        std::lock_guard<std::mutex> lock(job->Mutex);
        job->Done.store(true, std::memory_order_release);
      }
      job->Finished.notify_all();
      busy_.store(false, std::memory_order_release);
    }
  }

  std::atomic<bool> busy_{false};  // a job is given and not finished
  std::atomic<bool> posted_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<TThread::TJob> job_;
};

}  // namespace

TThread& TThread::operator=(TThread&& other) noexcept {
  if (this != &other) {
    join();
    job_ = std::move(other.job_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void TThread::join() {
  if (job_ != nullptr) {
    if (!SpinUntil(job_->Done, kJoinSpin)) {
      std::unique_lock<std::mutex> lock(job_->Mutex);
      job_->Finished.wait(lock, [this] { return job_->Done.load(std::memory_order_acquire); });
    }
    job_.reset();
  }
  if (thread_.joinable()) {
    thread_.join();
  }
}

TThread StartSignalFreeThread(std::function<void()> work) {
  TThread thread;
  if (TWorker* worker = TWorker::Get()) {
    thread.job_ = worker->TryTake(work);
  }
  if (thread.job_ == nullptr) {
    thread.thread_ = StartThread(std::move(work));
  }
  return thread;
}

void StartWorker() { TWorker::Get(); }

bool StartEndlessThread(std::function<void()> work) {
  std::thread thread = StartThread(std::move(work));
  if (!thread.joinable()) {
    return false;
  }
  thread.detach();
  return true;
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
