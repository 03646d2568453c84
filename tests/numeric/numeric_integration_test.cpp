#include "numeric/numeric_integration.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "integral_battery.h"
#include "numeric/builtin_ids.h"
#include "numeric/calculate.h"
#include "numeric/differential_step.h"
#include "numeric/gauss_panels.h"
#include "numeric/kronrod_panels.h"
#include "text_calc_fixture.h"

namespace zv::test {
namespace {

using IntegrationTest = TextCalcTest;

TEST_F(IntegrationTest, BatteryOfKnownIntegrals) {
  for (const IntegralCase& c : kIntegralBattery) {
    uint64_t before = IntegrandEvaluationCount();
    double value = RealOf(c.text);
    uint64_t evaluations = IntegrandEvaluationCount() - before;
    RecordProperty(c.text, std::to_string(evaluations));
    EXPECT_TRUE(Near(value, c.expected, c.tolerance)) << c.text << " gave " << value;
    EXPECT_LE(evaluations, c.maxEvaluations) << c.text;
  }
}

// The integrand x·(x² − 0.6)·eˣ is zero at the middle node of [−1, 1] and zero up to rounding
// at the outer ones (±√0.6): a threshold taken from those three values alone would be about
// 1e-25, which rounding never lets the panels meet.
TEST_F(IntegrationTest, ThresholdFloorAndEvaluationBudget) {
  struct Function final : Integrand {
    Complex ValueAt(double x) override { return {x * (x * x - 0.6) * std::exp(x), 0}; }
  } f;
  GaussIntegrator integrator(f, {1e-8, 1, 43, kMaxIntegrandEvaluations});
  Complex value = integrator.Integrate(-1, 1);
  EXPECT_NEAR(value.re, -2 * kE + 14.8 / kE, 1e-11);
  EXPECT_LT(integrator.evaluations(), 1000u);

  // Values near one end far above those at the first nodes (e^-100 against e^-150 in the
  // middle): the threshold from the first nodes is below what rounding lets the panels there
  // meet, so they settle on the change rounding leaves of their own value instead of spending
  // the budget.
  struct Tail final : Integrand {
    Complex ValueAt(double x) override { return {std::exp(-x), 0}; }
  } tail;
  GaussIntegrator steep(tail, {1e-8, 1, 43, kMaxIntegrandEvaluations});
  double expected = std::exp(-100.0) - std::exp(-200.0);
  EXPECT_NEAR(steep.Integrate(100, 200).re, expected, 1e-10 * expected);
  EXPECT_LT(steep.evaluations(), 20000u);

  // An integrand the panels cannot resolve, with no depth limit to stop them: the budget ends
  // the work and the value is undefined.
  struct Noise final : Integrand {
    Complex ValueAt(double x) override { return {std::sin(1e8 * x), 0}; }
  } noise;
  GaussIntegrator unresolved(noise, {1e-8, 1, 1000, 5000});
  EXPECT_TRUE(std::isnan(unresolved.Integrate(0, 1).re));
  EXPECT_LE(unresolved.evaluations(), 5000u + 6);
}

// A wave over [-1, 1] that is 0 at its ends and at the fifteen nodes of each of `panels`:
// sin²(πu) with u rising linearly by 1 from each of these points to the next, so that it
// integrates to 1, while the rule on those panels sees nothing but zeros.
class WaveThroughNodes final : public Integrand {
 public:
  explicit WaveThroughNodes(std::initializer_list<std::pair<double, double>> panels) {
    points_ = {-1, 1};
    for (auto [lo, hi] : panels) {
      const double centre = (lo + hi) / 2, half = (hi - lo) / 2;
      for (double node : kKronrodNodes)
        points_.insert(points_.end(), {centre - half * node, centre + half * node});
    }
    std::sort(points_.begin(), points_.end());
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
  }
  Complex ValueAt(double x) override {
    if (x <= points_.front() || x >= points_.back()) return {0, 0};
    size_t k = std::upper_bound(points_.begin(), points_.end(), x) - points_.begin() - 1;
    double s = std::sin(kPi * (x - points_[k]) / (points_[k + 1] - points_[k]));
    return {s * s, 0};
  }

