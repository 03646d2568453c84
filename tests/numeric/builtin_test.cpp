/*
 * Calls the built-in functions and constants directly, below the parser and Calc, and checks their
 * values, result types and alert ids. Three ways in are exercised: RealBuiltin and ComplexBuiltin
 * take and return plain numbers, while the constants and the OfStackTop functions pass operands
 * and results through the shared value stack. A stack test therefore pushes its operands, makes
 * the call and pops the result before the next case, since a leftover entry would be read by a
 * later pop. References come from the C++ library where it has the function, otherwise from closed
 * forms worked out by hand.
 */
#include <complex>
#include <numbers>
#include <set>
#include <string>

#include "base/float_values.h"
#include "numeric/airy.h"
#include "numeric/bessel.h"
#include "numeric/builtin_groups.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_table.h"
#include "numeric/builtin_values.h"
#include "numeric/stack_matrix.h"
#include "numeric_fixture.h"
#include "tests/numeric/math_constants.h"

namespace zv::test {
namespace {

using BuiltinTest = NumericTest;

// The elementary functions are composed from the mathematics library with a few operations each;
// they agree with it (and with std::complex) to a few units in the last place.
constexpr double kElementaryTolerance = 1e-13;

// The row count is pinned, so adding or removing a table row means changing the number here as
// well.
TEST_F(BuiltinTest, TheTableHasSixtyNineRowsWithNamesAndInversePairs) {
  auto table = BuiltinTable();
  ASSERT_EQ(table.size(), 69u);
  std::set<int> ids, menus;
  for (const BuiltinEntry& e : table) {
    // insert reports false in second for a value already in the set, so one pass both fills the
    // sets and catches a duplicate id or menu id.
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    EXPECT_TRUE(menus.insert(e.menuId).second) << e.menuId;
    ASSERT_NE(BuiltinNameText(e), nullptr) << e.id;
    // For an id at or above the family bit the inverse must have a row of its own. Exp and ln are
    // left out of this loop; the pair is checked by name further down, in the direction from exp
    // to ln.
    if (e.id >= kBuiltinFamilyBit && e.id != kBuiltinExp && e.id != kBuiltinLn) {
      EXPECT_NE(FindBuiltinEntry(InverseBuiltin(e.id)), nullptr) << e.id;
    }
  }
  EXPECT_STREQ(BuiltinNameText(*FindBuiltinEntry(kBuiltinRound)), "round");
  EXPECT_STREQ(BuiltinNameText(*FindBuiltinEntry(kBuiltinArcCoth)), "arccoth");
  EXPECT_STREQ(BuiltinNameText(*FindBuiltinEntry(kBuiltinPi)), "\xB9");
  EXPECT_EQ(FindBuiltinEntry(kBuiltinDifferential)->kind, BuiltinKind::kOperator);
  EXPECT_EQ(InverseBuiltin(kBuiltinExp), kBuiltinLn);
  // Beta has an id and can be evaluated, yet has no row here, so code that looks up an entry must
  // be ready for a null pointer.
  EXPECT_EQ(FindBuiltinEntry(kBuiltinBeta), nullptr);
  EXPECT_TRUE(IsBuiltinGroupId(kBuiltinSolveNewton));
  EXPECT_FALSE(IsBuiltinGroupId(kBuiltinAiryBi));
}

// BuiltinConstantValue leaves its result on the value stack. The graph argument may be null for
// these constants because none of them depends on a graph's ranges.
TEST_F(BuiltinTest, ConstantsAndMisusedIds) {
  BuiltinConstantValue(kBuiltinPi, nullptr);
  EXPECT_EQ(PopReal(), kPi);
  BuiltinConstantValue(kBuiltinE, nullptr);
  EXPECT_EQ(PopReal(), std::numbers::e);
  BuiltinConstantValue(kBuiltinInfinity, nullptr);
  EXPECT_EQ(PopReal(), PlusInfinity);
  BuiltinConstantValue(kBuiltinDegree, nullptr);
  // Compared exactly, so the constant has to round to the same double as kPi / 180.
  EXPECT_EQ(PopReal(), kPi / 180);
  BuiltinConstantValue(kBuiltinI, nullptr);
  Complex i = PopComplex();
  EXPECT_EQ(i.re, 0);
  EXPECT_EQ(i.im, 1);
  // Function and operator ids are refused as constants with an alert, not answered with an
  // undefined value.
  for (int id :
       {int{kBuiltinCint}, int{kBuiltinDifferential}, int{kBuiltinLog}, int{kBuiltinSin}, 7})
    EXPECT_EQ(FailureOf([&] { BuiltinConstantValue(id, nullptr); }), kErrBuiltinMisused) << id;
  // The one-argument entry point refuses constants such as pi and also mod, which needs two
  // operands.
  for (int id : {int{kBuiltinPi}, 259, 264, 0x200, int{kBuiltinMod}})
    EXPECT_EQ(FailureOf([&] { RealBuiltin(id, 1); }), kErrBuiltinMisused) << id;
  // The unit step is defined for real arguments only: RealBuiltin accepts the same id, as the edge
  // values below show.
  for (int id : {int{kBuiltinUnitStep}, 275})
    EXPECT_EQ(FailureOf([&] { ComplexBuiltin(id, {1, 1}); }), kErrBuiltinMisused) << id;
}

// A graph whose ranges are fixed numbers.
class FixedGraph : public GraphRanges {
 public:
  // The z range defaults to zeros so that a flat graph can be built from its x and y ends alone.
  FixedGraph(bool is3D, double x0, double x1, double y0, double y1, double z0 = 0, double z1 = 0)
      : is3D_(is3D), ends_{{x0, x1}, {y0, y1}, {z0, z1}} {}
  bool Is3D() const override { return is3D_; }
  // The interface hands a range end over on the value stack instead of returning it. Axis and End
  // index the array directly, so their enumerators must run x, y, z and low, high from zero.
  void PushRangeEnd(Axis axis, End end) override { PushReal(ends_[axis][end]); }

