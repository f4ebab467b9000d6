// Threads of the run beside its own.
#pragma once

#include <functional>
#include <thread>

namespace platform {

// Starts work on a thread that takes no signals, so that close requests and
// the file size limit still reach the run's own thread. The thread returned
// is not joinable when none could be started.
std::thread StartSignalFreeThread(std::function<void()> work);

}  // namespace platform