 private:
  std::vector<double> points_;
};

// The rule on a panel can alias: a wave through its nodes makes both rules agree on 0. The
// whole interval is halved even when no least depth asks for it; where a panel and its halves
// disagree by more than their estimates allow, the halves are halved again, so a half that
// aliases the wave as its panel did is not believed.
TEST_F(IntegrationTest, PanelsAreNotFooledByAWaveThroughTheirNodes) {
  struct Case {
    WaveThroughNodes wave;
    int minDepth;
  } cases[] = {{WaveThroughNodes({{-1, 1}}), 0}, {WaveThroughNodes({{-1, 1}, {-1, 0}}), 1}};
  for (Case& c : cases) {
    KronrodIntegrator integrator(c.wave, {1e-8, c.minDepth, 43, kMaxIntegrandEvaluations});
    Complex value = integrator.Integrate(-1, 1);
    EXPECT_NEAR(value.re, 1, 1e-8) << c.minDepth;
    EXPECT_LE(std::fabs(value.re - 1), integrator.error()) << c.minDepth;
  }
}

// Convergent integrals the adaptive panels cannot finish (singular ends, slow or distant tails,
// narrow peaks, oscillating tails): the double-exponential fallback or the method for oscillating
// tails gives them to 1e-8; divergent ones stay undefined.
TEST_F(IntegrationTest, FallbackForSingularEndsAndTails) {
  for (const HardIntegralCase& c : kHardIntegrals) {
    double value = RealOf(c.text);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(value)) << c.text << " gave " << value;
    } else {
      EXPECT_NEAR(value, c.expected, 1e-8 * std::fabs(c.expected)) << c.text;
    }
  }
  // A complex integrand: the real and imaginary parts of the tail are cut at their own zeros.
  // ∫ sin(x)/(1+x²) over [0, ∞) is (Ei(1)/e − e·Ei(−1))/2.
  Entry wave = ValueOf("integral(e^(i*x)/(1+x^2)*d*x, 0, inf)");
  EXPECT_NEAR(wave.Re(), kPi / (2 * kE), 1e-8);
  EXPECT_NEAR(wave.Im(), 0.64676112277913007, 1e-8);
}

// The panels accept a panel whose sub-panels agree with it, which a wave they alias can pass, and
// their threshold is absolute, which cancellation makes large against a small value: ∫cos(100x)
// came out 5.8e-7 off and ∫sin(1/x) 8.5e-6, silently. A value is now the documented 1e-8 of
// itself (or of what rounding leaves of the integrand's magnitude, for a value near 0), or
// undefined; waves that crowd towards an end (sin(1/x) at 0) are summed as a tail in 1/x.
TEST_F(IntegrationTest, OscillatingIntegrandsHaveTheirAccuracyOrNoValue) {
  const struct {
    const char* text;
    double expected;
    bool answered;  // false: undefined is as good as the value
  } cases[] = {
      {"integral(cos(100*x)*d*x,0,1)", std::sin(100.0) / 100, true},
      {"integral(cos(1000*x)*d*x,0,1)", std::sin(1000.0) / 1000, true},
      {"integral(cos(30*x)*d*x,0,1)", std::sin(30.0) / 30, true},
      {"integral(x*sin(20*x)*d*x,0,2*pi)", -kPi / 10, true},
      {"integral(cos(10000*x)*d*x,0,1)", std::sin(10000.0) / 10000, false},
      // sin(1) - Ci(1)
      {"integral(sin(1/x)*d*x,0,1)", 0.50406706190692837, true},
      {"integral(x^(-3/2)*d*x,1,inf)", 2, true},
  };
  for (const auto& c : cases) {
    double value = RealOf(c.text);
    if (std::isnan(value) && !c.answered) continue;
    EXPECT_NEAR(value, c.expected, 1e-8 * std::fabs(c.expected)) << c.text;
  }
  // Values that cancel to 0 are not held to a tolerance relative to themselves.
  EXPECT_NEAR(RealOf("integral(sin(x)*d*x,-1,1)"), 0, 1e-14);
  EXPECT_NEAR(RealOf("integral(sin(100*x)*d*x,0,2*pi)"), 0, 1e-12);
}

// An odd integrand over an interval symmetric about 0 has the value 0, which the panels' sums
// cancel to up to rounding (8.7e-19 for x^3/(x^8 + 1) over [-1, 1]): what is left within the
// rounding of the integral of |f| is 0, while a small value above it stays.
TEST_F(IntegrationTest, CancellationLeavesZeroAndKeepsSmallValues) {
  for (const char* odd : {"integral(x^3/(x^8+1)*d*x,-1,1)", "integral(x^3/(x^6+x^2+1)*d*x,-1,1)",
                          "integral(sin(x)*d*x,-pi,pi)", "integral(x*e^(-x^2)*d*x,-2,2)"})
    EXPECT_EQ(RealOf(odd), 0) << odd;
  for (double small : {1e-15, 1e-13}) {
    const std::string text =
        "integral((x-1/2+" + std::to_string(small / 1e-15) + "*10^(-15))*d*x,0,1)";
    EXPECT_NEAR(RealOf(text), small, 0.05 * small) << text;
  }
}

