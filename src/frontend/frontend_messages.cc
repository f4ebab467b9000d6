// Texts of the front end's messages.
#include "frontend/frontend_messages.h"

#include "platform/encoding.h"

namespace frontend_messages {

// Each template pairs a message name with the text its function gives when called with the text
// slot or the number slot in place of its arguments.
std::vector<platform::TMessageTemplate> Templates() {
  const std::string& s = platform::kTextSlot;
  const int32_t d = platform::kNumberSlot;
  return platform::MessageTemplates({
      {"TabFound", TabFound()},
      {"NoAssign", NoAssign()},
      {"TabLine", TabLine(d)},
      {"StatementError", StatementError(s, s)},
  });
}

// The Japanese texts go through platform::Sjis to give the CP932 bytes the header says every
// message uses.
std::string TabFound() { return platform::Sjis("TAB文字が含まれています。"); }

std::string NoAssign() { return platform::Sjis("式に'='がありません。"); }

std::string TabLine(int32_t line) { return "Line = " + std::to_string(line); }

// For example, StatementError("bad", "X = 1") gives "**** bad **** [ X = 1 ]".
std::string StatementError(const std::string& message, const std::string& statement) {
  return "**** " + message + " **** [ " + statement + " ]";
}

}  // namespace frontend_messages
