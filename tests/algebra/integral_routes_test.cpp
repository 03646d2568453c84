// What a person reaches through Evaluate At and Expand: an antiderivative evaluated between two
// numbers is the definite integral's value or stays an integral, and a rational integral with
// parameters whose quadratic is a square takes the repeated-root form, never a division by
// sqrt(0).
#include <cmath>
#include <numbers>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "algebra/expand.h"
#include "algebra/integrate_rational.h"
#include "algebra/simp.h"
#include "base/interrupt_poll.h"
#include "base/work_budget.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/owned_obj.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/algebra/integral_battery.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

bool HasIntegral(const std::string& text) { return text.find("integral") != std::string::npos; }

class IntegralRoutesTest : public CalculusTest {
 protected:
  // The text through AutoSimplify, or through Expand and then AutoSimplify.
  std::string Simplified(const std::string& text) { return Simplify(text); }
  std::string Expanded(const std::string& text) {
    return Run(text, [](ObjHandle e) { return AutoSimplify(ExpandObj(e)); });
  }
};

// Evaluate At around an indefinite integral whose antiderivative jumps between the limits (the
// tan(x/2) forms): the difference at the limits is off by the jumps. Simplify gives the numeric
// integral's value or keeps the integral; Calculate of what it gives is that value.
TEST_F(IntegralRoutesTest, EvaluateAtOfAnIndefiniteIntegralIsTheDefiniteIntegral) {
  const struct {
    const char* integrand;
    const char* lo;
    const char* hi;
  } kCases[] = {
      {"1/(2+cos(x))", "-1", "7"},   {"1/(2+cos(x))", "0", "2*pi"},
      {"1/(5-3*cos(x))", "7", "-1"}, {"cos(x)/(3+cos(x))", "-4", "4"},
      {"1/(1+sin(x)^2)", "0", "5"},  {"1/(2+sin(x))", "1", "9"},
      {"1/(2+cos(x))", "-1", "1"},   {"x^2+1", "0", "3"},
  };
  for (const auto& c : kCases) {
    const std::string definite =
        std::string("integral((") + c.integrand + ")*d*x," + c.lo + "," + c.hi + ")";
    const std::string at =
        std::string("at(integral((") + c.integrand + ")*d*x),x=" + c.lo + ",x=" + c.hi + ")";
    const double value = CalculatedValue(definite);
    const std::string simplified = Simplified(at);
    ASSERT_EQ(simplified.find("fail"), std::string::npos) << at << ": " << simplified;
    EXPECT_NEAR(CalculatedValue(simplified), value, 1e-7 * std::fmax(1, std::fabs(value)))
        << at << " gave " << simplified;
  }
  // Without jumps inside the answer is the number itself.
  EXPECT_FALSE(HasIntegral(Simplified("at(integral((1/(2+cos(x)))*d*x),x=-1,x=1)")));
  EXPECT_EQ(Simplified("at(integral((x^2+1)*d*x),x=0,x=3)"), "12");
}

// The tan(x/2) antiderivatives have their poles at odd multiples of pi: where a limit lies on
// one, the antiderivative's value there is its limit from inside the interval. The integral of
// 1/(9 - 4 sin x) from -pi to pi (2 pi/sqrt(65)) was kept although its answer is exact. With
// poles at one limit or both, with and without others inside, in either order, through Simplify
// and through Evaluate At, the answer is exact and graded by the numeric integral.
TEST_F(IntegralRoutesTest, APoleOfTheAntiderivativeAtALimitTakesItsValueFromInside) {
  const struct {
    const char* integrand;
    const char* lo;
    const char* hi;
  } kCases[] = {
      {"1/(9-4*sin(x))", "-pi", "pi"},    {"1/(5+3*cos(x))", "-pi", "pi"},
      {"1/(5+3*cos(x))", "0", "2*pi"},    {"1/(5+3*cos(x))", "pi", "-pi"},
      {"1/(9-4*sin(x))", "0", "pi"},      {"1/(9-4*sin(x))", "-pi", "0"},
      {"1/(9-4*sin(x))", "-3*pi", "pi"},  {"1/(2+cos(x))", "pi", "3*pi"},
      {"1/(9-4*sin(x))", "pi/2", "3*pi"}, {"1/(2+sin(x))", "-pi", "5"},
      {"cos(x)/(3+cos(x))", "-pi", "pi"},
  };
  for (const auto& c : kCases) {
    const DefiniteGrade grade = GradeDefiniteIntegral(c.integrand, c.lo, c.hi);
    const std::string name = std::string(c.integrand) + " from " + c.lo + " to " + c.hi;
    EXPECT_EQ(grade.route, DefiniteRoute::kValue) << name << ": " << grade.answer;
    EXPECT_TRUE(grade.agrees) << name << ": " << grade.why;
    const std::string at =
        std::string("at(integral((") + c.integrand + ")*d*x),x=" + c.lo + ",x=" + c.hi + ")";
    const std::string answer = Simplified(at);
    EXPECT_FALSE(HasIntegral(answer)) << at << " gave " << answer;
    const double value = CalculatedValue(std::string("integral((") + c.integrand + ")*d*x," + c.lo +
                                         "," + c.hi + ")");
    EXPECT_NEAR(CalculatedValue(answer), value, 1e-7 * std::fmax(1, std::fabs(value)))
        << at << " gave " << answer;
  }
  EXPECT_NEAR(CalculatedValue(Simplified("integral((1/(9-4*sin(x)))*d*x,-pi,pi)")),
              2 * std::numbers::pi / std::sqrt(65.0), 1e-13);
}

