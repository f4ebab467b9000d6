// Pass 2: the variable table, scope counters, access marks and folding.
#include "frontend/declarations.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "test_support.h"

namespace {

// Inherits the constructors, so TAnalysed(source) runs the analysis; Vars, List and Reporter come
// from TAnalysedSource.
struct TAnalysed : TAnalysedSource {
  using TAnalysedSource::TAnalysedSource;

  // Linear search on exact name and unit, so "N" and "n" differ; null when the unit has no such
  // variable.
  const TValData* Var(const std::string& name, int32_t unit = 0) const {
    for (const auto& v : Vars) {
      if (v->Name == name && v->Unit == unit) {
        return v.get();
      }
    }
    return nullptr;
  }

  // A missing variable prints "missing name", so a failed expectation names it.
  std::string VarDump(const std::string& name, int32_t unit = 0) const {
    const TValData* v = Var(name, unit);
    return v ? Dump(*v) : "missing " + name;
  }

  // The first record with this text at or after index from.
  const TToken& Record(const std::string& text, size_t from = 0) const {
    // With no match a static empty token is returned, so callers may read its fields without a
    // null check.
    for (size_t i = from; i < List.size(); ++i) {
      if (List[i]->Text == text) {
        return *List[i];
      }
    }
    static TToken none("", Sentinel, 0, 0);
    return none;
  }

