// Random loop bodies inside unroll regions, every candidate compiled and
// run against candidate 1: each computes exactly (bit for bit) what the
// source computes, or the translator reported the region. The bodies mix
// assignments to arrays and to scalar temporaries (reductions included),
// IF blocks, logical IFs, inner loops, DO WHILE loops, calls, EXIT, jumps
// to the end of a labelled loop (a CONTINUE or an END DO) and a second,
// inner unroll loop.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/candidates.h"
#include "fortran/fortran_support.h"
#include "test_support.h"

namespace {

// A small generator of Fortran loop bodies, fixed by its seed.
class TBodyMaker {
 public:
  // Seeds the Mersenne Twister, so the same seed always yields the same sequence of picks and
  // therefore the same forty sources on every run.
  explicit TBodyMaker(uint32_t seed) : random_(seed) {}

  // Returns a value in 0..n-1, taken as the 32-bit draw modulo n; n must be at least 1.
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  // One random source: a subroutine holding one unroll region.
  std::string Program(int number, int& depthI, int& depthJ);

 private:
  std::string Term();
  std::string Expression();
  // Compares one random term against 0.3d0, e.g. "(y(i) .gt. 0.3d0)".
  std::string Condition() { return "(" + Term() + " .gt. 0.3d0)"; }
  std::string Statements(int count, int depth, const std::string& indent);
  std::string Statement(int depth, const std::string& indent);

  std::mt19937 random_;
  // Set by Program: the region also varies j and its body holds a loop over j.
  bool hasJ_ = false;
  // While set, Term may also pick c(i, j) and x(j), and kind 2 accumulates into c(i, j).
  bool inJ_ = false;  // inside the loop of j
  // True only while the body of a DO k loop is being generated, so x(k) is read only where k is
  // defined and no second k loop is nested.
  bool hasK_ = false;
  // Set by Program when the loop is "do 90", so kind 7 may jump to label 90.
  bool labelled_ = false;
};

std::string TBodyMaker::Term() {
  const char* const offsets[] = {"i", "i", "i-1", "i+1"};
  // Seven kinds outside the j loop and nine inside it, so cases 7 and 8, which read j, appear only
  // where j is defined; the offsets list "i" twice, so x(i) comes half the time.
  switch (Pick(inJ_ ? 9 : 7)) {
    case 0:
      return std::string("x(") + offsets[Pick(4)] + ")";
    case 1:
      return "y(i)";
    case 2:
      return "z(i)";
    case 3:
      return "t";
    case 4:
      return "u";
    case 5:
      return hasK_ ? "x(k)" : "0.5d0";
    case 6:
      return "dble(i)";
    case 7:
      return "c(i, j)";
    default:
      return "x(j)";
  }
}

std::string TBodyMaker::Expression() {
  std::string text = Term();
  const char* const operators[] = {" + ", " - ", "*0.5d0 + "};
  // One term plus zero to two more; "*0.5d0 + " scales the term before it, e.g. "x(i)*0.5d0 + t".
  for (int n = Pick(3); n > 0; --n) {
    text += operators[Pick(3)] + Term();
  }
  return text;
}

std::string TBodyMaker::Statements(int count, int depth, const std::string& indent) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    text += Statement(depth, indent);
  }
  return text;
}

