// The messages of a subsystem as templates: each message function's text
// with its parameters shown as "%s" (a text) and "%d" (a number). Every
// messages file lists its messages this way, so that the user guide can be
// checked to explain each one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TMessageTemplate {
  std::string Name;  // the message function
  std::string Text;  // its text with the placeholders, in CP932
};

// What a message function is given for a text parameter.
inline const std::string kTextSlot = "%s";
// What it is given for a number parameter; MessageTemplates shows it as
// "%d". No message holds these digits of its own.
constexpr int32_t kNumberSlot = 975318642;

// The messages with every number slot written "%d".
std::vector<TMessageTemplate> MessageTemplates(std::vector<TMessageTemplate> messages);

}  // namespace platform
