// Texts of the run driver's messages.
#include "app/app_messages.h"

#include "platform/encoding.h"

using platform::Sjis;

namespace app_messages {

// Each message is built once with slot values in place of its arguments and is keyed by its
// function's name. Every message function of this namespace has one entry here, so a new message
// needs its own entry to be listed.
std::vector<platform::TMessageTemplate> Templates() {
  // The text slot fills every string parameter, including both the path and the reason of
  // CannotReadSource and CannotWriteFile.
  const std::string& s = platform::kTextSlot;
  // The number slot also fills RegionNumber, whose size_t parameter takes it converted.
  const int32_t d = platform::kNumberSlot;
  return platform::MessageTemplates({
      {"ErrorPrefix", ErrorPrefix()},
      {"Start", Start()},
      {"SourceFileLine", SourceFileLine(s)},
      {"SourceNotFound", SourceNotFound(s)},
      {"GiveCorrectFile", GiveCorrectFile()},
      {"PassStart", PassStart(d)},
      {"RegionHeading", RegionHeading()},
      {"RegionNumber", RegionNumber(d)},
      {"End", End()},
      {"RunAborted", RunAborted()},
      {"RunFailed", RunFailed()},
      {"OutputUncertain", OutputUncertain()},
      {"StoppingRun", StoppingRun()},
      {"CannotOpenLog", CannotOpenLog(s)},
      {"CannotReadSource", CannotReadSource(s, s)},
      {"SourceTooLarge", SourceTooLarge(s)},
      {"CannotWriteFile", CannotWriteFile(s, s)},
      {"Usage", Usage()},
      {"Version", Version(s)},
      {"InternalError", InternalError(s)},
  });
}

// ReportError puts this in front of the text in the window only; the log line gets the text
// without it.
std::string ErrorPrefix() { return "*** Error *** "; }

std::string Start() { return "**** Start ****"; }

std::string SourceFileLine(const std::string& path) { return "SrcFile =\"" + path + "\""; }

std::string SourceNotFound(const std::string& path) {
  // The path is put between the converted pieces without conversion, so it keeps the bytes it was
  // given.
  return Sjis("スクリプト実行対象ﾌｧｲﾙ ") + "\"" + path + "\"" + Sjis(" が見つかりません。");
}

std::string GiveCorrectFile() {
  return Sjis("引数（ドラッグするﾌｧｲﾙ）に正しいﾌｧｲﾙを指定してください。");
}

// PassStart(3) gives "Pass3 Start", with no space before the number.
std::string PassStart(int pass) { return "Pass" + std::to_string(pass) + " Start"; }

std::string RegionHeading() { return Sjis("------ ﾁｭｰﾆﾝｸﾞﾘｰｼﾞｮﾝ ---------"); }

// One per region: the words are converted once.
std::string RegionNumber(size_t index) {
  // The words are converted on the first call only. ShowRegions passes indices from 0, so the
  // first region's line ends in "0".
  static const std::string kWords = Sjis("ﾁｭｰﾆﾝｸﾞﾘｰｼﾞｮﾝ : ");
  return kWords + std::to_string(index);
}

std::string End() { return "**** End ****"; }

// FinishRun logs this and then OutputUncertain when a close request aborted the run.
std::string RunAborted() { return Sjis("スクリプト処理は、中断されました。"); }

std::string RunFailed() { return Sjis("スクリプト処理で、エラーが発生しました。"); }

std::string OutputUncertain() { return Sjis("出力結果は、未確定です。"); }

// FormCloseQuery logs this on the first close request and refuses that request.
std::string StoppingRun() { return Sjis("スクリプト処理を中断します。"); }

std::string CannotOpenLog(const std::string& path) {
  return Sjis("ﾌｧｲﾙ ") + path + Sjis(" が開けません。");
}

std::string CannotReadSource(const std::string& path, const std::string& reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}

// RunPass1 rejects any source longer than the largest int32_t, 2147483647 bytes, which this text
// calls 2 GiB.
std::string SourceTooLarge(const std::string& path) {
  return "Cannot read file \"" + path + "\": larger than 2 GiB.";
}

// CommitOutput reports this once for each file that CommitTogether returns as failed.
std::string CannotWriteFile(const std::string& path, const std::string& reason) {
  return Sjis("ﾌｧｲﾙに書き込めません ") + "\"" + path + "\" (" + reason + ")";
}

std::string Usage() {
  // main prints this with fputs and adds nothing, so the text carries its own final newline.
  return "Usage: vexnorscript SOURCE [-visualization ON] [-debug ON|OFF]\n"
         "\n"
         "Translates the !Vexnor$ auto-tuning directives of a Fortran source file.\n"
         "Writes the folder Vexnor beside SOURCE with the transformed source\n"
         "Vexnor_<name> and the generated files Vexnor_ControlRoutines.f,\n"
         "Vexnor_InstallRoutines.f, Vexnor_StaticRoutines.f and Vexnor_DynamicRoutines.f.\n"
         "\n"
         "  -visualization ON  also write HTML pages that chart the tuning\n"
         "  -debug ON|OFF      measurement prints in the generated code (default ON)\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "The run log goes to standard output and to VexScriptLog.txt beside the\n"
         "executable. Exit status: 0 on success, 1 after an error or an interrupted\n"
         "run, 130 when a second Ctrl-C ends the run at once.\n";
}

std::string Version(const std::string& version) { return "vexnorscript " + version + "\n"; }

// main writes this to standard error for an exception that reached it, and then exits with 1.
std::string InternalError(const std::string& what) { return "vexnorscript: " + what + "\n"; }

}  // namespace app_messages
