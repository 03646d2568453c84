// Built-in functions at points where naive formulas overflow, underflow or cancel, against
// reference values computed once to 30 digits (series and closed forms in exact arithmetic)
// and stored here as data.
#include <cmath>
#include <numbers>

#include "base/float_values.h"
#include "numeric/bessel.h"
#include "numeric/builtin_groups.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_values.h"
#include "numeric/gamma.h"
#include "numeric/stack_matrix.h"
#include "numeric_fixture.h"
#include "tests/numeric/math_constants.h"

namespace zv::test {
namespace {

using BuiltinAccuracyTest = NumericTest;
constexpr double kRelative = 1e-12;

double RelativeError(Complex actual, Complex expected) {
  return ComplexAbs(ComplexSub(actual, expected)) / ComplexAbs(expected);
}

// The value the stack holds after the built-in is applied to z (a real when z.im is 0).
Complex Evaluate(int id, Complex z) {
  if (z.im == 0) PushReal(z.re);
  else PushComplex(z);
  BuiltinOfStackTop(id);
  return PopComplex();
}

TEST_F(BuiltinAccuracyTest, ElementaryFunctionsAtLargeAndTinyArguments) {
  constexpr double kSech710 = 8.95257245135025954543e-309;  // 2 e^-710 / (1 + e^-1420)
  constexpr double kCos2 = -0.41614683654714238700, kSin2 = 0.90929742682568169540;
  constexpr double kLn2e8 = 19.1138279245123108296;  // ln(1e8 + √(1e16 ± 1)), equal to 20 digits
  struct Case {
    int id;
    Complex z, expected;
  };
  const Case cases[] = {
      {kBuiltinTan, {0, 800}, {0, 1}},
      {kBuiltinTan, {3, -400}, {0, -1}},
      {kBuiltinCot, {0, 800}, {0, -1}},
      {kBuiltinTanh, {800, 1}, {1, 0}},
      {kBuiltinTanh, {-1000, 0}, {-1, 0}},
      {kBuiltinCoth, {-800, 0.5}, {-1, 0}},
      {kBuiltinCoth, {1000, 0}, {1, 0}},
      {kBuiltinSech, {710, 0}, {kSech710, 0}},
      {kBuiltinCsch, {-710, 0}, {-kSech710, 0}},
      {kBuiltinSech, {-710, 2}, {kSech710 * kCos2, kSech710 * kSin2}},
      {kBuiltinCsch, {-710, 2}, {-kSech710 * kCos2, -kSech710 * kSin2}},
      {kBuiltinSec, {2, 710}, {kSech710 * kCos2, kSech710 * kSin2}},
      {kBuiltinArcSinh, {-1e8, 0}, {-kLn2e8, 0}},
      {kBuiltinArcCosh, {-1e8, 0}, {kLn2e8, kPi}},
      {kBuiltinArcSin, {1e8, 0}, {kPi / 2, kLn2e8}},
      {kBuiltinArcCosh, {-1e200, 0}, {461.210165779369082113, kPi}},
      {kBuiltinLn, {-1e-300, 0}, {-690.775527898213681510, kPi}},
      {kBuiltinLn, {1e-300, 1e-300}, {-690.428954307933732551, kPi / 4}},
      // arctanh z = z + z³/3 + ... for a small z; ¼ ln 5 + ½ i atan 2 at 0.5 + 0.5i; next to
      // the branch point 1; 1/z + iπ/2 far out.
      {kBuiltinArcTanh,
       {1e-10, 1e-10},
       {9.99999999999999999993333e-11, 1.00000000000000000000667e-10}},
      {kBuiltinArcTanh,
       {0.5, 0.5},
       {0.402359478108525093650189833307, 0.553574358897045251508532730089}},
      {kBuiltinArcTanh,
       {1, 1e-10},
       {11.8594990552502010747991983342, 0.785398163422448309615660845820}},
      {kBuiltinArcTanh, {-1e200, 1e200}, {-5e-201, kPi / 2}},
  };
  for (const Case& c : cases) {
    Complex value = Evaluate(c.id, c.z);
    EXPECT_LT(RelativeError(value, c.expected), kRelative)
        << c.id << " at " << c.z.re << "+" << c.z.im << "i gives " << value.re << "+" << value.im
        << "i";
  }
}

TEST_F(BuiltinAccuracyTest, BesselFunctionsWhereRecurrencesAndReflectionsLoseDigits) {
  // I3 by its power series; Y_-2.5 = J_2.5 (the reflection's cosine is exactly 0), by its series.
  EXPECT_LT(std::fabs(BesselIValue(3, 300) / 4.40910060958760161605e+128 - 1), kRelative);
  EXPECT_LT(std::fabs(BesselIValue(3, -300) / -4.40910060958760161605e+128 - 1), kRelative);
  // Past e^700 the normalisation goes through logarithms; far beyond, the value overflows.
  EXPECT_LT(std::fabs(BesselIValue(2, 705) / 2.25563794076390638262e+304 - 1), kRelative);
  EXPECT_EQ(BesselIValue(3, -1e300), MinusInfinity);
  EXPECT_TRUE(std::isnan(BesselIValue(3, NotANumber)));
  const double y[][2] = {{0.01, 5.31919241095508008035e-07},
                         {0.5, 9.23640781937972409066e-03},
                         {3, 4.12710032209715971252e-01}};
  for (const auto& [x, expected] : y)
    EXPECT_LT(std::fabs(BesselYValue(-2.5, x) / expected - 1), kRelative) << x;
}

TEST_F(BuiltinAccuracyTest, ComplexGamma) {
  // Γ(1 + i) = i Γ(i); Γ(1/2) = √π; Γ(5.5) = 945 √π / 32.
  const Complex cases[][2] = {{{1, 1}, {0.49801566811835604271, -0.15494982830181068512}},
                              {{0, 1}, {-0.15494982830181068512, -0.49801566811835604271}},
                              {{0.5, 0}, {1.77245385090551602730, 0}},
                              {{5.5, 0}, {52.3427777845535201811, 0}}};
  for (const auto& [z, expected] : cases)
    EXPECT_LT(RelativeError(GammaComplex(z), expected), kRelative) << z.re << "+" << z.im << "i";
}

TEST_F(BuiltinAccuracyTest, BetaWhereTheGammasOverflow) {
  // Γ(n + 1/2) = (2n)! √π / (4^n n!), so both are rational multiples of π.
  const double cases[][3] = {{100.5, 100.5, 1.10162285552253483514e-61},
                             {170.5, 1.5, 3.97196155151475539542e-04}};
  for (const auto& [a, b, expected] : cases) {
    PushMatrix(kRealElement, 1, 2, {a, b});
    BetaOfStackTop();
    EXPECT_LT(std::fabs(PopReal() / expected - 1), kRelative) << a << ", " << b;
  }
}

}  // namespace
}  // namespace zv::test
