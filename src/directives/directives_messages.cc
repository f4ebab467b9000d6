// Texts of the directive messages.
#include "directives/directives_messages.h"

#include "platform/encoding.h"

using platform::Sjis;

namespace directives_messages {

namespace {

std::string Quoted(const std::string& directive, int32_t line) {
  return " [" + directive + "] Line = " + std::to_string(line);
}

}  // namespace

std::string UnknownWord(const std::string& word, const std::string& directive, int32_t line) {
  return Sjis("ディレクティブの語 ") + word + Sjis(" は使えません。") + Quoted(directive, line);
}

std::string MissingWord(const std::string& what, const std::string& directive, int32_t line) {
  return Sjis("ディレクティブに ") + what + Sjis(" がありません。") + Quoted(directive, line);
}

std::string NotAnInteger(const std::string& word, const std::string& directive, int32_t line) {
  return Sjis("ディレクティブの値 ") + word + Sjis(" が整数ではありません。") +
         Quoted(directive, line);
}

std::string UnknownKind(const std::string& word, const std::string& directive, int32_t line) {
  return Sjis("ディレクティブの種類 ") + word +
         Sjis(" は install, static, dynamic, select, pripro, postpro のいずれでもありません。") +
         Quoted(directive, line);
}

}  // namespace directives_messages
