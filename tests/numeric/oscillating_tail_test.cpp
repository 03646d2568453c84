#include "numeric/oscillating_tail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zv {
namespace {

const AdaptiveLimits kLimits{1e-8, 1, 43, 200000};

struct Function final : Integrand {
  explicit Function(double (*function)(double)) : g(function) {}
  Complex ValueAt(double x) override { return {g(x), 0}; }
  double (*g)(double);
};

TEST(LevinUTest, SumsAlternatingAndSlowlyConvergingSeries) {
  // The first 30 partial sums; the transform takes ten terms: late ones for the alternating
  // series, early ones for the slowly converging one (whose late differences cancel).
  std::vector<double> alternating, squares, alternatingSums, squareSums;
  double a = 0, s = 0;
  for (int n = 1; n <= 30; ++n) {
    alternating.push_back((n % 2 ? 1.0 : -1.0) / n);
    squares.push_back(1.0 / (n * n));
    alternatingSums.push_back(a += alternating.back());
    squareSums.push_back(s += squares.back());
  }
  auto ten = [](const std::vector<double>& v, int from) {
    return std::span(v).subspan(from - 1, 10);
  };
  EXPECT_NEAR(LevinU(ten(alternatingSums, 21), ten(alternating, 21), 21), std::log(2.0), 1e-13);
  EXPECT_NEAR(LevinU(ten(squareSums, 5), ten(squares, 5), 5), M_PI * M_PI / 6, 1e-10);
  // A term 0 gives no transform.
  const double sums[] = {1, 1}, terms[] = {1, 0};
  EXPECT_TRUE(std::isnan(LevinU(sums, terms, 1)));
}

TEST(ValuesOscillateTest, CountsOnlyTurnsThatUndoMuchOfARiseOrFall) {
  std::vector<double> wave, decay, bump, ripple;
  for (int i = 0; i < 200; ++i) {
    double x = 3 + i * 0.25;
    wave.push_back(std::sin(x) / x);
    decay.push_back(std::exp(-x));
    bump.push_back(std::exp(-(x - 20) * (x - 20)));
    ripple.push_back((1 + 1e-3 * std::sin(40 * x)) / (x * x));
  }
  EXPECT_TRUE(ValuesOscillate(wave));
  EXPECT_FALSE(ValuesOscillate(decay));
  EXPECT_FALSE(ValuesOscillate(bump));
  EXPECT_FALSE(ValuesOscillate(ripple));
  EXPECT_FALSE(ValuesOscillate({}));
}

// Tails from x = 3, and to -3 (the convergent integrands are even), against 25-digit references;
// divergent ones, including one whose parts shrink towards a constant, stay undefined.
TEST(OscillatingTailTest, ConvergentAndDivergentTails) {
  const struct {
    double (*g)(double);
    double expected;  // NaN: divergent
    const char* name;
  } cases[] = {
      {[](double x) { return std::sin(x) / x; }, -0.2778562012045716, "sin(x)/x"},
      {[](double x) { return std::sin(x * x); }, -0.1469054582360189, "sin(x^2)"},
      {[](double x) { return std::pow(std::sin(x) / x, 2); }, 0.1527470610726624, "sin(x)^2/x^2"},
      {[](double x) { return std::cos(x) / (1 + x * x); }, -0.0465402711765681, "cos/(1+x^2)"},
      {[](double x) { return x * std::exp(-std::fabs(x) / 10) * std::sin(x); }, -2.392626591076197,
       "rising envelope"},
      {[](double x) { return std::sin(x); }, NAN, "sin(x)"},
      {[](double x) { return x * std::sin(x); }, NAN, "x*sin(x)"},
      {[](double x) { return std::sin(x) * (1 + 10 / std::fabs(x)); }, NAN, "sin(x)*(1+10/x)"},
  };
  for (const auto& c : cases) {
    for (int direction : {1, -1}) {
      Function f(c.g);
      OscillatingTailResult r = IntegrateOscillatingTail(f, 3 * direction, direction, kLimits);
      EXPECT_TRUE(r.oscillates) << c.name;
      if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(r.value.re)) << c.name << " gave " << r.value.re;
        continue;
      }
      EXPECT_NEAR(r.value.re, c.expected, 1e-10) << c.name << " direction " << direction;
      EXPECT_LT(r.evaluations, 20000u) << c.name;
    }
  }
}

// Far out the scan steps and the precision of a zero fall below the spacing of doubles: the
// searches end and the work stays within the budget.
TEST(OscillatingTailTest, FarOutTheWorkEnds) {
  Function wave([](double x) { return std::sin(x) / x; });
  OscillatingTailResult r = IntegrateOscillatingTail(wave, 1e9, 1, kLimits);
  EXPECT_LE(r.evaluations, kLimits.maxEvaluations + 1000);
  if (!std::isnan(r.value.re)) {
    EXPECT_LT(std::fabs(r.value.re), 1e-16);
  }
}

TEST(OscillatingTailTest, AnIntegrandWithoutZerosIsNoWave) {
  Function decay([](double x) { return std::exp(-x); });
  OscillatingTailResult r = IntegrateOscillatingTail(decay, 3, 1, kLimits);
  EXPECT_FALSE(r.oscillates);
  EXPECT_TRUE(std::isnan(r.value.re));
}

}  // namespace
}  // namespace zv
