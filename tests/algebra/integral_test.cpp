// Integration: the constant rule and the handler of each record type, definite integrals, the
// alerts, the built-in rule table reached through Simplify, and the numbers of the rules that
// answer.
#include "algebra/integral.h"

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "algebra/expand.h"
#include "algebra/integral_table.h"
#include "algebra/integrate_rational.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/notebook_settings.h"
#include "numeric/calc.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/algebra/integral_battery.h"

namespace zv::test {
namespace {

// Integrals and the answers each handler gives.
constexpr TextCase kRecordTypeCases[] = {
    {"integral(5*d*x)", "5*x"},
    {"integral(c*d*x)", "c*x"},
    {"integral(x*d*x)", "(1/2)*x^2"},
    {"integral((2*x+1)^3*d*x)", "(1/8)*(2*x+1)^4"},
    {"integral(2^x*d*x)", "2^x/ln(2)"},
    {"integral(1/x*d*x)", "ln(x)"},
    {"integral(x^(-1)*d*x)", "ln(x)"},  // never x^0/0
    {"integral(1/(3*x+1)*d*x)", "(1/3)*ln(3*x+1)"},
    {"integral(sin(3*x)*d*x)", "-((1/3)*cos(3*x))"},
    {"integral(e^(2*x)*d*x)", "(1/2)*e^(2*x)"},
    {"integral(sqrt(2*x+1)*d*x)", "(1/3)*(2*x+1)^(3/2)"},
    {"integral(pd(x)*y*d*x)", "y"},  // the integral of a derivative
    {"integral(d*y)", "y"},
    {"integral(x*d*x)+integral(e^x*d*x)", "e^x+(1/2)*x^2"},
    {"integral((x^2+x)*d*x)", "(1/3)*x^3+(1/2)*x^2"},
    {"integral(-(x)*d*x)", "-((1/2)*x^2)"},
};

// Integrands whose definite integrals from 1/2 to 3/2 are checked against the numeric integrator.
constexpr const char* kDefiniteCases[] = {
    "x*sin(x)",
    "x^2*e^x",
    "1/(x^2+1)",
    "sqrt(4-x^2)",
    "x*cosh(3*x)",
    "sin(x)^2",
    "cos(x)^4",
    "x^2*ln(x)",
    "e^x*cos(2*x)^2",
    "sinh(2*x)*cosh(3*x)",
    "sinh(2*x)*sinh(2*x)",
    "x^5*cosh(x)",
    "x/(x^2-4)^3",
    "sin(x)*sin(2*x)",
    "tan(x)*sec(x)^2",
    "sinh(2*x)*sinh(-(2*x))",
    "sinh(2*x)*sinh(3*x)",
    "1/(x^3+2)",
    "x/(x^2+4)^3",
    // rows whose own condition admits a zero denominator
    "cosh(3*x)*cosh(-(3*x))",
    "sin(2*x)*cos(-(2*x))",
    "1/(sin(x)+1)",
    "1/(cosh(x)+sinh(x))",
    "e^(2*x)*sinh(-(2*x))",
    "e^(-(2*x))*cosh(2*x)",
};

struct RuleCase {
  const char* integrand;
  int rule;
};
// Integrands and the number of the table rule that answers each.
constexpr RuleCase kRuleCases[] = {
    {"x*cosh(3*x)", 63},
    {"e^x*cos(2*x)^2", 16},
    {"sinh(2*x)^2", 39},
    {"x^5*cosh(x)", 67},
    {"sinh(2*x)*cosh(2*x)", 109},
    // A negation binds a coefficient -1 where the rule holds for either sign: the earlier
    // rules with b = -1 and a = -1 answer before 720 and 782, written for cos(-x) and cosh(-x).
    {"e^x*cos(-x)^2", 16},
    {"x*cosh(-x)", 63},
    {"sinh(2*x)*cosh(3*x)", 800},
    {"x^2*ln(x)", 23},
    {"sin(x)^2", 543},
    {"cos(x)^4", 544},
    {"x^2*sin(x)", 539},
    {"x/(x^2-4)^3", 451},
    {"x^2/(x^2-4)", 26},
    {"1/((x^3+2)*x)", 225},
    {"1/(4-x^2)^3", 1318},
    {"x^2/(4-x^2)", 1307},
    {"1/(x^3+2)", 1338},
    {"e^(2*x)*sinh(3*x)", 1353},
};

class IntegralTest : public CalculusTest {
 protected:
  void TearDown() override {
    FreeIntegralTables();
    ForgetRefusedIntegrand();
    gAutoCasingOn = 0;
    CalculusTest::TearDown();
  }

