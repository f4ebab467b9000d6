// Pass 5: creates the output folder "Vexnor" beside the source with its
// five files, checks the region names, and writes the control routines,
// every region's dispatcher and candidates, and the transformed source;
// the files take their names only when the run has succeeded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codegen/code_writer.h"
#include "codegen/gen_context.h"
#include "frontend/token.h"
#include "frontend/variable.h"
#include "platform/files.h"
#include "regions/pass4.h"

class TPass5 {
 public:
  // Creates the folder and opens the files; failures are reported through
  // opening, or else the context's reporter. executableFolder ends with a
  // separator.
  TPass5(const std::string& sourcePath, TTokenList& tokenList, TValList& valList,
         TRegionList& regionList, TGenContext& context, std::string executableFolder,
         TReporter* opening = nullptr);
  // Closes the files that opened; output not committed is dropped.
  ~TPass5();
  TPass5(const TPass5&) = delete;
  TPass5& operator=(const TPass5&) = delete;

  // Begins what a second thread writes (the transformed source first),
  // with the context's settings as they are now; Generate begins it when
  // this has not. Says nothing.
  void Start();
  // Writes everything; sets routineListLength (and the context's) first.
  void Generate(int32_t& routineListLength);

  // The five files, written as temporaries that the driver commits once
  // the run has succeeded (none when the folder or a file did not open).
  std::vector<platform::TTextFile*> OutputFiles();

  std::string SourceName;
  TTokenList& TokenList;
  TValList& ValList;
  TRegionList& RegionList;
  platform::TTextFile SourceFile;
  platform::TTextFile InstallFile;
  platform::TTextFile StaticFile;
  platform::TTextFile DynamicFile;
  platform::TTextFile ControlFile;
  // Some region fits by least squares (of any tuning kind).
  bool AnyFitting = false;
  // A second thread makes the transformed source and regions' candidates
  // ahead of their turn; without it everything is written in turn on this
  // one. Either way the files and messages are the same.
  bool MakeAhead = true;

 private:
  // Whether a region fits, and the length of the region-name list.
  void FindSettings();
  void CheckNameOverlaps();
  void CheckGeneratedNames();
  class TMadeAhead;
  // The parts of the output, each with the context it reports to.
  void WriteControlFile(const TGenContext& context);
  void WriteRegion(const TTuneRegion& region, const TGenContext& context, TCodeSink& sink);
  void WriteSourceFile(const TGenContext& context);
  platform::TTextFile& FileOf(const TTuneRegion& region);

  TGenContext& context_;
  std::string executableFolder_;
  bool ready_ = true;  // the folder and every file opened
  std::unique_ptr<TMadeAhead> ahead_;
};

// The folder part of a path without its trailing separator, or the current
// folder when the path has none; and the file name part.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
