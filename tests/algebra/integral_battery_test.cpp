// The battery of textbook integrands: every answer differentiated numerically must give the
// integrand back; an integral left unevaluated is unsolved, never wrong. The share solved is
// printed for the record.
#include "tests/algebra/integral_battery.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <regex>
#include <sstream>

#include "algebra/questions.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/support/calculated_value.h"

namespace zv::test {
namespace {

class IntegralBatteryTest : public CalculusTest {};

struct BatteryTally {
  int bySimplify = 0, byExpand = 0, unsolved = 0, failed = 0;
  std::string left;
};

// Whether text holds a number with decimals (0.5, 6.000000000020159, 1e-19): the integrands
// are exact, and so must their answers be, without rounding noise from numeric roots.
bool HasApproximateNumber(const std::string& text) {
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    bool digitBefore = std::isdigit(static_cast<unsigned char>(text[i - 1])) != 0;
    bool digitAfter = std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0;
    if (text[i] == '.' && digitBefore && digitAfter) return true;
    if (text[i] == 'e' && digitBefore && (text[i + 1] == '-' || text[i + 1] == '+')) return true;
  }
  return false;
}

// Whether text holds a number that only rounding explains: one below 1e-9 in size (8.9e-16), or
// one whose digits hold nine zeros or nine nines in a row after the point (6.000000000020159).
bool HasRoundingNoise(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
            text[end] == 'e' || ((text[end] == '-' || text[end] == '+') && text[end - 1] == 'e')))
      ++end;
    const std::string number = text.substr(i, end - i);
    i = end;
    const size_t point = number.find('.'), exponent = number.find('e');
    if (point == std::string::npos && exponent == std::string::npos) continue;
    if (std::fabs(std::strtod(number.c_str(), nullptr)) < 1e-9) return true;
    const std::string fraction = point == std::string::npos ? "" : number.substr(point);
    if (fraction.find("000000000") != std::string::npos ||
        fraction.find("999999999") != std::string::npos)
      return true;
  }
  return false;
}

// Integrates every integrand and checks every answer; what was left is counted.
BatteryTally GradeIntegrands(const std::vector<BatteryIntegrand>& integrands) {
  BatteryTally tally;
  for (const BatteryIntegrand& c : integrands) {
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    switch (answer.route) {
      case BatteryRoute::kSimplify: ++tally.bySimplify; break;
      case BatteryRoute::kExpand: ++tally.byExpand; break;
      case BatteryRoute::kUnsolved:
        ++tally.unsolved;
        tally.left += " " + c.integrand;
        continue;
      case BatteryRoute::kFailed: ++tally.failed; continue;
      case BatteryRoute::kOverBudget:
        ADD_FAILURE() << "integral of " << c.integrand << " ran out of its work budget";
        ++tally.unsolved;
        continue;
    }
    std::string why;
    EXPECT_TRUE(AntiderivativeAgrees(c, answer.antiderivative, &why))
        << "integral of " << c.integrand << " gave " << answer.antiderivative << ", " << why;
    EXPECT_FALSE(HasApproximateNumber(answer.antiderivative))
        << "integral of " << c.integrand << " gave " << answer.antiderivative;
  }
  return tally;
}

// The battery and the family are long: each is graded a quarter at a time, in tests of their own,
// so that the quarters run side by side.
constexpr int kQuarters = 4;

std::vector<BatteryIntegrand> Quarter(const std::vector<BatteryIntegrand>& all, int quarter) {
  const size_t begin = all.size() * static_cast<size_t>(quarter) / kQuarters;
  const size_t end = all.size() * static_cast<size_t>(quarter + 1) / kQuarters;
  return {all.begin() + static_cast<std::ptrdiff_t>(begin),
          all.begin() + static_cast<std::ptrdiff_t>(end)};
}

class IntegralBatteryQuarterTest : public IntegralBatteryTest,
                                   public testing::WithParamInterface<int> {};

