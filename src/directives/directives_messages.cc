// Texts of the directive messages.
#include "directives/directives_messages.h"

#include "platform/encoding.h"

using platform::Sjis;

namespace directives_messages {

// Each template is built by calling its own message function with slot values as arguments, so it
// holds the same text that function writes, with slots where the words and the line number go.
std::vector<platform::TMessageTemplate> Templates() {
  const std::string& s = platform::kTextSlot;
  const int32_t d = platform::kNumberSlot;
  return platform::MessageTemplates({
      {"UnknownWord", UnknownWord(s, s, d)},
      {"MissingWord", MissingWord(s, s, d)},
      {"NotAnInteger", NotAnInteger(s, s, d)},
      {"UnknownKind", UnknownKind(s, s, d)},
  });
}

std::string UnknownWord(const std::string& word, const std::string& directive, int32_t line) {
  // Only the fixed Japanese parts pass through Sjis; word, directive and the line number are
  // appended as they come.
  return Sjis("ディレクティブの語 ") + word + Sjis(" は使えません。 [") + directive +
         "] Line = " + std::to_string(line);
}

std::string MissingWord(const std::string& what, const std::string& directive, int32_t line) {
  return Sjis("ディレクティブに ") + what + Sjis(" がありません。 [") + directive +
         "] Line = " + std::to_string(line);
}

std::string NotAnInteger(const std::string& word, const std::string& directive, int32_t line) {
  return Sjis("ディレクティブの値 ") + word + Sjis(" が整数ではありません。 [") + directive +
         "] Line = " + std::to_string(line);
}

std::string UnknownKind(const std::string& word, const std::string& directive, int32_t line) {
  return Sjis("ディレクティブの種類 ") + word +
         Sjis(" は install, static, dynamic, select, setup, pripro, postpro "
              "のいずれでもありません。 [") +
         directive + "] Line = " + std::to_string(line);
}

}  // namespace directives_messages
