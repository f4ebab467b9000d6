// Texts of the output pass's messages.
#include "output/output_messages.h"

#include "platform/encoding.h"

using platform::Sjis;

namespace output_messages {

// Each message is built with slot values in place of its arguments, so the stored text shows where
// every argument goes, under the name of its function below.
std::vector<platform::TMessageTemplate> Templates() {
  const std::string& s = platform::kTextSlot;
  const int32_t d = platform::kNumberSlot;
  return platform::MessageTemplates({
      {"CannotCreateFolder", CannotCreateFolder(s)},
      {"CannotOpenFile", CannotOpenFile(s, s)},
      {"NamesOverlap", NamesOverlap(s, s)},
      {"NameTakenByGeneratedCode", NameTakenByGeneratedCode(s, s)},
      {"RegionProgress", RegionProgress(d, d)},
  });
}

std::string CannotCreateFolder(const std::string& path) {
  // Only the fixed words pass through Sjis into CP932; the path is appended as it is.
  return Sjis("フォルダが作成出来ません。 ") + "\"" + path + "\"";
}

std::string CannotOpenFile(const std::string& path, const std::string& reason) {
  return Sjis("ﾌｧｲﾙが開けません ") + "\"" + path + "\" (" + reason + ")";
}

std::string NamesOverlap(const std::string& name, const std::string& other) {
  return Sjis("名前の一部が重複しています。( ") + name + " , " + other + " )";
}

std::string NameTakenByGeneratedCode(const std::string& variable, const std::string& region) {
  // Each fixed piece is converted on its own, and the variable and region names go between them
  // unchanged.
  return Sjis("変数名 ") + variable + Sjis(" は生成されるルーチンが使う名前と重なります。リージョン ") +
         region + Sjis(" では別の名前にしてください。");
}

std::string RegionProgress(size_t k, size_t count) {
  // Numbers are written in decimal, so k 3 and count 12 give "TuneRegion = 3/12".
  return "TuneRegion = " + std::to_string(k) + "/" + std::to_string(count);
}

}  // namespace output_messages
