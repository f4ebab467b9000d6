// Messages about directive lines whose words do not fit the form of their
// keyword, in CP932. Each ends with the directive line in brackets and its
// line number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_template.h"

namespace directives_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

// ディレクティブの語 <word> は使えません。 [<directive>] Line = <line>
std::string UnknownWord(const std::string& word, const std::string& directive, int32_t line);
// ディレクティブに <what> がありません。 [<directive>] Line = <line>
std::string MissingWord(const std::string& what, const std::string& directive, int32_t line);
// ディレクティブの値 <word> が整数ではありません。 [<directive>] Line = <line>
std::string NotAnInteger(const std::string& word, const std::string& directive, int32_t line);
// ディレクティブの種類 <word> は install, static, dynamic, select, setup, pripro,
// postpro のいずれでもありません。 [<directive>] Line = <line>
std::string UnknownKind(const std::string& word, const std::string& directive, int32_t line);

}  // namespace directives_messages
