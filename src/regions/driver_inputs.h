// What the tuning driver of a region runs the region on: the value every
// input takes before each timed call, what the region's setup blocks set,
// and how a declaration's bounds and character length are laid out, for the
// local copies the driver declares anew.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "regions/tune_region.h"

// The length of the driver's copy of an assumed-length character variable
// (CHARACTER*(*) S).
constexpr int32_t kAssumedLength = 256;

// A range [From, To) of statement records.
struct TRecordSpan {
  int32_t From = -1;
  int32_t To = -1;
  bool Empty() const { return From < 0 || From >= To; }
};

// One dimension of a declaration: the lower bound (empty without ":") and
// the upper bound (empty in a deferred or assumed shape, "a(:)").
struct TDimensionBounds {
  TRecordSpan Lower;
  TRecordSpan Upper;
};

// The names an Install or Static driver assigns the problem size to: N, NX,
// NY and NZ, in any letter case.
bool IsSizeName(std::string_view name);

// A variable declared with TYPE(...) or CLASS(...).
bool IsDerivedType(const TTokenList& list, const TValData& var);

// An integer named constant with a known value, which the driver declares
// with that value (the problem-size names excepted: they are variables of
// the driver).
bool IsDriverConstant(const TValData& var);

// The index of the "(" of the variable's dimension list: its own after its
// name, or that of a DIMENSION attribute in its type part; -1 when none.
int32_t DimensionListOpen(const TTokenList& list, const TValData& var);

// The dimensions of the list whose "(" is at open.
std::vector<TDimensionBounds> DimensionList(const TTokenList& list, int32_t open);

// The length expression in the type part of a character variable
// (CHARACTER*(M), CHARACTER(LEN=*)); empty when there is none.
TRecordSpan CharacterLength(const TTokenList& list, const TValData& var);

// The passed variables that need a value before the region runs, in the
// order of RegionVars, with the value the driver gives them: those the
// region reads outside its setup blocks, unless its first use there gives
// it a value for certain, and those that the declarations of the copies
// name. Named constants the driver declares, derived types and
// procedures have none.
std::vector<TDriverInput> FindDriverDefaults(const TTuneRegion& region);
// The same, as the region found them once it was built.
inline const std::vector<TDriverInput>& DriverDefaults(const TTuneRegion& region) {
  return region.DriverInputs;
}

// Where each record of the region stands: 0 outside any setup block, 1 in
// one of the region's own setup blocks (its directive lines included), 2 in
// a setup block of a region nested in it; as runs of records that share a
// place, read from the region's directives.
std::vector<TTuneRegion::TPlaceRun> ReadSetupPlaces(const TTuneRegion& region);

// The names the region's setup blocks assign to, in order of appearance,
// each once.
std::vector<std::string> SetupAssigned(const TTuneRegion& region);

// The variables the setup blocks name that the region does not pass: the
// driver declares them as its own.
std::vector<const TValData*> SetupLocals(const TTuneRegion& region);

// The value as the driver writes it, the problem size being size: "1",
// "' '", ".false.", the assumed length or the constant's value (0.5d0).
std::string ValueText(const TDriverInput& input, const std::string& size);
