// Pass 5: output folder, files and the generation order.
#include "output/pass5.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <unordered_set>

#include "codegen/candidates.h"
#include "frontend/text.h"
#include "output/control_routines.h"
#include "output/name_overlaps.h"
#include "output/output_messages.h"
#include "output/source_writer.h"
#include "platform/reporter.h"
#include "platform/threads.h"

namespace {

// Names the tuning drivers declare for themselves (and the dispatchers'
// case selector); a passed variable of the same name would be declared
// twice. The fitting names count only where a region fits.
const char* const kDriverNames[] = {
    "NN",      "iusw1",    "F1",      "t1",        "t2",     "t_all",     "bt",
    "dBestTime1", "iBestSw1", "inum",  "iloop_v",   "LoopCount", "ExecState", "cbuf",
    "t_all_sum", "iloop_n", "iloop_vi", "iloop_install", "iloop_static", "iloop_dynamic",
    "Vexnor_Routines"};
const char* const kFittingNames[] = {"xDim", "yEst", "x", "y", "a_lsm", "aa_lsm", "nparm",
                                     "n_lsm", "nsamp", "m_lsm", "isamp_indx", "idummy", "isw",
                                     "iii"};

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) {
    return platform::CurrentFolder();
  }
  if (slash == 0) {
    return path.substr(0, 1);
  }
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

TPass5::TPass5(const std::string& sourcePath, TTokenList& tokenList, TValList& valList,
               TRegionList& regionList, TGenContext& context, std::string executableFolder,
               TReporter* opening)
    : SourceName(FileNameOf(sourcePath)),
      TokenList(tokenList),
      ValList(valList),
      RegionList(regionList),
      context_(context),
      executableFolder_(std::move(executableFolder)) {
  // The source's folder is found as the source was, ignoring letter case;
  // what is created in it gets exactly the names below.
  TReporter& reporter = opening != nullptr ? *opening : context_.Reporter;
  const std::string folder = platform::ResolvePath(FolderOf(sourcePath)) + "\\Vexnor";
  if (!platform::CreateFolders(folder)) {
    reporter.ReportError(
        output_messages::CannotCreateFolder(platform::UnifySeparators(folder)));
    ready_ = false;
  }
  // Each file is written under a temporary name and gets its own name only
  // when the run has succeeded, so a failed run leaves the earlier output.
  SourceFile.OpenTemporary(folder + "/Vexnor_" + SourceName);
  ControlFile.OpenTemporary(folder + "/Vexnor_ControlRoutines.f");
  InstallFile.OpenTemporary(folder + "/Vexnor_InstallRoutines.f");
  StaticFile.OpenTemporary(folder + "/Vexnor_StaticRoutines.f");
  DynamicFile.OpenTemporary(folder + "/Vexnor_DynamicRoutines.f");
  for (platform::TTextFile* file : {&SourceFile, &InstallFile, &StaticFile, &DynamicFile, &ControlFile}) {
    if (!file->IsOpen()) {
      reporter.ReportError(output_messages::CannotOpenFile(file->Path(), file->Error()));
      ready_ = false;
    }
  }
}

// Closing removes every temporary that was not committed; the second
// thread is done first.
TPass5::~TPass5() {
  ahead_.reset();
  SourceFile.Close();
  ControlFile.Close();
  InstallFile.Close();
  StaticFile.Close();
  DynamicFile.Close();
}

// The transformed source, which includes the others, takes its name last.
std::vector<platform::TTextFile*> TPass5::OutputFiles() {
  if (!ready_) {
    return {};
  }
  return {&ControlFile, &InstallFile, &StaticFile, &DynamicFile, &SourceFile};
}

platform::TTextFile& TPass5::FileOf(const TTuneRegion& region) {
  if (region.TuneKind == TuneKind::Static) {
    return StaticFile;
  }
  if (region.TuneKind == TuneKind::Dynamic) {
    return DynamicFile;
  }
  return InstallFile;
}

namespace {

// The text of a region's candidates, kept for its turn; complete once the
// sink is gone.
class TTextSink final : public TCodeSink {
 public:
  explicit TTextSink(std::string& text) : text_(text) {}
  ~TTextSink() override { Pass(); }
  TTextSink(const TTextSink&) = delete;
  TTextSink& operator=(const TTextSink&) = delete;

 private:
  void Take(std::string_view text) override { text_.append(text); }
  std::string& text_;
};

// Passes what is said on to the record of the job at hand.
class TSaidInto final : public TReporter {
 public:
  void LogLine(const std::string& text) override { record->LogLine(text); }
  void ShowLine(const std::string& text) override { record->ShowLine(text); }
  void ReportError(const std::string& text) override { record->ReportError(text); }
  TReporterRecord* record = nullptr;
};

// A region's candidates are made ahead when they look at no close request
// (fewer than ten cases; every tenth case looks) and stay small.
constexpr int32_t kCasesBetweenChecks = 10;
constexpr double kMostBytesAhead = 2 << 20;
// What the regions made ahead may hold in memory together.
constexpr size_t kMostBytesWaiting = 16 << 20;

}  // namespace

