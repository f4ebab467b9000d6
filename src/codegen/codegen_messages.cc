// Texts of the code generators' messages.
#include "codegen/codegen_messages.h"

#include "platform/encoding.h"

using platform::Sjis;

namespace codegen_messages {

std::vector<platform::TMessageTemplate> Templates() {
  const std::string& s = platform::kTextSlot;
  const int32_t d = platform::kNumberSlot;
  return platform::MessageTemplates({
      {"ProblemSizeMissing", ProblemSizeMissing()},
      {"CannotOpenSupportFile", CannotOpenSupportFile(s)},
      {"FittingCasesBeyondBound", FittingCasesBeyondBound(d, d, s)},
      {"FittingSamplesBeyondBound", FittingSamplesBeyondBound(d, d, s)},
      {"FittingOrderOutside", FittingOrderOutside(d, d, s)},
      {"LabelOutsideCopy", LabelOutsideCopy(s, s, s)},
      {"NoFreeLabel", NoFreeLabel(s)},
      {"CaseProgress", CaseProgress(d, d)},
      {"EndDoMissing", EndDoMissing()},
      {"UnrollLoopMissing", UnrollLoopMissing(s, s)},
      {"UnrollLoopNotCounted", UnrollLoopNotCounted(s, s)},
      {"UnrollBoundChanged", UnrollBoundChanged(s, s, s)},
      {"UnrollLoopLeft", UnrollLoopLeft(s, s)},
  });
}

// Only the fixed texts go through Sjis; arguments such as path, region, label, name and statement
// are concatenated as given, without conversion.
std::string ProblemSizeMissing() { return Sjis("parameter (N=)が設定されていません。"); }

std::string CannotOpenSupportFile(const std::string& path) {
  return Sjis("ファイル ") + path + Sjis("が開けません。");
}

std::string FittingCasesBeyondBound(int32_t cases, int32_t bound, const std::string& region) {
  // std::to_string writes the numbers in decimal, with a leading minus for a negative value; the
  // region name comes last in brackets, and the brackets are added outside Sjis.
  return Sjis("fitting を使うリージョンのケース数 ") + std::to_string(cases) + Sjis(" が上限 ") +
         std::to_string(bound) + Sjis(" を超えています。 [") + region + "]";
}

std::string FittingSamplesBeyondBound(int32_t samples, int32_t bound, const std::string& region) {
  return Sjis("fitting で計測するケース (sampled の点、指定がなければ全ケース) の数 ") +
         std::to_string(samples) + Sjis(" が上限 ") + std::to_string(bound) +
         Sjis(" を超えています。 [") + region + "]";
}

std::string FittingOrderOutside(int32_t order, int32_t bound, const std::string& region) {
  // The text states the range 0 to bound, but this function does no check of order against it; it
  // only formats the values it is given.
  return Sjis("fitting の次数 ") + std::to_string(order) + Sjis(" が 0 から ") +
         std::to_string(bound) + Sjis(" の範囲にありません。 [") + region + "]";
}

std::string LabelOutsideCopy(const std::string& region, const std::string& label,
                             const std::string& statement) {
  // The arguments appear in the order region, label, statement, with the statement last in
  // brackets like the fitting messages.
  return Sjis("リージョン ") + region + Sjis(" の文が、同じケースにコピーされない文番号 ") + label +
         Sjis(" を参照しています。 [") + statement + "]";
}

std::string NoFreeLabel(const std::string& region) {
  return Sjis("リージョン ") + region + Sjis(" のケースに付ける文番号が足りません。");
}

std::string CaseProgress(int32_t k, int32_t count) {
  // This message is plain ASCII with no Sjis call; for k = 3 and count = 10 it yields "Output Code
  // 3 / 10".
  return "Output Code " + std::to_string(k) + " / " + std::to_string(count);
}

std::string EndDoMissing() { return Sjis("文法解析エラー。ENDDOが見つからなかった。"); }

std::string UnrollLoopMissing(const std::string& region, const std::string& name) {
  // Unlike the other unroll messages, this one takes no statement, so it has no bracketed part.
  return Sjis("リージョン ") + region + Sjis(" の unroll 変数 ") + name +
         Sjis(" の DO ループがリージョンの中にありません。");
}

std::string UnrollLoopNotCounted(const std::string& region, const std::string& statement) {
  // This message ends with the statement argument in brackets, as UnrollBoundChanged and
  // UnrollLoopLeft do.
  return Sjis("リージョン ") + region +
         Sjis(" の unroll ループが、回数を数える DO ループではありません。 [") + statement + "]";
}

std::string UnrollBoundChanged(const std::string& region, const std::string& name,
                               const std::string& statement) {
  return Sjis("リージョン ") + region + Sjis(" の unroll ループの範囲の変数 ") + name +
         Sjis(" が、ループの中で変わります。 [") + statement + "]";
}

std::string UnrollLoopLeft(const std::string& region, const std::string& statement) {
  return Sjis("リージョン ") + region +
         Sjis(" の unroll ループの中に、ループを抜ける文があります。 [") + statement + "]";
}

}  // namespace codegen_messages
