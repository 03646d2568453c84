#include "numeric/gamma.h"

#include <numbers>

#include "base/float_values.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_values.h"
#include "numeric_fixture.h"
#include "tests/numeric/math_constants.h"

namespace zv::test {
namespace {

using GammaTest = NumericTest;

// A few units in the last place: the gamma function is computed in extended precision and
// rounded once; the closed forms it is compared with round a few times in double precision.
constexpr double kGammaTolerance = 4e-15;

TEST_F(GammaTest, IntegerFactorialsAreExactUpTo12AndRealBeyond) {
  struct Case {
    int32_t n;
    Value expected;
  };
  const Case cases[] = {
      {0, Int(1)},
      {1, Int(1)},
      {12, Int(479001600)},
      {13, Real(6227020800.0)},
      {170, Real(7.257415615307994e306)},
      // Past the range of reals a factorial is undefined: it overflows, it is not infinite.
      {171, Real(NotANumber)},
      {200, Real(NotANumber)},
      {2147483646, Real(NotANumber)},  // at once, no product loop
      {-1, Real(PlusInfinity)},
      {-2, Real(MinusInfinity)},
  };
  for (const Case& c : cases) {
    PushInt(c.n);
    FactorialInt();
    Entry e = PopEntry();
    EXPECT_EQ(e.type, c.expected.type) << c.n;
    if (std::isnan(c.expected.re))
      EXPECT_TRUE(std::isnan(e.Re())) << c.n << ": " << e.Re();
    else
      EXPECT_TRUE(Near(e.Re(), c.expected.re, 1e-14)) << c.n << ": " << e.Re();
  }
  PushReal(NotANumber);
  EXPECT_EQ(FailureOf([] { FactorialInt(); }), kErrTooLargeOrStrange);
}

TEST_F(GammaTest, RealGammaAgreesWithTheStandardLibrary) {
  for (double x : {1.0, 1.5, 2.5, 3.7, 4.5, 10.1, 50.5, 170.3, 0.5, 0.1, 1e-3, -0.5, -1.5, -2.7,
                   -10.3}) {
    double expected = std::tgamma(x);
    EXPECT_NEAR(GammaReal(x), expected, kGammaTolerance * std::fabs(expected)) << x;
  }
  EXPECT_NEAR(GammaReal(0.5), std::sqrt(kPi), 1e-10);
  EXPECT_NEAR(GammaReal(4.5), 11.63172840, 1e-8);
  EXPECT_NEAR(GammaReal(-0.5), -3.544907702, 1e-9);
  EXPECT_EQ(GammaReal(200), PlusInfinity);
}

TEST_F(GammaTest, PolesGiveLargeFiniteValuesAndUndefinedArgumentsEnd) {
  double atZero = GammaReal(0);
  EXPECT_TRUE(std::isfinite(atZero));
  EXPECT_GT(std::fabs(atZero), 1e15);
  EXPECT_TRUE(std::isfinite(GammaReal(-3)));
  EXPECT_TRUE(std::isnan(GammaReal(NotANumber)));
  EXPECT_TRUE(std::isnan(GammaReal(MinusInfinity)));
  EXPECT_TRUE(std::isnan(GammaComplex({NotANumber, 1}).re));
  EXPECT_TRUE(std::isnan(GammaComplex({NotANumber, NotANumber}).im));
}

TEST_F(GammaTest, ComplexGammaAgreesWithClosedFormsAndTheRealAxis) {
  // Γ(1 + i), from published tables.
  Complex g = GammaComplex({1, 1});
  EXPECT_NEAR(g.re, 0.4980156681183560, kGammaTolerance);
  EXPECT_NEAR(g.im, -0.1549498283018107, kGammaTolerance);
  for (double y : {0.3, 1.0, 2.5, 4.0}) {
    // |Γ(iy)|² = π / (y sinh πy) and |Γ(1/2 + iy)|² = π / cosh πy.
    double onAxis = ComplexAbs(GammaComplex({0, y}));
    EXPECT_NEAR(onAxis * onAxis, kPi / (y * std::sinh(kPi * y)),
                kGammaTolerance * onAxis * onAxis) << y;
    double onHalf = ComplexAbs(GammaComplex({0.5, y}));
    EXPECT_NEAR(onHalf * onHalf, kPi / std::cosh(kPi * y), kGammaTolerance * onHalf * onHalf)
        << y;
  }
  for (double x : {0.3, 1.0, 2.5, 7.25, -1.5}) {
    Complex z = GammaComplex({x, 0});
    EXPECT_NEAR(z.re, std::tgamma(x), kGammaTolerance * std::fabs(std::tgamma(x))) << x;
    EXPECT_NEAR(z.im, 0, 1e-12) << x;
  }
  // Γ(z + 1) = z Γ(z) across the branch boundary at Re z = 1.
  for (Complex z : {Complex{0.4, 0.7}, Complex{-1.3, 2.1}, Complex{3.2, -1.5}}) {
    Complex lhs = GammaComplex({z.re + 1, z.im});
    Complex rhs = ComplexMul(z, GammaComplex(z));
    EXPECT_NEAR(lhs.re, rhs.re, kGammaTolerance * ComplexAbs(lhs));
    EXPECT_NEAR(lhs.im, rhs.im, kGammaTolerance * ComplexAbs(lhs));
  }
}

TEST_F(GammaTest, FactorialOfEachElementType) {
  PushInt(5);
  FactorialValue();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kIntElement);
  EXPECT_EQ(e.Re(), 120);
  PushReal(2.5);
  FactorialValue();
  EXPECT_NEAR(PopReal(), 3.32335097, 1e-8);
  PushReal(0.5);
  FactorialValue();
  EXPECT_NEAR(PopReal(), 0.886226925, 1e-9);
  PushReal(3.0);
  FactorialValue();
  EXPECT_NEAR(PopReal(), 6, 6 * kGammaTolerance);
  PushReal(200.0);  // overflows: undefined, not infinite
  FactorialValue();
  EXPECT_TRUE(std::isnan(PopReal()));
  PushReal(-1.0);  // a real pole: large and finite; the integer (-1)! is +infinity
  FactorialValue();
  EXPECT_GT(std::fabs(PopReal()), 1e15);
  PushComplex(0, 1);  // i! = Γ(1 + i)
  FactorialValue();
  Complex z = PopComplex();
  EXPECT_NEAR(z.re, 0.4980156681183560, kGammaTolerance);
  PushMatrix(kIntElement, 1, 2, {1, 2});
  EXPECT_EQ(FailureOf([] { FactorialValue(); }), kErrTooLargeOrStrange);
  ResetValueStack();
  PushMatrix(kRealElement, 1, 2, {1, 2});
  FactorialValue();
  EXPECT_TRUE(std::isnan(PopReal()));
}

TEST_F(GammaTest, TheGammaBuiltinUsesExactFactorialsAtIntegers) {
  EXPECT_EQ(RealBuiltin(kBuiltinGamma, 5), 24);
  EXPECT_EQ(RealBuiltin(kBuiltinGamma, 1), 1);
  EXPECT_EQ(RealBuiltin(kBuiltinGamma, 0), PlusInfinity);
  EXPECT_NEAR(RealBuiltin(kBuiltinGamma, 0.5), 1.7724538509, 1e-10);
  EXPECT_TRUE(std::isnan(RealBuiltin(kBuiltinGamma, 201)));
  EXPECT_TRUE(std::isnan(RealBuiltin(kBuiltinGamma, 200.5)));
  for (double x : {NotANumber, 1e300, PlusInfinity}) {
    EXPECT_EQ(FailureOf([&] { RealBuiltin(kBuiltinGamma, x); }), kErrTooLargeOrStrange) << x;
    ResetValueStack();
  }
}

}  // namespace
}  // namespace zv::test