 private:
  bool is3D_;
  double ends_[3][2];
};

// The names change meaning with the dimension. In a flat graph left and right are the ends of x,
// bottom and top those of y, and the compass names are undefined. In a solid one west and east are
// x, south and north are y, and bottom and top move to z.
TEST_F(BuiltinTest, GraphBoundsComeFromTheEnclosingGraph) {
  auto bound = [](int id, GraphRanges* graph) {
    BuiltinConstantValue(id, graph);
    return PopReal();
  };
  FixedGraph flat(false, -2, 3, -1, 5);
  EXPECT_EQ(bound(kBuiltinLeft, &flat), -2);
  EXPECT_EQ(bound(kBuiltinRight, &flat), 3);
  EXPECT_EQ(bound(kBuiltinBottom, &flat), -1);
  EXPECT_EQ(bound(kBuiltinTop, &flat), 5);
  EXPECT_TRUE(std::isnan(bound(kBuiltinWest, &flat)));
  EXPECT_TRUE(std::isnan(bound(kBuiltinNorth, &flat)));
  EXPECT_EQ(bound(kBuiltinRadius, &flat), 5);  // the farthest end of x and y
  FixedGraph solid(true, -2, 3, -1, 5, 10, 20);
  EXPECT_TRUE(std::isnan(bound(kBuiltinLeft, &solid)));
  EXPECT_EQ(bound(kBuiltinWest, &solid), -2);
  EXPECT_EQ(bound(kBuiltinEast, &solid), 3);
  EXPECT_EQ(bound(kBuiltinSouth, &solid), -1);
  EXPECT_EQ(bound(kBuiltinNorth, &solid), 5);
  EXPECT_EQ(bound(kBuiltinBottom, &solid), 10);
  EXPECT_EQ(bound(kBuiltinTop, &solid), 20);
  // The z range plays no part in the radius: with z reaching 20 the answer is still 5, the
  // farthest end of x and y.
  EXPECT_EQ(bound(kBuiltinRadius, &solid), 5);
  // Without an enclosing graph a bound is the undefined value, not an alert.
  EXPECT_TRUE(std::isnan(bound(kBuiltinTop, nullptr)));
  EXPECT_TRUE(std::isnan(bound(kBuiltinRadius, nullptr)));
  // Each lookup must consume the range ends it asked the graph for and leave just its one result,
  // which bound has popped.
  EXPECT_TRUE(ValueStackIsEmpty());
}

TEST_F(BuiltinTest, RealFunctionsAgreeWithTheMathematicsLibrary) {
  struct Case {
    int id;
    // A plain function pointer is enough because the lambdas capture nothing; wrapping the library
    // calls in lambdas also selects the double overload.
    double (*reference)(double);
  };
  const Case cases[] = {
      {kBuiltinSin, [](double x) { return std::sin(x); }},
      {kBuiltinCos, [](double x) { return std::cos(x); }},
      {kBuiltinTan, [](double x) { return std::tan(x); }},
      {kBuiltinCsc, [](double x) { return 1 / std::sin(x); }},
      {kBuiltinSec, [](double x) { return 1 / std::cos(x); }},
      {kBuiltinCot, [](double x) { return 1 / std::tan(x); }},
      {kBuiltinSinh, [](double x) { return std::sinh(x); }},
      {kBuiltinCosh, [](double x) { return std::cosh(x); }},
      {kBuiltinTanh, [](double x) { return std::tanh(x); }},
      {kBuiltinCsch, [](double x) { return 1 / std::sinh(x); }},
      {kBuiltinSech, [](double x) { return 1 / std::cosh(x); }},
      {kBuiltinCoth, [](double x) { return 1 / std::tanh(x); }},
      {kBuiltinExp, [](double x) { return std::exp(x); }},
      {kBuiltinArcTan, [](double x) { return std::atan(x); }},
      {kBuiltinArcSinh, [](double x) { return std::asinh(x); }},
      {kBuiltinArcCsch, [](double x) { return std::asinh(1 / x); }},
  };
  // Zero is not among the arguments, as csc, cot, csch, coth and the reference for arccsch divide
  // by zero there.
  for (const Case& c : cases)
    for (double x : {-2.7, -0.6, 0.35, 1.2, 3.9})
      EXPECT_TRUE(Near(RealBuiltin(c.id, x), c.reference(x), kElementaryTolerance))
          << c.id << " " << x;
  // Functions with a restricted real domain, inside it.
  for (double x : {0.1, 0.45, 0.9}) {
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcSin, x), std::asin(x), kElementaryTolerance));
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcCos, -x), std::acos(-x), kElementaryTolerance));
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcTanh, x), std::atanh(x), kElementaryTolerance));
    // The reciprocal functions are checked through identities: arcsech(x) = arccosh(1/x) here, and
    // arccsc(1/x) = arcsin(x) below. With x between 0 and 1, 1/x is above 1, inside the real
    // domain of arccsc, arcsec and arccoth.
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcSech, x), std::acosh(1 / x), kElementaryTolerance));
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcCsc, 1 / x), std::asin(x), kElementaryTolerance));
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcSec, 1 / x), std::acos(x), kElementaryTolerance));
    // 1 + 5x turns 0.1, 0.45 and 0.9 into 1.5, 3.25 and 5.5, since arccosh is real only from 1
    // upward.
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcCosh, 1 + 5 * x), std::acosh(1 + 5 * x),
                     kElementaryTolerance));
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinArcCoth, 1 / x), std::atanh(x), kElementaryTolerance));
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinLn, 10 * x), std::log(10 * x), kElementaryTolerance));
    EXPECT_TRUE(Near(RealBuiltin(kBuiltinLog, 10 * x), std::log10(10 * x), kElementaryTolerance));
  }
  // Outside it, or out of range: undefined (the caller retries in complex).
  for (auto [id, x] : {std::pair<int, double>{kBuiltinArcSin, 2.0}, {kBuiltinArcCosh, 0.5},
                       {kBuiltinArcTanh, 2.0}, {kBuiltinLn, -1.0}, {kBuiltinLog, -1.0},
                       {kBuiltinExp, 1000.0}, {kBuiltinSin, PlusInfinity}})
    EXPECT_TRUE(std::isnan(RealBuiltin(id, x))) << id << " " << x;
  // An underflow is the nearest value, not an error: exp(-1000) is 0 like e^(-1000).
  EXPECT_EQ(RealBuiltin(kBuiltinExp, -1000.0), 0);
  // e^-740 is about 4e-322, a subnormal double, so it must survive and not be flushed to zero.
  EXPECT_GT(RealBuiltin(kBuiltinExp, -740.0), 0);
}