// The values of named parameters put in, as numbers.
using ParameterValues = std::vector<std::pair<const char*, const char*>>;

std::string WithValues(std::string text, const ParameterValues& values) {
  for (const auto& [name, value] : values)
    text = std::regex_replace(text, std::regex(std::string("\\b") + name + "\\b"), value);
  return text;
}

// The values of the parameters p and q put in, as numbers.
std::string WithParameters(const std::string& text, const char* p, const char* q) {
  return WithValues(text, {{"p", p}, {"q", q}});
}

// Rational integrands with parameters and a repeated linear factor: the quadratic the partial
// fractions meet, (x - p)^2, has the discriminant 4p^2 - (2p)^2, which only multiplying out
// shows to be 0. With the parameters declared constants, as a new notebook declares c and n, or
// variables, each answer of Expand differentiates back to its integrand for numbers put in for
// them; it once divided by sqrt(0).
TEST_F(IntegralRoutesTest, RepeatedFactorsWithParametersTakeTheRepeatedRootForm) {
  const char* const kIntegrands[] = {
      "x^3/((x-p)^2*(x-q))", "1/((x-p)^2*(x-q)^2)",       "x/((x-p)^2*(x-q))",
      "1/((x-p)^2*(x-q))",   "x^2/((x+p)^2*(x-q))",       "(x+1)/((x-2*p)^2*(x+q))",
      "1/((x-p)^2*(x^2+1))", "x^4/((x-p)^2*(x-q)^2)",     "1/(x-p)^2",
      "1/(x^2-2*p*x+p^2)",   "(3*x-1)/(4*x^2+4*p*x+p^2)", "x^2/((x-p)^3*(x-q))",
  };
  for (int kind : {kKindConstant, kKindVariable}) {
    for (const char* name : {"p", "q"})
      DeclareKnowledge(DeclareTestName(name, kind),
                       kind == kKindConstant ? kClassConstant : kClassVariable);
    for (const char* integrand : kIntegrands) {
      const std::string integral = std::string("integral((") + integrand + ")*d*x)";
      const std::string answer = Expanded(integral);
      ASSERT_EQ(answer.find("fail"), std::string::npos) << integrand << ": " << answer;
      if (HasIntegral(answer)) continue;
      for (const auto& [p, q] : {std::pair{"(13/10)", "(-7/10)"}, std::pair{"(-2)", "(5/2)"}}) {
        std::string why;
        EXPECT_TRUE(AntiderivativeAgreesWhereReal(WithParameters(integrand, p, q),
                                                  WithParameters(answer, p, q), &why))
            << integrand << " gave " << answer << " (p = " << p << ", q = " << q << "), " << why;
      }
    }
  }
}

