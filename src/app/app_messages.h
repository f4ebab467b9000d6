// Messages of the run driver and the log, in CP932.
#pragma once

#include <string>
#include <vector>

#include "platform/message_template.h"

namespace app_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

std::string ErrorPrefix();                          // *** Error ***
std::string Start();                                // **** Start ****
std::string SourceFileLine(const std::string& path);  // SrcFile ="<path>"
std::string SourceNotFound(const std::string& path);
std::string GiveCorrectFile();
std::string PassStart(int pass);                    // Pass<n> Start
std::string RegionHeading();
std::string RegionNumber(size_t index);
std::string End();                                  // **** End ****
std::string RunAborted();
std::string RunFailed();
std::string OutputUncertain();
std::string StoppingRun();
std::string CannotOpenLog(const std::string& path);
std::string CannotReadSource(const std::string& path, const std::string& reason);
std::string SourceTooLarge(const std::string& path);
// An output file that could not be completed or put in place.
std::string CannotWriteFile(const std::string& path, const std::string& reason);
// What --help and --version print, and what an unexpected failure says.
std::string Usage();
std::string Version(const std::string& version);     // vexnorscript <version>
std::string InternalError(const std::string& what);  // vexnorscript: <what>

}  // namespace app_messages
