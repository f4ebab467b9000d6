// What stands in place of a tuning region: the call that fetches the case
// to run, the pre-processing statements, the call of the region's
// dispatcher, the post-processing statements and the region's own lines as
// comments; and the body of one case of a select region.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "codegen/code_writer.h"
#include "codegen/gen_context.h"
#include "codegen/label_map.h"
#include "regions/tune_region.h"

enum TCallSiteMode {
  CallSiteFull = 0,         // a region in the transformed source
  CallSiteInCase = 1,       // a region nested in a case body
  CallSiteParameterOnly = 2,  // a DynPefThis directive naming the region
  CallSiteNoParameter = 3,  // a region whose parameter call stood earlier
};

// Writes the call site of the region, every line prefixed by indent.
void WriteCallSite(const TTuneRegion& region, const TGenContext& context, const std::string& indent,
                   TCallSiteMode mode, TCodeWriter& w);

// The statement labels of the case bodies of one dispatcher: case 1 keeps
// the labels of the source, every later case takes fresh ones, and each
// reference to a label a case does not copy is reported once.
class TCaseLabels {
 public:
  // Every label of the region is taken from the start, so that no fresh
  // label repeats one of the source.
  explicit TCaseLabels(const TTuneRegion& region);

  TLabelSource Source;
  std::unordered_set<int32_t> Reported;  // the reference records reported
};

// Reports each reference of a copy of the region's statements to a label
// the copy does not define, once per reference record.
void ReportOutsideLabels(const TTuneRegion& region, const TGenContext& context,
                         const TLabelMap& map, TCaseLabels& labels);

// Writes the statements of case k (from 1) of a select region, indented by
// four blanks, with every varied parameter replaced by its value and the
// labels the case's copy defines renumbered as labels says.
void WriteCase(const TTuneRegion& region, const TGenContext& context, int32_t k,
               TCaseLabels& labels, TCodeWriter& w);
