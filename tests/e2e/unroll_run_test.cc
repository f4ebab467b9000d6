// Unroll regions the whole way: the translator writes the install routines
// of unroll_regions.f (daxpy, bounds that are expressions, a labelled loop
// with jumps inside its body, a step, scalar temporaries, IF blocks and a
// logical IF, a nest of two unroll loops, a matrix product, an LU
// factorization in the style of LINPACK, statements continued as card
// images continue them), a harness
// compiled with them calls every region's dispatcher for every case on the
// same input, and every case gives what case 1 gives, bit for bit, for
// loop lengths below, at and past the depths, zero included.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "fortran/fortran_support.h"
#include "test_support.h"

namespace {

const std::vector<fortran::TCheckedVariable> kVariables = {
    {"real*8", "a", ""},      {"integer", "j", ""},     {"real*8", "x", "(n)"},
    {"real*8", "y", "(n)"},   {"real*8", "z", "(n)"},   {"real*8", "b", "(n,n)"},
    {"real*8", "c", "(n,n)"}, {"real*8", "d", "(n,n)"}, {"integer", "ipvt", "(n)"},
    {"integer", "info", ""}};

// The input of every case: negative x now and then, so that the labelled
// loop takes both ways.
const char kInit[] = "      subroutine init(n, a, j, x, y, z, b, c, d, ipvt, info)\n"
                     "      integer n, j, m, l, ipvt(n), info\n"
                     "      real*8 a, x(n), y(n), z(n), b(n,n), c(n,n), d(n,n)\n"
                     "      a = 1.25d0\n"
                     "      j = 1\n"
                     "      info = -1\n"
                     "      do m = 1, n\n"
                     "        x(m) = 0.3d0*m - 0.9d0*mod(m, 4)\n"
                     "        y(m) = 1.0d0/(m + 2)\n"
                     "        z(m) = 0.0d0\n"
                     "        ipvt(m) = 0\n"
                     "        do l = 1, n\n"
                     "          b(l, m) = 1.0d0/(l + 2*m) + 0.3d0*mod(l*m, 3)\n"
                     "          c(l, m) = 0.1d0*(l - m)\n"
                     "          d(l, m) = 0.5d0\n"
                     "        enddo\n"
                     "      enddo\n"
                     "      end\n\n";

struct TDispatcher {
  std::string Name;
  std::string Arguments;
  int Cases = 0;
};

// The dispatchers of the install routines with their arguments (case
// number left out) and the number of their candidates.
std::vector<TDispatcher> Dispatchers(const std::string& routines) {
  std::vector<TDispatcher> found;
  std::regex heading("subroutine (Vexnor_Install[a-z]+)\\((.*), iusw1\\)");
  for (std::sregex_iterator it(routines.begin(), routines.end(), heading), end; it != end; ++it) {
    TDispatcher dispatcher{(*it)[1], (*it)[2], 0};
    const std::string candidate = "subroutine " + dispatcher.Name + "_";
    for (size_t at = routines.find(candidate); at != std::string::npos;
         at = routines.find(candidate, at + 1)) {
      ++dispatcher.Cases;
    }
    found.push_back(dispatcher);
  }
  return found;
}

TEST(UnrollRun, EveryCandidateOfEveryRegionComputesWhatCaseOneComputes) {
  const std::string source = ReadFileBytes(VEXNOR_SOURCE_DIR "/tests/e2e/unroll_regions.f");
  ASSERT_FALSE(source.empty());
  fortran::TFortranWorkspace workspace;
  const std::string path = workspace.Write("unroll_regions.f", source);
  TCommandResult translation = TTranslator().Run({path});
  ASSERT_TRUE(translation.Ok()) << translation.Output;
  const std::vector<TDispatcher> dispatchers =
      Dispatchers(ReadFileBytes(workspace.Path() + "Vexnor/Vexnor_InstallRoutines.f"));
  ASSERT_EQ(dispatchers.size(), 10u);
  std::string harness = kInit;
  std::string main = "      program harness\n      integer n, lengths(12)\n"
                     "      data lengths /0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13/\n"
                     "      do n = 1, 12\n";
  for (size_t r = 0; r < dispatchers.size(); ++r) {
    const TDispatcher& dispatcher = dispatchers[r];
    EXPECT_GE(dispatcher.Cases, 3) << dispatcher.Name;
    const std::string checker = "chk" + std::to_string(r);
    harness += fortran::CaseChecker(checker, static_cast<int>(r), dispatcher.Name,
                                    dispatcher.Arguments, dispatcher.Cases, kVariables, "init");
    main += "        call " + checker + "(lengths(n))\n";
  }
  main += "      enddo\n      end\n";
  workspace.Write("harness.f", harness + main);
  fortran::TCommandResult compiled =
      workspace.Compile({"harness.f", "Vexnor/Vexnor_InstallRoutines.f"}, "harness");
  ASSERT_TRUE(compiled.Ok()) << compiled.Output;
  fortran::TCommandResult run = workspace.RunMpi(1, "harness");
  ASSERT_TRUE(run.Ok()) << run.Output;
  int done = 0;
  EXPECT_EQ(fortran::Mismatches(run.Output, done), std::vector<std::string>{}) << run.Output;
  EXPECT_EQ(done, 10 * 12);
}

}  // namespace
