// Label renumbering of copied statements.
#include "codegen/label_map.h"

#include <algorithm>
#include <unordered_set>

#include "frontend/do_loops.h"
#include "frontend/labels.h"
#include "frontend/text.h"

bool TLabelSource::Taken(int32_t label) const {
  return static_cast<size_t>(label) < taken_.size() && taken_[static_cast<size_t>(label)];
}

// Take does not check whether the label is already taken; Reserve and Next both check first, so
// used_ counts distinct labels. The table grows by doubling but never past kLargest+1 entries: at
// size 10, taking 12 grows it to 20.
void TLabelSource::Take(int32_t label) {
  const size_t at = static_cast<size_t>(label);
  if (at >= taken_.size()) {
    const size_t limit = static_cast<size_t>(kLargest) + 1;
    taken_.resize(std::min(std::max(at + 1, taken_.size() * 2), limit), false);
  }
  taken_[at] = true;
  ++used_;
}

void TLabelSource::Reserve(int32_t label) {
  if (label < 1 || label > kLargest || Taken(label)) {
    return;
  }
  Take(label);
  // A label reserved behind next_ leaves next_ in place; Next still skips that label through
  // Taken.
  if (label >= next_) {
    next_ = label == kLargest ? 1 : label + 1;
  }
}

int32_t TLabelSource::Next() {
  // While used_ is below kLargest, some label from 1 to kLargest is free, so the scan below ends.
  // A return of 0 means no label is left.
  if (used_ >= kLargest) {
    return 0;
  }
  while (Taken(next_)) {
    next_ = next_ == kLargest ? 1 : next_ + 1;
  }
  int32_t label = next_;
  Take(label);
  next_ = label == kLargest ? 1 : label + 1;
  return label;
}

TLabelMap::TLabelMap(const TTokenList& list, const std::vector<TRecordRange>& ranges)
    : list_(list) {
  const int32_t size = static_cast<int32_t>(list.size());
  std::unordered_set<int32_t> defined;
  std::vector<int32_t> references;
  for (const TRecordRange& range : ranges) {
    for (int32_t a = std::max(range.First, 0); a <= range.Last && a < size;) {
      int32_t b = StatementEnd(list, a);
      int32_t label = StatementLabel(list, a);
      // Only the first statement defining a label is recorded, so defined_ holds each label once,
      // in source order.
      if (label != 0 && defined.insert(label).second) {
        defined_.push_back(label);
        labelAt_[a] = label;
      }
      FindLabelReferences(list, a, b, references);
      a = b + 1;
    }
  }
  for (int32_t r : references) {
    int32_t label = LeadingInt(list[static_cast<size_t>(r)]->Text);
    labelAt_[r] = label;
    // References to labels defined outside the ranges keep their numbers, because NewLabel finds
    // no mapping for them.
    if (defined.count(label) == 0) {
      outside_.push_back(r);
    }
  }
}

void TLabelMap::ReserveIn(TLabelSource& source) const {
  for (int32_t label : defined_) {
    source.Reserve(label);
  }
}

bool TLabelMap::Renumber(TLabelSource& source) {
  for (int32_t label : defined_) {
    int32_t fresh = source.Next();
    // On exhaustion, the labels mapped so far stay in newLabel_.
    if (fresh == 0) {
      return false;
    }
    newLabel_[label] = fresh;
  }
  return true;
}

int32_t TLabelMap::NewLabel(int32_t label) const {
  auto found = newLabel_.find(label);
  return found == newLabel_.end() ? label : found->second;
}

std::string TLabelMap::SourceText(int32_t i) const {
  std::string scratch;
  return std::string(SourceText(i, scratch));
}

// The returned view points either into the record's SrcText or into scratch, so scratch must
// outlive it.
std::string_view TLabelMap::SourceText(int32_t i, std::string& scratch) const {
  const TToken& record = *list_[static_cast<size_t>(i)];
  if (newLabel_.empty()) {
    return record.SrcText;  // no label is renumbered
  }
  auto at = labelAt_.find(i);
  if (at == labelAt_.end() || newLabel_.count(at->second) == 0) {
    return record.SrcText;
  }
  scratch = RelabelledText(record, NewLabel(at->second));
  return scratch;
}

std::string RelabelledText(const TToken& record, int32_t label) {
  return RelabelledText(record, record.SrcText, label);
}

std::string RelabelledText(const TToken& record, std::string_view text, int32_t label) {
  const std::string digits = std::to_string(label);
  size_t end = text.size();
  // The token's text is taken to end SrcText, so its last record.Text.size() characters are the
  // ones replaced.
  size_t start = end >= record.Text.size() ? end - record.Text.size() : 0;
  if (record.Kind != Label) {
    return std::string(text.substr(0, start)) + digits;
  }
  // The blanks before the label give way to a longer number.
  size_t blanks = start;
  while (blanks > 0 && text[blanks - 1] == ' ') {
    --blanks;
  }
  size_t width = end - blanks;
  // The digits are right-aligned in a field made of the old label and the blanks before it: '
  // 10' becomes ' 1234' for 1234 and '    5' for 5. A number wider than the field gets no padding.
  std::string field = digits.size() < width ? std::string(width - digits.size(), ' ') : "";
  return std::string(text.substr(0, blanks)) + field + digits;
}