// Rational functions over a cubic with one irrational real root: Simplify answers them by partial
// fractions as Expand does; trying integration by parts first once ran its pieces over the cube
// roots until the work budget ended it, and the integral was kept.
TEST_F(IntegralRoutesTest, RationalFunctionsOverCubicsAreAnsweredBySimplify) {
  const BatteryIntegrand kCubics[] = {
      {"x/(4-x^3)", -1, 1}, {"x/(6-x^3)", -1, 1},    {"x/(11-x^3)", -1, 1},
      {"1/(3-x^3)", -1, 1}, {"x/(12-x^3)^2", -1, 1}, {"(x+2)/(x^3+5)", -1, 1},
  };
  for (const BatteryIntegrand& c : kCubics) {
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    EXPECT_EQ(answer.route, BatteryRoute::kSimplify) << c.integrand;
    std::string why;
    if (answer.route == BatteryRoute::kSimplify) {
      EXPECT_TRUE(AntiderivativeAgrees(c, answer.antiderivative, &why))
          << c.integrand << " gave " << answer.antiderivative << ", " << why;
    }
  }
}

// The text through one route with the polls live, as in the program, and the polls it charged
// to the integral's work budget.
struct RouteRun {
  std::string answer;
  uint64_t polls = 0;
};

template <class Route>
RouteRun RunWithPolls(const std::string& text, Route route) {
  PollState saved = Poll();
  Poll() = PollState{};
  Poll().suppressed = false;
  const uint64_t before = WorkBudgets().charged;
  RouteRun run;
  run.answer = route(text);
  run.polls = WorkBudgets().charged - before;
  Poll() = saved;
  return run;
}

// Rational functions whose numerator holds parameters (declared constants, as a new notebook
// declares c), over a denominator of numbers factored by hand: both routes answer them by partial fractions within the polls every integral may
// take whatever the machine's speed. Through Simplify the first once ran the whole budget (26 s
// in a loaded debug build) while Expand answered it in a twentieth of a second.
TEST_F(IntegralRoutesTest, ParametersInTheNumeratorOverFactoredNumbersAnswerOnBothRoutes) {
  const char* const kIntegrands[] = {
      "(q+c*x+b*x^2+a*x^3)/((x-3)*x*(x+1))",
      "(q+c*x+b*x^2+a*x^3)/((x-2)*(x+1)*(x+3))",
      "(a*x^2+q)/(x*(x^2-1))",
      "(q+c*x)/((x-1)*(x+2)*(x-4))",
      "(a+b*x+c*x^2)/((x+1)^2*(x-2))",
      "(q*x^2+a)/((x-1)*(x+2)*(x+4))",
      "(a*x^2-a+b*x-b)/((x-1)*(x+2)*(x-3))",
      "(a*x+b)/((x^2+1)*(x-1))",
  };
  const ParameterValues kValues[] = {
      {{"a", "(3/2)"}, {"b", "(-2)"}, {"c", "(5/7)"}, {"q", "(-9/4)"}},
      {{"a", "(-1/3)"}, {"b", "4"}, {"c", "(-6)"}, {"q", "(11/5)"}},
  };
  for (const char* name : {"a", "b", "q"})
    DeclareKnowledge(DeclareTestName(name, kKindConstant), kClassConstant);
  for (const char* integrand : kIntegrands) {
    const std::string integral = std::string("integral((") + integrand + ")*d*x)";
    const RouteRun runs[] = {
        RunWithPolls(integral, [this](const std::string& t) { return Simplified(t); }),
        RunWithPolls(integral, [this](const std::string& t) { return Expanded(t); }),
    };
    for (const RouteRun& run : runs) {
      EXPECT_LT(run.polls, kIntegralWorkLimit.surePolls) << integrand;
      if (HasIntegral(run.answer)) {
        ADD_FAILURE() << integrand << " gave " << run.answer;
        continue;
      }
      for (const ParameterValues& values : kValues) {
        std::string why;
        EXPECT_TRUE(AntiderivativeAgreesWhereReal(WithValues(integrand, values),
                                                  WithValues(run.answer, values), &why))
            << integrand << " gave " << run.answer << ", " << why;
      }
    }
  }
}

