// Numeric polynomial roots: Laguerre's method with deflation and polishing, and what the
// caller is told when a root does not polish.
#include "algebra/poly_roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "base/float_values.h"

namespace zv {
namespace {

// |p(x)| over the sum of the terms' magnitudes at x.
double RelativeResidual(const std::vector<Complex>& a, Complex x) {
  Complex b = a.back();
  double scale = ComplexAbs(b);
  for (int j = static_cast<int>(a.size()) - 2; j >= 0; --j) {
    b = ComplexAdd(ComplexMul(x, b), a[j]);
    scale = scale * ComplexAbs(x) + ComplexAbs(a[j]);
  }
  return ComplexAbs(b) / scale;
}

TEST(PolyRootsTest, LinearAndConjugatePairs) {
  std::vector<Complex> linear = {{-5, 0}, {1, 0}};
  Complex root;
  ASSERT_TRUE(PolyRootsWithDeflation(linear.data(), 1, &root));
  EXPECT_NEAR(root.re, 5, 1e-14);
  EXPECT_EQ(root.im, 0);

  std::vector<Complex> square = {{1, 0}, {0, 0}, {1, 0}};  // x^2 + 1
  Complex roots[2];
  ASSERT_TRUE(PolyRootsWithDeflation(square.data(), 2, roots));
  EXPECT_NEAR(roots[0].re, 0, 1e-15);
  EXPECT_NEAR(roots[1].re, 0, 1e-15);
  EXPECT_NEAR(std::fabs(roots[0].im), 1, 1e-15);
  EXPECT_NEAR(roots[0].im, -roots[1].im, 1e-15);
}

TEST(PolyRootsTest, NearlyRealRootsComeOutReal) {
  std::vector<Complex> a = {{6, 0}, {-5, 0}, {1, 0}};  // (x-2)(x-3)
  Complex roots[2];
  ASSERT_TRUE(PolyRootsWithDeflation(a.data(), 2, roots));
  for (Complex r : roots) EXPECT_EQ(r.im, 0);
  EXPECT_NEAR(roots[0].re * roots[1].re, 6, 1e-12);
}

// Coefficients without a value, or a vanishing leading one, give NaN roots and false, so the
// caller keeps the factor whole rather than dividing by a made-up root.
TEST(PolyRootsTest, UnusablePolynomialsReportFailure) {
  std::vector<Complex> nan = {{1, 0}, {NotANumber, 0}, {1, 0}};
  Complex roots[2];
  EXPECT_FALSE(PolyRootsWithDeflation(nan.data(), 2, roots));
  EXPECT_TRUE(IsNaNValue(roots[0].re) && IsNaNValue(roots[1].im));
  std::vector<Complex> vanishing = {{1, 0}, {1, 0}, {0, 0}};
  EXPECT_FALSE(PolyRootsWithDeflation(vanishing.data(), 2, roots));
  std::vector<Complex> huge = {{1, 0}, {PlusInfinity, 0}, {1, 0}};
  EXPECT_FALSE(PolyRootsWithDeflation(huge.data(), 2, roots));
}

// Random polynomials of growing degree: every root polishes and leaves a residual of rounding
// size; the largest is printed for the record.
TEST(PolyRootsTest, RandomPolynomialsHaveSmallResiduals) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> coefficient(-1, 1);
  double worst = 0;
  for (int degree : {3, 5, 8, 13, 20, 30}) {
    for (int trial = 0; trial < 10; ++trial) {
      std::vector<Complex> a(degree + 1);
      for (Complex& c : a) c = {coefficient(rng), 0};
      a.back().re = 1;
      std::vector<Complex> roots(degree);
      ASSERT_TRUE(PolyRootsWithDeflation(a.data(), degree, roots.data())) << degree;
      for (Complex r : roots) worst = std::max(worst, RelativeResidual(a, r));
    }
  }
  std::printf("largest relative residual of a polished root: %.3g\n", worst);
  EXPECT_LT(worst, 1e-12);
}

}  // namespace
}  // namespace zv
