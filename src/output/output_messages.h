// Messages of the output pass, in CP932.
#pragma once

#include <string>
#include <vector>

#include "platform/message_template.h"

namespace output_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

// The folder's or the file's path (and the reason) come after the message.
std::string CannotCreateFolder(const std::string& path);
std::string CannotOpenFile(const std::string& path, const std::string& reason);
std::string NamesOverlap(const std::string& name, const std::string& other);
std::string NameTakenByGeneratedCode(const std::string& variable, const std::string& region);
std::string RegionProgress(size_t k, size_t count);  // TuneRegion = k/N

}  // namespace output_messages
