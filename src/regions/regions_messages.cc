// Texts of the tuning-region messages.
#include "regions/regions_messages.h"

#include "platform/encoding.h"

using platform::Sjis;

namespace regions_messages {

// Pairs each message key with the text of the function of the same name. Each function is rendered
// with the text slot for every string argument and the number slot for every numeric one, so the
// stored text carries a slot at each argument position. The table lists each of the 35 message
// functions below once.
std::vector<platform::TMessageTemplate> Templates() {
  const std::string& s = platform::kTextSlot;
  // The slot is an int32_t; it widens to the int64_t parameters of TooManyCases, TooMuchOutput and
  // the Case functions without change.
  const int32_t d = platform::kNumberSlot;
  return platform::MessageTemplates({
      {"NotAnIntegerConstant", NotAnIntegerConstant(s)},
      {"SetTwice", SetTwice(s)},
      {"SystemVariable", SystemVariable(s)},
      {"RegionEndMissing", RegionEndMissing()},
      {"VariedNamesMissing", VariedNamesMissing()},
      {"SubRegionEndMissing", SubRegionEndMissing()},
      {"NestedInUnroll", NestedInUnroll()},
      {"LabelReferencedFromOutside", LabelReferencedFromOutside(s, s)},
      {"DummyProcedure", DummyProcedure(s, s)},
      {"StatementFunction", StatementFunction(s, s)},
      {"ReturnInRegion", ReturnInRegion(s, s, d)},
      {"EntryInRegion", EntryInRegion(s, s, d)},
      {"ProblemSizeUndeclared", ProblemSizeUndeclared(s)},
      {"AllocatesPassedArray", AllocatesPassedArray(s, s)},
      {"NotATuningKind", NotATuningKind(s)},
      {"BadRegionName", BadRegionName(s)},
      {"TooManyVaried", TooManyVaried()},
      {"VariedRangeReversed", VariedRangeReversed(s)},
      {"TooManyCases", TooManyCases(d)},
      {"TooMuchOutput", TooMuchOutput(s, d, d)},
      {"SampledPointOutside", SampledPointOutside(d, d)},
      {"SampledListCut", SampledListCut()},
      {"NotATuningKindAtEnd", NotATuningKindAtEnd(s, d)},
      {"RegionEndWithoutStart", RegionEndWithoutStart(s, d)},
      {"RegionAcrossBlocks", RegionAcrossBlocks(s, d)},
      {"RegionAcrossUnits", RegionAcrossUnits(s, d)},
      {"DynPefThisWithoutRegion", DynPefThisWithoutRegion(s, s, d)},
      {"DynPefThisInOtherUnit", DynPefThisInOtherUnit(s, s, d)},
      {"SystemVariableOutside", SystemVariableOutside(s, d, d, s)},
      {"UnknownSystemVariable", UnknownSystemVariable(s, s)},
      {"StartSizeAboveEndSize", StartSizeAboveEndSize(d, d)},
      {"CaseSubRegion", CaseSubRegion(d)},
      {"CaseValue", CaseValue(s, d)},
      {"CaseUnrolled", CaseUnrolled(s, d)},
      {"CaseNotUnrolled", CaseNotUnrolled(s)},
  });
}

// Only the literal parts pass through Sjis. The statement is appended as given, inside square
// brackets at the end, and the other bracketed messages below follow the same pattern.
std::string NotAnIntegerConstant(const std::string& statement) {
  return Sjis("Vexnor変数に整数定数以外が設定されています。 [") + statement + "]";
}

std::string SetTwice(const std::string& statement) {
  return Sjis("Vexnor変数が２度設定されています。 [") + statement + "]";
}

std::string SystemVariable(const std::string& statement) {
  return Sjis("Vexnor変数: ") + statement;
}

// Fixed texts with no arguments, rendered the same every time.
std::string RegionEndMissing() { return Sjis("region end が見つかりません。"); }

std::string VariedNamesMissing() { return Sjis("varied の変数指定が見つかりません。"); }

std::string SubRegionEndMissing() { return Sjis("sub region endが見つかりません。"); }

std::string NestedInUnroll() { return Sjis("Unroll内のRegionネストは、サポートしていません。"); }

// The label goes mid-sentence between two converted pieces, and the statement goes in brackets at
// the end.
std::string LabelReferencedFromOutside(const std::string& label, const std::string& statement) {
  return Sjis("リージョンの中の文番号 ") + label +
         Sjis(" をリージョンの外の文が参照しています。リージョンの外に移してください。 [") + statement +
         "]";
}

// The second converted piece is split over two adjacent literals. The compiler joins them into one
// string before Sjis receives it, and the same holds for the other split literals below.
std::string ProblemSizeUndeclared(const std::string& region) {
  return Sjis("リージョン ") + region +
         Sjis(" のあるプログラム単位はIMPLICIT NONEで、呼び出しに使う問題サイズの変数 N が宣言されていません。"
              "N を整数で宣言し、問題サイズを設定してください。");
}

std::string DummyProcedure(const std::string& name, const std::string& statement) {
  return Sjis("仮引数の手続き ") + name +
         Sjis(" はリージョンの中で使えません。リージョンの外で呼び出してください。 [") + statement +
         "]";
}

std::string StatementFunction(const std::string& name, const std::string& statement) {
  return Sjis("文関数 ") + name +
         Sjis(" はリージョンの中で使えません。値をリージョンの外で計算するか、"
              "リージョンの中に式を書き下してください。 [") +
         statement + "]";
}

std::string ReturnInRegion(const std::string& region, const std::string& statement, int32_t line) {
  return Sjis("リージョン ") + region +
         Sjis(" の中の RETURN 文は、生成されるルーチンから戻るだけで、プログラム単位からは戻りません。"
              "RETURN をリージョンの外に移してください。 [") +
         statement + "] Line = " + std::to_string(line);
}

std::string EntryInRegion(const std::string& region, const std::string& statement, int32_t line) {
  return Sjis("リージョン ") + region +
         Sjis(" の中の ENTRY 文は、生成されるルーチンに移るため、プログラム単位の入口になりません。"
              "ENTRY をリージョンの外に移してください。 [") +
         statement + "] Line = " + std::to_string(line);
}

std::string AllocatesPassedArray(const std::string& name, const std::string& statement) {
  return Sjis("配列 ") + name +
         Sjis(" はリージョンの中で割り付け・解放できません。リージョンの外で割り付けてください。 [") +
         statement + "]";
}

std::string NotATuningKind(const std::string& directive) {
  return Sjis("region start の種類が install, static, dynamic のいずれでもありません。 [") +
         directive + "]";
}

// The limit of 63 characters lives only in this literal; the number is not taken from any
// constant.
std::string BadRegionName(const std::string& name) {
  return Sjis("リージョン名は英数字と'_'だけで書き、生成される名前が63文字以内になる長さにしてください。 [") +
         name + "]";
}

// The count of 32 is part of the literal text and does not come from an argument.
std::string TooManyVaried() {
  return Sjis("varied の変数は1つのリージョンにつき32個までです。");
}

std::string VariedRangeReversed(const std::string& directive) {
  return Sjis("varied の範囲の終わりが始まりより小さくなっています。 [") + directive + "]";
}

// The limit is written in decimal between two converted pieces, so a limit of 10000 places "10000"
// between them.
std::string TooManyCases(int64_t limit) {
  return Sjis("ケース数が多すぎます。上限は") + std::to_string(limit) + Sjis("です。");
}

// Both sizes are whole megabytes written in decimal. A region of 250 MB against a limit of 200
// shows "250" and then "200".
std::string TooMuchOutput(const std::string& region, int64_t megabytes, int64_t limit) {
  return Sjis("リージョン ") + region + Sjis(" の候補のコードが約 ") + std::to_string(megabytes) +
         Sjis(" MB になります。上限は ") + std::to_string(limit) +
         Sjis(" MB です。varied の範囲を狭めてください。");
}

// Shows the offending point and the upper end of the valid range, which starts at case 1. Point 0
// with 40 cases shows "0" and "40".
std::string SampledPointOutside(int32_t point, int32_t caseCount) {
  return Sjis("sampled の点 ") + std::to_string(point) + Sjis(" がケース番号 1 から ") +
         std::to_string(caseCount) + Sjis(" の範囲にありません。");
}

std::string SampledListCut() { return Sjis("sampled の点が多すぎます。"); }

std::string NotATuningKindAtEnd(const std::string& directive, int32_t line) {
  return Sjis("region end の種類が install, static, dynamic のいずれでもありません。 [") +
         directive + "] Line = " + std::to_string(line);
}

std::string RegionEndWithoutStart(const std::string& directive, int32_t line) {
  return Sjis("region end に対応する region start がありません。 [") + directive +
         "] Line = " + std::to_string(line);
}

std::string RegionAcrossBlocks(const std::string& directive, int32_t line) {
  return Sjis(
             "リージョンが DO, IF, SELECT CASE "
             "のブロックをまたいでいます。ブロック全体を囲むか、ブロックの中で閉じてください。 [") +
         directive + "] Line = " + std::to_string(line);
}

std::string RegionAcrossUnits(const std::string& directive, int32_t line) {
  return Sjis("リージョンがプログラム単位の END をまたいでいます。 [") + directive +
         "] Line = " + std::to_string(line);
}

std::string DynPefThisWithoutRegion(const std::string& name, const std::string& directive,
                                    int32_t line) {
  return Sjis("Vexnor_DynPefThis の名前 ") + name + Sjis(" の dynamic リージョンがありません。 [") +
         directive + "] Line = " + std::to_string(line);
}

std::string DynPefThisInOtherUnit(const std::string& name, const std::string& directive,
                                  int32_t line) {
  return Sjis("Vexnor_DynPefThis がリージョン ") + name +
         Sjis(" と別のプログラム単位にあります。リージョンと同じプログラム単位に置いてください。 [") +
         directive + "] Line = " + std::to_string(line);
}

// The bounds are written in decimal around a converted connecting word, so low 1 and high 16 give
// "1" and "16" in that order.
std::string SystemVariableOutside(const std::string& name, int32_t low, int32_t high,
                                  const std::string& statement) {
  return Sjis("Vexnor変数 ") + name + Sjis(" は ") + std::to_string(low) + Sjis(" から ") +
         std::to_string(high) + Sjis(" までの値にしてください。 [") + statement + "]";
}

// The eight settable names are written out in the literal text and are not built from any list.
std::string UnknownSystemVariable(const std::string& name, const std::string& statement) {
  return Sjis("Vexnor変数 ") + name +
         Sjis(" は設定できません。設定できるのは Vexnor_NUMPROCS, Vexnor_STARTTUNESIZE, "
              "Vexnor_ENDTUNESIZE, Vexnor_SAMPDIST, Vexnor_DEBUG, Vexnor_VERIFY, "
              "Vexnor_VERIFYDIGITS, Vexnor_REPEAT です。 [") +
         statement + "]";
}

// Each size is written in parentheses after its own setting name. Start 64 and end 32 give "(64)"
// and then "(32)".
std::string StartSizeAboveEndSize(int32_t start, int32_t end) {
  return Sjis("Vexnor_STARTTUNESIZE (") + std::to_string(start) +
         Sjis(") が Vexnor_ENDTUNESIZE (") + std::to_string(end) +
         Sjis(") より大きくなっています。");
}

// The case labels below are plain ASCII with no Sjis conversion. Number 3 gives "sub region 3".
std::string CaseSubRegion(int64_t number) { return "sub region " + std::to_string(number); }

// The name is used as given, so name NB with value 4 gives "NB=4".
std::string CaseValue(const std::string& name, int64_t value) {
  return name + "=" + std::to_string(value);
}

// The depth is written in decimal, so name i with depth 2 gives "i unrolled 2 times".
std::string CaseUnrolled(const std::string& name, int64_t depth) {
  return name + " unrolled " + std::to_string(depth) + " times";
}

std::string CaseNotUnrolled(const std::string& name) { return name + " not unrolled"; }

}  // namespace regions_messages
