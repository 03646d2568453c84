#include "numeric/calc_names.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "base/float_values.h"
#include "calc_fixture.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "numeric/builtin_values.h"
#include "numeric/calc_products.h"
#include "numeric/name_bindings.h"
#include "numeric/stack_matrix.h"
#include "tests/numeric/math_constants.h"

namespace zv::test {
namespace {

using NamesTest = CalcTest;

// Defines `name` by the equation name = value (or f(?x) = body) and returns the equation.
ObjHandle Define(ObjHandle equation) {
  ObjHandle left = ChildAt(equation, 0);
  ObjHandle name = TypeOf(left) == ';' ? ChildAt(left, 0) : left;
  FindKnowledgeEntry(name)->definition = equation;
  return equation;
}

TEST_F(NamesTest, NamesTakeBindingsBeforeDefinitionsAndFailWithoutValue) {
  ObjHandle x = Declare("x");
  Define(Keep(NewEquation(V(x), Sum({I(1), I(2)}))));
  EXPECT_EQ(ValueOf(V(x)).Re(), 3);
  ObjHandle bound = Keep(V(x));
  SetNameReal(bound, 2.0);
  Entry e = ValueOf(V(x));
  EXPECT_EQ(e.type, kIntElement);  // an integral real binding is pushed as an integer
  SetNameReal(bound, 0.5);
  EXPECT_EQ(ValueOf(V(x)).Re(), 0.5);
  ClearNameValue(bound);
  EXPECT_EQ(ValueOf(V(x)).Re(), 3);

  ObjHandle y = Declare("y");
  EXPECT_EQ(FailureOfCalc(V(y)), kErrNoValueForVariable);
  // Only built-ins count in mode 0: a defined name has no value there.
  ObjHandle xName = Keep(V(x));
  EXPECT_EQ(FailureOf([&] {
              BeginCalc(kCalcBuiltinsOnly);
              Calc(xName);
            }),
            kErrNoValueForVariable);
  BeginCalc(kCalcBuiltinsOnly);
  Calc(Keep(Name("\xB9")));
  EXPECT_EQ(PopReal(), kPi);
  // An undeclared name that no declaration is visible for is undefined.
  EXPECT_TRUE(std::isnan(ValueOf(Name("zz")).Re()));
}

TEST_F(NamesTest, UserFunctionsBindWildcardArguments) {
  ObjHandle f = Declare("f", kClassFunction), g = Declare("g", kClassFunction);
  // f(?x) = x^2 + 1, g(?a, ?b) = a - b
  Define(Keep(NewEquation(NewCall(V(f), Wild('x')), Sum({NewPower(Wild('x'), I(2)), I(1)}))));
  Define(Keep(NewEquation(NewCall(V(g), Row({Wild('a'), Wild('b')})),
                          Sum({Wild('a'), NewNegation(Wild('b'))}))));
  EXPECT_EQ(ValueOf(NewCall(V(f), I(3))).Re(), 10);
  EXPECT_EQ(ValueOf(NewCall(V(g), Row({I(2), I(5)}))).Re(), -3);
  // Nested calls see their own arguments again afterwards: g(f(2), f(1)) = 5 - 2.
  EXPECT_EQ(ValueOf(NewCall(V(g), Row({NewCall(V(f), I(2)), NewCall(V(f), I(1))}))).Re(), 3);
  // A one-parameter function given several arguments receives them as one row.
  ObjHandle twice = Declare("twice", kClassFunction);
  Define(Keep(NewEquation(NewCall(V(twice), Wild('x')), Prod({I(2), Wild('x')}))));
  Entry row = ValueOf(NewCall(V(twice), Row({I(1), I(2)})));
  EXPECT_EQ(row.cols, 2);
  EXPECT_EQ(row.Re(1), 4);
  EXPECT_EQ(FailureOfCalc(NewCall(V(g), Row({I(1), I(2), I(3)}))), kErrWrongArgumentCount);
  EXPECT_EQ(FailureOfCalc(NewCall(V(g), I(4))), kErrWrongArgumentCount);
  EXPECT_TRUE(ValueStackIsEmpty());

  ObjHandle h = Declare("h", kClassFunction), t = Declare("t");
  Define(Keep(NewEquation(NewCall(V(h), V(t)), NewPower(V(t), I(2)))));  // not a wildcard
  EXPECT_EQ(FailureOfCalc(NewCall(V(h), I(2))), kErrFunctionArgNotWildcard);
  ObjHandle nine = Declare("nine", kClassFunction);
  Define(Keep(NewEquation(
      NewCall(V(nine), Row({Wild('a'), Wild('b'), Wild('c'), Wild('d'), Wild('e'), Wild('f'),
                            Wild('g'), Wild('h'), Wild('i')})),
      I(0))));
  EXPECT_EQ(FailureOfCalc(NewCall(V(nine), Row({I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8),
                                                 I(9)}))),
            kErrTooManyArguments);
  ObjHandle undefinedFn = Declare("u", kClassFunction);
  EXPECT_EQ(FailureOfCalc(NewCall(V(undefinedFn), I(1))), kErrCannotEvaluateFunction);
  EXPECT_EQ(FailureOfCalc(NewCall(Name("nowhere"), I(1))), kErrNameNotDeclared);
  EXPECT_EQ(FailureOfCalc(NewCall(I(3), I(1))), kErrCannotEvaluateFunction);
}

TEST_F(NamesTest, RecursiveFunctionsEndAndCircularOnesRaise655) {
  ObjHandle fact = Declare("fact", kClassFunction);
  // fact(?n) = {[[1, n < 1], [n · fact(n - 1), n >= 1]]}
  ObjHandle n = Wild('n');
  Define(Keep(NewEquation(
      NewCall(V(fact), n),
      NewUnary('{', Matrix(2, 2, {I(1), NewBinary('<', Wild('n'), I(1)),
                                  Prod({Wild('n'), NewCall(V(fact), Sum({Wild('n'), I(-1)}))}),
                                  NewBinary(']', Wild('n'), I(1))})))));
  EXPECT_EQ(ValueOf(NewCall(V(fact), I(10))).Re(), 3628800);

  ObjHandle loop = Declare("loop", kClassFunction);
  Define(Keep(NewEquation(NewCall(V(loop), Wild('x')), NewCall(V(loop), Wild('x')))));
  EXPECT_EQ(FailureOfCalc(NewCall(V(loop), I(1))), kErrCircularDefinition);
  ObjHandle a = Declare("a");
  Define(Keep(NewEquation(V(a), Sum({V(a), I(1)}))));
  EXPECT_EQ(FailureOfCalc(V(a)), kErrCircularDefinition);
  EXPECT_EQ(FailureOf([&] { CalcReal(Keep(V(a))); }), kErrCircularDefinition);
  EXPECT_EQ(ValueOf(I(5)).Re(), 5);  // nothing of the failure is left behind
}

TEST_F(NamesTest, IndicesSelectElementsAndRecordTheirSource) {
  ObjHandle m = Declare("M", kClassMatrix);
  ObjHandle statement = Keep(NewObj('A', sizeof(ObjSlot)));
  Hdr(statement).childCount = 1;
  SetChild(statement, 0, NewEquation(V(m), Matrix(2, 2, {I(1), I(2), I(3), I(4)})));
  Define(ChildAt(statement, 0));
  EXPECT_EQ(ValueOf(NewSubscript(V(m), Row({I(2), I(1)}))).Re(), 3);
  EXPECT_TRUE(std::isnan(ValueOf(NewSubscript(V(m), Row({I(3), I(1)}))).Re()));
  const auto& recorded = RecordedContingencies();
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), statement), recorded.end());
  // One index into a matrix of several rows selects a row.
  Entry row = ValueOf(NewSubscript(V(m), I(2)));
  EXPECT_EQ(row.cols, 2);
  EXPECT_EQ(row.Re(0), 3);
  // A computed vector and an out-of-range component.
  EXPECT_EQ(ValueOf(NewSubscript(Row({I(5), I(6), I(7)}), I(3))).Re(), 7);
  EXPECT_TRUE(std::isnan(ValueOf(NewSubscript(Row({I(5), I(6)}), I(9))).Re()));
  EXPECT_EQ(FailureOfCalc(NewSubscript(V(m), NewQuestion())), kErrTooLargeOrStrange);
  // A subscripted variable with a value of its own.
  ObjHandle x = Declare("x");
  ObjHandle x3 = Keep(NewSubscript(V(x), I(3)));
  SetNameReal(x3, 1.5);
  EXPECT_EQ(ValueOf(NewSubscript(V(x), I(3))).Re(), 1.5);
  EXPECT_EQ(FailureOfCalc(NewSubscript(V(x), I(4))), kErrNoValueForVariable);
}

