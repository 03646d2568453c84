// The Factor computations on one expression: numbers, products, sums, negations, and the Nice,
// Root Base and Over Reals variants, run as the Factor command runs them (without automatic
// simplification).
#include "algebra/factor_commands.h"

#include <string>

#include "algebra/computation_steps.h"
#include "algebra/expand.h"
#include "algebra/factor_numbers.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/algebra/poly_test_support.h"

namespace zv::test {
namespace {

using Step = ObjHandle (*)(ObjHandle);

class FactorCommandTest : public PolyTest {
 protected:
  std::string Run(Step step, ObjHandle e) {
    std::string text;
    int id = RunGuarded([&] {
      ObjHandle f = step(e);
      text = Print(f);
      DisposeObj(f);
    });
    return id == 0 ? text : "fail " + std::to_string(id);
  }
  std::string Run(Step step, const std::string& text) { return Run(step, Parse(text)); }
};

struct StepCase {
  Step step;
  const char* input;
  const char* expected;
};

class FactorStepCases : public FactorCommandTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FactorStepCases, Factor) {
  EXPECT_EQ(Run(GetParam().step, GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, FactorStepCases,
    ::testing::Values(
        StepCase{FactorStep, "360", "2^3*3^2*5"}, StepCase{FactorStep, "0", "0"},
        StepCase{FactorStep, "1", "1"}, StepCase{FactorStep, "2147483647", "2147483647"},
        // Both primes above 32768: the trial divisors stop before them.
        StepCase{FactorStep, "1074200609", "1074200609"},
        // A negation's factors are simplified again, which multiplies the numbers back.
        StepCase{FactorStep, "-6", "-6"},
        // Sums that are constants: no main variable, no division by a zero leading coefficient.
        StepCase{FactorStep, "x-x", "0"}, StepCase{FactorStep, "2*x-2*x+1", "1"},
        StepCase{FactorStep, "0*x^2+0", "0"}, StepCase{FactorStep, "0.75", "3/2^2"}));

INSTANTIATE_TEST_SUITE_P(Products, FactorStepCases,
                         ::testing::Values(StepCase{FactorStep, "x^2*y^2", "(x*y)^2"},
                                           StepCase{FactorStep, "x^a*y^a", "(x*y)^a"},
                                           StepCase{FactorStep, "sqrt(2)*sqrt(3)", "sqrt(6)"},
                                           StepCase{FactorStep, "4*M", "4*M"},
                                           StepCase{FactorRootBaseStep, "sqrt(12)", "sqrt(2^2*3)"},
                                           StepCase{FactorRootBaseStep, "root(x^2*y^4,3)",
                                                    "root(x^2*y^4,3)"}));

INSTANTIATE_TEST_SUITE_P(
    Polynomials, FactorStepCases,
    ::testing::Values(StepCase{FactorStep, "2*x+2", "2*(x+1)"},
                      StepCase{FactorStep, "x^2-1", "(x+1)*(x-1)"},
                      StepCase{FactorStep, "x^3-x", "x*(x+1)*(x-1)"},
                      StepCase{FactorStep, "x^5-7*x^4+19*x^3-25*x^2+16*x-4", "(x-2)^2*(x-1)^3"},
                      StepCase{FactorStep, "x^2+1", "(x+i)*(x-i)"},
                      StepCase{FactorStep, "-x^2+1", "-((x+1)*(x-1))"},
                      StepCase{FactorStep, "a*x^2-a", "a*(x+1)*(x-1)"},
                      StepCase{FactorStep, "2.5*x^2-2.5", "2.5*(x+1)*(x-1)"},
                      // The quartic left after the trial factors splits into the rational
                      // quadratics x^2 + x + 1 and x^2 - x + 1 without a question, each into its
                      // exact roots; so does x^4 - 5x^2 + 6 into x^2 - 3 and x^2 - 2.
                      StepCase{FactorStep, "x^6-1",
                               "(x+1)*(x-1)*(x+1/2+(1/2)*sqrt(3)*i)*(x+1/2-(1/2)*sqrt(3)*i)*"
                               "(x-1/2+(1/2)*sqrt(3)*i)*(x-1/2-(1/2)*sqrt(3)*i)"},
                      StepCase{FactorStep, "x^4-5*x^2+6",
                               "(x+sqrt(3))*(x-sqrt(3))*(x+sqrt(2))*(x-sqrt(2))"},
                      // No pair of roots of x^4 - 2 makes a rational quadratic: the script
                      // declines the quartic formula.
                      StepCase{FactorStep, "x^4-2", "x^4-2"},
                      StepCase{FactorOverRealsStep, "x^2+1", "x^2+1"},
                      StepCase{FactorOverRealsStep, "x^3+x", "x*(x^2+1)"},
                      StepCase{FactorNiceStep, "x^2-1/4", "(1/4)*(2*x+1)*(2*x-1)"}));

TEST_F(FactorCommandTest, RealsWithIntegralValues) {
  EXPECT_EQ(Run(FactorStep, NewReal(1.5e17)), "2^16*3*5^17");
  EXPECT_EQ(Run(FactorStep, NewReal(2.5e18)), "2.5e+18");
  EXPECT_EQ(Run(FactorStep, NewReal(1e12 + 39)), "1000000000039.0");  // a prime
}

// A host whose clock moves on at every look and whose Escape key goes down after a while, so
// that only polls made during the trial division can see it.
class TickingHost : public ScriptedHost {
 public:
  uint32_t Ticks() override {
    if (++looks_ == 20) HoldEscape(true);
    return looks_ * 400;
  }

 private:
  uint32_t looks_ = 0;
};

// Trial division of a large real polls for the interrupt as it goes, and frees what it made.
TEST_F(FactorCommandTest, TrialDivisionOfLargeRealsCanBeInterrupted) {
  TickingHost ticking;
  Poll().suppressed = false;
  ObjHandle x = NewReal(999999999999999877.0);
  int id = RunGuarded([&] { DisposeObj(FactorReal(x)); });
  Poll() = PollState{};
  EXPECT_EQ(id, kErrUserInterrupt);
  ClearFailing();
}

// The expanded product (x-1)^3 (x-2)^2 (x+3) comes back as that product.
TEST_F(FactorCommandTest, ExpandedProductFactorsBack) {
  SetAutoSimplify(true);
  ObjHandle expanded = ExpandStep(Parse("(x-1)^3*(x-2)^2*(x+3)"));
  SetAutoSimplify(false);
  EXPECT_EQ(Run(FactorStep, expanded), "(x+3)*(x-2)^2*(x-1)^3");
}

TEST_F(FactorCommandTest, ComputationTable) {
  EXPECT_EQ(StepOfComputation(kComputationFactor), &FactorStep);
  EXPECT_EQ(StepOfComputation(kComputationUnCalculate), &UnCalculateStep);
  EXPECT_EQ(StepOfComputation(kComputationFactorOverReals), &FactorOverRealsStep);
  EXPECT_TRUE(ComputationTurnsOffAutoSimplify(kComputationFactor));
  EXPECT_FALSE(ComputationTurnsOffAutoSimplify(kComputationFactorNice));
  SetAutoSimplify(true);
  WithAutoSimplifyOff([] { EXPECT_FALSE(AutoSimplifyOn()); });
  EXPECT_TRUE(AutoSimplifyOn());
  int id = RunGuarded([] { WithAutoSimplifyOff([] { Fail(kErrUserInterrupt); }); });
  EXPECT_EQ(id, kErrUserInterrupt);
  ClearFailing();
  EXPECT_TRUE(AutoSimplifyOn());
}

}  // namespace
}  // namespace zv::test
