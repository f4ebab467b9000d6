// Pass 3: finds the "!Vexnor$" directive lines among the statement records
// and hangs a parsed directive record (TScript) on each of them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "directives/script.h"
#include "frontend/token.h"
#include "platform/threads.h"

// The most sampled points one fitting directive keeps. A list that would
// grow past it stops there and the directive's SampledCut is set.
constexpr size_t kMaxSampledPoints = 100000;

// The parameter records of the directive records attached so far, by name
// with ASCII letter case ignored; for each name the first record attached
// that is still alive. Owns nothing: the directive records own their
// parameter records.
class TParamIndex {
 public:
  // The shared record of name, or, when no attached directive names it, a
  // new record with that name. The caller appends it to its directive's
  // Params.
  std::shared_ptr<TScValData> Lookup(const std::string& name) const;

  // The shared record of name; null when no attached directive names it.
  std::shared_ptr<TScValData> Find(const std::string& name) const;

  // Shares the parameters of a directive record that has just been
  // attached with the directives built after it. A name already known
  // keeps its earlier record.
  void Attach(const TScript& script);

 private:
  std::unordered_map<std::string, std::weak_ptr<TScValData>> first_;
};

// Builds the directive record of the statement record at index: its words,
// kind, region word, parameters, mark and fitting fields. Parameter names
// are looked up in params; the caller stores the record in the statement
// record's Script and then passes it to params.Attach. Returns null when
// index addresses no record of list.
TScriptPtr BuildScript(const TTokenList& list, int32_t index, const TParamIndex& params);

// What keeps a directive line from the form its keyword asks for, as the
// text of a report naming the line; "" when it fits. The text after
// according and parameter is free, and a Fortran statement fits unless it
// reads like a region mark behind a misspelt keyword (statc select region
// start). A region or sub region mark on a keyword that takes none, and a
// varied directive without names, are left to the region that reads them.
std::string CheckDirectiveForm(const TScript& script, int32_t line);

// Pass 3: attaches a directive record to every directive line of list.
// Reports nothing and never stops the run.
void ParseDirectives(TTokenList& list);

// Pass 3 shared among threads. Each call of Work, on any thread, parses
// stretches of the list that no call has taken, until none is left. The
// directives of a stretch are parsed with parameter records of their own;
// the parameter records are shared among the stretches parsed so far from
// the first, in the order of the list, as stretches come in. Once every
// call has returned, the list holds what ParseDirectives gives.
class TDirectiveParse {
 public:
  explicit TDirectiveParse(TTokenList& list);
  TDirectiveParse(const TDirectiveParse&) = delete;
  TDirectiveParse& operator=(const TDirectiveParse&) = delete;

  void Work();
  // Parses the next stretch no thread has taken; false when none is left.
  bool WorkOne();

  // How far the directive records are in place, from the list's start.
  const platform::TProgress& Parsed() const { return parsed_; }
  // Says that parsing was given up (its thread failed): no reader of
  // Parsed waits any longer.
  void GiveUp() { parsed_.Complete(); }

 private:
  void Share(const std::vector<TScript*>& named);

  TTokenList& list_;
  std::atomic<size_t> nextStretch_{0};
  // Per stretch, the directive records found in it that name parameters;
  // each written by the call that took the stretch.
  std::vector<std::vector<TScript*>> named_;
  std::mutex mutex_;  // over the rest
  std::vector<bool> done_;
  size_t shared_ = 0;  // the stretches whose parameter records are shared
  TParamIndex params_;
  platform::TProgress parsed_;
};
