// Texts of the file services' reasons.
#include "platform/platform_messages.h"

namespace platform_messages {

// Neither text holds a number slot, so MessageTemplates returns them unchanged, paired with their
// function names.
std::vector<platform::TMessageTemplate> Templates() {
  return platform::MessageTemplates({
      {"SymbolicLink", SymbolicLink()},
      {"NotAFile", NotAFile()},
  });
}

std::string SymbolicLink() { return "it is a symbolic link, which is not followed"; }

std::string NotAFile() { return "it is not a regular file"; }

}  // namespace platform_messages
