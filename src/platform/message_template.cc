// Number slots of message templates.
#include "platform/message_template.h"

namespace platform {

// Each occurrence of kNumberSlot's decimal digits becomes "%d"; the search resumes at at + 2, just
// past the inserted "%d".
std::vector<TMessageTemplate> MessageTemplates(std::vector<TMessageTemplate> messages) {
  const std::string number = std::to_string(kNumberSlot);
  for (TMessageTemplate& message : messages) {
    for (size_t at = message.Text.find(number); at != std::string::npos;
         at = message.Text.find(number, at + 2)) {
      message.Text.replace(at, number.size(), "%d");
    }
  }
  return messages;
}

}  // namespace platform
