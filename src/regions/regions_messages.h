// Messages of the tuning-region pass, in CP932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_template.h"

namespace regions_messages {

// Every message of this file (see message_template.h).
std::vector<platform::TMessageTemplate> Templates();

std::string NotAnIntegerConstant(const std::string& statement);
std::string SetTwice(const std::string& statement);
std::string SystemVariable(const std::string& statement);
std::string RegionEndMissing();
std::string VariedNamesMissing();
std::string SubRegionEndMissing();
std::string NestedInUnroll();
std::string LabelReferencedFromOutside(const std::string& label, const std::string& statement);
std::string ProblemSizeUndeclared(const std::string& region);
std::string DummyProcedure(const std::string& name, const std::string& statement);
// A statement function of the unit used in a region.
std::string StatementFunction(const std::string& name, const std::string& statement);
// A RETURN or ENTRY statement inside a region, whose statements move into
// generated routines; the statement in brackets with the line it ends on.
std::string ReturnInRegion(const std::string& region, const std::string& statement, int32_t line);
std::string EntryInRegion(const std::string& region, const std::string& statement, int32_t line);

// A passed array of open shape that the region allocates or deallocates:
// the generated routines receive it with fixed bounds.
std::string AllocatesPassedArray(const std::string& name, const std::string& statement);
std::string NotATuningKind(const std::string& directive);
std::string BadRegionName(const std::string& name);
std::string TooManyVaried();
std::string VariedRangeReversed(const std::string& directive);
std::string TooManyCases(int64_t limit);
// The candidates of a region would write about megabytes MB, above limit.
std::string TooMuchOutput(const std::string& region, int64_t megabytes, int64_t limit);
std::string SampledPointOutside(int32_t point, int32_t caseCount);
std::string SampledListCut();
// Region structure; the directive line in brackets with its line number.
std::string NotATuningKindAtEnd(const std::string& directive, int32_t line);
std::string RegionEndWithoutStart(const std::string& directive, int32_t line);
std::string RegionAcrossBlocks(const std::string& directive, int32_t line);
std::string RegionAcrossUnits(const std::string& directive, int32_t line);
// A Vexnor_DynPefThis directive that names no dynamic region, or one of
// another program unit; the directive line with its line number.
std::string DynPefThisWithoutRegion(const std::string& name, const std::string& directive,
                                    int32_t line);
std::string DynPefThisInOtherUnit(const std::string& name, const std::string& directive,
                                  int32_t line);
// System variables outside the values the generated code works with.
std::string SystemVariableOutside(const std::string& name, int32_t low, int32_t high,
                                  const std::string& statement);
std::string UnknownSystemVariable(const std::string& name, const std::string& statement);
std::string StartSizeAboveEndSize(int32_t start, int32_t end);
// The words of a case in the tuning report: "sub region 2", "nb=2",
// "i unrolled 3 times", "i not unrolled".
std::string CaseSubRegion(int64_t number);
std::string CaseValue(const std::string& name, int64_t value);
std::string CaseUnrolled(const std::string& name, int64_t depth);
std::string CaseNotUnrolled(const std::string& name);

}  // namespace regions_messages
