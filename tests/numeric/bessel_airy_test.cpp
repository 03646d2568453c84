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

// Tolerances, each relative to max(1, |expected|):
// - orders 0 and 1 use rational and polynomial approximations published to about 8 digits;
// - I and K of orders 0 and 1 use polynomials accurate to about 2e-7 relative near the branch
//   point, drifting to 5e-7 for large arguments;
// - integer orders from 2 up add the recurrences: Miller's downward recurrence starts only
//   √(40 n) above the order, which leaves about 2e-7 in J near x = n and a few 1e-6 in I
//   for arguments well above the order;
// - non-integer orders converge to 1e-10 per continued fraction and series;
// - the Airy functions use 8-digit constants for 1/√3, 2/√3 and Ai(0).
constexpr double kOrder01Tolerance = 1e-7;
constexpr double kModifiedTolerance = 1e-6;
constexpr double kFractionalTolerance = 1e-9;
constexpr double kIntegerJTolerance = 5e-7;
constexpr double kIntegerITolerance = 3e-6;
constexpr double kAiryTolerance = 3e-8;

// max(1, |expected|) scaling is too loose for the exponentially small K: compare relatively.
bool RelativelyNear(double actual, double expected, double tolerance) {
  return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

TEST_F(BesselTest, OrdersZeroAndOneAgreeWithTheStandardLibrary) {
  for (double x : {0.1, 0.5, 1.0, 2.5, 5.0, 7.9, 8.0, 8.1, 15.0, 30.0, 100.0}) {
    EXPECT_TRUE(Near(BesselJ0(x), std::cyl_bessel_j(0.0, x), kOrder01Tolerance)) << x;
    EXPECT_TRUE(Near(BesselJ1(x), std::cyl_bessel_j(1.0, x), kOrder01Tolerance)) << x;
    EXPECT_TRUE(Near(BesselY0(x), std::cyl_neumann(0.0, x), kOrder01Tolerance)) << x;
    EXPECT_TRUE(Near(BesselY1(x), std::cyl_neumann(1.0, x), kOrder01Tolerance)) << x;
    EXPECT_TRUE(RelativelyNear(BesselI0(x), std::cyl_bessel_i(0.0, x), kModifiedTolerance)) << x;
    EXPECT_TRUE(RelativelyNear(BesselI1(x), std::cyl_bessel_i(1.0, x), kModifiedTolerance)) << x;
    EXPECT_TRUE(RelativelyNear(BesselK0(x), std::cyl_bessel_k(0.0, x), kModifiedTolerance)) << x;
    EXPECT_TRUE(RelativelyNear(BesselK1(x), std::cyl_bessel_k(1.0, x), kModifiedTolerance)) << x;
  }
  // Symmetry in x.
  EXPECT_EQ(BesselJ1(-3), -BesselJ1(3));
  EXPECT_EQ(BesselJ1(-9), -BesselJ1(9));
  EXPECT_EQ(BesselI1(-4), -BesselI1(4));
  EXPECT_EQ(BesselJ0(-9), BesselJ0(9));
}

TEST_F(BesselTest, IntegerOrdersByRecurrence) {
  for (int n : {2, 3, 5, 10, 20}) {
    for (double x : {0.5, 2.0, 4.5, 9.0, 15.0, 40.0}) {
      // Y and K blow up near 0, where the comparison would only measure overflow.
      EXPECT_TRUE(Near(BesselJValue(n, x), std::cyl_bessel_j(n, x), kIntegerJTolerance))
          << n << " " << x;
      EXPECT_TRUE(RelativelyNear(BesselIValue(n, x), std::cyl_bessel_i(n, x), kIntegerITolerance))
          << n << " " << x;
      if (x > 1.0) {
        EXPECT_TRUE(RelativelyNear(BesselYValue(n, x), std::cyl_neumann(n, x), 1e-6))
            << n << " " << x;
        EXPECT_TRUE(
            RelativelyNear(BesselKValue(n, x), std::cyl_bessel_k(n, x), kModifiedTolerance))
            << n << " " << x;
      }
    }
  }
  EXPECT_EQ(BesselJValue(2, 0), 0);
  EXPECT_EQ(BesselIValue(3, 0), 0);
  EXPECT_EQ(BesselJValue(3, -2), -BesselJValue(3, 2));
  EXPECT_EQ(BesselJValue(-1, 2.5), -BesselJValue(1, 2.5));
  EXPECT_EQ(BesselYValue(-3, 2.5), -BesselYValue(3, 2.5));
  EXPECT_EQ(BesselIValue(-3, 2.5), BesselIValue(3, 2.5));
  EXPECT_EQ(BesselKValue(-2, 2.5), BesselKValue(2, 2.5));
}

TEST_F(BesselTest, NonIntegerOrdersAgreeWithTheStandardLibrary) {
  for (double nu : {0.5, 1.3, 2.7, 5.5, 12.25}) {
    for (double x : {0.3, 1.0, 1.9, 2.0, 2.1, 5.0, 20.0, 60.0}) {
      BesselFour jy = BesselJYFrac(x, nu);
      BesselFour ik = BesselIKFrac(x, nu);
      EXPECT_TRUE(Near(jy.first, std::cyl_bessel_j(nu, x), kFractionalTolerance)) << nu << " " << x;
      EXPECT_TRUE(RelativelyNear(jy.second, std::cyl_neumann(nu, x), kFractionalTolerance))
          << nu << " " << x;
      EXPECT_TRUE(RelativelyNear(ik.first, std::cyl_bessel_i(nu, x), kFractionalTolerance))
          << nu << " " << x;
      EXPECT_TRUE(RelativelyNear(ik.second, std::cyl_bessel_k(nu, x), kFractionalTolerance))
          << nu << " " << x;
      // Derivatives: J' = (ν/x) J - J(ν+1).
      double jPrime = nu / x * std::cyl_bessel_j(nu, x) - std::cyl_bessel_j(nu + 1, x);
      EXPECT_TRUE(Near(jy.firstDerivative, jPrime, 1e-8)) << nu << " " << x;
    }
  }
}

TEST_F(BesselTest, OrderOneHalfMatchesClosedFormsIncludingByReflection) {
  const double x = 2;
  const double s = std::sqrt(2 / (kPi * x));
  EXPECT_NEAR(BesselJValue(0.5, x), 0.5130161366, 1e-10);
  EXPECT_NEAR(BesselYValue(0.5, x), 0.2347857104, 1e-10);
  EXPECT_NEAR(BesselIValue(0.5, x), 2.046236863, 1e-9);
  EXPECT_NEAR(BesselKValue(0.5, x), 0.1199377720, 1e-10);
  EXPECT_NEAR(BesselJValue(-0.5, x), s * std::cos(x), 1e-10);
  EXPECT_NEAR(BesselYValue(-0.5, x), s * std::sin(x), 1e-10);
  EXPECT_NEAR(BesselIValue(-0.5, x), s * std::cosh(x), 1e-9);
  EXPECT_EQ(BesselKValue(-2.5, 3), BesselKValue(2.5, 3));
}

TEST_F(BesselTest, EdgeValuesAndUndefinedResults) {
  EXPECT_EQ(BesselJ0(0), 57568490574.0 / 57568490411.0);
  EXPECT_NEAR(BesselJ0(0), 1.0000000028, 1e-10);
  EXPECT_EQ(BesselY0(0), MinusInfinity);
  EXPECT_TRUE(std::isnan(BesselJValue(0.5, 20000)));
  EXPECT_TRUE(std::isfinite(BesselJValue(0, 20000)));
  for (double x : {-1.0, 0.0, NotANumber, PlusInfinity}) {
    EXPECT_TRUE(std::isnan(BesselJValue(0.5, x))) << x;
    EXPECT_TRUE(std::isnan(BesselKValue(0.5, x))) << x;
  }
  for (double nu : {NotANumber, PlusInfinity, 1e300, -3e9}) {
    EXPECT_TRUE(std::isnan(BesselJValue(nu, 1))) << nu;
    EXPECT_TRUE(std::isnan(BesselIValue(nu, 1))) << nu;
  }
  const double coefficients[] = {2, 1};
  EXPECT_TRUE(std::isnan(ChebyshevEval(-1, 1, coefficients, 2, 1.5)));
  EXPECT_EQ(ChebyshevEval(-1, 1, coefficients, 2, 0.5), 1.5);
}

TEST_F(BesselTest, TemmeGammasMatchTheirDefinitions) {
  for (double mu : {-0.5, -0.2, 0.1, 0.33, 0.5}) {
    TemmeValues t = TemmeGammas(mu);
    double plus = 1 / std::tgamma(1 + mu), minus = 1 / std::tgamma(1 - mu);
    EXPECT_NEAR(t.gammaPlus, plus, 1e-14) << mu;
    EXPECT_NEAR(t.gammaMinus, minus, 1e-14) << mu;
    EXPECT_NEAR(t.gamma2, (minus + plus) / 2, 1e-14) << mu;
  }
}

TEST_F(BesselTest, AiryFunctionsAgainstPublishedTables) {
  struct Row {
    double x, ai, bi;
  };
  const Row table[] = {
      {-2, 0.22740742820168557, -0.41230258795639848},
      {-1, 0.53556088329235211, 0.10399738949694461},
      {1, 0.13529241631288141, 1.2074235949528713},
      {2, 0.034924130423274379, 3.2980949999782147},
  };
  for (const Row& r : table) {
    AiryValues v = AiryPair(r.x);
    EXPECT_TRUE(RelativelyNear(v.ai, r.ai, kAiryTolerance)) << r.x << ": " << v.ai;
    EXPECT_TRUE(RelativelyNear(v.bi, r.bi, kAiryTolerance)) << r.x << ": " << v.bi;
  }
  EXPECT_EQ(AiryAi(0), 0.35502805);
  EXPECT_NEAR(AiryBi(0), 0.6149266198, 1e-9);
  EXPECT_TRUE(std::isnan(AiryAi(NotANumber)));
}

TEST_F(BesselTest, AiryFunctionsAgainstBesselFormulasOfTheStandardLibrary) {
  for (double x : {0.3, 1.7, 4.0, 8.0}) {
    double z = 2.0 / 3.0 * std::pow(x, 1.5);
    double ai = std::sqrt(x / 3) / kPi * std::cyl_bessel_k(1.0 / 3, z);
    double iMinus = std::cyl_bessel_i(1.0 / 3, z) +
                    2 / kPi * std::sin(kPi / 3) * std::cyl_bessel_k(1.0 / 3, z);
    double bi = std::sqrt(x / 3) * (iMinus + std::cyl_bessel_i(1.0 / 3, z));
    EXPECT_TRUE(RelativelyNear(AiryAi(x), ai, kAiryTolerance)) << x;
    EXPECT_TRUE(RelativelyNear(AiryBi(x), bi, kAiryTolerance)) << x;
  }
  for (double x : {0.7, 3.3, 5.0}) {
    double z = 2.0 / 3.0 * std::pow(x, 1.5);
    double j = std::cyl_bessel_j(1.0 / 3, z), y = std::cyl_neumann(1.0 / 3, z);
    double jMinus = std::cos(kPi / 3) * j - std::sin(kPi / 3) * y;
    EXPECT_TRUE(Near(AiryAi(-x), std::sqrt(x) / 3 * (j + jMinus), kAiryTolerance)) << x;
    EXPECT_TRUE(Near(AiryBi(-x), std::sqrt(x / 3) * (jMinus - j), kAiryTolerance)) << x;
  }
}

// Far out on the oscillating side (ζ = (2/3)|x|^(3/2) beyond 1,000) the functions still have
// their values: Ai(-1000) and Bi(-1000) among them.
TEST_F(BesselTest, AiryFunctionsFarOnTheOscillatingSide) {
  for (double x : {140.0, 1000.0, 5000.0, 1e5}) {
    double z = 2.0 / 3.0 * std::pow(x, 1.5);
    double j = std::cyl_bessel_j(1.0 / 3, z), y = std::cyl_neumann(1.0 / 3, z);
    double jMinus = std::cos(kPi / 3) * j - std::sin(kPi / 3) * y;
    double scale = std::pow(x, -0.25);
    EXPECT_NEAR(AiryAi(-x), std::sqrt(x) / 3 * (j + jMinus), 1e-7 * scale) << x;
    EXPECT_NEAR(AiryBi(-x), std::sqrt(x / 3) * (jMinus - j), 1e-7 * scale) << x;
  }
}

TEST_F(BesselTest, HugeIntegerOrdersCanBeCancelled) {
  RunningClockHost clock;
  Poll() = PollState{};
  Poll().suppressed = false;
  clock.HoldEscape(true);
  EXPECT_EQ(FailureOf([] { BesselJValue(2e9, 1.0); }), kErrUserInterrupt);
  Poll() = PollState{};
}

}  // namespace
}  // namespace zv::test