TEST_P(IntegralBatteryQuarterTest, EveryAnswerDifferentiatesToItsIntegrand) {
  std::vector<BatteryIntegrand> battery = LoadIntegralBattery();
  ASSERT_GE(battery.size(), 200u);
  std::vector<BatteryIntegrand> quarter = Quarter(battery, GetParam());
  BatteryTally tally = GradeIntegrands(quarter);
  std::printf(
      "quarter %d, %zu integrands: %d by Simplify, %d more by Expand, %d unsolved, %d failed\n",
      GetParam() + 1, quarter.size(), tally.bySimplify, tally.byExpand, tally.unsolved,
      tally.failed);
  std::printf("unsolved:%s\n", tally.left.c_str());
}

// Linear over quadratic is the textbook family that the table's letters once answered wrongly:
// each one has an answer, and every answer is right.
TEST_P(IntegralBatteryQuarterTest, LinearOverQuadraticIsAlwaysSolvedRight) {
  std::vector<BatteryIntegrand> family = LoadRationalQuadraticFamily();
  ASSERT_EQ(family.size(), 60u);
  BatteryTally tally = GradeIntegrands(Quarter(family, GetParam()));
  EXPECT_EQ(tally.unsolved + tally.failed, 0) << "left:" << tally.left;
}

// The same integrands between the ends of their intervals: every value Simplify gives is the
// numeric integral's; the integrals it keeps are counted.
TEST_P(IntegralBatteryQuarterTest, DefiniteIntegralsAgreeWithTheNumericIntegral) {
  std::vector<BatteryIntegrand> quarter = Quarter(LoadIntegralBattery(), GetParam());
  int values = 0, kept = 0, failed = 0;
  std::string left;
  for (const BatteryIntegrand& c : quarter) {
    DefiniteGrade grade =
        GradeDefiniteIntegral(c.integrand, LinearNumber(c.lo), LinearNumber(c.hi));
    switch (grade.route) {
      case DefiniteRoute::kValue: ++values; break;
      case DefiniteRoute::kKept:
        ++kept;
        left += " " + c.integrand;
        break;
      case DefiniteRoute::kFailed: ++failed; break;
    }
    EXPECT_TRUE(grade.route != DefiniteRoute::kValue || grade.agrees)
        << "integral of " << c.integrand << " from " << c.lo << " to " << c.hi << " gave "
        << grade.answer << ", " << grade.why;
  }
  std::printf("quarter %d, %zu definite integrals: %d values, all graded; %d kept, %d failed\n",
              GetParam() + 1, quarter.size(), values, kept, failed);
  std::printf("kept:%s\n", left.c_str());
}

INSTANTIATE_TEST_SUITE_P(Quarters, IntegralBatteryQuarterTest, testing::Range(0, kQuarters));

// What no rule holds and no handler reaches: a substitution u = g(x) where the integrand is a
// function of g(x) times g'(x) (with x = u^2 for u = sqrt(x), e^(2x) = u^2 for u = e^x), and
// integration by parts that differentiates the logarithm, the inverse function or the
// polynomial. Each is answered by Simplify, and rightly; an integrand
// neither method finishes (sin(ln x) would need parts round a cycle) stays unevaluated.
TEST_F(IntegralBatteryTest, SubstitutionAndPartsAnswerWhatNoRuleHolds) {
  const BatteryIntegrand kReached[] = {
      {"x*sin(x^2)", -2, 2},        {"x*e^(x^2)", -1, 1},         {"cos(x)*e^(sin(x))", -2, 2},
      {"x^2*sqrt(x^3+1)", 0, 2},    {"sin(x)/(1+cos(x)^2)", -2, 2}, {"ln(ln(x))/x", 1.5, 4},
      {"x*sec(x)^2", -1, 1},        {"sqrt(x)*ln(x)", 0.5, 3},     {"ln(x)/sqrt(x)", 0.5, 3},
      {"ln(1+x^2)/x^2", 0.5, 3},    {"x^2/e^x", -1, 1},           {"x^3*cosh(x^2)", -1, 1},
      {"ln(x^2)", 0.5, 3},          {"1/(1+sqrt(x))", 0.5, 3},    {"x^2*ln(x^2+1)", -2, 2},
      {"sqrt(x)/(1+x)", 0.5, 3},    {"e^x/(e^(2*x)+1)", -2, 2},   {"e^(3*x)/(1+e^x)", -2, 2},
  };
  for (const BatteryIntegrand& c : kReached) {
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    EXPECT_EQ(answer.route, BatteryRoute::kSimplify) << c.integrand;
    std::string why;
    if (answer.route == BatteryRoute::kSimplify) {
      EXPECT_TRUE(AntiderivativeAgrees(c, answer.antiderivative, &why))
          << c.integrand << " gave " << answer.antiderivative << ", " << why;
    }
  }
  EXPECT_EQ(IntegrateForBattery("sin(ln(x))").route, BatteryRoute::kUnsolved);
}