// A name may carry any number of subscripts: the test and the lookup of its value walk them
// without deepening the C++ stack.
TEST_F(NamesTest, FiftyThousandNestedSubscriptsAreAVariableWithoutOverflowingTheStack) {
  constexpr int kDepth = 50000;
  ObjHandle x = Declare("x");
  ObjHandle name = V(x);
  for (int i = 0; i < kDepth; ++i) name = NewSubscript(name, I(1 + i % 3));
  Keep(name);
  EXPECT_TRUE(IsVariable(name));
  SetNameReal(name, 2.5);
  ObjHandle same = V(x);
  for (int i = 0; i < kDepth; ++i) same = NewSubscript(same, I(1 + i % 3));
  Keep(same);
  const KnowledgeEntry* entry = FindKnowledgeEntry(same);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry, FindKnowledgeEntry(name));
  EXPECT_EQ(FindKnowledgeEntry(Keep(NewSubscript(DupObj(same), I(7)))), nullptr);
  EXPECT_FALSE(IsVariable(Keep(NewSubscript(NewSubscript(V(x), I(1)), NewQuestion()))));
}

// The Calc path of the built-ins against the standard library: tolerance 1e-13 relative (a few
// operations on library values).
TEST_F(NamesTest, BuiltinCallsAgreeWithTheStandardLibrary) {
  constexpr double kTolerance = 1e-13;
  const double reals[] = {-2.5, -0.3, 0.0, 0.7, 1.9, 12.0};
  for (double x : reals) {
    EXPECT_TRUE(Near(ValueOf(Fn("sin", R(x))).Re(), std::sin(x), kTolerance)) << x;
    EXPECT_TRUE(Near(ValueOf(Fn("cosh", R(x))).Re(), std::cosh(x), kTolerance)) << x;
    EXPECT_TRUE(Near(ValueOf(Fn("arctan", R(x))).Re(), std::atan(x), kTolerance)) << x;
  }
  const std::complex<double> points[] = {{0.5, 1.0}, {-1.5, 0.25}, {2.0, -3.0}};
  for (std::complex<double> z : points) {
    auto complexArg = [z] { return Sum({R(z.real()), Prod({R(z.imag()), Name("i")})}); };
    Entry s = ValueOf(Fn("sin", complexArg()));
    EXPECT_TRUE(Near(s.Re(), std::sin(z).real(), kTolerance));
    EXPECT_TRUE(Near(s.Im(), std::sin(z).imag(), kTolerance));
    Entry l = ValueOf(Fn("ln", complexArg()));
    EXPECT_TRUE(Near(l.Im(), std::log(z).imag(), kTolerance));
  }
  // Outside the real domain the complex principal value takes over.
  Entry log = ValueOf(Fn("log", I(-100)));
  EXPECT_TRUE(Near(log.Re(), 2, kTolerance));
  EXPECT_TRUE(Near(log.Im(), 1.3643763538418414, kTolerance));
  Entry asin = ValueOf(Fn("arcsin", I(2)));
  EXPECT_EQ(asin.type, kComplexElement);
  EXPECT_TRUE(Near(std::abs(std::complex<double>(asin.Re(), asin.Im())),
                   std::abs(std::asin(std::complex<double>(2, 0))), kTolerance));
  EXPECT_TRUE(Near(ValueOf(Fn("arccot", I(-1))).Re(), 3 * kPi / 4, kTolerance));
  EXPECT_EQ(ValueOf(Fn("round", R(2.5))).Re(), 2);
  EXPECT_EQ(FailureOfCalc(Fn("\xB9", I(2))), kErrBuiltinMisused);  // π is no function
}

