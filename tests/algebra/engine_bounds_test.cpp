// The engine never takes the program down and never gives a confident wrong number: integrals
// that once recursed without end or ran for minutes answer, or end by the integral's work budget
// with the integral kept; exact input gives exact answers.
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "algebra/expand.h"
#include "algebra/integrate_rational.h"
#include "base/interrupt_poll.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/algebra/integral_battery.h"

namespace zv::test {
namespace {

class EngineBoundsTest : public CalculusTest {
 protected:
  void SetUp() override {
    CalculusTest::SetUp();
    DeclareKnowledge(DeclareTestName("w", kKindVariable), kClassVariable);
    // The letters of the integrands are constants, as in a notebook that declares them so.
    for (const char* name : {"a", "b", "c", "A", "B", "a1", "b1", "c1"})
      DeclareKnowledge(DeclareTestName(name, kKindConstant), kClassConstant);
    // Polls as in the program once it has started, so that the work budget can end a runaway.
    Poll() = PollState{};
    Poll().suppressed = false;
  }
  void TearDown() override {
    Poll() = PollState{};
    CalculusTest::TearDown();
  }
};

// text with each name replaced by a number, for checking answers that hold constants.
std::string WithValues(std::string text) {
  static const std::pair<const char*, const char*> kValues[] = {
      {"a", "1.37"}, {"b", "0.61"}, {"c", "2.23"}, {"A", "1.19"},  {"B", "0.43"},
      {"a1", "0.71"}, {"b1", "1.53"}, {"c1", "0.29"},
  };
  for (const auto& [name, value] : kValues)
    text = std::regex_replace(text, std::regex(std::string("\\b") + name + "\\b"),
                              std::string("(") + value + ")");
  return text;
}

// An integrand in x or w whose answer, if any, must be right.
struct BoundedCase {
  const char* integrand;
  const char* variable;
};

// Integrals that ran into a stack overflow or ran on for a minute and more: each answers rightly
// or is kept, and none raises. One test per integrand, so that the test processes share them.
const BoundedCase kRunawayCases[] = {
    // Expand of a quotient handed partial fractions that expanded the quotient again.
    {"x/(9-x^3)", "x"},
    {"x/((x-a)*(x-b)*(x-c))", "x"},
    {"(A*w+B)/((w-A)*(w-B)*(w+1))", "w"},
    {"w/((w^2+A)*(w-B))", "w"},
    // The neighbours that always answered.
    {"x/(9+x^3)", "x"},
    {"1/(9-x^3)", "x"},
    {"x/(8-x^3)", "x"},
    // Integrals that ran for minutes.
    {"(b1+c1*x)/(a+2*b*x+c*x^2)^2", "x"},
    {"(b1+c1*x)/(a+2*b*x+c*x^2)^3", "x"},
    {"(b1+c1*x)/(a+2*b*x+c*x^2)^4", "x"},
    {"1/(b*cos(x)+a*sin(x))^2", "x"},
    {"(b1*cos(x)+a1*sin(x))/(b*cos(x)+a*sin(x))", "x"},
};

class RunawayIntegralTest : public EngineBoundsTest,
                            public ::testing::WithParamInterface<BoundedCase> {};

TEST_P(RunawayIntegralTest, AnswersOrEndsWithTheIntegralKept) {
  const BoundedCase& c = GetParam();
  SCOPED_TRACE(c.integrand);
  BatteryAnswer answer = IntegrateForBattery(c.integrand, c.variable);
  ASSERT_NE(answer.route, BatteryRoute::kFailed) << "error " << answer.failure;
  if (answer.route == BatteryRoute::kUnsolved || answer.route == BatteryRoute::kOverBudget) return;
  // A conditional answer (a table row per sign of a discriminant) has no value to compare
  // here; the table's rows are checked by differentiation in the rule tests.
  if (answer.antiderivative.find('[') != std::string::npos) return;
  std::string integrand = c.integrand, antiderivative = answer.antiderivative;
  if (std::string(c.variable) == "w") {
    integrand = std::regex_replace(integrand, std::regex("\\bw\\b"), "x");
    antiderivative = std::regex_replace(antiderivative, std::regex("\\bw\\b"), "x");
  }
  std::string why;
  EXPECT_TRUE(AntiderivativeAgreesWhereReal(WithValues(integrand), WithValues(antiderivative),
                                            &why))
      << "gave " << answer.antiderivative << ", " << why;
}

INSTANTIATE_TEST_SUITE_P(Runaways, RunawayIntegralTest, ::testing::ValuesIn(kRunawayCases));

TEST_F(EngineBoundsTest, NeighboursOfTheRunawaysStillAnswer) {
  for (const char* integrand : {"x/(9+x^3)", "1/(9-x^3)", "x/(8-x^3)", "x/(9-x^3)"}) {
    BatteryAnswer answer = IntegrateForBattery(integrand);
    EXPECT_TRUE(answer.route == BatteryRoute::kSimplify || answer.route == BatteryRoute::kExpand)
        << integrand;
  }
}

// Rational functions over factors whose coefficients hold names: Simplify takes their partial
// fractions over the factors as given, as Expand does, where it once multiplied them out, found
// no factors again and ran the work budget out.
TEST_F(EngineBoundsTest, SimplifyAnswersRationalFunctionsOverFactorsWithNames) {
  for (const char* integrand : {"(b1+c1*x)/(a+2*b*x+c*x^2)^2", "(b1+c1*x)/(a+2*b*x+c*x^2)^3",
                                "x/((x-a)*(x-b)*(x-c))", "1/((x-a)^2*(x-b))"}) {
    BatteryAnswer answer = IntegrateForBattery(integrand);
    ASSERT_EQ(answer.route, BatteryRoute::kSimplify) << integrand;
    std::string why;
    EXPECT_TRUE(AntiderivativeAgreesWhereReal(WithValues(integrand),
                                              WithValues(answer.antiderivative), &why))
        << integrand << " gave " << answer.antiderivative << ", " << why;
  }
}

// ∫ num/den d x by the rational integration, printed; "none" when it has no answer.
std::string RationalIntegral(const std::string& num, const std::string& den) {
  ObjHandle x = Parse("x"), n = Parse(num), d = Parse(den);
  std::string printed = "none";
  int id = RunGuarded([&] {
    ObjHandle r = IntegrateRational(x, n, d, ExpandStep);
    if (r) {
      r = AutoSimplify(r);
      printed = Print(r);
      DisposeObj(r);
    }
  });
  for (ObjHandle e : {x, n, d}) DisposeObj(e);
  return id == 0 ? printed : "fail " + std::to_string(id);
}

TEST_F(EngineBoundsTest, ExactInputGivesExactAnswers) {
  // exp(-a)·exp(a) cancels as e^(-a)·e^a does; the matrix they make singular says so.
  EXPECT_EQ(Simplify("exp(-a)*exp(a)"), "1");
  EXPECT_EQ(Simplify("exp(a)^2*exp(-2*a)"), "1");
  EXPECT_EQ(Simplify("exp(a)*exp(b)"), "exp(a+b)");
  EXPECT_EQ(Run("[exp(a),1;1,exp(-a)]^(-1)", ExpandStep), "fail 716");
  // A quadratic denominator whose discriminant is 0 exactly, though not in floating point
  // (4·(4/25) - (4/5)^2): the repeated-root form, never a division by a zero square root.
  const std::pair<const char*, const char*> kRepeated[] = {
      {"1", "x^2-4/5*x+4/25"},
      {"3*x+1", "x^2-4/5*x+4/25"},
      {"1", "x^2-2/3*x+1/9"},
      {"1", "9*x^2-6*x+1"},
  };
  for (const auto& [num, den] : kRepeated) {
    std::string answer = RationalIntegral(num, den);
    EXPECT_EQ(answer.find("inf"), std::string::npos) << num << "/" << den << " gave " << answer;
    EXPECT_EQ(answer.find("arctan"), std::string::npos) << num << "/" << den << " gave " << answer;
    std::string why;
    EXPECT_TRUE(AntiderivativeAgreesWhereReal(std::string("(") + num + ")/(" + den + ")", answer,
                                              &why))
        << num << "/" << den << " gave " << answer << ", " << why;
  }
}

// The square root of a perfect square is |x - r| times a constant: the general forms, written
// for a discriminant other than 0, give ln 0 on one side of r; the answer holds on both.
TEST_F(EngineBoundsTest, RootsOfPerfectSquaresAreIntegratedOnBothSidesOfTheRoot) {
  for (const char* integrand : {"1/sqrt(x^2-4*x+4)", "x/sqrt(x^2-4*x+4)", "1/sqrt(4*x^2+4*x+1)",
                                "sqrt(x^2+6*x+9)"}) {
    BatteryAnswer answer = IntegrateForBattery(integrand);
    ASSERT_EQ(answer.route, BatteryRoute::kSimplify) << integrand;
    std::string why;
    EXPECT_TRUE(AntiderivativeAgreesWhereReal(integrand, answer.antiderivative, &why))
        << integrand << " gave " << answer.antiderivative << ", " << why;
  }
}

}  // namespace
}  // namespace zv::test