  // One "text:access " entry per record tied to a variable, in list order, hence the trailing
  // blank in every expected string.
  std::string Marks() const {
    std::string out;
    for (const auto& t : List) {
      if (t->Var == nullptr) {
        continue;
      }
      // Indexes by the low two bits of the access: 1 prints r, 2 w and 3 rw.
      static const char* const kAccess[] = {"-", "r", "w", "rw"};
      out += std::string(t->Text) + ":" + kAccess[static_cast<int>(t->Access) & 3] + " ";
    }
    return out;
  }
};

struct TVarCase {
  const char* Name;
  const char* Source;
  const char* Variable;
  // The dump lists name, unit, type, a folded value, flags, the declaring record, the type's
  // record range, the dimension range with lower:upper per dimension, and the read and write
  // counts.
  const char* Expected;  // Dump of the variable
};

// Lets gtest print a failing case by its name.
void PrintTo(const TVarCase& c, std::ostream* os) { *os << c.Name; }

// Worked values: 1001/2 truncates to 500; 2*n/3 is 2002/3 = 667, not 2*333; -2**2 + 2**3**2 is -4
// + 512 = 508; bounds too large for an int saturate at 2147483647; deferred and assumed extents
// show as 1:0. An implicitly declared name has decl=-1 and type=[-1,-1).
const TVarCase kVarCases[] = {
    {"ParameterStatement", "      PARAMETER (N = 1000)\n", "N",
     "N unit=0 Int value=1000 parameter decl=3 type=[1,3) r=0 w=0"},
    {"ParameterAfterType", "      INTEGER N\n      PARAMETER (N = 2*500+1)\n", "N",
     "N unit=0 Int value=1001 parameter decl=2 type=[1,2) r=0 w=0"},
    {"IntegerDivisionTruncates", "      PARAMETER (N = 1001)\n      PARAMETER (M = N/2)\n", "M",
     "M unit=0 Int value=500 parameter decl=10 type=[8,10) r=0 w=0"},
    {"MultiplyAndDivideLeftToRight", "      parameter (n = 1001, m = 2*n/3)\n", "m",
     "m unit=0 Int value=667 parameter decl=7 type=[1,3) r=0 w=0"},
    {"SignBindsLooserThanPower", "      parameter (k = -2**2 + 2**3**2)\n", "k",
     "k unit=0 Int value=508 parameter decl=3 type=[1,3) r=0 w=0"},
    {"RealValue", "      real*8 h\n      parameter (h = 1.0d-3 * 4)\n", "h",
     "h unit=0 Real*8 value=0.004 parameter decl=4 type=[1,4) r=0 w=0"},
    {"ParameterAttribute", "      integer, parameter :: n = 100\n", "n",
     "n unit=0 Int value=100 parameter decl=5 type=[1,5) r=0 w=0"},
    {"KindAndBounds", "      PARAMETER (N = 100)\n      REAL*8 A(0:N-1, 10), B\n", "A",
     "A unit=0 Real*8 array decl=11 type=[8,11) dim=[12,21) 0:100 1:10 r=0 w=0"},
    {"ScalarBesideArray", "      PARAMETER (N = 100)\n      REAL*8 A(0:N-1, 10), B\n", "B",
     "B unit=0 Real*8 decl=22 type=[8,11) r=0 w=0"},
    {"DimensionAttribute", "      REAL, DIMENSION(10, 20) :: X\n", "X",
     "X unit=0 Real array decl=10 type=[1,10) 1:10 1:20 r=0 w=0"},
    {"CharacterLength", "      CHARACTER(LEN=16) S\n", "S",
     "S unit=0 Char*16 decl=7 type=[1,7) r=0 w=0"},
    {"CharacterStarLength", "      character*8 s, t*4\n", "t",
     "t unit=0 Char*8 decl=6 type=[1,4) r=0 w=0"},
    {"DimensionStatementAfterType", "      real*8 a\n      dimension a(10)\n", "a",
     "a unit=0 Real*8 array decl=4 type=[1,4) dim=[8,11) 1:10 r=0 w=0"},
    {"TypeAfterDimensionStatement", "      dimension b(5)\n      real*8 b\n", "b",
     "b unit=0 Real*8 array decl=2 type=[7,10) dim=[3,6) 1:5 r=0 w=0"},
    {"DeferredShape", "      real*8, allocatable :: c(:,:)\n", "c",
     "c unit=0 Real*8 array decl=7 type=[1,7) dim=[8,13) 1:0 1:0 r=0 w=0"},
    {"AssumedSize", "      subroutine s(d, n)\n      integer n\n      real d(n, *)\n", "d",
     "d unit=0 Real array argument decl=13 type=[12,13) dim=[14,19) 1:0 1:0 r=0 w=0"},
    {"IntentAttribute", "      integer, intent(in) :: n\n", "n",
     "n unit=0 Int decl=8 type=[1,8) r=0 w=0"},
    {"DerivedType", "      type(point) :: p\n", "p",
     "p unit=0 Real decl=6 type=[1,6) r=0 w=0"},
    {"FunctionReference", "      y = f(x)\n", "f", "f unit=0 RealFunc array decl=-1 type=[-1,-1) r=1 w=0"},
    {"IntegerFunctionReference", "      y = k(x)\n", "k",
     "k unit=0 IntFunc array decl=-1 type=[-1,-1) r=1 w=0"},
    {"ImplicitRealStar8", "      implicit real*8 (a-h,o-z)\n      x = 1\n", "x",
     "x unit=0 Real decl=-1 type=[-1,-1) r=0 w=1 implicit=real*8"},
    {"ImplicitDoublePrecision",
     "      implicit double precision (a-h, o-z), integer (i-n)\n      y = i\n", "y",
     "y unit=0 Real decl=-1 type=[-1,-1) r=0 w=1 implicit=double precision"},
    {"ImplicitInteger", "      implicit integer (a-c)\n      b = 1\n", "b",
     "b unit=0 Int decl=-1 type=[-1,-1) r=0 w=1 implicit=integer"},
    {"ImplicitRulesRetypeTheHeadingsArguments",
     "      subroutine s(a)\n      implicit real*8 (a-h,o-z)\n", "a",
     "a unit=0 Real argument decl=-1 type=[-1,-1) r=0 w=0 implicit=real*8"},
    {"ImplicitNoneKeepsDefault", "      implicit none\n      b = 1\n", "b",
     "b unit=0 Real decl=-1 type=[-1,-1) r=0 w=1"},
    {"DoubleComplex", "      double complex z\n", "z",
     "z unit=0 Complex decl=3 type=[1,3) r=0 w=0"},
    {"ComplexStar16", "      complex*16 z\n", "z", "z unit=0 Complex*16 decl=4 type=[1,4) r=0 w=0"},
    {"TypedFunctionResult", "      real*8 function tot(n)\n", "tot",
     "tot unit=0 Real*8 argument decl=-1 type=[1,4) r=0 w=0"},
    {"DoublePrecisionFunction", "      double precision function f(x)\n", "f",
     "f unit=0 Real argument decl=-1 type=[1,2) r=0 w=0"},
    {"DoubleComplexFunction", "      double complex function f(x)\n", "f",
     "f unit=0 Complex argument decl=-1 type=[1,3) r=0 w=0"},
    {"ResultVariableTakesTheFunctionsType", "      real*8 function g(x) result(r)\n", "r",
     "r unit=0 Real*8 argument decl=-1 type=[1,4) r=0 w=0"},
    {"PrefixedFunctionTypeWrittenFromItsKind", "      recursive double precision function f(x)\n",
     "f", "f unit=0 Real*8 argument decl=-1 type=[-1,-1) r=0 w=0"},
    {"FunctionTypedLater", "      function h(x)\n      double precision h\n", "h",
     "h unit=0 Real argument decl=8 type=[7,8) r=0 w=0"},
    {"SubstringsLeaveAScalar",
     "      character*10 s\n      s(1:3) = 'abc'\n      k = ichar(s(2:2))\n", "s",
     "s unit=0 Char*10 decl=4 type=[1,4) r=1 w=1"},
    {"CommonBlockGivesDimensionsAndKeepsTheValue", "      common /b/ x, y(10) // z\n", "y",
     "y unit=0 Real array persistent decl=7 type=[1,7) dim=[8,11) 1:10 r=0 w=0"},
    {"SaveList", "      save w, /b/\n      w = 1\n", "w",
     "w unit=0 Real persistent decl=-1 type=[-1,-1) r=0 w=1"},
    {"SaveWithoutAList", "      subroutine t\n      save\n      a = 1\n      end\n", "a",
     "a unit=0 Real persistent decl=-1 type=[-1,-1) r=0 w=1"},
    {"DataStatement", "      data v, u /1.0, 2.0/\n", "u",
     "u unit=0 Real persistent decl=-1 type=[-1,-1) r=0 w=0"},
    {"InitialValueInTheDeclaration", "      integer :: k = 3, m\n", "k",
     "k unit=0 Int persistent decl=3 type=[1,3) r=0 w=0"},
    {"InitialValueOfTheOldForm", "      real q /1.5/, r\n", "q",
     "q unit=0 Real persistent decl=2 type=[1,2) r=0 w=0"},
    {"HugeConstantsSaturate", "      parameter (n = 99999999999, m = 2**1000)\n      real a(n, m, 1e300)\n", "a",
     "a unit=0 Real array decl=15 type=[14,15) dim=[16,23) 1:2147483647 1:2147483647 "
     "1:2147483647 r=0 w=0"},
};

class VarCases : public ::testing::TestWithParam<TVarCase> {};

// Each case must analyse without errors and dump the named variable exactly.
TEST_P(VarCases, DeclareTheVariable) {
  TAnalysed a(GetParam().Source);
  EXPECT_EQ(a.VarDump(GetParam().Variable), GetParam().Expected);
  EXPECT_EQ(a.Reporter.Errors, 0);
}

// Case names become the test names, so they must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Declarations, VarCases, ::testing::ValuesIn(kVarCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TMarksCase {
  const char* Name;
  const char* Source;
  // An access letter for each occurrence, not one per variable.
  const char* Expected;  // name:access of every record with a variable
};