  // The number of the rule that answers a table search for ∫ integrand d x, the integrand as
  // written (0: none; minus the error id of a failure).
  int TableRule(const std::string& integrand) {
    ObjHandle f = Parse(integrand);
    ObjHandle product = f;
    if (TypeOf(f) != '*') {
      product = NewNary('*', 1);
      SetChild0(product, f);
    }
    InsertChild(product, ChildCount(product), Parse("d"));
    InsertChild(product, ChildCount(product), Parse("x"));
    ObjHandle integral = NewUnary('j', product);
    int rule = -1;
    int id = RunGuarded([&] {
      const TableIntegral answer = ApplyIntegralTableNumbered(integral);
      DisposeObj(answer.value);
      rule = answer.rule;
    });
    return id == 0 ? rule : -id;
  }

  // The value of a simplified expression, NaN when it has none.
  double ValueOf(const std::string& text) {
    ObjHandle e = Parse(text);
    double value = NAN;
    RunGuarded([&] { value = CalcReal(e); });
    ClearFailing();
    DisposeObj(e);
    return value;
  }
};

TEST_F(IntegralTest, HandlerOfEachRecordType) {
  for (const TextCase& c : kRecordTypeCases) EXPECT_EQ(Simplify(c.input), c.expected) << c.input;
}

TEST_F(IntegralTest, WhatCannotBeDoneStaysUnevaluated) {
  const TextCase cases[] = {
      {"integral(x^x*d*x)", "integral(x^x*d*x)"},
      {"integral(sin(x)^x*d*x)", "integral(sin(x)^x*d*x)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Simplify(c.input), c.expected) << c.input;
}

TEST_F(IntegralTest, DefiniteIntegralIsTheAntiderivativeBetweenItsLimits) {
  EXPECT_EQ(Simplify("integral(x^2*d*x,0,1)"), "1/3");
  EXPECT_EQ(Simplify("integral(x^2*d*x,x=1,x=2)"), "7/3");
  // Without a differential the limits cannot be placed: the integral stays.
  EXPECT_EQ(Simplify("integral(x^2,0,1)"), "integral(x^2,0,1)");
}

TEST_F(IntegralTest, AlertsForNoDifferentialAndRefusedIntegrands) {
  EXPECT_EQ(Simplify("integral(sin(x))"), "integral(sin(x))");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("no suitable differential"), std::string::npos);
  host.boxes.clear();
  // 701 once per distinct integrand.
  EXPECT_EQ(Simplify("integral(abs(x)*d*x)"), "integral(abs(x)*d*x)");
  EXPECT_EQ(Simplify("integral(abs(x)*d*x)"), "integral(abs(x)*d*x)");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("can't take the integral"), std::string::npos);
  EXPECT_EQ(Simplify("integral(abs(x+1)*d*x)"), "integral(abs(x+1)*d*x)");
  EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(IntegralTest, ConstantDifferentialVariableRaises711) {
  EXPECT_EQ(Simplify("integral(x*d*c)"), "fail 711");
}

TEST_F(IntegralTest, AutoCasingAddsOneArbitraryConstant) {
  NotebookSettings settings;
  DefaultNotebookSettings(settings);
  gCurSettings = &settings;
  gAutoCasingOn = 1;
  SetAskToDeclare(false);
  std::string result = Simplify("integral(x*d*x)");
  SetAskToDeclare(true);
  EXPECT_NE(result.find("(1/2)*x^2"), std::string::npos) << result;
  EXPECT_NE(result.find("_"), std::string::npos) << result;
  EXPECT_EQ(result.find('+'), result.rfind('+')) << result;
  gCurSettings = nullptr;
}

TEST_F(IntegralTest, RationalIntegralsUnderExpand) {
  ObjHandle e = Parse("integral((x+1)/(x^2+1)*d*x)");
  std::string printed;
  ASSERT_EQ(RunGuarded([&] {
              ObjHandle r = AutoSimplify(ExpandRationalIntegral(e, ExpandStep));
              printed = Print(r);
              DisposeObj(r);
            }),
            0);
  EXPECT_NE(printed.find("arctan(x)"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ln(x^2+1)"), std::string::npos) << printed;
}

// Linear and quadratic denominators (each sign of the discriminant), with and without a
// polynomial part, and denominators with repeated, zero and complex roots: the antiderivative
// between 2 and 3 against the numeric integrator. No term is dropped (∫1/(x^6-x^3) once gave
// -1/(5x^5), ∫(3+2x^3)/(x^5-9x) -3/(4x^4)-2/x), and complex roots pair into real quadratics; an
// integral left (irrational roots the partial fractions do not take) is never wrong.
TEST_F(IntegralTest, RationalIntegralsAgreeWithTheNumericIntegrator) {
  struct RationalCase {
    const char* quotient;
    bool solved;
  };
  const RationalCase cases[] = {
      {"(x^2+1)/(x+1)", true}, {"(2*x+3)/(x^2+2*x+5)", true}, {"1/(x^2-1)", true},
      {"x/(x^2-2*x+1)", true}, {"(x^3+x)/(x^2+4)", true},     {"1/(x^6-x^3)", true},
      {"1/(x^3+x)", true},     {"1/(x^3-x)", true},           {"(x^2+2*x+3)/(x^3-x)", true},
      {"(3+2*x^3)/(x^5-9*x)", false},
  };
  for (const auto& [quotient, solved] : cases) {
    ObjHandle e = Parse(std::string("integral(") + quotient + "*d*x)");
    std::string antiderivative;
    ASSERT_EQ(RunGuarded([&] {
                ObjHandle r = AutoSimplify(ExpandRationalIntegral(e, ExpandStep));
                antiderivative = Print(r);
                DisposeObj(r);
              }),
              0)
        << quotient;
    bool left = antiderivative.find("integral") != std::string::npos;
    EXPECT_TRUE(!solved || !left) << quotient << ": " << antiderivative;
    if (left) continue;
    std::string between = Simplify("at(" + antiderivative + ",x=2,x=3)");
    double expected = ValueOf(std::string("integral(") + quotient + "*d*x,2,3)");
    EXPECT_NEAR(ValueOf(between), expected, 1e-7 * (1 + std::fabs(expected)))
        << quotient << ": " << antiderivative;
  }
}

// A fractional power of a polynomial in the denominator has no partial fractions, and the
// products that build the system of a large one keep simplified coefficients: both inputs once
// ran for minutes or out of memory.
TEST_F(IntegralTest, LargeDenominatorsUnderExpandFinishWithTheIntegralKept) {
  for (const char* text : {"integral(1/((3-2*x)^(41/2)*(1+x+2*x^2)^20)*d*x)",
                           "integral((b+c*x)/(a+2*b*x+c*x^2)^4*d*x)"}) {
    ObjHandle e = Parse(text);
    std::string printed;
    ASSERT_EQ(RunGuarded([&] {
                ObjHandle r = AutoSimplify(ExpandObj(AutoSimplify(e)));
                printed = Print(r);
                DisposeObj(r);
              }),
              0)
        << text;
    EXPECT_NE(printed.find("integral"), std::string::npos) << text << ": " << printed;
  }
}

TEST_F(IntegralTest, TableAnswersThroughSimplify) {
  const TextCase cases[] = {
      {"integral(x*sin(x)*d*x)", "-(x*cos(x))+sin(x)"},
      {"integral(1/(x^2+1)*d*x)", "arctan(x)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Simplify(c.input), c.expected) << c.input;
  // The logarithm of a root is the logarithm over the root's index.
  EXPECT_EQ(Simplify("integral(ln(sqrt(x))*d*x)"), "(1/2)*(x*ln(x)-x)");
  EXPECT_EQ(Simplify("integral(ln(x^(1/3))*d*x)"), "(1/3)*(x*ln(x)-x)");
  // Forms without a fixed printing: no integral is left.
  for (const char* text : {"integral(x^2*e^x*d*x)", "integral(sqrt(c^2-x^2)*d*x)"}) {
    std::string result = Simplify(text);
    EXPECT_EQ(result.find("integral"), std::string::npos) << text << " gives " << result;
  }
}

TEST_F(IntegralTest, DefiniteIntegralsAgreeWithTheNumericIntegrator) {
  for (const char* integrand : kDefiniteCases) {
    std::string definite = std::string("integral(") + integrand + "*d*x,1/2,3/2)";
    std::string symbolic = Simplify(definite);
    ASSERT_EQ(symbolic.find("fail"), std::string::npos) << definite;
    if (symbolic.find("integral") != std::string::npos) continue;  // unevaluated is never wrong
    double expected = ValueOf(definite), got = ValueOf(symbolic);
    EXPECT_NEAR(got, expected, 1e-7 * (1 + std::fabs(expected))) << integrand << ": " << symbolic;
  }
}

TEST_F(IntegralTest, RulesThatAnswerTableSearches) {
  for (const RuleCase& c : kRuleCases) EXPECT_EQ(TableRule(c.integrand), c.rule) << c.integrand;
}

// The table's letters p and q stand for constants like a and b: an expression in the variable
// never binds them (rule 1234 (a·x+b)/(p·x+q) must not take p := x+2, rule 1219 must not take
// q := x^2+1, rule 1252 must not take q := sqrt(1+sqrt(1+x))).
TEST_F(IntegralTest, TableLettersBindOnlyConstantsOfTheVariable) {
  for (const char* integrand : {"(2*x+1)/(x^2+2*x-3)", "1/((x+1)*(x^2+x+1))",
                                "sqrt(x+1)/(x+sqrt(1+sqrt(1+x)))", "(3*x+2)/(x^2+4*x+8)"}) {
    int rule = TableRule(integrand);
    EXPECT_TRUE(rule != 1234 && rule != 1219 && rule != 1252) << integrand << ": rule " << rule;
  }
  EXPECT_EQ(TableRule("(2*x+1)/(3*x+c)"), 1234);
  EXPECT_EQ(TableRule("1/((x+1)*(x+c))"), 1218);  // (a·x+b)·(x+q) with a = 1
}

// Every answer of the cases above, graded by differentiating it at several real points where its
// integrand is real: an answer that prints as expected may still be wrong off the points a
// definite integral samples.
TEST_F(IntegralTest, EveryAnswerOfTheCasesDifferentiatesToItsIntegrand) {
  std::vector<std::string> integrands;
  const std::string kOpen = "integral(", kClose = "*d*x)";
  for (const TextCase& c : kRecordTypeCases) {
    std::string input = c.input;
    bool plain = input.rfind(kOpen, 0) == 0 && input.size() > kOpen.size() + kClose.size() &&
                 input.compare(input.size() - kClose.size(), kClose.size(), kClose) == 0;
    if (plain)
      integrands.push_back(input.substr(kOpen.size(), input.size() - kOpen.size() - kClose.size()));
  }
  for (const char* integrand : kDefiniteCases) integrands.emplace_back(integrand);
  for (const RuleCase& c : kRuleCases) integrands.emplace_back(c.integrand);
  const std::regex kOtherName("\\b[abcyt]\\b");
  int graded = 0;
  for (const std::string& integrand : integrands) {
    // A derivative operator or a name other than x: no plain function of x to sample.
    if (integrand.find("pd(") != std::string::npos || std::regex_search(integrand, kOtherName))
      continue;
    std::string answer = Simplify("integral((" + integrand + ")*d*x)");
    if (answer.find("integral") != std::string::npos) continue;
    std::string why;
    EXPECT_TRUE(AntiderivativeAgreesWhereReal(integrand, answer, &why))
        << "integral of " << integrand << " gave " << answer << ", " << why;
    ++graded;
  }
  EXPECT_GE(graded, 50);
}

// Rule 44 (sinh(a·x)·sinh(b·x)) divides by a - b in the row chosen for a = b: the search
// survives it and goes on to the next rule that matches, 764 (sinh(a·x)·sinh(a·x)).
TEST_F(IntegralTest, RowWithZeroDenominatorGivesWayToTheNextRule) {
  EXPECT_EQ(TableRule("sinh(2*x)*sinh(2*x)"), 764);
  EXPECT_EQ(TableRule("sinh(2*x)*sinh(-(2*x))"), 0);
  EXPECT_EQ(TableRule("sinh(2*x)*sinh(3*x)"), 44);
}

}  // namespace
}  // namespace zv::test
