// POSIX threads that take no signals.
#include "platform/threads.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <utility>

namespace platform {

std::thread StartSignalFreeThread(std::function<void()> work) {
  // A new thread starts with the signal mask of the thread that makes it.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread thread;
  try {
    thread = std::thread(std::move(work));
  } catch (const std::system_error&) {
    thread = std::thread();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace platform