void PrintTo(const TMarksCase& c, std::ostream* os) { *os << c.Name; }

// A DO variable is written in the header and read as a subscript; READ items are written, while
// their subscripts and the implied-DO bounds are read; construct names such as outer, chk and sel,
// and the component after %, get no mark.
const TMarksCase kMarksCases[] = {
    {"ReadWrite", "      x = x + 1\n", "x:rw x:r "},
    {"WriteAndRead", "      x = y\n", "x:w y:r "},
    {"DoLoop", "      do i = 1, n\n      a(i) = 0\n      enddo\n", "i:w n:r a:w i:r "},
    {"LogicalIfAction", "      if (a.lt.b) flag = .true.\n", "a:r b:r flag:w "},
    {"SignedExponent", "      x = 1.0d-3*y\n", "x:w y:r "},
    {"PrintList", "      print *, z\n", "z:r "},
    {"ElseIf", "      if (v) then\n      else if (w.gt.0) then\n      endif\n", "v:r w:r "},
    {"ExpressionEndingEarly", "      s = sum(c(1:m))\n", "s:w sum:r c:r m:r "},
    {"Component", "      p = q%r\n", "p:w q:r "},
    {"SelectCase", "      select case (k)\n      case (lo:hi)\n      case default\n      end select\n",
     "k:r lo:r hi:r "},
    {"WhereMask", "      where (m > 0) u = v\n", "m:r u:w v:r "},
    {"ArraySectionTarget", "      A(1:N) = B(1:N)\n", "A:w N:r B:r N:r "},
    {"ReadItemsAreWritten", "      read(5, *, iostat=ios) a, b(i), (c(k), k=1, n)\n",
     "ios:r a:w b:w i:r c:w k:r k:w n:r "},
    {"WriteSpecifiers", "      write(unit=iu, fmt='(a)') t\n", "iu:r t:r "},
    {"CallArguments", "      call solve(a, n, x(1:m))\n", "a:r n:r x:r m:r "},
    {"DoWhile", "      do while (err .gt. tol)\n      enddo\n", "err:r tol:r "},
    {"LabelledDoLoops",
     "      do 10, i = 1, n\n   10 a(i) = 0\n      do 20 while (k .lt. n)\n   20 k = k + 1\n",
     "i:w n:r a:w i:r k:r n:r k:rw k:r "},
    {"AssignAndAssignedGoTo", "      assign 10 to k\n   10 go to k (10, 20)\n", "k:w k:r "},
    {"ConstructNamesAreNoVariables",
     "      subroutine s\n      outer: do i = 1, n\n      chk: if (a) then\n      else if (b) then chk\n"
     "      exit outer\n      else chk\n      end if chk\n      sel: select case (i)\n"
     "      case (1) sel\n      case default sel\n      end select sel\n      cycle outer\n"
     "      end do outer\n",
     "i:w n:r a:r b:r i:r "},
    {"ComponentTargets", "      if (f) a%v = 1\n      b(k)%v(j) = 2\n      where (x > 0) c%v = x\n",
     "f:r a:w b:w k:r j:r x:r c:w x:r "},
};