// The transformed source and the regions' candidates made on a second
// thread, ahead of their turn: the second thread makes the source first
// (while this one writes the control routines), then regions' candidates
// as jobs, into memory. This thread passes the regions on in order, each
// as a run on one thread writes it: its progress line, what its writer
// said, its text, and the look at a close request. A region that is not
// made ahead is written at its turn, as it comes; the source's messages
// are said last.
class TPass5::TMadeAhead {
 public:
  TMadeAhead(TPass5& pass, bool secondThread)
      : pass_(pass),
        count_(pass.RegionList.size()),
        pieces_(count_),
        sourceContext_(pass.context_, sourceSaid_),
        jobs_(
            count_, [this](size_t job) { return Admit(job); },
            [this](size_t job, size_t thread) { Make(job, thread); }) {
    for (size_t t = 0; t < 2; ++t) {
      contexts_.emplace_back(pass.context_, said_[t]);
    }
    if (secondThread) {
      second_ = platform::StartSignalFreeThread([this] { SecondThread(); });
    }
  }
  ~TMadeAhead() { Stop(); }
  TMadeAhead(const TMadeAhead&) = delete;
  TMadeAhead& operator=(const TMadeAhead&) = delete;

  // Every region in turn; false when a close request stopped the run.
  bool PassOn() {
    const TGenContext& context = pass_.context_;
    for (size_t k = 0; k < count_; ++k) {
      context.Reporter.ShowLine(output_messages::RegionProgress(k + 1, count_));
      const TTuneRegion& region = *pass_.RegionList[k];
      platform::TTextFile& file = pass_.FileOf(region);
      if (jobs_.AwaitTurn(k)) {
        TPiece& piece = pieces_[k];
        piece.Said.ReplayTo(context.Reporter);
        file.Write(piece.Text);
        jobs_.Change([this, &piece] {
          waiting_ -= piece.Text.size();
          std::string().swap(piece.Text);
        });
      } else {
        TFileSink sink(file);
        pass_.WriteRegion(region, context, sink);
      }
      if (context.Aborted()) {
        return false;
      }
    }
    return true;
  }

  // The source, made here when the second thread has not taken it.
  void FinishSource() {
    if (TakeSource()) {
      MakeSource();
    }
    std::unique_lock<std::mutex> lock(sourceMutex_);
    sourceMade_.wait(lock, [this] { return sourceDone_; });
    if (sourceFailure_) {
      std::exception_ptr failure = sourceFailure_;
      sourceFailure_ = nullptr;
      lock.unlock();
      std::rethrow_exception(failure);
    }
  }
  void SayTheSourceMessages() { sourceSaid_.ReplayTo(pass_.context_.Reporter); }
  // The source job was taken (and is done once Stop has returned).
  bool SourceTaken() {
    std::lock_guard<std::mutex> lock(sourceMutex_);
    return sourceTaken_;
  }

  // No more jobs are taken; waits for the second thread.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(sourceMutex_);
      stopping_ = true;
    }
    jobs_.Stop();
    if (second_.joinable()) {
      second_.join();
    }
  }

 private:
  struct TPiece {
    std::string Text;
    TReporterRecord Said;
  };

  // Under the jobs' lock: a region's candidates are made ahead when they
  // look at no close request and stay small, and while what waits leaves
  // room.
  platform::TJobsAhead::TAdmission Admit(size_t job) const {
    const TTuneRegion& region = *pass_.RegionList[job];
    if (region.CaseCount >= kCasesBetweenChecks || region.EstimatedBytes > kMostBytesAhead) {
      return platform::TJobsAhead::TAdmission::AtItsTurn;
    }
    return waiting_ < kMostBytesWaiting ? platform::TJobsAhead::TAdmission::MakeAhead
                                        : platform::TJobsAhead::TAdmission::NotYet;
  }

  // Outside the lock: region job's candidates, on thread 0 (this one) or 1
  // (the second).
  void Make(size_t job, size_t thread) {
    TPiece& piece = pieces_[job];
    said_[thread].record = &piece.Said;
    {
      TTextSink sink(piece.Text);
      pass_.WriteRegion(*pass_.RegionList[job], contexts_[thread], sink);
    }
    jobs_.Change([this, &piece] { waiting_ += piece.Text.size(); });
  }

  // The source job, when nobody took it and the run goes on.
  bool TakeSource() {
    std::lock_guard<std::mutex> lock(sourceMutex_);
    if (sourceTaken_ || stopping_) {
      return false;
    }
    sourceTaken_ = true;
    return true;
  }
  void MakeSource() {
    std::exception_ptr failure;
    try {
      pass_.WriteSourceFile(sourceContext_);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(sourceMutex_);
    sourceFailure_ = failure;
    sourceDone_ = true;
    sourceMade_.notify_all();
  }

  void SecondThread() {
    if (TakeSource()) {
      MakeSource();
    }
    jobs_.Work();
  }

  TPass5& pass_;
  const size_t count_;
  std::vector<TPiece> pieces_;
  TSaidInto said_[2];
  std::vector<TGenContext> contexts_;
  TReporterRecord sourceSaid_;
  const TGenContext sourceContext_;
  size_t waiting_ = 0;  // bytes made ahead and not yet passed on; under the jobs' lock
  platform::TJobsAhead jobs_;
  std::mutex sourceMutex_;
  std::condition_variable sourceMade_;
  bool sourceTaken_ = false;
  bool sourceDone_ = false;
  bool stopping_ = false;
  std::exception_ptr sourceFailure_;
  platform::TThread second_;
};

