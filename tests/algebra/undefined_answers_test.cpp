// Answers that once came out confidently wrong: infinite and undefined terms that cancelled, table
// rules answering where their formula divides by zero or holds the undefined value, and
// arctangent cases written as logarithms that are 0 on the real line. Every answer given is
// checked by differentiation; an integral left unevaluated is unsolved, never wrong.
#include <string>

#include "tests/algebra/calculus_test_support.h"
#include "tests/algebra/integral_battery.h"

namespace zv::test {
namespace {

class UndefinedAnswersTest : public CalculusTest {
 protected:
  // The integrand's answer, which must differentiate back to it where it is given.
  BatteryAnswer ExpectRightOrUnsolved(const BatteryIntegrand& c) {
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    EXPECT_NE(answer.route, BatteryRoute::kFailed) << c.integrand;
    std::string why;
    if (!answer.antiderivative.empty()) {
      EXPECT_TRUE(AntiderivativeAgrees(c, answer.antiderivative, &why))
          << c.integrand << " gave " << answer.antiderivative << ", " << why;
    }
    return answer;
  }
};

// An infinite or undefined term has no value to cancel with: the difference has none either,
// nor has a product of one with a factor that simplifies to 0.
TEST_F(UndefinedAnswersTest, InfiniteTermsNeverCancel) {
  const TextCase kCases[] = {
      {"inf*x-inf*x", "?"},   {"2*(x/0)-x/0", "?"}, {"x/0-x/0", "?"},     {"1/0-1/0", "?"},
      {"y+inf*x-inf*x", "?"}, {"x-x", "0"},         {"(x-x)*ln(0)", "?"}, {"0*ln(x-x)", "?"},
      {"(x-x)*inf", "?"},     {"(1-1)*ln(2)", "0"},
  };
  for (const TextCase& c : kCases) EXPECT_EQ(Simplify(c.input), c.expected) << c.input;
}

// 1/(x^2 - a)^n reduces through a formula that divides by n - 1: at n = 1 it does not answer,
// and the integral is found otherwise or stays.
TEST_F(UndefinedAnswersTest, ReductionDividingByZeroAtTheMatchedExponentDoesNotAnswer) {
  const BatteryIntegrand kCases[] = {
      {"1/(x^2-4)", 3, 5},
      {"1/(x^2-3)", 2, 4},
      {"x^2/(x^2-4)", 3, 5},
      {"1/(x^2-5)^2", 3, 5},
  };
  for (const BatteryIntegrand& c : kCases) ExpectRightOrUnsolved(c);
  for (const char* symbolic : {"1/(x^2-a^2)", "1/(x^2-a)", "x^2/(x^2-a^2)"}) {
    BatteryAnswer answer = IntegrateForBattery(symbolic);
    EXPECT_NE(answer.antiderivative, "0") << symbolic;
    EXPECT_NE(answer.antiderivative, "x") << symbolic;
  }
}

// The arctangent cases: where the square root under the logarithm would be imaginary, the table
// answers with the arctangent, right on the real line.
TEST_F(UndefinedAnswersTest, ArctangentCasesAreRightOnTheRealLine) {
  const BatteryIntegrand kCases[] = {
      {"sqrt(x-1)/(x+1)", 1.5, 4},
      {"sqrt(x-2)/(x+2)", 2.5, 5},
      {"1/((x+1)*sqrt(x-1))", 1.5, 4},
      {"sqrt(x^2-1)/x", 1.5, 4},
      {"x*ln(x)/sqrt(x^2-1)", 1.5, 4},
      {"1/(x*sqrt(x-3))", 3.5, 6},
      {"x^2/(x^2+3)^2", -2, 2},
      {"1/((x^2+2)*x^2)", 0.5, 3},
      {"x^2/(x^2+5)", -2, 2},
      {"1/((x^2+2)^2*x^2)", 0.5, 3},
      {"1/((x^2-4)^(3/2)*x)", 2.5, 4},
      {"(x^2-4)^(3/2)/x^3", 2.5, 4},
      {"sqrt(x-1)/(2*x+3)", 1.5, 4},
      {"1/((3*x+1)*sqrt(x-2))", 2.5, 4},
      {"1/(-cos(x)^2-3*sin(x)^2)", -1, 1},
      {"1/(2*cos(x)^2+sin(x)^2)", -1, 1},
  };
  for (const BatteryIntegrand& c : kCases) ExpectRightOrUnsolved(c);
  EXPECT_NE(IntegrateForBattery("sqrt(x-1)/(x+1)").route, BatteryRoute::kUnsolved);
  EXPECT_NE(IntegrateForBattery("1/((x+1)*sqrt(x-1))").route, BatteryRoute::kUnsolved);
}

// The series rules end in the undefined value (a series cut off after some terms is no
// antiderivative), and a rule whose conditions are on it has no row that holds: neither answers,
// and the integral stays unless another method finds it.
TEST_F(UndefinedAnswersTest, AnswersHoldingTheUndefinedValueAreNoAnswers) {
  const BatteryIntegrand kCases[] = {
      {"e^x/x", 0.5, 3},       {"e^(2*x)/x", 0.5, 3},
      {"1/ln(x)", 1.5, 4},     {"e^x/x^2", 0.5, 3},
      {"e^x*ln(x)", 0.5, 3},   {"sinh(2*x)/x", 0.5, 3},
      {"sinh(x)/x", 0.5, 3},   {"cosh(x)/x", 0.5, 3},
      {"cosh(3*x)/x", 0.5, 3}, {"cos(x)^2/sin(x)^3", 0.5, 1.5},
  };
  for (const BatteryIntegrand& c : kCases) {
    BatteryAnswer answer = ExpectRightOrUnsolved(c);
    EXPECT_EQ(answer.antiderivative.find('?'), std::string::npos) << c.integrand;
  }
}

}  // namespace
}  // namespace zv::test