// Powers of a quadratic without real rational roots, over numerators up to a degree past the
// denominator's: both routes answer them exactly by the reduction of ∫ d x/Q^k, in a small part
// of the integral's work budget. 1/(13 - 4x + x^2)^3 once ran the whole budget through Simplify
// and the table's matching, and its partial fractions solved for six coefficients in decimals.
TEST_F(IntegralRoutesTest, PowersOfAQuadraticAnswerWithinASmallPartOfTheBudget) {
  const BatteryIntegrand kPowers[] = {
      {"1/(13-4*x+x^2)^3", -1, 1},
      {"1/(13-4*x+x^2)^5", -1, 1},
      {"(x^3+2*x)/(x^2-4*x+13)^3", -1, 1},
      {"x^5/(13-4*x+x^2)^3", -1, 1},
      {"(2*x-3)/(2*x^2+6*x+3)^3", 0, 1},
      {"(x^3+1)/(x^2+x+1)^4", -1, 1},
      {"1/(x^2+1)^8", -1, 1},
      {"x^7/(3*x^2-x+2)^4", -1, 1},
  };
  for (const BatteryIntegrand& c : kPowers) {
    const std::string integral = "integral((" + c.integrand + ")*d*x)";
    const RouteRun runs[] = {
        RunWithPolls(integral, [this](const std::string& t) { return Simplified(t); }),
        RunWithPolls(integral, [this](const std::string& t) { return Expanded(t); }),
    };
    for (const RouteRun& run : runs) {
      ASSERT_FALSE(HasIntegral(run.answer)) << c.integrand << " gave " << run.answer;
      EXPECT_EQ(run.answer.find('.'), std::string::npos) << c.integrand << " gave " << run.answer;
      EXPECT_LT(run.polls, kIntegralBudgetPolls / 10) << c.integrand;
      std::string why;
      EXPECT_TRUE(AntiderivativeAgrees(c, run.answer, &why))
          << c.integrand << " gave " << run.answer << ", " << why;
    }
  }
}

// Expand of an integral it cannot integrate multiplies out the integrand under the integral's
// work budget: a large integrand costs as much as integrating it, and the budget bounds both.
// (Without Auto Simplify, so that only the Expand step polls.)
TEST_F(IntegralRoutesTest, ExpandMultipliesOutAnIntegrandUnderTheBudget) {
  SetAutoSimplify(false);
  const RouteRun run = RunWithPolls("integral(((x+y+1)^6*sin(x))*d*x)",
                                    [this](const std::string& t) { return Run(t, ExpandStep); });
  SetAutoSimplify(true);
  EXPECT_TRUE(HasIntegral(run.answer)) << run.answer;
  EXPECT_EQ(run.answer.find("(x+y+1)"), std::string::npos) << run.answer;
  EXPECT_GT(run.polls, 1000u);
}

// ∫ num/den d x by the rational integration, nothing simplified after it.
ObjHandle RationalIntegralOfQuotient(ObjHandle quotient) {
  OwnedObj q(quotient), x(Parse("x"));
  ObjHandle result =
      IntegrateRational(x.get(), ChildAt(q.get(), 0), ChildAt(q.get(), 1), ExpandStep);
  return result ? result : NewZero();
}

// An interrupt at any poll of the reduction for powers of a quadratic, and of Expand of an
// integral under its budget, leaves no record behind.
TEST_F(IntegralRoutesTest, InterruptsInTheReductionLeaveNothingBehind) {
  ExpectInterruptsLeaveThePool(RationalIntegralOfQuotient, "(x^3+2*x+5)/(x^2-4*x+13)^3");
  ExpectInterruptsLeaveThePool(RationalIntegralOfQuotient, "(x+1)/(2*x^2+6*x+3)^2");
  ExpectInterruptsLeaveThePool(ExpandStep, "integral((x*(x+1)^2*sin(x))*d*x)");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Partial fractions over a quartic with a parameter hand the piece over a^4 - x^4, which the outer
// integration cannot split, to the rational integration again: Simplify answers (it once kept
// these after seconds of other methods), and each answer, with a = 2, differentiates back.
TEST_F(IntegralRoutesTest, PiecesOverALowerDegreeAreIntegratedAgain) {
  DeclareKnowledge(DeclareTestName("a", kKindConstant), kClassConstant);
  const std::regex a("\\ba\\b");
  for (const char* integrand : {"1/(x^2*(a^4-x^4))", "1/(x^3*(a^4-x^4))", "1/(x^4*(a^4-x^4))"}) {
    const std::string answer = Simplified("integral((" + std::string(integrand) + ")*d*x)");
    ASSERT_FALSE(HasIntegral(answer)) << integrand << " gave " << answer;
    std::string why;
    EXPECT_TRUE(AntiderivativeAgrees({std::regex_replace(integrand, a, "2"), 0.2, 1.5},
                                     std::regex_replace(answer, a, "2"), &why))
        << integrand << " gave " << answer << ", " << why;
  }
}

}  // namespace
}  // namespace zv::test