TEST_F(BuiltinTest, RealEdgeValues) {
  struct Case {
    int id;
    double x, expected;
  };
  // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Rounding 1e300 must return it
  // unchanged, which a detour through an integer type could not do. Arccot runs continuously from
  // pi down to 0, so arccot(-1) is 3 pi / 4 and not the -pi / 4 that arctan(1/x) would give. An
  // undefined argument stays undefined through Im but makes the unit step 0.
  const Case cases[] = {
      {kBuiltinRound, 2.5, 2},       {kBuiltinRound, 3.5, 4},
      {kBuiltinRound, -2.5, -2},     {kBuiltinRound, 2.4, 2},
      {kBuiltinRound, -3.5, -4},     {kBuiltinRound, 1e300, 1e300},
      {kBuiltinFloor, -2.5, -3},     {kBuiltinCeiling, -2.5, -2},
      {kBuiltinArcCot, -1, 3 * kPi / 4}, {kBuiltinArcCot, 1, kPi / 4},
      {kBuiltinArcCot, 0, kPi / 2},  {kBuiltinLog, 100, 2},
      {kBuiltinLog, 0, MinusInfinity}, {kBuiltinLn, 0, MinusInfinity},
      {kBuiltinConjugate, 3, 3},     {kBuiltinRe, -4, -4},
      {kBuiltinIm, 5, 0},            {kBuiltinIm, NotANumber, NotANumber},
      {kBuiltinUnitStep, 0, 1},      {kBuiltinUnitStep, -1e-300, 0},
      {kBuiltinUnitStep, NotANumber, 0}, {kBuiltinImpulse, 0, PlusInfinity},
      {kBuiltinImpulse, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(RealBuiltin(c.id, c.x), c.expected, 1e-15)) << c.id << " " << c.x;
  // With a single argument J is the Bessel function of order 0. Equality is exact here, with no
  // tolerance.
  EXPECT_EQ(RealBuiltin(kBuiltinBesselJ, 2.5), BesselJValue(0, 2.5));
  EXPECT_EQ(RealBuiltin(kBuiltinAiryBi, -1.5), AiryBi(-1.5));
}

TEST_F(BuiltinTest, ComplexFunctionsAgreeWithStdComplexOffTheBranchCuts) {
  using C = std::complex<double>;
  struct Case {
    int id;
    C (*reference)(C);
  };
  const Case cases[] = {
      {kBuiltinSin, [](C z) { return std::sin(z); }},
      {kBuiltinCos, [](C z) { return std::cos(z); }},
      {kBuiltinTan, [](C z) { return std::tan(z); }},
      {kBuiltinCsc, [](C z) { return 1.0 / std::sin(z); }},
      {kBuiltinSinh, [](C z) { return std::sinh(z); }},
      {kBuiltinCosh, [](C z) { return std::cosh(z); }},
      {kBuiltinTanh, [](C z) { return std::tanh(z); }},
      {kBuiltinSech, [](C z) { return 1.0 / std::cosh(z); }},
      {kBuiltinExp, [](C z) { return std::exp(z); }},
      {kBuiltinLn, [](C z) { return std::log(z); }},
      {kBuiltinLog, [](C z) { return std::log10(z); }},
      {kBuiltinArcSin, [](C z) { return std::asin(z); }},
      {kBuiltinArcCos, [](C z) { return std::acos(z); }},
      {kBuiltinArcTan, [](C z) { return std::atan(z); }},
      {kBuiltinArcSinh, [](C z) { return std::asinh(z); }},
      {kBuiltinArcTanh, [](C z) { return std::atanh(z); }},
      {kBuiltinArcCsc, [](C z) { return std::asin(1.0 / z); }},
  };
  for (const Case& c : cases) {
    // None of the points lies on the real or imaginary axis, where these functions have their
    // cuts, so both sides must pick the same branch.
    for (C z : {C(0.5, 0.3), C(-1.2, 0.7), C(2, -1.5), C(0.3, -2)}) {
      Complex got = ComplexBuiltin(c.id, {z.real(), z.imag()});
      C want = c.reference(z);
      EXPECT_TRUE(Near(got.re, want.real(), kElementaryTolerance)) << c.id << " " << z;
      EXPECT_TRUE(Near(got.im, want.imag(), kElementaryTolerance)) << c.id << " " << z;
    }
  }
  // arccosh agrees in the right half-plane (its formula takes another branch in the left).
  for (C z : {C(0.5, 0.3), C(2, -1.5), C(0.3, -2)}) {
    Complex got = ComplexBuiltin(kBuiltinArcCosh, {z.real(), z.imag()});
    EXPECT_TRUE(Near(got.re, std::acosh(z).real(), kElementaryTolerance)) << z;
    EXPECT_TRUE(Near(got.im, std::acosh(z).imag(), kElementaryTolerance)) << z;
  }
  Complex c = ComplexBuiltin(kBuiltinConjugate, {2, 3});
  EXPECT_EQ(c.im, -3);
  EXPECT_EQ(ComplexBuiltin(kBuiltinRe, {2, 3}).re, 2);
  EXPECT_EQ(ComplexBuiltin(kBuiltinIm, {2, 3}).re, 3);
  // One undefined part makes the whole argument undefined, even though the real part asked for is
  // 2.
  EXPECT_TRUE(std::isnan(ComplexBuiltin(kBuiltinRe, {2, NotANumber}).re));
  // Floor and Airy Ai have no complex version, and answer with the undefined value where the unit
  // step raises an alert.
  EXPECT_TRUE(std::isnan(ComplexBuiltin(kBuiltinFloor, {2, 3}).re));
  EXPECT_TRUE(std::isnan(ComplexBuiltin(kBuiltinAiryAi, {2, 3}).im));
}

// BuiltinOfStackTop replaces the top entry by its result and chooses between real and complex
// itself. For example log(-100) is undefined as a real, so it becomes 2 + i pi / ln 10, about 2 +
// 1.364i.
TEST_F(BuiltinTest, OutsideTheRealDomainTheComplexValueTakesOver) {
  struct Case {
    int id;
    Value argument;
    Value expected;
  };
  const Case cases[] = {
      {kBuiltinLog, Int(-100), Cx(2, 1.3643763538418414)},
      {kBuiltinLog, Int(100), Real(2)},
      {kBuiltinLog, Int(0), Real(MinusInfinity)},
      {kBuiltinLn, Int(-1), Cx(0, kPi)},
      // On a cut along the real axis a real argument takes the limit from above, whatever the
      // sign of its zero imaginary part: arccosh(0.5) = iπ/3, arctanh(2) = ln 3 / 2 + iπ/2.
      {kBuiltinArcSin, Int(2), Cx(kPi / 2, std::log(2 + std::sqrt(3.0)))},
      {kBuiltinArcCosh, Real(0.5), Cx(0, std::acos(0.5))},
      {kBuiltinArcTanh, Int(2), Cx(std::log(3.0) / 2, kPi / 2)},
      {kBuiltinArcCosh, Int(-2), Cx(std::log(2 + std::sqrt(3.0)), kPi)},
      {kBuiltinArcCot, Int(-1), Real(3 * kPi / 4)},
      {kBuiltinConjugate, Cx(2, 3), Cx(2, -3)},
      {kBuiltinRe, Cx(2, 3), Real(2)},
  };
  for (const Case& c : cases) {
    Push(c.argument);
    BuiltinOfStackTop(c.id);
    Entry e = PopEntry();
    // The type counts as well as the number: log of the integer 100 must come back as a real 2,
    // and Re of a complex number as a real, not as a complex with a zero imaginary part.
    EXPECT_EQ(e.type, c.expected.type) << c.id << " " << c.argument.re;
    EXPECT_TRUE(Near(e.Re(), c.expected.re, kElementaryTolerance)) << c.id << ": " << e.Re();
    EXPECT_TRUE(Near(e.Im(), c.expected.im, kElementaryTolerance)) << c.id << ": " << e.Im();
    EXPECT_TRUE(ValueStackIsEmpty());
  }
}

TEST_F(BuiltinTest, ModKeepsTheSignOfTheDivisor) {
  struct Case {
    Value a, b, expected;
  };
  // The result is a - b * floor(a / b): -7 mod 3 is -7 + 9 = 2, and 7 mod -3 is 7 - 9 = -2. A zero
  // divisor turns even two integers into a real undefined value. INT32_MIN by -1 is listed because
  // its quotient, 2147483648, does not fit in 32 bits.
  const Case cases[] = {
      {Int(7), Int(3), Int(1)},          {Int(-7), Int(3), Int(2)},
      {Int(7), Int(-3), Int(-2)},        {Int(-7), Int(-3), Int(-1)},
      {Int(7), Int(0), Real(NotANumber)}, {Int(INT32_MIN), Int(-1), Int(0)},
      {Real(7.5), Int(2), Real(1.5)},    {Real(-7.5), Int(2), Real(0.5)},
      {Real(7.5), Real(0), Real(NotANumber)}, {Cx(1, 1), Int(2), Real(NotANumber)},
  };
  for (const Case& c : cases) {
    Push(c.a);
    Push(c.b);
    // Mod takes its operands as one 1 by 2 matrix, so the two pushed entries are joined first,
    // dividend before divisor.
    BuildStackMatrix(1, 2);
    ModOfStackTop();
    Entry e = PopEntry();
    EXPECT_EQ(e.type, c.expected.type) << c.a.re << " mod " << c.b.re;
    EXPECT_TRUE(Near(e.Re(), c.expected.re, 1e-15)) << c.a.re << " mod " << c.b.re;
  }
  PushInt(7);
  EXPECT_EQ(FailureOf([] { ModOfStackTop(); }), kErrBuiltinMisused);
  // Empties the stack so that the next case starts clean whatever the failed call left on it.
  ResetValueStack();
  PushMatrix(kIntElement, 1, 3, {1, 2, 3});
  EXPECT_EQ(FailureOf([] { ModOfStackTop(); }), kErrBuiltinMisused);
}

// For positive integers B(a, b) = (a-1)! (b-1)! / (a+b-1)!, so B(2, 3) = 1 * 2 / 24 = 1/12. B(1,
// 1) divides evenly and must stay an integer entry.
TEST_F(BuiltinTest, BetaOfIntegersRealsAndComplexNumbers) {
  PushMatrix(kIntElement, 1, 2, {2, 3});
  BetaOfStackTop();
  EXPECT_DOUBLE_EQ(PopReal(), 1.0 / 12);
  PushMatrix(kIntElement, 1, 2, {1, 1});
  BetaOfStackTop();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kIntElement);
  EXPECT_EQ(e.Re(), 1);
  PushMatrix(kRealElement, 1, 2, {0.5, 0.5});
  BetaOfStackTop();
  EXPECT_NEAR(PopReal(), kPi, 1e-9);
  // The real and imaginary parts are separate lists, so these are the elements 1 + i and 2. The
  // product is 1 + 3i and the expected value 0.1 - 0.3i.
  PushMatrix(kComplexElement, 1, 2, {1, 2}, {1, 0});  // B(1 + i, 2) = 1 / ((1 + i)(2 + i))
  BetaOfStackTop();
  Complex b = PopComplex();
  Complex want = ComplexReciprocal(ComplexMul({1, 1}, {2, 1}));
  EXPECT_NEAR(b.re, want.re, 1e-9);
  EXPECT_NEAR(b.im, want.im, 1e-9);
  PushMatrix(kIntElement, 1, 2, {INT32_MAX, INT32_MAX});  // (a + b - 1)! leaves the integers
  EXPECT_EQ(FailureOf([] { BetaOfStackTop(); }), kErrTooLargeOrStrange);
}