TEST_F(IntegrationTest, MiddleMagnitudeIsTheMiddleOfTheNonZeroParts) {
  const double mixed[] = {0, 3, -1, NotANumber, 2, PlusInfinity};
  EXPECT_EQ(MiddleMagnitude(mixed), 2);  // non-zero 1, 2, 3: the middle one
  const double zeros[] = {0, -0.0, NotANumber, 0, 0, 0};
  EXPECT_EQ(MiddleMagnitude(zeros), 0);
  const double all[] = {6, 5, 4, 3, 2, 1};
  EXPECT_EQ(MiddleMagnitude(all), 3);
}

TEST_F(IntegrationTest, RangesAndValueKinds) {
  // Empty infinite ranges are the integer 0.
  Entry up = ValueOf("integral(x*d*x, inf, inf)");
  EXPECT_EQ(up.type, kIntElement);
  EXPECT_EQ(up.Re(), 0);
  EXPECT_EQ(RealOf("integral(x*d*x, -inf, -inf)"), 0);
  // From +∞ down to 1 is the negated integral from 1 to +∞.
  EXPECT_NEAR(RealOf("integral(1/x^2*d*x, inf, 1)"), -1, 1e-9);
  // A complex integrand: the integral of e^(ix) over [0, π] is 2i.
  Entry wave = ValueOf("integral(e^(i*x)*d*x, 0, pi)");
  EXPECT_EQ(wave.type, kComplexElement);
  EXPECT_NEAR(wave.Re(), 0, 1e-9);
  EXPECT_NEAR(wave.Im(), 2, 1e-8);
  // An undefined limit gives the undefined value without evaluating the integrand.
  uint64_t before = IntegrandEvaluationCount();
  EXPECT_TRUE(std::isnan(RealOf("integral(x*d*x, 0, ?)")));
  EXPECT_EQ(IntegrandEvaluationCount(), before);
}

TEST_F(IntegrationTest, DifferentialsAndLimitsThatAreMissing) {
  EXPECT_EQ(FailureOfCalc("integral(x^2, 0, 1)"), kErrNoDifferential);
  EXPECT_EQ(FailureOfCalc("integral(x*d*x)"), kErrNotNumeric);
  EXPECT_EQ(FailureOfCalc("integral(x*d*x, 0, y)"), kErrNoValueForVariable);
  // Calculate leaves an indefinite integral as it is.
  ObjHandle indefinite = Expr("integral(x*d*x)");
  EXPECT_EQ(FailureOf([&] { EXPECT_EQ(CalculateObj(indefinite), indefinite); }), 0);
  // Outside an integration a variable without an increment has no differential.
  EXPECT_EQ(FailureOfCalc("x*d*x"), kErrNoValueForVariable);
}

TEST_F(IntegrationTest, ADeclaredIncrementIsDividedOut) {
  ObjHandle x = Expr("x");
  KnowledgeEntry* entry = GVK(x);
  entry->increment = Expr("d*x = 0.5");
  EXPECT_EQ(RealOf("d*x"), 0.5);
  EXPECT_NEAR(RealOf("integral(x^2*d*x, 0, 1)"), 1.0 / 3, 1e-12);
}

TEST_F(IntegrationTest, DefaultStepFollowsTheBounds) {
  ObjHandle t = Expr("t");
  auto step = [&] {
    DefaultStepScope scope;
    BeginCalc(kCalcWithDefinitions);
    PushDifferentialStep(t);
    double value = PopReal();
    EndCalc();
    return value;
  };
  EXPECT_EQ(step(), 0.0001);
  GVK(t)->lowerBound = Expr("t > 0");
  GVK(t)->upperBound = Expr("t < 10");
  EXPECT_NEAR(step(), 0.001, 1e-18);
  EXPECT_EQ(FailureOf([&] { PushDifferentialStep(t); }), kErrNoValueForVariable);
}

TEST_F(IntegrationTest, NestedIntegralsKeepTheirCallersState) {
  EXPECT_NEAR(RealOf("integral(integral(x*y*d*y, 0, 1)*d*x, 0, 1)"), 0.25, 1e-8);
  // The outer differential after an inner integral is finished still has its default step.
  EXPECT_NEAR(RealOf("integral(integral(y*d*y, 0, 1)*d*x + x*d*x, 0, 1)"), 1, 1e-8);
  EXPECT_FALSE(IsBound("x"));
  EXPECT_FALSE(IsBound("y"));
}

TEST_F(IntegrationTest, FailuresInTheIntegrandLeaveNoBindingBehind) {
  EXPECT_EQ(FailureOfCalc("integral(x*z*d*x, 0, 1)"), kErrNoValueForVariable);
  EXPECT_FALSE(IsBound("x"));
  // The nesting level is back at single integrals: the same integral costs the same again.
  uint64_t before = IntegrandEvaluationCount();
  RealOf("integral(sin(x)*d*x, 0, pi)");
  EXPECT_EQ(IntegrandEvaluationCount() - before, 45u);

  RunningClockHost clock;
  Poll() = PollState{};
  Poll().suppressed = false;
  clock.HoldEscape(true);
  EXPECT_EQ(FailureOfCalc("integral(integral(x*y*d*y, 0, 1)*d*x, 0, 1)"), kErrUserInterrupt);
  Poll() = PollState{};
  EXPECT_FALSE(IsBound("x"));
  EXPECT_FALSE(IsBound("y"));
}

