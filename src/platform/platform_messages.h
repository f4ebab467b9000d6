// Reasons the file services give for a file they cannot write, beside the
// system's own error texts.
#pragma once

#include <string>
#include <vector>

#include "platform/message_template.h"

namespace platform_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

std::string SymbolicLink();  // it is a symbolic link, which is not followed
std::string NotAFile();      // it is not a regular file

}  // namespace platform_messages