void TPass5::Start() {
  if (!ready_ || ahead_ != nullptr) {
    return;
  }
  FindSettings();
  ahead_ = std::make_unique<TMadeAhead>(*this, MakeAhead);
}

void TPass5::FindSettings() {
  // A fitting region of any kind calls the support routines from its
  // driver, and an Install or Static one also from its lookup.
  AnyFitting = false;
  for (const auto& region : RegionList) {
    if (region->FitMethod != 0) {
      AnyFitting = true;
    }
  }
  size_t length = 0;
  for (const auto& region : RegionList) {
    length += region->Name.size() + 1;
  }
  // With no regions the name lists are declared with length 1.
  context_.RoutineListLength = length > 1 ? static_cast<int32_t>(length - 1) : 1;
}

void TPass5::Generate(int32_t& routineListLength) {
  // Nothing is written when the folder or one of the files is missing.
  if (!ready_) {
    return;
  }
  Start();  // when not begun yet
  CheckNameOverlaps();
  CheckGeneratedNames();
  routineListLength = context_.RoutineListLength;

  // The generated lines go into the files as they come. A second thread
  // writes the transformed source and then regions' candidates ahead into
  // memory, while this one writes the control routines and then passes on
  // what is done in order (TMadeAhead).
  TMadeAhead& ahead = *ahead_;
  WriteControlFile(context_);
  if (ahead.PassOn()) {
    ahead.FinishSource();
    ahead.Stop();
    ahead.SayTheSourceMessages();
    return;
  }
  // A close request stopped the run before the source's turn: the source
  // file is left as such a run leaves it, empty.
  ahead.Stop();
  if (ahead.SourceTaken()) {
    SourceFile.OpenTemporary(SourceFile.Path());
  }
}

void TPass5::WriteControlFile(const TGenContext& context) {
  TFileSink control(ControlFile);
  TCodeWriter writer(control, context.SourceForm);
  WriteControlRoutines(context, AnyFitting, executableFolder_, writer);
  writer.Flush();
}

void TPass5::WriteRegion(const TTuneRegion& region, const TGenContext& context, TCodeSink& sink) {
  TCodeWriter writer(sink, context.SourceForm);
  WriteCandidates(region, context, writer);
  writer.Flush();
}

void TPass5::WriteSourceFile(const TGenContext& context) {
  TFileSink source(SourceFile);
  TCodeWriter writer(source, context.SourceForm);
  WriteSource(TokenList, RegionList, context, writer);
  writer.Flush();
}

// The control routines find a region by its name inside the list of all
// names, so one name may not stand inside another.
void TPass5::CheckNameOverlaps() {
  std::vector<std::string> names;
  for (const auto& region : RegionList) {
    names.push_back(region->Name);
  }
  const std::vector<int32_t> holding = FirstNamesHolding(names);
  for (size_t i = 0; i < names.size(); ++i) {
    if (holding[i] >= 0) {
      context_.Reporter.ReportError(
          output_messages::NamesOverlap(names[i], names[static_cast<size_t>(holding[i])]));
    }
  }
}

void TPass5::CheckGeneratedNames() {
  std::unordered_set<std::string> driver;
  for (const char* name : kDriverNames) {
    driver.insert(UpperAscii(name));
  }
  std::unordered_set<std::string> fitting;
  for (const char* name : kFittingNames) {
    fitting.insert(UpperAscii(name));
  }
  // What a variable's name clashes with, found once per variable: regions
  // share their variables.
  enum : uint8_t { kFound = 1, kSelector = 2, kDriver = 4, kFitting = 8 };
  std::vector<uint8_t> found(ValList.size(), 0);
  auto clashesOf = [&](const TValData& var) {
    const bool listed = var.Position < found.size() && ValList[var.Position].get() == &var;
    if (listed && found[var.Position] != 0) {
      return found[var.Position];
    }
    const std::string name = UpperAscii(var.Name);
    const uint8_t clashes = kFound | (name == "IUSW1" ? kSelector : 0) |
                            (driver.count(name) != 0 ? kDriver : 0) |
                            (fitting.count(name) != 0 ? kFitting : 0);
    if (listed) {
      found[var.Position] = clashes;
    }
    return clashes;
  };
  for (const auto& region : RegionList) {
    for (const TRegionVar& entry : region->RegionVars) {
      const uint8_t clashes = clashesOf(*entry.Var);
      bool passed = entry.Passed;
      bool clash = (clashes & kSelector) != 0 || (passed && (clashes & kDriver) != 0) ||
                   (passed && region->FitMethod != 0 && (clashes & kFitting) != 0);
      if (clash) {
        context_.Reporter.ReportError(
            output_messages::NameTakenByGeneratedCode(entry.Var->Name, region->Name));
      }
    }
  }
}
