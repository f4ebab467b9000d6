// What building a tuning region looks up in the rest of the source, read
// once per Pass 4 from the whole statement list: the matching region ends,
// the runs of records of one program unit and where units end, the loops
// around a region, statement labels and the statements that refer to them,
// the dummy procedures of each unit, and every use of every variable with
// what the select sub regions and WHERE masks around it make of it. With
// it, building a region costs the region's own records (and a logarithm),
// not the rest of its unit.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/token.h"
#include "frontend/variable.h"
#include "platform/threads.h"

// What the statement at record a (its first record) does to WHERE masks:
// a WHERE statement masks its assignment [MaskFrom, MaskTo); a WHERE
// construct opens or an END WHERE closes; any other statement is masked as
// a whole ([a, its end record)) inside an open construct.
struct TWhereStatement {
  enum { Other, Masked, Opens, Ends } Kind = Other;
  int32_t MaskFrom = -1;
  int32_t MaskTo = -1;
  int32_t End = -1;  // the statement's end record
};
TWhereStatement ClassifyWhere(const TTokenList& list, int32_t a);
// The same for a statement whose end record b the caller knows.
TWhereStatement ClassifyWhere(const TTokenList& list, int32_t a, int32_t b);

class TRegionIndex {
 public:
  // Reads the list once. With the two counts, it reads while Pass 2 and
  // Pass 3 are still at work on other threads, record by record as far as
  // both have come (analysed and parsed); the variable list and the ends
  // of the DO loops are read once Pass 2 is done.
  // While it waits for Pass 3, parse does a share of Pass 3's work (false
  // when none is left to take).
  TRegionIndex(const TTokenList& list, const TValList& vars,
               const platform::TProgress* analysed = nullptr,
               const platform::TProgress* parsed = nullptr,
               const std::function<bool()>& parse = {});

  // The records from 1 to the next-to-last that a walk of the scoping units
  // and the directives must see, ascending: those with a directive, the
  // first of each run of records of one unit, and the unit headings,
  // IMPLICIT, USE and INCLUDE records.
  const std::vector<int32_t>& WalkRecords() const { return walkRecords_; }
  // The records with a directive from first to last, both included, in
  // order.
  std::vector<int32_t> DirectivesIn(int32_t first, int32_t last) const;

  // The region-end directive that matches the region start at start: the
  // first that brings the count of starts and ends after it back to zero;
  // -1 when none does.
  int32_t MatchingEnd(int32_t start) const;
  // The region start that a region end matches, or -1.
  int32_t MatchingStart(int32_t end) const;

  // The first record (from 1 on) of the run of records stamped with the
  // unit of record i, and the record after that run.
  int32_t RunStart(int32_t i) const;
  int32_t RunEnd(int32_t i) const;
  // The first END record at or after i that ends a program unit; the
  // size of the list when none does.
  int32_t UnitEnd(int32_t i) const;
  // The earliest DO or DO WHILE record of the run before start whose loop
  // ends after end (EndDoIndex > end), or -1.
  int32_t OuterLoop(int32_t start, int32_t end) const;

  // The first statement at or after from that carries the label, or -1.
  int32_t FirstLabelled(int32_t label, int32_t from) const;
  // The first record that refers to the label in the statements that begin
  // in [from, to), or -1.
  int32_t FirstReference(int32_t label, int32_t from, int32_t to) const;
  // The earliest record that a statement beginning in [from, to) can jump
  // back to, for a region whose unit run begins at runStart: the smallest
  // FirstLabelled(label, runStart) over the labels those statements refer
  // to; kNever when there is none.
  int32_t LowestTarget(int32_t from, int32_t to, int32_t runStart) const;

  // The variable N of a unit (its problem size), or null when the unit has
  // none.
  TValData* ProblemSize(int32_t unit) const;

  // The dummy procedures of a unit (dummy arguments used as procedures),
  // by upper-case name; the last variable of a name counts.
  const std::unordered_map<std::string, const TValData*>& DummyProcedures(int32_t unit) const;