// Sets the current notebook's integration settings for the lifetime of the object.
class IntegrationSettings {
 public:
  IntegrationSettings(double single, double twice) {
    settings_.yTolerance = single;
    settings_.doubleIntegralTolerance = twice;
    settings_.tripleIntegralTolerance = std::sqrt(twice);
    settings_.coarsestResolution = kDefaultCoarsestResolution;
    settings_.finestResolution = kDefaultFinestResolution;
    saved_ = gCurSettings;
    gCurSettings = &settings_;
  }
  ~IntegrationSettings() { gCurSettings = saved_; }

 private:
  NotebookSettings settings_{};
  NotebookSettings* saved_;
};

TEST_F(IntegrationTest, TolerancesComeFromTheNotebookByNestingLevel) {
  auto evaluationsOf = [&](const char* text, double& value) {
    uint64_t before = IntegrandEvaluationCount();
    value = RealOf(text);
    return IntegrandEvaluationCount() - before;
  };
  const char* single = "integral(sqrt(x)*d*x, 0, 1)";
  double fine, coarse;
  uint64_t fineCount = evaluationsOf(single, fine);
  uint64_t coarseCount;
  {
    IntegrationSettings loose(1e-3, 1e-4);
    coarseCount = evaluationsOf(single, coarse);
  }
  EXPECT_LT(coarseCount, fineCount);
  EXPECT_GT(std::fabs(coarse - 2.0 / 3), 10 * std::fabs(fine - 2.0 / 3));

  // The inner integral follows "double integrals:", the outer one "relative y tolerance:".
  const char* twice = "integral(integral(sqrt(x*y)*d*y, 0, 1)*d*x, 0, 1)";
  double a, b;
  uint64_t strictInner, looseInner;
  {
    IntegrationSettings strict(1e-8, 1e-10);
    strictInner = evaluationsOf(twice, a);
  }
  {
    IntegrationSettings loose(1e-8, 1e-3);
    looseInner = evaluationsOf(twice, b);
  }
  EXPECT_LT(looseInner, strictInner);
  EXPECT_NEAR(a, b, 1e-3);
}

// The panels never evaluate the ends of a panel, so a jump between two nodes went unseen and
// ∫floor(x) over [0, 3.5] came out 4.5001: a finite piece is integrated between the points
// where its floor, ceiling, round and unit-step calls jump.
TEST_F(IntegrationTest, StepCallsAreIntegratedBetweenTheirJumps) {
  DeclareTestName("ceil", kKindFunction, kBuiltinCeiling);
  DeclareTestName("round", kKindFunction, kBuiltinRound);
  DeclareTestName("step", kKindFunction, kBuiltinUnitStep);
  const double a1 = std::asin(1.0 / 3), a2 = std::asin(2.0 / 3);
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"integral(floor(x)*d*x,0,3.5)", 4.5},
      {"integral(floor(x)*d*x,3.5,0)", -4.5},
      {"integral(ceil(x)*d*x,-1.5,2.25)", 3.25},
      {"integral(round(x)*d*x,0,3.2)", 5.1},  // jumps at the halves
      {"integral(step(x-1)*x*d*x,0,2)", 1.5},
      {"integral(floor(x^2)*d*x,0,2)", 5 - std::sqrt(2.0) - std::sqrt(3.0)},
      // rises and falls between samples; 3·sin(x) rounds to 3 within 1e-8 of pi/2
      {"integral(floor(3*sin(x))*d*x,0,pi)", 2 * (a2 - a1) + 2 * (kPi - 2 * a2)},
      {"integral(floor(1000*x)*d*x,0,1)", 499.5},
      {"integral(floor(x)/sqrt(x)*d*x,0,3)",
       2 * (std::sqrt(2.0) - 1) + 4 * (std::sqrt(3.0) - std::sqrt(2.0))},
      {"integral(step(x-5)*exp(-x)*d*x,0,inf)", std::exp(-5.0)},  // a jump in the tail
  };
  for (const auto& c : cases)
    EXPECT_TRUE(Near(RealOf(c.text), c.expected, 5e-8)) << c.text << " gave " << RealOf(c.text);
  // Jumps without end: no value rather than a wrong one.
  EXPECT_TRUE(std::isnan(RealOf("integral(floor(1/x)*d*x,0,1)")));
  EXPECT_TRUE(std::isnan(RealOf("integral(floor(x)*exp(-x)*d*x,0,inf)")));
}

}  // namespace
}  // namespace zv::test
