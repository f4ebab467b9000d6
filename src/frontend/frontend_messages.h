// Messages of the Fortran front end, in CP932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_template.h"

namespace frontend_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

std::string TabFound();              // TAB文字が含まれています。
std::string TabLine(int32_t line);   // Line = <line>
std::string NoAssign();              // 式に'='がありません。
// **** <message> **** [ <statement> ]
std::string StatementError(const std::string& message, const std::string& statement);

}  // namespace frontend_messages
