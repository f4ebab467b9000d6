// Messages of the visualization pass.
#pragma once

#include <string>
#include <vector>

#include "platform/message_template.h"

namespace visual_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

std::string CannotCreate(const std::string& path);  // File Create Err <path>
std::string CannotCopy(const std::string& path);    // File Copy Err <path>
std::string CannotOpen(const std::string& path);    // File Open Err <path>

}  // namespace visual_messages
