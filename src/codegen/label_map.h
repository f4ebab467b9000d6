// Statement labels of copied statements. A generated routine that holds
// the same statements more than once (the cases of a dispatcher, the
// unrolled copies of a loop body) gives each copy labels of its own and
// rewrites every reference to them; a reference to a label the copy does
// not hold cannot be rewritten and is handed back to be reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/token.h"

// Fresh labels for one generated routine: numbers from 1 to 99999 that the
// routine does not use yet. They count up from above the highest label
// reserved so far and wrap around to 1 when 99999 is passed.
class TLabelSource {
 public:
  static constexpr int32_t kLargest = 99999;

  // A label the routine holds already (an original label kept in place).
  void Reserve(int32_t label);

  // A label not reserved or handed out before; 0 once all are used.
  int32_t Next();

 private:
  bool Taken(int32_t label) const;
  void Take(int32_t label);

  // Whether each label up to the highest one taken is taken; it grows with
  // the labels, as most routines hold none or a few small ones, and a
  // region writes a routine per candidate.
  std::vector<bool> taken_;
  int32_t next_ = 1;
  int32_t used_ = 0;
};

// Records [First, Last] of TokenList, both included; a range holds whole
// statements.
struct TRecordRange {
  int32_t First;
  int32_t Last;
};

// The source text of a record that defines or names a label, with label
// in place of the number. A label in front of a statement keeps its end
// column where the new number fits, so that the statement stays where it
// was.
std::string RelabelledText(const TToken& record, int32_t label);
// The same for the record's source text as given (the record's own, or
// that text joined to the line before it).
std::string RelabelledText(const TToken& record, std::string_view text, int32_t label);

class TLabelMap {
 public:
  // The labels the statements of the ranges define, and every record of
  // them that refers to a label (see FindLabelReferences).
  TLabelMap(const TTokenList& list, const std::vector<TRecordRange>& ranges);

  // The labels the copy defines, in the order of the statements.
  const std::vector<int32_t>& Defined() const { return defined_; }

  // Reserves every label the copy defines in source, for a routine that
  // keeps this copy's labels as they are.
  void ReserveIn(TLabelSource& source) const;

  // Gives every label the copy defines a new number from source. False
  // when the source ran out; the labels without a number stay as they are.
  bool Renumber(TLabelSource& source);

  // The records that refer to a label the copy does not define, in order
  // (GO TO 99 where statement 99 is not copied).
  const std::vector<int32_t>& OutsideReferences() const { return outside_; }

  // What to write for record i: its SrcText, with the new number in place
  // of a renumbered label. A label in front of a statement keeps its end
  // column where the new number fits, so that the statement stays where it
  // was.
  std::string SourceText(int32_t i) const;
  // The same without a copy of a text that stays as it is: a view of the
  // record's own text, or of the renumbered text put into scratch.
  std::string_view SourceText(int32_t i, std::string& scratch) const;

  // The new number of a label the copy defines; the label itself when it
  // was not renumbered.
  int32_t NewLabel(int32_t label) const;

 private:
  const TTokenList& list_;
  std::vector<int32_t> defined_;
  std::vector<int32_t> outside_;
  std::unordered_map<int32_t, int32_t> labelAt_;   // record -> the label it defines or names
  std::unordered_map<int32_t, int32_t> newLabel_;  // old label -> new label
};
