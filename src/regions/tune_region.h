// A tuning region: the stretch of source between a region-start directive
// and its matching region-end directive, with its name, varied parameters,
// sub regions, cost rules, fitting rule, case count, the variables its
// candidate routines receive and, for unroll regions, the loops to unroll.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "directives/script.h"
#include "frontend/token.h"
#include "frontend/variable.h"
#include "platform/reporter.h"

class TMaskBoard;
class TRegionIndex;

enum class TuneKind : int8_t { None = -1, Install = 0, Static = 1, Dynamic = 2 };

// Only Unroll and Select are ever given; the summary names all four.
enum class RegionType : int8_t { Define = 0, Variable = 1, Select = 2, Unroll = 3 };

// The tuning kind a region-start directive of kind gives; None for a
// directive that is no tuning keyword.
TuneKind TuneKindOf(DirectiveKind kind);

// The line a directive record stands on (the reader numbers a comment
// record with the line after it).
inline int32_t DirectiveLine(const TToken& record) { return record.Line - 1; }

// The kind's number in the generated code (Vexnor_SetParm's first
// argument): 1 Install, 2 Static, 3 Dynamic; 0 for None.
int32_t TuneKindNumber(TuneKind kind);

// "Install", "Static", "Dynamic", or "" for None.
const char* TuneKindName(TuneKind kind);

// The most varied parameters a region or sub region holds.
constexpr int32_t kMaxVaried = 32;

// The most cases a region may have; more would make the generated
// routines impractically large (and the product of ranges could overflow).
constexpr int64_t kMaxCaseCount = 100000;

// A variable of a region, with its name: either one its candidate routines
// receive (Passed) or a local of the region. A named constant that gives a
// kind (REAL(KIND=DP), 1.0_DP) is never passed: the generated routines
// declare it as a constant, or take it from the unit's modules.
struct TRegionVar {
  std::string Name;
  TValData* Var;
  bool Passed;
  bool KindConstant = false;
};

// The value an input of the region takes in the driver before each timed
// call. Integers that are problem sizes, bound a copy on their own or end a
// DO loop of the region take the problem size; other numbers 1; a named
// constant that the driver declares as a variable (a real one) the value
// the source gives it.
enum class TInputDefault : int8_t { ProblemSize, One, Blank, False, AssumedLength, SourceValue };

struct TDriverInput {
  const TValData* Var;
  TInputDefault Value;
};

// Up to kMaxVaried entries, one per varied parameter, that read as T{}
// until written. Most regions have one or two parameters and a large source
// has thousands of regions: the entries take room only up to the last one
// written. Writing an entry may move the others, so no reference to one is
// kept across a write of another of the same slots.
template <typename T>
class TVariedSlots {
 public:
  T& operator[](size_t k) {
    if (k >= slots_.size()) {
      slots_.resize(k + 1);
    }
    return slots_[k];
  }
  const T& operator[](size_t k) const {
    static const T kUnwritten{};
    return k < slots_.size() ? slots_[k] : kUnwritten;
  }

 private:
  std::vector<T> slots_;
};

// Varied parameters: entry u names a parameter and its inclusive range.
struct TVariedList {
  int32_t VariedCount = 0;
  TVariedSlots<std::string> VariedName;
  TVariedSlots<int32_t> VariedFrom;
  TVariedSlots<int32_t> VariedTo;
  TVariedSlots<TScValData*> VariedVal;
};

class TSubRegion : public TVariedList {
 public:
  DirectiveKind Kind = DirectiveKind::Install;
  int32_t StartIndex = 0;
  int32_t EndIndex = 0;
  std::string AccordingStr;
  int32_t CaseCount = 1;
};

class TTuneRegion : public TVariedList {
 public:
  // Builds the whole region from the region-start directive at startIndex
  // of tokenList; number is its place in creation order (from 1), its name
  // unless a name directive gives one. What lies outside the region is
  // looked up in the index; the variables' masks are worked out on the
  // board, which the regions built before this one leave clear unless one
  // of them stopped early. Errors go to the reporter. None of the three is
  // kept.
  TTuneRegion(TTokenList& tokenList, TValList& valList, int32_t startIndex, size_t number,
              TReporter& reporter, const TRegionIndex& index, TMaskBoard& masks);

  TTokenList* TokenList;
  TValList* ValList;
  int32_t StartIndex;
  int32_t EndIndex;
  std::string Name;
  std::string RoutineName;
  std::string RefValStr;
  ::TuneKind TuneKind = ::TuneKind::None;
  std::string KindName;
  ::RegionType RegionType = ::RegionType::Define;
  bool HasAccording = false;
  std::string AccordingStr;
  int32_t Number = 0;
  std::vector<TRegionVar> RegionVars;
  int32_t CaseCount = 0;
  std::vector<uint32_t> SavedMasks;
  std::vector<std::unique_ptr<TSubRegion>> SubRegions;
  int32_t FitMethod = 0;
  int32_t FitOrder = 0;
  const std::vector<int32_t>* SampledPoints = nullptr;
  TVariedSlots<TToken*> DoToken;
  TVariedSlots<TToken*> IndexVarToken;
  TVariedSlots<int32_t> InitBegin;
  TVariedSlots<int32_t> InitStop;
  TVariedSlots<int32_t> LimitBegin;
  TVariedSlots<int32_t> LimitStop;
  TVariedSlots<int32_t> StepBegin;
  TVariedSlots<int32_t> StepStop;
  // The region uses names that the shared include file declares (myid,
  // MPI constants, ...): they are not passed, and the generated routines
  // include the file instead.
  bool UsesSharedNames = false;
  // The records with a directive from StartIndex to EndIndex, in order:
  // walks that look only at directives step through these.
  std::vector<int32_t> Directives;
  // Where the records stand towards setup blocks (SetupPlaces in
  // driver_inputs.h), read from the directives once when the region is
  // built: from each run's First record on, Place, until the next run.
  struct TPlaceRun {
    int32_t First;
    int8_t Place;
  };
  std::vector<TPlaceRun> SetupPlaceRuns;
  // What the tuning driver gives the inputs (FindDriverDefaults), found
  // once when the region is built: the summary and two generators ask.
  std::vector<TDriverInput> DriverInputs;
  // The bytes its candidates would write (EstimatedOutputBytes), as
  // estimated when the region was checked against the bound: with the
  // varied names still among the variables of a select region, a little
  // above what they write.
  double EstimatedBytes = 0;

 private:
  bool Build(size_t number);
  void SetName(const std::string& name);
  void CheckName();
  bool FindEnd();
  void CheckBlocks();
  bool WalkGeneral();
  bool WalkUnroll();
  bool BuildSubRegion(int32_t i);
  bool ReadVaried(const TScript& script, TVariedList& list, bool regionLevel);
  void MatchDoLoop(int32_t doIndex);
  void ReadFitting(const TScript& script);
  bool ComputeCaseCount();
  bool CheckOutputSize();
  void CheckSampledPoints();
  void RemoveVariedNames();
  void MarkBoundVariables();
  void CheckUnitProcedures();
  void CheckAllocatedArguments();
  void CheckLabelsReferencedFromOutside();
  void CheckUnitStatements();
  bool StatementsRunAfter() const;
  void ReportError(const std::string& text);
  TScript* ScriptAt(int32_t i) const;

  bool sampledCut_ = false;
  TReporter* reporter_ = nullptr;  // while the constructor builds the region
  const TRegionIndex* index_ = nullptr;  // likewise
  TMaskBoard* masks_ = nullptr;          // likewise
};
