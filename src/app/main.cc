// Entry point: one run over the source file named on the command line, with
// the terminal as the log window. Exits 0 when the run reported no error.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app_messages.h"
#include "app/main_form.h"
#include "platform/files.h"
#include "platform/terminal_window.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // A run builds its data up and frees little before it ends: large blocks
  // come from the heap as small ones do, and freed memory stays with the
  // process, so that it is taken again without new page faults.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(app_messages::Usage().c_str(), stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::fputs(app_messages::Version(VEXNOR_VERSION).c_str(), stdout);
    return 0;
  }
  try {
    platform::TTerminalWindow window;
    TMainF form(window, platform::ExecutableFolder());
    form.FormCreate(args);
    form.FormActivate();
    int status = form.ErrorFlag ? 1 : 0;
    // The process ends here. The records and regions of a large source are
    // hundreds of thousands of allocations: they go back with the process
    // instead of one at a time, once the run log is closed, no temporary is
    // left and every line has reached the terminal.
    form.LogFile.Close();
    platform::RemoveTemporaryFilesNow();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fputs(app_messages::InternalError(e.what()).c_str(), stderr);
    return 1;
  }
}