TEST_F(BuiltinTest, MinAndMaxPassOverUndefinedArguments) {
  double low = MinMaxStart(kBuiltinMin), high = MinMaxStart(kBuiltinMax);
  // The undefined value comes second, after a number has been taken, to show that it does not
  // replace the running result: low goes 3, 3, 1, 1 and high stays at 3.
  for (double d : {3.0, NotANumber, 1.0, 2.0}) {
    low = MinMaxUpdate(kBuiltinMin, low, d);
    high = MinMaxUpdate(kBuiltinMax, high, d);
  }
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);
  // The minimum starts from the largest finite double, not from infinity.
  EXPECT_EQ(MinMaxStart(kBuiltinMin), 1.7976931348623157e308);
}

TEST_F(BuiltinTest, CoordinateConversionsAndMatrixSizes) {
  double x, y, z;
  PushMatrix(kIntElement, 1, 2, {1, 1});
  CoordinateConversionOfStackTop(kBuiltinToPolar);
  Pop2Vector(x, y);
  EXPECT_DOUBLE_EQ(x, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(y, kPi / 4);
  Push3Vector(1, 2, 3);
  CoordinateConversionOfStackTop(kBuiltinToSpherical);
  // Works directly on the vector the previous conversion left on the stack, so the pair must
  // return the original 1, 2, 3.
  CoordinateConversionOfStackTop(kBuiltinFromSpherical);
  Pop3Vector(x, y, z);
  EXPECT_NEAR(x, 1, 1e-15);
  EXPECT_NEAR(y, 2, 1e-15);
  EXPECT_NEAR(z, 3, 1e-15);
  Push3Vector(2, kPi / 2, 5);
  CoordinateConversionOfStackTop(kBuiltinFromCylindrical);
  Pop3Vector(x, y, z);
  // The cosine of the double nearest pi / 2 is about 6e-17, not 0, so x is compared with a
  // tolerance while y and z must be exact.
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 5);
  PushInt(5);
  EXPECT_EQ(FailureOf([] { CoordinateConversionOfStackTop(kBuiltinFromPolar); }),
            kErrVectorOf2Expected);
  // A plain number is refused with an alert, but an undefined one passes through as a vector of
  // two undefined elements.
  PushReal(NotANumber);
  CoordinateConversionOfStackTop(kBuiltinFromPolar);
  Pop2Vector(x, y);
  EXPECT_TRUE(std::isnan(x) && std::isnan(y));

  for (auto [id, expected] : {std::pair{kBuiltinRowsOf, 1}, {kBuiltinColumnsOf, 3},
                              {kBuiltinElementsOf, 3}}) {
    PushMatrixSize(id, 1, 3);
    EXPECT_EQ(PopInt(), expected);
  }
  // A negative size yields the undefined value, so this result is popped as a real and not as an
  // integer.
  PushMatrixSize(kBuiltinRowsOf, -1, -1);
  EXPECT_TRUE(std::isnan(PopReal()));
  EXPECT_EQ(FailureOf([] { PushMatrixSize(kBuiltinMod, 1, 1); }), kErrBuiltinMisused);
}

}  // namespace
}  // namespace zv::test