// Rational functions of sin and cos integrate to tan(x/2) and arctan(k·tan(x)) forms, which jump
// where the tangent has a pole: between limits on both sides of one, the antiderivative at the
// limits is not the integral (it gave 0 for the first case). Simplify adds the steps back at the
// poles or keeps the integral, and either way gives the numeric integral's value; over an
// interval without a pole it gives the value.
TEST_F(IntegralBatteryTest, AntiderivativesThatJumpNeverGiveAWrongValue) {
  struct JumpCase {
    const char* integrand;
    const char* lo;
    const char* hi;
    bool crossesAPole;
  };
  const JumpCase kCases[] = {
      {"1/(2+cos(x))", "0", "2*pi", true},     {"cos(x)/(3+cos(x))", "0", "2*pi", true},
      {"1/(2+cos(x))", "-pi", "3*pi", true},   {"1/(2+cos(x))", "2", "4", true},
      {"1/(5-3*cos(x))", "0", "2*pi", true},   {"1/(2+sin(x))", "0", "2*pi", true},
      {"1/(1+sin(x)^2)", "0", "pi", true},     {"1/(1+cos(x)^2)", "0", "2", true},
      {"1/(2+cos(x))", "0", "2", false},       {"1/(2+cos(x))", "-3", "3", false},
      {"cos(x)/(3+cos(x))", "-1", "1", false}, {"1/(5-3*cos(x))", "0.5", "3", false},
      {"1/(1+sin(x)^2)", "-1", "1", false},    {"sin(x)/(2+cos(x))", "0", "2*pi", false},
  };
  std::string kept;
  for (const JumpCase& c : kCases) {
    DefiniteGrade grade = GradeDefiniteIntegral(c.integrand, c.lo, c.hi);
    std::string label = std::string(c.integrand) + " from " + c.lo + " to " + c.hi;
    if (grade.route == DefiniteRoute::kKept) kept += "; " + label;
    EXPECT_NE(grade.route, DefiniteRoute::kFailed) << label;
    EXPECT_TRUE(grade.route != DefiniteRoute::kValue || grade.agrees)
        << label << " gave " << grade.answer << ", " << grade.why;
    if (!c.crossesAPole) {
      EXPECT_EQ(grade.route, DefiniteRoute::kValue) << label << ": " << grade.answer;
    }
  }
  std::printf("kept%s\n", kept.c_str());
  // The two: Simplify's answer (the steps back at the jumps added) or the integral it
  // keeps has the value 2 pi/sqrt(3), and 2 pi (1 - 3/sqrt(8)).
  const double kPi = 3.14159265358979324;
  const struct {
    const char* integrand;
    double value;
  } kValues[] = {{"1/(2+cos(x))", 2 * kPi / std::sqrt(3.0)},
                 {"cos(x)/(3+cos(x))", 2 * kPi * (1 - 3 / std::sqrt(8.0))}};
  for (const auto& k : kValues) {
    DefiniteGrade grade = GradeDefiniteIntegral(k.integrand, "0", "2*pi");
    ASSERT_NE(grade.route, DefiniteRoute::kFailed) << k.integrand;
    EXPECT_NEAR(CalculatedValue(grade.answer), k.value, 1e-8)
        << k.integrand << ": " << grade.answer;
  }
}

