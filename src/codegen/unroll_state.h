// The working state of the candidate writers for one region: the
// dependence masks restored from what the region saved, the unrolling
// depths of the candidate being written and the names its unrolled loops
// use. The writers own it and change it as they go; the region itself
// stays as Pass 4 built it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/label_map.h"
#include "frontend/source_reader.h"
#include "platform/reporter.h"
#include "regions/region_variables.h"
#include "regions/tune_region.h"

// A statement as the copies of a region's candidates read it, worked out
// once by the unroll writer: the text of the records that every copy reads
// alike, and where the records go whose text may differ from copy to copy
// (references to loop indices and to variables with copies).
struct TStatementShape {
  struct THole {
    int32_t Record = 0;
    size_t At = 0;  // in Text
    // For a reference to the index of loop Loop (else -1) without a step
    // of its own: the layout the record's text has, and whether the
    // reference stands between separators, where it needs no parentheses.
    int32_t Loop = -1;
    std::string Layout;
    bool Bare = false;
    // A label, or a reference to one, that the copy renumbers.
    bool Label = false;
  };
  int32_t Last = 0;  // the statement's last record
  std::string Text;
  std::vector<THole> Holes;
};

struct TUnrollState {
  // Restores the masks the region saved for its records.
  explicit TUnrollState(const TTuneRegion& region);
  // Without masks: for the dispatcher of a region that expands no loop,
  // where no variable has copies.
  TUnrollState() = default;

  // Once per unroll region, before its candidates: the positions of the
  // unrolled loops and their generated names.
  void PrepareNames(const TTuneRegion& region);

  // The depths of candidate k (from 1): the last unroll variable varies
  // fastest, each from 1 to the size of its range. ActiveMask gets the
  // variables unrolled at least twice.
  void SetCase(const TTuneRegion& region, int32_t k);

  // The masks of a variable of the region; all zero for any other.
  const TVarMasks& MasksOf(const TValData& var) const;

  // The expanded loops over which a scalar has copies of its own in the
  // current candidate; 0 for any other variable.
  uint32_t CopyMask(const TValData& var) const;

  // The loops a variable depends on or has copies over.
  uint32_t LoopsOf(const TValData& var) const;

  // Labels for the current candidate: those of the region are kept.
  void ResetLabels(const TTuneRegion& region);

  // The name of copy number (from 0) of a scalar: its own name for copy 0,
  // else CopyName of copy number + 1, worked out once per variable and
  // copy.
  const std::string& NameOfCopy(const TTuneRegion& region, const TValData& var,
                                int32_t number) const;

  TMaskTable Masks;
  // The form of the source: where its continuation lines break.
  TSourceForm Form = TSourceForm::Fixed;
  // Number of the candidate being written, from 1.
  int32_t CurCase = 0;
  // Bit u is set while unroll variable u counts as expanded.
  uint32_t ActiveMask = 0;
  // Unrolling depth of each unroll variable; 1 leaves its loop unchanged.
  std::array<int32_t, kMaxVaried> Depth{};
  // Position of the DO record of each unroll variable, -1 without one.
  std::array<int32_t, kMaxVaried> DoTokIndex{};
  std::array<std::string, kMaxVaried> IndexName;
  // Generated names per unrolled loop: the number of blocks, the block
  // counter and the iterations left over by the blocks.
  std::array<std::string, kMaxVaried> BlockCountName;
  std::array<std::string, kMaxVaried> BlockIndexName;
  std::array<std::string, kMaxVaried> RemainderName;
  // The name written where a reference to the loop index is rewritten.
  std::array<std::string, kMaxVaried> IndexRef;
  // Expanded-loop levels entered on the current path.
  int32_t UnrollLevel = 0;
  // VariedCount when the names were prepared.
  int32_t UnrollCount = 0;
  // Extra indentation of copied statements inside remainder blocks.
  std::string IndentPrefix;

  // What the unroll plan found, once per region (see unroll_plan.h).
  // Loops expanded in the current candidate (ActiveMask of its
  // declarations).
  uint32_t CaseMask = 0;
  // Loops whose iterations touch disjoint data: each statement of the body
  // is written once per iteration of the block in turn. The body of any
  // other expanded loop is written whole once per iteration.
  uint32_t JammedMask = 0;
  // Scalars that take a copy of their own per iteration of jammed loops.
  std::unordered_map<const TValData*, uint32_t> PrivateMask;
  // Per loop: the scalars with copies over it whose value is read after
  // the loop; the last iteration's copy is handed back to them.
  std::array<std::vector<const TValData*>, kMaxVaried> Restored;
  // Loops whose index is read after them.
  uint32_t IndexReadAfter = 0;
  // The region was reported: every candidate is written as the source.
  bool Plain = false;
  // Where the writers report a loop without its end.
  TReporter* Reporter = nullptr;

  // Fresh statement labels of the candidate, and the labels of the copies
  // being written: innermost last, each mapping a label of the source to
  // its number in that copy.
  std::unique_ptr<TLabelSource> Labels;
  std::vector<std::unordered_map<int32_t, int32_t>> LabelScopes;

  // The shapes of the statements written so far, by their first record
  // and how they are written (StatementShapeKey).
  std::unordered_map<uint64_t, TStatementShape> Shapes;
  // The expanded loops each statement depends on, by its first record,
  // before ActiveMask is applied.
  std::unordered_map<int32_t, uint32_t> StatementLoops;
  // The columns before each unrolled DO statement, by its record.
  std::unordered_map<int32_t, std::string> LineIndents;
  // The text of the statement being written.
  std::string Statement;

 private:
  mutable std::unordered_map<const TValData*, std::vector<std::string>> copyNames_;
  // The labels of the region, reserved once (ResetLabels).
  std::unique_ptr<TLabelSource> regionLabels_;
};

// base + suffix, with "_" appended while a variable of the region has that
// name (at most 100 times).
std::string UniqueName(const TTuneRegion& region, const std::string& base,
                       const std::string& suffix);

// The name of copy h (h >= 2) of a variable: its name without trailing
// digits, then h, made unique like UniqueName.
std::string CopyName(const TTuneRegion& region, const std::string& name, int32_t h);

// The product of the depths of the unroll variables whose bits are set
// (1 for none), at most 1000000.
int32_t DepthProduct(const TUnrollState& state, uint32_t mask);
