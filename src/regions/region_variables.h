// The data flow of a tuning region: which variables its candidate routines
// receive and in which order, and, for unroll regions, which variables
// depend on the unrolled loop indices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "regions/region_index.h"
#include "regions/tune_region.h"

// Fills RegionVars from the names the region reads and writes: passed when
// read inside, written inside and read after it, or a dummy argument; a
// written variable that is not read afterwards becomes a local (not Passed).
// Passed arrays bring the variables their declarations need. Named
// constants that give a kind are KindConstant entries, never passed. The
// uses after the region are looked up in the index.
void CollectRegionVars(TTuneRegion& region, const TRegionIndex& index);

// True for a name that the shared include file VexnorScript.h declares:
// myid, ierr, the Vexnor_ settings, the fitting bounds and every MPI name.
bool ProvidedBySharedInclude(std::string_view name);

// Orders the passed variables by the position of their declarations;
// undeclared ones first. Locals keep their positions.
void OrderRegionVars(TTuneRegion& region);

// The three mask words of a variable; bit u stands for the region's varied
// parameter u.
struct TVarMasks {
  uint32_t LoopMask = 0;
  uint32_t BoundMask = 0;
  uint32_t DependMask = 0;

  bool Any() const { return (LoopMask | BoundMask | DependMask) != 0; }
};

// The masks of the variables while regions are built, by their places in
// the variable table. Building an unroll region sets those of its loop
// indices, its loop bounds and what depends on them, and clears those of
// its records when it is done. A region whose building stops early leaves
// some set, and the next region built on the same board finds them.
class TMaskBoard {
 public:
  // The variable's masks, to be changed.
  TVarMasks& Of(const TValData& var);
  // The variable's masks; all zero when none are set.
  TVarMasks Read(const TValData& var) const {
    return var.Position < masks_.size() ? masks_[var.Position] : TVarMasks{};
  }
  // True when no variable has a mask set.
  bool Empty();
  // Clears every mask.
  void Clear();

 private:
  std::vector<TVarMasks> masks_;
  std::vector<bool> listed_;
  std::vector<size_t> listedPlaces_;  // the variables whose masks may be set
};

// Unroll regions: a variable assigned from an expression that depends on a
// loop index depends on it too (the target's own subscripts excepted).
void PropagateDependence(TTuneRegion& region, TMaskBoard& masks);

// Saves the masks of every variable occurrence in SavedMasks, lists the
// dependent variables in RefValStr, and clears the masks again.
void BuildRefValStr(TTuneRegion& region, TMaskBoard& masks);

// Masks by variable, for the generators.
using TMaskTable = std::unordered_map<const TValData*, TVarMasks>;

// Gives the variables of the records from..to (inclusive) their saved masks
// back in masks, three words per occurrence, as long as saved words remain.
void RestoreMasks(const TTuneRegion& region, int32_t from, int32_t to, TMaskTable& masks);