std::string TBodyMaker::Statement(int depth, const std::string& indent) {
  // The scalars t and u carry values from one iteration to the next, and y(i+1), y(i-1) touch
  // neighbouring elements; the logical IF uses only the first three, y(i) or z(i).
  const char* const targets[] = {"y(i)", "y(i)", "z(i)", "y(i+1)", "t", "u", "t", "y(i-1)"};
  // Every nested statement gets depth + 1, and at depth 2 or more only the plain assignments of
  // kinds 0 to 2 remain, which bounds the nesting.
  int kind = Pick(depth >= 2 ? 3 : 12);
  switch (kind) {
    case 0:
    case 1:
      return indent + targets[Pick(8)] + " = " + Expression() + "\n";
    case 2:
      // Inside the j loop this is a reduction into c(i, j); elsewhere it writes the scalar t.
      return inJ_ ? indent + "c(i, j) = c(i, j) + " + Expression() + "\n"
                  : indent + "t = " + Expression() + "\n";
    case 3:
      // One or two statements, and half the time an ELSE holding one more.
      return indent + "if " + Condition() + " then\n" +
             Statements(1 + Pick(2), depth + 1, indent + "  ") +
             (Pick(2) == 0 ? indent + "else\n" + Statements(1, depth + 1, indent + "  ") : "") +
             indent + "endif\n";
    case 4:
      return indent + "if " + Condition() + " " + targets[Pick(3)] + " = " + Expression() + "\n";
    case 5: {
      // With k already open, a nested k loop would reuse k, so an assignment is written instead;
      // hasK_ is cleared after the body so a later sibling may open its own k loop.
      if (hasK_) {
        return indent + "u = " + Expression() + "\n";
      }
      hasK_ = true;
      std::string loop = indent + "do k = 1, 2\n" +
                         Statements(1 + Pick(2), depth + 1, indent + "  ") + indent + "enddo\n";
      hasK_ = false;
      return loop;
    }
    // addto adds half its second argument to its first (see kSupport).
    case 6:
      return indent + "call addto(z(i), " + Expression() + ")\n";
    case 7:
      return labelled_ ? indent + "if " + Condition() + " go to 90\n"
                       : indent + "t = " + Term() + "\n";
    case 8:
      // Runs exactly twice, counting in kk, which the header declares integer.
      return indent + "kk = 0\n" + indent + "do while (kk .lt. 2)\n" + indent + "  kk = kk + 1\n" +
             indent + "  z(i) = z(i) + " + Term() + "\n" + indent + "enddo\n";
    case 9:
      return indent + "t = " + Expression() + "\n" + indent + "y(i) = y(i) + t\n";
    case 10:
      // Leaves the unroll loop (reported) or an inner loop.
      return indent + "if " + Condition() + " exit\n";
    default:
      return indent + "u = 0.25d0\n" + indent + "z(i) = z(i)*u + " + Term() + "\n";
  }
}

std::string TBodyMaker::Program(int number, int& depthI, int& depthJ) {
  const std::string name = "r" + std::to_string(number);
  // One region in three varies j; only regions without j may use the labelled loop, one in three
  // of those.
  hasJ_ = Pick(3) == 0;
  labelled_ = !hasJ_ && Pick(3) == 0;
  // The ranges written to the varied directives: 2 to 4 for i, and 2 to 3 for j when it varies.
  depthI = 2 + Pick(3);
  depthJ = hasJ_ ? 2 + Pick(2) : 1;
  // Different lower bounds, a step of 2 and a descending loop; for small n, e.g. "i = 1, 0" when n
  // is 0, the body runs zero times.
  const char* const loops[] = {"i = 1, n", "i = 2, n", "i = n/2 + 1, n - 1", "i = 1, n, 2",
                               "i = n, 1, -1"};
  std::string loop = loops[Pick(5)];
  // Half the subroutines take i as an argument, so the value i holds after the loop leaves the
  // routine.
  std::string text = "      subroutine " + name + "(n, x, y, z, c, t, u" +
                     (Pick(2) == 0 ? ", i" : "") + ")\n" +
                     "      integer n, i, k, kk\n"
                     "      real*8 x(0:n+1), y(0:n+1), z(0:n+1), c(0:n+1,0:n+1), t, u\n";
  const std::string variables = hasJ_ ? "(i, j)" : "(i)";
  text += "!Vexnor$ install unroll " + variables + " region start\n!Vexnor$ name " + name +
          "\n!Vexnor$ varied (i) from 1 to " + std::to_string(depthI) + "\n";
  if (hasJ_) {
    text += "!Vexnor$ varied (j) from 1 to " + std::to_string(depthJ) + "\n";
  }
  text += labelled_ ? "      do 90 " + loop + "\n" : "      do " + loop + "\n";
  text += Statements(1 + Pick(3), 0, "        ");
  if (hasJ_) {
    // j starts at 1 or at i, the second giving a triangular loop.
    text += std::string("        do j = ") + (Pick(2) == 0 ? "1" : "i") + ", n\n";
    inJ_ = true;
    text += Statements(1 + Pick(2), 1, "          ") + "        enddo\n";
    inJ_ = false;
    text += Statements(Pick(2), 0, "        ");
  }
  if (labelled_) {
    // Both forms end the labelled loop at label 90.
    text += Pick(2) == 0 ? "   90 continue\n" : "   90 end do\n";
  } else {
    text += "      enddo\n";
  }
  // One region in three reads i after the loop, i.e. the value it has on exit.
  if (Pick(3) == 0) {
    text += "      t = t + i\n";
  }
  text += "!Vexnor$ install unroll " + variables + " region end\n      end\n";
  return text;
}