// A name defined as an exact multiple of pi gives a tangent its pole and a cosine its exact zero,
// as the multiple written in its place does; a number the name is bound to (by a graph, a sum or
// a range) takes the definition's place, and within its rounding of pi/2 it gives the same pole
// and zero (the bound number is computed: it gave 1.6e16 and 6.1e-17), a little beyond it the
// number's own values.
TEST_F(NamesTest, TrigonometryFollowsADefinitionToItsMultipleOfPiButNotABinding) {
  ObjHandle x = Declare("x");
  Define(Keep(NewEquation(V(x), Node('/', {Name("\xB9"), I(2)}))));
  EXPECT_TRUE(std::isnan(ValueOf(Fn("tan", V(x))).Re()));
  EXPECT_EQ(ValueOf(Fn("cos", V(x))).Re(), 0);
  ObjHandle bound = Keep(V(x));
  SetNameReal(bound, kPi / 2);
  EXPECT_TRUE(std::isnan(ValueOf(Fn("tan", V(x))).Re()));
  EXPECT_EQ(ValueOf(Fn("cos", V(x))).Re(), 0);
  SetNameReal(bound, kPi / 2 + 1e-9);
  EXPECT_EQ(ValueOf(Fn("tan", V(x))).Re(), std::tan(kPi / 2 + 1e-9));
  EXPECT_EQ(ValueOf(Fn("cos", V(x))).Re(), std::cos(kPi / 2 + 1e-9));
  ClearNameValue(bound);
}

