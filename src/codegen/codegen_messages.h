// Messages of the code generators, in CP932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_template.h"

namespace codegen_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

std::string ProblemSizeMissing();                     // parameter (N=)が設定されていません。
std::string CannotOpenSupportFile(const std::string& path);  // ファイル <path>が開けません。

// A fitting region beyond the bounds of the fitting arrays; the region's
// name comes last, in brackets.
std::string FittingCasesBeyondBound(int32_t cases, int32_t bound, const std::string& region);
std::string FittingSamplesBeyondBound(int32_t samples, int32_t bound, const std::string& region);
std::string FittingOrderOutside(int32_t order, int32_t bound, const std::string& region);

// リージョン <region> の文が、同じケースにコピーされない文番号 <label> を参照しています。
// [<statement>]
std::string LabelOutsideCopy(const std::string& region, const std::string& label,
                             const std::string& statement);
// リージョン <region> のケースに付ける文番号が足りません。
std::string NoFreeLabel(const std::string& region);
// Output Code <k> / <count>: the progress of a region's cases.
std::string CaseProgress(int32_t k, int32_t count);

// 文法解析エラー。ENDDOが見つからなかった。
std::string EndDoMissing();
// リージョン <region> の unroll 変数 <name> の DO ループがリージョンの中にありません。
std::string UnrollLoopMissing(const std::string& region, const std::string& name);
// リージョン <region> の unroll ループが、回数を数える DO ループではありません。 [<statement>]
std::string UnrollLoopNotCounted(const std::string& region, const std::string& statement);
// リージョン <region> の unroll ループの範囲の変数 <name> が、ループの中で変わります。
// [<statement>]
std::string UnrollBoundChanged(const std::string& region, const std::string& name,
                               const std::string& statement);
// リージョン <region> の unroll ループの中に、ループを抜ける文があります。 [<statement>]
std::string UnrollLoopLeft(const std::string& region, const std::string& statement);

}  // namespace codegen_messages