// Type, name and bounds of each value handed to CaseChecker, matching the generated header plus
// the integer i.
const std::vector<fortran::TCheckedVariable> kVariables = {
    {"real*8", "x", "(0:n+1)"}, {"real*8", "y", "(0:n+1)"},
    {"real*8", "z", "(0:n+1)"}, {"real*8", "c", "(0:n+1,0:n+1)"},
    {"real*8", "t", ""},        {"real*8", "u", ""},
    {"integer", "i", ""}};

// init gives every array an index-dependent start, e.g. x(4) = 0.4 - 0.35*1 = 0.05, and fixes t, u
// and i, so each candidate begins from the same state.
const char kSupport[] = "      subroutine addto(a, b)\n"
                        "      real*8 a, b\n"
                        "      a = a + 0.5d0*b\n"
                        "      end\n\n"
                        "      subroutine init(n, x, y, z, c, t, u, i)\n"
                        "      integer n, i, m, l\n"
                        "      real*8 x(0:n+1), y(0:n+1), z(0:n+1), c(0:n+1,0:n+1), t, u\n"
                        "      do m = 0, n + 1\n"
                        "        x(m) = 0.1d0*m - 0.35d0*mod(m, 3)\n"
                        "        y(m) = 0.7d0 - 0.05d0*m\n"
                        "        z(m) = 0.2d0*mod(m, 5)\n"
                        "        do l = 0, n + 1\n"
                        "          c(l, m) = 0.01d0*(l - m)\n"
                        "        enddo\n"
                        "      enddo\n"
                        "      t = 0.25d0\n"
                        "      u = 0.5d0\n"
                        "      i = 7\n"
                        "      end\n\n";

TEST(UnrollDifferential, EveryCandidateComputesWhatTheSourceComputesOrTheRegionIsReported) {
  // A fixed seed keeps the forty sources the same from run to run.
  TBodyMaker maker(20261213u);
  const int programs = 40;
  std::string routines = kSupport;
  std::string main = "      program main\n      integer n\n";
  int unrolled = 0;
  std::vector<std::string> sources;
  for (int p = 0; p < programs; ++p) {
    int depthI = 1;
    int depthJ = 1;
    const std::string source = maker.Program(p, depthI, depthJ);
    sources.push_back(source);
    TPipeline pipeline(source);
    // The generated source must analyse without errors before candidates are written.
    ASSERT_EQ(pipeline.Reporter.Errors, 0) << source;
    TRecordingReporter reporter;
    TGenContext context = ContextFor(pipeline, reporter);
    const TTuneRegion& region = pipeline.Region();
    // A region that cannot be unrolled shows up as errors on the recording reporter, not on the
    // pipeline's.
    const std::string written =
        Written([&](TCodeWriter& w) { WriteCandidates(region, context, w); });
    if (reporter.Errors != 0) {
      continue;  // reported: the run would fail with its message
    }
    ++unrolled;
    std::string arguments;
    // The call arguments are the region variables marked Passed, in region order, comma separated.
    for (const TRegionVar& entry : region.RegionVars) {
      if (entry.Passed) {
        arguments += (arguments.empty() ? "" : ", ") + entry.Var->Name;
      }
    }
    // Each unrolled program gets its candidates and a checker named chk followed by its number p.
    routines += written + fortran::CaseChecker("chk" + std::to_string(p), p, region.RoutineName,
                                               arguments, region.CaseCount, kVariables, "init");
    // Ten calls per checker, n = 0 to 9, which the count of finished runs expects.
    main += "      do n = 0, 9\n        call chk" + std::to_string(p) + "(n)\n      enddo\n";
  }
  // Most bodies unroll; the rest show the reports.
  EXPECT_GE(unrolled, programs * 2 / 3);
  // At least one region must be reported, so the reporting path is exercised too.
  EXPECT_LT(unrolled, programs);
  main += "      end\n";
  fortran::TFortranWorkspace workspace;
  workspace.Write("unrolled.f", routines + main);
  fortran::TCommandResult compiled = workspace.Compile({"unrolled.f"});
  ASSERT_TRUE(compiled.Ok()) << compiled.Output;
  fortran::TCommandResult run = workspace.RunMpi(1);
  ASSERT_TRUE(run.Ok()) << run.Output;
  int done = 0;
  // Mismatches returns the lines that disagree and sets done; the program number read after the
  // first eight characters selects the source shown with the failure.
  for (const std::string& line : fortran::Mismatches(run.Output, done)) {
    std::istringstream fields(line.substr(8));
    int p = 0;
    fields >> p;
    ADD_FAILURE() << line << "\n" << sources.at(static_cast<size_t>(p));
  }
  // Every unrolled program must have finished all ten of its runs.
  EXPECT_EQ(done, unrolled * 10);
}

}  // namespace