// A pin keeps one table for every lookup while it lives (an operation finds its table once);
// rebuilding that table ends the pin, so no lookup reads the table it replaced.
TEST_F(NamesTest, APinnedTableEndsWhenItIsRebuilt) {
  ObjHandle x = Declare("x");
  ObjHandle name = Keep(V(x));
  ObjHandle theory = Keep(NewCaseTheory());
  SetCurrentTheory(theory);
  BeginTheoryKnowledge(theory, kNoObj);
  DeclareKnowledge(x, kClassVariable);
  {
    KnowledgeTablePin pin(name);
    EXPECT_NE(FindKnowledgeEntry(name), nullptr);
    BeginTheoryKnowledge(theory, kNoObj);
    EXPECT_EQ(FindKnowledgeEntry(name), nullptr);  // the new table has no entries yet
  }
  SetCurrentTheory(kNoObj);
  ClearKnowledge();
}

TEST_F(NamesTest, SubscriptedLogarithmsAndBesselOrders) {
  auto sub = [](const char* base, ObjHandle index, ObjHandle arg) {
    return NewCall(NewSubscript(Name(base), index), arg);
  };
  EXPECT_TRUE(Near(ValueOf(sub("log", I(2), I(8))).Re(), 3, 1e-15));
  EXPECT_EQ(ValueOf(sub("log", I(2), I(0))).Re(), MinusInfinity);
  EXPECT_TRUE(std::isnan(ValueOf(sub("log", I(2), I(-8))).Re()));
  EXPECT_TRUE(Near(ValueOf(sub("J", R(0.5), I(1))).Re(),
                   std::sqrt(2 / kPi) * std::sin(1.0), 1e-9));
  EXPECT_TRUE(std::isnan(ValueOf(sub("J", I(1), Sum({I(2), Name("i")}))).Re()));
}

TEST_F(NamesTest, GroupBuiltinsOnArgumentLists) {
  EXPECT_EQ(ValueOf(Fn("mod", Row({I(-7), I(3)}))).Re(), 2);
  EXPECT_EQ(ValueOf(Fn("mod", Row({R(7.5), I(2)}))).Re(), 1.5);
  EXPECT_EQ(FailureOfCalc(Fn("mod", I(7))), kErrBuiltinMisused);
  EXPECT_EQ(ValueOf(Fn("min", Row({I(3), I(1), I(2)}))).Re(), 1);
  EXPECT_EQ(ValueOf(Fn("max", Row({I(1), Row({I(5), I(9)}), I(2)}))).Re(), 9);
  EXPECT_EQ(ValueOf(Fn("max", Row({I(1), NewQuestion(), I(-2)}))).Re(), 1);
  EXPECT_EQ(ValueOf(Fn("max", I(4))).Re(), 4);
  Entry polar = ValueOf(Fn("ToPolar", Row({I(1), I(1)})));
  EXPECT_TRUE(Near(polar.Re(0), std::sqrt(2.0), 1e-15));
  EXPECT_TRUE(Near(polar.Re(1), kPi / 4, 1e-15));
  EXPECT_EQ(FailureOfCalc(Fn("FromPolar", I(5))), kErrVectorOf2Expected);
  EXPECT_EQ(ValueOf(Fn("RowsOf", Row({I(1), I(2), I(3)}))).Re(), 1);
  EXPECT_EQ(ValueOf(Fn("ColumnsOf", Row({I(1), I(2), I(3)}))).Re(), 3);
  ObjHandle x = Declare("x"), m = Declare("M", kClassMatrix);
  EXPECT_EQ(ValueOf(Fn("RowsOf", V(x))).Re(), 1);
  EXPECT_TRUE(std::isnan(ValueOf(Fn("RowsOf", V(m))).Re()));
  // A product of a defined matrix and a vector, sized by trial evaluation.
  Define(Keep(NewEquation(V(m), Matrix(3, 2, {I(1), I(2), I(3), I(4), I(5), I(6)}))));
  EXPECT_EQ(ValueOf(Fn("RowsOf", V(m))).Re(), 3);
  EXPECT_EQ(ValueOf(Fn("ElementsOf", Fn("sin", V(m)))).Re(), 1);
}

TEST_F(NamesTest, SolveNewtonFindsTheRootInsideACalculation) {
  ObjHandle x = Declare("x");
  // 1 + SolveNewton(x^2 - 2, 1, 20): the calculation in progress is kept.
  ObjHandle f = Sum({NewPower(V(x), I(2)), I(-2)});
  Entry e = ValueOf(Sum({I(1), Fn("SolveNewton", Row({f, I(1), I(20)}))}));
  EXPECT_TRUE(Near(e.Re(), 1 + std::sqrt(2.0), 1e-15));
  EXPECT_EQ(FindKnowledgeEntry(Keep(V(x)))->flags & kKnowValueBound, 0);
  EXPECT_EQ(ValueOf(Fn("SolveNewton", Row({Sum({V(x), I(-3)}), I(7), I(0)}))).Re(), 7);
  EXPECT_EQ(FailureOfCalc(Fn("SolveNewton", Row({I(2), I(1), I(5)}))),
            kErrCannotEvaluateFunction);
}

}  // namespace
}  // namespace zv::test