  // The position in the variable list of the first variable of the unit
  // whose upper-case name is upperName; the size of the list when the unit
  // has none.
  size_t FirstNamed(int32_t unit, const std::string& upperName) const;

  // How the uses of a variable at and after from, up to to, decide a value
  // the variable got in a region, for a scan that starts at from: the first
  // read (or write of a part) passes it on; the first write that certainly
  // happens (not inside a select sub region opened at or after from)
  // replaces it; uses in a setup block opened at or after from do not
  // count. Position -1 when no use in [from, to) decides.
  struct TDecision {
    int32_t Position = -1;
    bool Read = false;
  };
  TDecision FirstDecision(const TValData* var, int32_t from, int32_t to) const;
  // True when the variable is read (not only written) in [from, to).
  bool ReadIn(const TValData* var, int32_t from, int32_t to) const;

  static constexpr int32_t kNever = std::numeric_limits<int32_t>::max();

 private:
  // The statement [a, b]; found is scratch space for its label references.
  void ReadStatement(int32_t a, int32_t b, bool jumps, std::vector<int32_t>& found);
  void BuildUseTree();
  int32_t FirstDeciding(size_t node, size_t lo, size_t hi, size_t from, size_t to,
                        int32_t scanStart) const;
  void BuildTargetTree();
  int32_t JumpTarget(size_t statement, int32_t runStart) const;

  const TTokenList& list_;
  const TValList& vars_;
  std::unordered_map<int32_t, TValData*> problemSizes_;  // by unit
  std::unordered_map<int32_t, int32_t> matchingEnd_;
  std::unordered_map<int32_t, int32_t> matchingStart_;
  std::vector<int32_t> walkRecords_;
  std::vector<int32_t> directives_;  // ascending
  std::vector<int32_t> runStarts_;  // ascending
  std::vector<int32_t> unitEnds_;   // ascending
  // DO and DO WHILE records, ascending, with the largest EndDoIndex of the
  // loops of their run up to them.
  std::vector<int32_t> loops_;
  std::vector<int32_t> loopReach_;
  // Statement labels: where each label stands, and the statements with
  // label references (ascending) with the references of each.
  std::unordered_map<int32_t, std::vector<int32_t>> labelled_;
  struct TReference {
    int32_t Statement;
    int32_t Record;
  };
  std::unordered_map<int32_t, std::vector<TReference>> references_;
  std::vector<int32_t> jumpStatements_;
  std::vector<size_t> jumpFirst_;  // into jumpLabels_, one more entry than statements
  std::vector<int32_t> jumpLabels_;
  std::vector<int32_t> targetTree_;  // minimum own-run target over statements
  size_t targetLeaves_ = 0;
  // These two are read on the first question, which regions built on two
  // threads may ask at once.
  mutable std::unordered_map<int32_t, std::unordered_map<std::string, const TValData*>> dummies_;
  mutable std::once_flag dummiesRead_;
  // FirstNamed by unit and upper-case name.
  mutable std::unordered_map<int32_t, std::unordered_map<std::string, size_t>> named_;
  mutable std::once_flag namedRead_;
  // Uses, grouped by variable (useFirst_ by the variable's number), each
  // group in record order. For a scan start F, a use with F <= its setup
  // does not count; otherwise it decides "read" when F <= its passes, and
  // "replaced" when F > its local.
  std::unordered_map<const TValData*, size_t> varNumber_;
  std::vector<size_t> useFirst_;
  std::vector<int32_t> usePosition_;
  std::vector<int32_t> usePasses_;
  std::vector<int32_t> useLocal_;
  std::vector<int32_t> useSetup_;
  std::vector<size_t> readFirst_;
  std::vector<int32_t> readPosition_;
  std::vector<int32_t> setupTree_;     // see BuildUseTree
  std::vector<int32_t> passesTree_;
  std::vector<int32_t> replacesTree_;
  size_t useLeaves_ = 0;
};
