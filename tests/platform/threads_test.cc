// Jobs made ahead of their turns: every job is made once, the turns come in
// order, jobs left to their turn and those without room yet wait as the
// owner says, and a job that fails makes its turn fail.
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using platform::TJobsAhead;

TEST(JobsAhead, EachJobIsMadeOnceAndTheTurnsComeInOrder) {
  constexpr size_t kJobs = 400;
  std::vector<int> madeBy(kJobs, -1);
  size_t room = 3;  // jobs made ahead and not yet taken at their turn
  TJobsAhead* jobsPtr = nullptr;
  TJobsAhead jobs(
      kJobs,
      [&room](size_t job) {
        if (job % 7 == 0) {
          return TJobsAhead::TAdmission::AtItsTurn;
        }
        return room > 0 ? TJobsAhead::TAdmission::MakeAhead : TJobsAhead::TAdmission::NotYet;
      },
      [&madeBy, &room, &jobsPtr](size_t job, size_t thread) {
        madeBy[job] = static_cast<int>(thread);
        jobsPtr->Change([&room] { --room; });
      });
  jobsPtr = &jobs;
  std::thread second([&jobs] { jobs.Work(); });
  for (size_t k = 0; k < kJobs; ++k) {
    if (jobs.AwaitTurn(k)) {
      EXPECT_NE(madeBy[k], -1) << k;
      EXPECT_NE(k % 7, 0u) << k;
      jobs.Change([&room] { ++room; });
    } else {
      EXPECT_EQ(madeBy[k], -1) << k;  // nobody made it: it is made at its turn
    }
  }
  jobs.Stop();
  second.join();
  EXPECT_EQ(room, 3u);
}

TEST(JobsAhead, AFailedJobFailsItsTurn) {
  TJobsAhead jobs(
      3, [](size_t) { return TJobsAhead::TAdmission::MakeAhead; },
      [](size_t job, size_t) {
        if (job == 1) {
          throw std::runtime_error("job 1");
        }
      });
  jobs.Work();  // all ahead, on this thread, before the turns
  EXPECT_TRUE(jobs.AwaitTurn(0));
  EXPECT_THROW(jobs.AwaitTurn(1), std::runtime_error);
  // The work ended at the failure: the job after it is made at its turn.
  EXPECT_FALSE(jobs.AwaitTurn(2));
}

// Work given one after another, and two at once (one then runs on a thread
// of its own): each runs once, with every signal blocked, and is finished
// when joined.
TEST(SignalFreeThread, RunsTheWorkOnceAndIsFinishedWhenJoined) {
  std::atomic<int> runs{0};
  std::atomic<int> signalsTaken{0};
  auto work = [&runs, &signalsTaken] {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    if (!sigismember(&mask, SIGINT) || !sigismember(&mask, SIGTERM) ||
        !sigismember(&mask, SIGXFSZ)) {
      ++signalsTaken;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++runs;
  };
  for (int round = 0; round < 20; ++round) {
    platform::TThread one = platform::StartSignalFreeThread(work);
    ASSERT_TRUE(one.joinable());
    one.join();
    EXPECT_FALSE(one.joinable());
    EXPECT_EQ(runs.load(), 3 * round + 1);
    {
      platform::TThread a = platform::StartSignalFreeThread(work);
      platform::TThread b = platform::StartSignalFreeThread(work);
      EXPECT_TRUE(a.joinable() && b.joinable());
    }
    EXPECT_EQ(runs.load(), 3 * round + 3);
  }
  EXPECT_EQ(signalsTaken.load(), 0);
}

}  // namespace
