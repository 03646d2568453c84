#include <cmath>
#include <numbers>

#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "numeric/airy.h"
#include "numeric/bessel.h"
#include "numeric_fixture.h"
#include "tests/numeric/math_constants.h"

namespace zv::test {
namespace {

using BesselTest = NumericTest;

// A few units in the last place (4.5 of them at 1e-15).
constexpr double kFewUlps = 1e-15;

bool RelativelyNear(double actual, double expected, double tolerance) {
  return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

double Bessel(char kind, double nu, double x) {
  switch (kind) {
    case 'J': return BesselJValue(nu, x);
    case 'Y': return BesselYValue(nu, x);
    case 'I': return BesselIValue(nu, x);
    default: return BesselKValue(nu, x);
  }
}

// Next to 0, where the power series start, against values computed once to 30 digits: J_0 there
// once came from a rational approximation that gave 1.0000000028 at 0 and lost every digit of
// 1 - J_0(x); I_1(1e-300) from a series whose first term was an exponential of a logarithm.
TEST_F(BesselTest, NextToZeroWithinAFewUnitsInTheLastPlace) {
  struct Row {
    char kind;
    double nu, x, expected;
  };
  const Row rows[] = {
      {'J', 0, 1e-05, 9.99999999975e-1},
      {'J', 0, 0.001, 9.99999750000015625e-1},
      {'J', 0, 0.3, 9.77626246538296089216e-1},
      {'J', 1, 1e-05, 4.99999999993750040902e-6},
      {'J', 3, 1e-10, 2.08333333333333356103e-32},
      {'J', 2.5, 1e-10, 5.31923040535243619034e-27},
      {'J', -2.5, 0.001, 7.56939882762705615241e+7},
      {'Y', 0, 1e-05, -7.40316028370197008052},
      {'Y', 1, 0.001, -6.36622167231139414822e+2},
      {'Y', 0.5, 0.0001, -7.97884556813442536072e+1},
      {'I', 0, 1e-05, 1.000000000025},
      {'I', 1, 1e-300, 5.0000000000000001253e-301},
      {'I', 1, 1e-05, 5.00000000006250040902e-6},
      {'I', 4, 0.02, 4.16675000069444809829e-10},
      {'I', 1.0 / 3, 1e-07, 4.12554985966741692834e-3},
      {'K', 0, 1e-05, 1.16288569809443622116e+1},
      {'K', 1, 0.001, 9.99996238156085553461e+2},
      {'K', 2.5, 0.0001, 3.75994240567992963225e+10},
  };
  for (const Row& r : rows)
    EXPECT_TRUE(RelativelyNear(Bessel(r.kind, r.nu, r.x), r.expected, kFewUlps))
        << r.kind << "_" << r.nu << "(" << r.x << ") gives " << Bessel(r.kind, r.nu, r.x);
  // 1 - J_0(x) keeps its digits: x^2/4 to first order.
  EXPECT_TRUE(RelativelyNear(1 - BesselJValue(0, 1e-5), 2.5e-11, 1e-5));
  EXPECT_EQ(BesselJValue(0, 1e-9), 1.0);
}

TEST_F(BesselTest, SymmetriesAndReflections) {
  EXPECT_EQ(BesselJValue(1, -3), -BesselJValue(1, 3));
  EXPECT_EQ(BesselJValue(0, -9), BesselJValue(0, 9));
  EXPECT_EQ(BesselIValue(1, -4), -BesselIValue(1, 4));
  EXPECT_EQ(BesselJValue(3, -2), -BesselJValue(3, 2));
  EXPECT_EQ(BesselJValue(-1, 2.5), -BesselJValue(1, 2.5));
  EXPECT_EQ(BesselYValue(-3, 2.5), -BesselYValue(3, 2.5));
  EXPECT_EQ(BesselIValue(-3, 2.5), BesselIValue(3, 2.5));
  EXPECT_EQ(BesselKValue(-2, 2.5), BesselKValue(2, 2.5));
  EXPECT_EQ(BesselKValue(-2.5, 3), BesselKValue(2.5, 3));
  // Order ±1/2 in closed form.
  for (double x : {0.01, 2.0, 7.5}) {
    const double s = std::sqrt(2 / (kPi * x));
    EXPECT_TRUE(RelativelyNear(BesselJValue(0.5, x), s * std::sin(x), 4 * kFewUlps)) << x;
    EXPECT_TRUE(RelativelyNear(BesselYValue(0.5, x), -s * std::cos(x), 4 * kFewUlps)) << x;
    EXPECT_TRUE(RelativelyNear(BesselJValue(-0.5, x), s * std::cos(x), 4 * kFewUlps)) << x;
    EXPECT_TRUE(RelativelyNear(BesselKValue(0.5, x), std::sqrt(kPi / (2 * x)) * std::exp(-x),
                               4 * kFewUlps))
        << x;
    EXPECT_TRUE(RelativelyNear(BesselIValue(-0.5, x), s * std::cosh(x), 4 * kFewUlps)) << x;
  }
}

TEST_F(BesselTest, EdgeValuesAndUndefinedResults) {
  EXPECT_EQ(BesselJValue(0, 0), 1.0);
  EXPECT_EQ(BesselJValue(2, 0), 0.0);
  EXPECT_EQ(BesselIValue(0, 0), 1.0);
  EXPECT_EQ(BesselIValue(3, 0), 0.0);
  EXPECT_EQ(BesselYValue(0, 0), MinusInfinity);
  EXPECT_EQ(BesselKValue(1, 0), PlusInfinity);
  EXPECT_TRUE(std::isnan(BesselYValue(0, -1)));
  EXPECT_TRUE(std::isnan(BesselKValue(2, -1)));
  for (double x : {-1.0, 0.0, NotANumber, PlusInfinity}) {
    EXPECT_TRUE(std::isnan(BesselJValue(0.5, x))) << x;
    EXPECT_TRUE(std::isnan(BesselKValue(0.5, x))) << x;
  }
  for (double nu : {NotANumber, PlusInfinity, 1e300, -3e9}) {
    EXPECT_TRUE(std::isnan(BesselJValue(nu, 1))) << nu;
    EXPECT_TRUE(std::isnan(BesselIValue(nu, 1))) << nu;
  }
  EXPECT_TRUE(std::isnan(BesselJValue(0, NotANumber)));
}

// Huge orders: J and I fall below the doubles, Y and K leave them; the integer orders of Y and
// K recur upwards, stopping where they overflow, and Escape stops a long recurrence.
TEST_F(BesselTest, HugeOrders) {
  EXPECT_EQ(BesselJValue(2e9, 1.0), 0.0);
  EXPECT_EQ(BesselIValue(2e9, 1.0), 0.0);
  EXPECT_EQ(BesselYValue(2e9, 1.0), MinusInfinity);
  EXPECT_EQ(BesselKValue(2e9, 1.0), PlusInfinity);
  RunningClockHost clock;
  Poll() = PollState{};
  Poll().suppressed = false;
  clock.HoldEscape(true);
  EXPECT_EQ(FailureOf([] { BesselKValue(2e9, 1e9); }), kErrUserInterrupt);
  Poll() = PollState{};
}

// Against values computed once to 30 digits: on both sides of 0 through the Maclaurin series, in
// the middle through the Bessel functions of order 1/3, far out through the asymptotic series.
TEST_F(BesselTest, AiryFunctionsWithinAFewUnitsInTheLastPlace) {
  struct Row {
    double x, ai, bi;
  };
  const Row rows[] = {
      {1e-05, 3.55025465693779370363e-1, 6.14931110329574375903e-1},
      {-1e-05, 3.55030642081855108157e-1, 6.149221445624270944e-1},
      {0.75, 1.79336305478645233615e-1, 1.00693090863321636624},
      {-0.75, 5.17772575151583611653e-1, 2.47779729889455887953e-1},
      {3.0, 6.59113935746071914426e-3, 1.40373289637302320317e+1},
      {-3.0, -3.78814293677658074347e-1, -1.98289626374926543221e-1},
      {30.0, 3.20821759155049557108e-49, 9.05728851215130695189e+46},
      {-30.0, -8.79681884568421628326e-2, -2.24446942200566319738e-1},
      {-60.0, 7.77878244771155837696e-2, -1.87196832882983315505e-1},
  };
  for (const Row& r : rows) {
    const AiryValues v = AiryPair(r.x);
    // On the oscillating side the error is measured against the envelope.
    const double ai = r.x < 0 ? std::hypot(r.ai, r.bi) : r.ai;
    const double bi = r.x < 0 ? std::hypot(r.ai, r.bi) : r.bi;
    EXPECT_LE(std::fabs(v.ai - r.ai), 4 * kFewUlps * ai) << r.x << ": " << v.ai;
    EXPECT_LE(std::fabs(v.bi - r.bi), 4 * kFewUlps * bi) << r.x << ": " << v.bi;
  }
  EXPECT_EQ(AiryAi(0), 0.35502805388781723926);
  EXPECT_EQ(AiryBi(0), 0.61492662744600073515);
  EXPECT_TRUE(std::isnan(AiryAi(NotANumber)));
}

}  // namespace
}  // namespace zv::test