// Definite integrals with one parameter (the constant c) and with two (c and the constant k),
// graded at several values of the parameters against the numeric integral with those values.
// The antiderivative's value at the limits once stood unchecked whenever a parameter had no value:
// 0 for 1/(c + cos x) from 0 to 2 pi and for 1/(1 + c sin^2 x) from 0 to pi, whose tan(x/2) and
// tan(x) forms jump inside. An answer must have the integral's value at every point; an integral
// may be kept, except those marked answered, which have no jump to lose.
TEST_F(IntegralBatteryTest, DefiniteIntegralsWithParametersAgreeAtSeveralPoints) {
  DeclareKnowledge(DeclareTestName("k", kKindConstant), kClassConstant);
  const struct {
    const char* integrand;
    const char* lo;
    const char* hi;
    bool answered;
  } kCases[] = {
      {"1/(c+cos(x))", "0", "2*pi", false},
      {"1/(1+c*sin(x)^2)", "0", "pi", false},
      {"1/(c+sin(x))", "0", "2*pi", false},
      {"1/(c-cos(x))", "-pi", "pi", false},
      {"1/(1+c*cos(x)^2)", "0", "pi", false},
      {"cos(x)/(c+cos(x))", "0", "2*pi", false},
      {"1/(c^2+x^2)", "0", "1", true},
      {"e^(-c*x)", "0", "2", true},
      {"x^2*c+1", "-1", "2", true},
      {"sin(c*x)", "0", "pi", true},
      {"1/(k+c*cos(x))", "0", "2*pi", false},
      {"1/(k^2*sin(x)^2+c^2*cos(x)^2)", "0", "pi", false},
      {"1/(k+c*sin(x)^2)", "0", "1", true},
      {"k*x+c", "0", "1", true},
      {"1/(k+c*x)", "0", "1", true},
      {"x*e^(k*x)+c", "0", "1", true},
  };
  // Values with k > c > 1, where each integral converges.
  const double kC[] = {1.9, 2.7, 4.1}, kK[] = {3.3, 5.2, 6.1};
  for (const auto& k : kCases) {
    const std::string label = std::string(k.integrand) + " from " + k.lo + " to " + k.hi;
    DefiniteGrade grade = GradeDefiniteIntegral(k.integrand, k.lo, k.hi);
    ASSERT_NE(grade.route, DefiniteRoute::kFailed) << label;
    if (k.answered) {
      EXPECT_EQ(grade.route, DefiniteRoute::kValue) << label << " was kept: " << grade.answer;
    }
    if (grade.route != DefiniteRoute::kValue) continue;
    for (int point = 0; point < 3; ++point) {
      auto at = [&](const std::string& text) {
        static const std::regex kCName("\\bc\\b"), kKName("\\bk\\b");
        return std::regex_replace(std::regex_replace(text, kCName, LinearNumber(kC[point])),
                                  kKName, LinearNumber(kK[point]));
      };
      const double numeric = CalculatedValue(
          at("integral((" + std::string(k.integrand) + ")*d*x," + k.lo + "," + k.hi + ")"));
      const double answer = CalculatedValue(at(grade.answer));
      EXPECT_NEAR(answer, numeric, 1e-6 * (1 + std::fabs(numeric)))
          << label << " gave " << grade.answer << " at c = " << kC[point] << ", k = " << kK[point];
    }
  }
}

// An integrand with a pole of even order at a limit diverges to +inf; its antiderivative there
// (-1/(x - 1) at 1) gave -inf, which stood as the answer. An infinite answer the numeric integral
// cannot confirm is no value: the integral is kept. A convergent improper integral keeps its value.
TEST_F(IntegralBatteryTest, DivergentIntegralsAtAPoleAreKept) {
  for (const char* integrand : {"1/(x-1)^2", "1/(x-1)^4", "x^5/((x-1)^4*(x-2)^4)", "1/(x-1)"}) {
    DefiniteGrade grade = GradeDefiniteIntegral(integrand, "0", "1");
    EXPECT_EQ(grade.route, DefiniteRoute::kKept) << integrand << " gave " << grade.answer;
  }
  DefiniteGrade root = GradeDefiniteIntegral("1/sqrt(x)", "0", "1");
  EXPECT_EQ(root.answer, "2");
}

