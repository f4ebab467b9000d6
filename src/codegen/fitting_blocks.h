// The least-squares fitting blocks of a tuning driver: the pieces a driver
// of a region with a fitting rule (FitMethod non-zero) holds besides its
// measurement. The driver calls each one at its place and only for such a
// region; each writes its Fortran lines through the driver's writer. The
// fits themselves run in the support routines of vex_data/
// ControlSubrutions.f, whose arrays VexnorScript.h bounds.
#pragma once

#include <cstdint>
#include <string>

#include "codegen/code_writer.h"
#include "platform/reporter.h"
#include "regions/tune_region.h"

// The bounds of the fitting arrays, as VexnorScript.h declares them:
// VexnorLSM_MAX_NPARM cases, VexnorLSM_MAX_N samples per fit (sampled
// cases at one problem size, or problem sizes of one case) and polynomial
// order VexnorLSM_MAX_M.
constexpr int32_t kFitMaxCases = 4096;
constexpr int32_t kFitMaxSamples = 512;
constexpr int32_t kFitMaxOrder = 9;

// What the fitting blocks take from the driver that holds them.
struct TFittingFrame {
  // Length of the list F1 of the cases the driver measures.
  int32_t MeasuredCount = 0;
  // The variable of the driver's case loop.
  std::string CaseLoop;
  // A Dynamic driver measures once, at the problem size N it is called
  // with; the others run over the problem sizes iloop_n.
  bool Dynamic = false;
};

// Reports a fitting region whose cases, measured cases or order the
// fitting arrays cannot hold; true when they can.
bool CheckFittingBounds(const TTuneRegion& region, int32_t measuredCount, TReporter& reporter);

// Declarations of the fitting arrays (samples, estimates, coefficients),
// written before the driver's working variables.
void WriteFittingDeclarations(TCodeWriter& w);

// Setting of the fitting variables (case count, sample count, number of
// problem sizes, order, sample index), written right after the list of
// cases to measure.
void WriteFittingVariables(const TTuneRegion& region, const TFittingFrame& frame, TCodeWriter& w);

// Keeping the measured case and its time as a sample, written at the end of
// each pass of the case loop.
void WriteFittingSample(const TFittingFrame& frame, TCodeWriter& w);

// The fit over the samples of one problem size and the estimated best case,
// written after the case loop, before the size's parameter-file record.
void WriteFittingSelection(const TTuneRegion& region, const TFittingFrame& frame, TCodeWriter& w);

// The fit over all problem sizes and the fitting result file, written after
// the parameter file is closed.
void WriteFittingEstimation(const TTuneRegion& region, TCodeWriter& w);
