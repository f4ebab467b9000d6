// Texts of the visualization pass's messages.
#include "visual/visual_messages.h"

namespace visual_messages {

// Each message function is called with platform::kTextSlot in place of the path, so the template
// keeps a slot where the path goes, for example "File Open Err " followed by the slot.
std::vector<platform::TMessageTemplate> Templates() {
  const std::string& s = platform::kTextSlot;
  return platform::MessageTemplates({
      {"CannotCreate", CannotCreate(s)},
      {"CannotCopy", CannotCopy(s)},
      {"CannotOpen", CannotOpen(s)},
  });
}

std::string CannotCreate(const std::string& path) { return "File Create Err " + path; }

std::string CannotCopy(const std::string& path) { return "File Copy Err " + path; }

std::string CannotOpen(const std::string& path) { return "File Open Err " + path; }

}  // namespace visual_messages