class MarksCases : public ::testing::TestWithParam<TMarksCase> {};

// Each record that carries a variable must also spell a Fortran name, so no operator, constant or
// fragment of one is marked.
TEST_P(MarksCases, MarkEveryNameReadOrWritten) {
  TAnalysed a(GetParam().Source);
  EXPECT_EQ(a.Marks(), GetParam().Expected);
  EXPECT_EQ(a.Reporter.Errors, 0);
  for (const auto& t : a.List) {
    if (t->Var != nullptr) {
      EXPECT_TRUE(IsFortranName(t->Text)) << t->Text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Declarations, MarksCases, ::testing::ValuesIn(kMarksCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Declarations, EveryNameOfTheMendedStatementsCarriesItsVariable) {
  // The statements of the logical IF, the exponent, PRINT, ELSE IF, a section and a component,
  // together in one unit.
  TAnalysed a(
      "      if (a.lt.b) flag = .true.\n      x = 1.0d-3*y\n      print *, z\n"
      "      if (v) then\n      else if (w.gt.0) then\n      endif\n"
      "      s = sum(c(1:m))\n      p = q%r\n");
  for (const char* name : {"a", "b", "flag", "x", "y", "z", "w", "s", "c", "m", "p", "q"}) {
    const TToken& t = a.Record(name);
    EXPECT_NE(t.Var, nullptr) << name;
  }
  // The component r, .true. and the fragment "1.0d" are not variables.
  EXPECT_EQ(a.Record("r").Var, nullptr);
  EXPECT_EQ(a.Var("r"), nullptr);
  EXPECT_EQ(a.Var(".true."), nullptr);
  EXPECT_EQ(a.Var("1.0d"), nullptr);
}

TEST(Declarations, ScopeCountersAndEndDo) {
  TAnalysed a(
      "      program p\n      do i = 1, n\n        do while (x)\n        enddo\n"
      "        if (x) then\n        endif\n      enddo\n      end\n");
  // The first enddo closes the DO WHILE, so the outer loop's end is searched after it.
  const TToken& outer = a.Record("do");
  const TToken& whileEnd = a.Record("enddo");
  const TToken& outerEnd = a.Record("enddo", static_cast<size_t>(whileEnd.Index) + 1);
  EXPECT_EQ(outer.EndDoIndex, outerEnd.Index);
  EXPECT_EQ(a.Record("i").Access, AccessKind::Write);
  // An opening IF carries the depth outside its block and the closing ENDIF the depth inside it;
  // the enddo of the outer loop and END follow the same rule.
  EXPECT_EQ(a.Record("if").BlockDepth, 1);
  EXPECT_EQ(a.Record("endif").BlockDepth, 2);
  EXPECT_EQ(outerEnd.BlockDepth, 1);
  EXPECT_EQ(a.Record("p").UnitDepth, 0);
  EXPECT_EQ(a.Record("end").UnitDepth, 1);
  // The record second to last still belongs to unit 0.
  EXPECT_EQ(a.List[a.List.size() - 2]->Unit, 0);
}

TEST(Declarations, LabelledLoopsEndAtTheirTerminalStatements) {
  TAnalysed a(
      "      subroutine s(n)\n"
      "      do 10 i = 1, n\n        do 10 j = 1, n\n          x = 0\n   10 continue\n"
      "      do 20 k = 1, n\n   20 y = 0\n"
      "      do 30 while (m .gt. 0)\n        m = m - 1\n   30 end do\n"
      "      if (m .eq. 0) m = 1\n      do l = 1, n\n        z = 1\n      end do\n"
      "      w = 2\n      end\n");
  EXPECT_EQ(a.Reporter.Errors, 0);
  // Finds the DO record before the loop variable, stepping back over a label number: "do 10 i" is
  // two records back, "do l" one.
  auto doOf = [&a](const char* variable) -> const TToken& {
    const TToken& v = a.Record(variable);
    return *a.List[static_cast<size_t>(v.Index - (a.List[v.Index - 1]->Kind == IntConst ? 2 : 1))];
  };
  // Searching from x skips the 10 in both DO headers, so this is the label on the CONTINUE, which
  // ends both the i and j loops.
  const TToken& ten = a.Record("10", static_cast<size_t>(a.Record("x").Index));
  EXPECT_EQ(doOf("i").EndDoIndex, ten.Index);
  EXPECT_EQ(doOf("j").EndDoIndex, ten.Index);
  EXPECT_EQ(doOf("k").EndDoIndex, a.Record("20", static_cast<size_t>(a.Record("k").Index)).Index);
  // In "do 30 while" the DO is two records before WHILE.
  const TToken& whileDo = *a.List[static_cast<size_t>(a.Record("while").Index - 2)];
  EXPECT_EQ(whileDo.EndDoIndex, a.Record("30", static_cast<size_t>(whileDo.Index + 2)).Index);
  const TToken& blockEnd = a.Record("end do", static_cast<size_t>(a.Record("z").Index));
  EXPECT_EQ(doOf("l").EndDoIndex, blockEnd.Index);
  // The terminal statements are inside their loops; the logical IF opens no
  // block.
  EXPECT_EQ(a.Record("x").BlockDepth, 2);
  EXPECT_EQ(ten.BlockDepth, 2);
  EXPECT_EQ(a.Record("y").BlockDepth, 1);
  EXPECT_EQ(a.Record("end do").BlockDepth, 1);
  EXPECT_EQ(a.Record("z").BlockDepth, 1);
  EXPECT_EQ(blockEnd.BlockDepth, 1);
  EXPECT_EQ(a.Record("w").BlockDepth, 0);
}

TEST(Declarations, BlocksOfFortran90DoNotEndTheUnit) {
  TAnalysed a(
      "      subroutine s(k)\n      real*8 t\n      type(point) :: p\n"
      "      interface f\n        module procedure f1, f2\n      end interface\n"
      "      select case (k)\n      case (1)\n        t = 1\n      end select\n"
      "      where (t > 0) t = 0\n      endselect\n      t = t + p%x\n      end subroutine\n"
      "      subroutine u\n      t = 2\n      end\n");
  // The index of the second "subroutine" record, one before u: everything before it, through the
  // INTERFACE, SELECT and WHERE blocks, must stay in unit 0.
  const int32_t second = a.Record("u").Index - 1;
  for (const auto& t : a.List) {
    if (t->Kind != Sentinel) {
      EXPECT_EQ(t->Unit, t->Index < second ? 0 : 1) << t->Text;
    }
  }
  const TValData* t = a.Var("t");
  ASSERT_NE(t, nullptr);
  // t keeps its real*8 kind although a WHERE and an ENDSELECT come between.
  EXPECT_EQ(t->KindLen, 8);
  EXPECT_GE(t->DeclIndex, 0);
  EXPECT_NE(a.Var("p")->DeclIndex, -1);
  // The t of unit 1 is a separate variable with no declaration.
  EXPECT_EQ(a.Var("t", 1)->DeclIndex, -1);
  EXPECT_EQ(a.Var("k")->IsArgument, true);
}

TEST(Declarations, TheSameNameInTwoUnitsIsTwoVariables) {
  TAnalysed a("      program p\n      x = 1\n      end\n      subroutine s\n      x = 2\n      end\n");
  ASSERT_NE(a.Var("x", 0), nullptr);
  ASSERT_NE(a.Var("x", 1), nullptr);
  // Same name, different units, distinct records.
  EXPECT_NE(a.Var("x", 0), a.Var("x", 1));
}

TEST(Declarations, MainProgramWithoutProgramStatementEndsItsUnit) {
  TAnalysed a("      x = 1\n      end\n      subroutine s\n      x = 2\n      end\n"
              "      function f(y)\n      x = y\n      end\n");
  // Without a PROGRAM statement the first END still closes unit 0, so the subroutine is unit 1 and
  // the function unit 2.
  EXPECT_NE(a.Var("x", 1), nullptr);
  EXPECT_NE(a.Var("x", 2), nullptr);
  // Both the function's name and its dummy argument are marked as arguments.
  EXPECT_TRUE(a.Var("f", 2)->IsArgument);
  EXPECT_TRUE(a.Var("y", 2)->IsArgument);
}

TEST(Declarations, TypedFunctionHeaderOpensAUnit) {
  TAnalysed a("      real*8 function g(x)\n      g = x\n      end\n      subroutine s\n"
              "      z = 1\n      end\n");
  // The typed header opens unit 0 like a plain FUNCTION and types g real.
  EXPECT_TRUE(a.Var("x", 0)->IsArgument);
  EXPECT_EQ(a.Var("g", 0)->Type, ValType::Real);
  EXPECT_NE(a.Var("z", 1), nullptr);
}

// f(x, y) = expression among the specification statements defines a
// statement function; after the first executable statement, or with a name
// of an array, it is an assignment. In a unit that may take names from a
// module or an include file, only a name declared in the unit is taken.
TEST(Declarations, StatementFunctionsAreTheDefinitionsOfTheSpecificationPart) {
  struct {
    const char* Name;
    const char* Source;
    // The unit in which f is looked up.
    int32_t Unit;
    bool Defined;
  } cases[] = {
      {"AfterTheDeclarations",
       "      subroutine s(x)\n      double precision x, f, t\n      include 'VexnorScript.h'\n"
       "      f(t) = t * t\n      x = f(x)\n      end\n",
       0, true},
      {"ImplicitlyTypedAfterFormatAndData",
       "      function g(y)\n   10 format (i5)\n      data k /1/\n      f(a, b) = a + b\n"
       "      g = f(y, 1.0)\n      end\n",
       0, true},
      {"AfterCommentLines",
       "      subroutine s(x)\n      double precision x, f, zdum\n"
       "c     the statement function\n! and a free comment\n\n"
       "      f(zdum) = dabs(zdum)\n      x = f(x)\n      end\n",
       0, true},
      {"InTheNextUnit",
       "      subroutine s\n      x = 1\n      end\n"
       "      subroutine t\n      f(a) = a\n      end\n",
       1, true},
      {"InAnInternalProcedure",
       "      program p\n      x = 1\n      contains\n      function g(y)\n      f(a) = a\n"
       "      g = f(y)\n      end function\n      end program\n",
       0, true},
      {"DeclaredBesideAModule",
       "      subroutine s(y)\n      use m\n      real f\n"
       "      f(t) = t\n      y = f(y)\n      end\n",
       0, true},
      {"AnArray", "      subroutine s(n)\n      real f(10)\n      f(n) = 1\n      end\n", 0, false},
      {"AfterAnAssignment", "      subroutine s(n)\n      x = 1\n      f(n) = 2\n      end\n", 0,
       false},
      {"AfterALogicalIf",
       "      subroutine s(n)\n      if (n .gt. 0) x = 1\n      f(n) = 2\n      end\n", 0, false},
      {"AConstantSubscript", "      subroutine s\n      f(1) = 2\n      end\n", 0, false},
      {"UndeclaredBesideAModule", "      subroutine s(n)\n      use m\n      f(n) = 2\n      end\n",
       0, false},
      {"UndeclaredBesideAnInclude",
       "      subroutine s(n)\n      include 'arrays.h'\n      f(n) = 2\n      end\n", 0, false},
  };
  for (const auto& c : cases) {
    TAnalysed a(c.Source);
    const TValData* f = a.Var("f", c.Unit);
    // f must exist in every case; only the statement-function flag differs.
    ASSERT_NE(f, nullptr) << c.Name;
    EXPECT_EQ(f->IsStatementFunction, c.Defined) << c.Name;
  }
}

TEST(Declarations, ImplicitRulesEndWithTheirUnit) {
  TAnalysed a("      subroutine s\n      implicit real*8 (a-h,o-z)\n      x = 1\n      end\n"
              "      subroutine t\n      x = 1\n      i = 2\n      end\n");
  // The IMPLICIT of s does not carry into t, where x has no implicit type and i is an integer.
  EXPECT_EQ(a.Var("x", 0)->ImplicitType, "real*8");
  EXPECT_EQ(a.Var("x", 1)->ImplicitType, "");
  EXPECT_EQ(a.Var("i", 1)->Type, ValType::Int);
}

struct TErrorCase {
  const char* Source;
  // The statement as the reporter quotes it, blanks removed.
  const char* Statement;
};

TEST(Declarations, ReportsAStatementWithoutItsAssign) {
  const TErrorCase cases[] = {
      {"      x + 1\n", "x+1"},
      {"      DO I 1, N\n      ENDDO\n", "DOI1,N"},
      {"      A%B + 1\n", "A%B+1"},
  };
  for (const TErrorCase& c : cases) {
    TAnalysed a(c.Source);
    // Each bad statement yields exactly one line: the fixed message, converted with
    // platform::Sjis, and the statement without blanks, e.g. "DO I 1, N" becomes "DOI1,N".
    ASSERT_EQ(a.Reporter.Lines.size(), 1u) << c.Source;
    EXPECT_EQ(a.Reporter.Lines[0], "error: **** " + platform::Sjis("式に'='がありません。") +
                                       " **** [ " + c.Statement + " ]");
  }
}

TEST(Declarations, StatementsThatAreNoAssignments) {
  TAnalysed a(
      "      recursive subroutine r(n)\n      integer n\n      forall (i = 1:n) v(i) = 0\n"
      "      endwhere\n      elsewhere\n      do concurrent (j = 1:n)\n      enddo\n"
      "      selectcase (n)\n      endselect\n      type = 1\n      data(1) = 2\n"
      "      end subroutine r\n");
  // FORALL, the WHERE and SELECT endings, DO CONCURRENT, and TYPE and DATA used as names take no
  // error for a missing "=".
  EXPECT_EQ(a.Reporter.Errors, 0);
  EXPECT_TRUE(a.Var("n")->IsArgument);
  EXPECT_NE(a.Var("type"), nullptr);
  // END SUBROUTINE r closes unit 0 without a new unit starting.
  EXPECT_EQ(a.List[a.List.size() - 2]->Unit, 0);
}

// 50000 nested parentheses, unbalanced ones, lone operators, overflowing and zero-dividing
// parameters, malformed bounds, broken IMPLICIT, READ and WRITE lists, and truncated statements.
TEST(Declarations, BadInputNeverCrashes) {
  const std::string cases[] = {
      "      x = " + std::string(50000, '(') + "1" + std::string(50000, ')') + "\n",
      "      x = ((((a + b\n      y = a + b)))))\n",
      "      x = + - * / ** .and.\n",
      "      real a(" + std::string(20000, '(') + "\n",
      "      parameter (n = 1e300 ** 2, m = -n, k = n / 0, j = 0/0)\n      real a(n:m, k)\n",
      "      real a(1:2:3:4, , *, :, 200*)\n",
      "      implicit real*8 (\n      implicit (a-)\n      implicit integer (-z, 9-9)\n",
      "      read (\n      read *, (((\n      write(6,*) ((a(i), i=1,\n",
      "      if (\n      if (x) if (y) if (z) w = 1\n      where\n      call\n      do\n",
  };
  for (const std::string& source : cases) {
    TAnalysed a(source);
    for (const auto& v : a.Vars) {
      // Whatever the input, each variable's dimension count must equal the size of its extents.
      EXPECT_EQ(static_cast<size_t>(v->DimCount), v->Extents.size());
    }
  }
}

}  // namespace