// Rational functions whose denominators have roots other than ±1 and ±2, through Expand:
// irrational real roots in pairs (x^2 - 3, x^2 - 2) and the quadratics of complex pairs
// (x^2 ± x + 1), found from numeric roots and checked by exact division.
TEST_F(IntegralBatteryTest, RationalFunctionsWithIrrationalRootsThroughExpand) {
  const BatteryIntegrand kRational[] = {
      {"1/(x^4-5*x^2+6)", -1, 1}, {"x/(x^4-5*x^2+6)", -1, 1}, {"1/(x^4+x^2+1)", -2, 2},
      {"1/(x^5-9*x)", 0.3, 1.5},  {"1/(x^3-3*x)", 0.3, 1.5},
  };
  for (const BatteryIntegrand& c : kRational) {
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    EXPECT_NE(answer.route, BatteryRoute::kUnsolved) << c.integrand;
    EXPECT_NE(answer.route, BatteryRoute::kFailed) << c.integrand;
    std::string why;
    if (!answer.antiderivative.empty()) {
      EXPECT_TRUE(AntiderivativeAgrees(c, answer.antiderivative, &why))
          << c.integrand << " gave " << answer.antiderivative << ", " << why;
    }
  }
}

// Partial fractions over exact factors, solved in floating point: an unknown that is 0 came out
// as 8.9e-16 and stood in the answer as a term of its own (8.881784197001264e-16 times the
// integral of a fraction). With the cubics answered "Numerically", as the dialog allows, their
// roots stand as decimals, but no number in the answer is one that only rounding explains.
TEST_F(IntegralBatteryTest, PartialFractionsCarryNoRoundingNoise) {
  const BatteryIntegrand kCases[] = {
      {"1/((x^2+x+1)^2*(x^3-2))", -2, 1}, {"x/((x^2+x+1)^2*(x^3-2))", -2, 1},
      {"x^3/((x^2+x+1)^2*(x^3-2))", -2, 1}, {"1/(x^3+x+1)", 0, 2},
      {"x^5/(x^3-3*x+1)", -1, 0.2},         {"x^3/(x^6+x+1)", -2, 2},
      {"(2*x+3)/(x^5+x+1)", -0.5, 2},
  };
  for (const BatteryIntegrand& c : kCases) {
    for (int question = 0; question < 4; ++question)
      host.AnswerNextBigExpand(kBigExpandNumerically, true);
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    RememberedBigExpandAnswers() = BigExpandAnswers{};
    ASSERT_EQ(answer.route, BatteryRoute::kExpand) << c.integrand;
    std::string why;
    EXPECT_TRUE(AntiderivativeAgrees(c, answer.antiderivative, &why))
        << c.integrand << " gave " << answer.antiderivative << ", " << why;
    EXPECT_FALSE(HasRoundingNoise(answer.antiderivative))
        << c.integrand << " gave " << answer.antiderivative;
  }
}

// Repeated rational roots make the partial fractions' system ill-conditioned: solved in doubles,
// 80 came out as 80.00000000010692 and 9/16 as 0.5624999999937471, and fractions beyond the
// recognised ones (3/5000000) stayed decimals. The coefficients are rational: each answer is
// exact, or, where a coefficient does not fit the exact numbers (a denominator of 16^8), the
// integral is kept.
TEST_F(IntegralBatteryTest, RepeatedRationalRootsGiveExactCoefficients) {
  const struct {
    BatteryIntegrand c;
    bool solved;
  } kCases[] = {
      {{"x^5/((x-1)^4*(x-2)^4)", 1.2, 1.8}, true},
      {{"1/((x-1)^3*(x-2)^3*(x-3)^3)", 1.2, 1.8}, true},
      {{"1/(x^3*(x-10)^6)", 1, 5}, true},
      {{"1/((2*x-1)^4*(3*x+2)^4)", 0, 0.4}, true},
      {{"(x^7+3)/((x-7)^4*(x+9)^4)", 0, 5}, false},
  };
  for (const auto& k : kCases) {
    BatteryAnswer answer = IntegrateForBattery(k.c.integrand);
    if (!k.solved && answer.route == BatteryRoute::kUnsolved) continue;
    ASSERT_TRUE(answer.route == BatteryRoute::kSimplify || answer.route == BatteryRoute::kExpand)
        << k.c.integrand;
    std::string why;
    EXPECT_TRUE(AntiderivativeAgrees(k.c, answer.antiderivative, &why))
        << k.c.integrand << " gave " << answer.antiderivative << ", " << why;
    EXPECT_FALSE(HasApproximateNumber(answer.antiderivative))
        << k.c.integrand << " gave " << answer.antiderivative;
  }
}

}  // namespace
}  // namespace zv::test
