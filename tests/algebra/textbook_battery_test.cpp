// Textbook exercises of the commands students use most, each answer checked independently of
// how it was found: derivatives against a numeric difference quotient, closed-form sums and
// products against the terms added up, factorisations and expansions against the polynomial at
// sample points, limits against the values near the point, determinants and inverses against
// their definitions. An answer may be kept unevaluated; it must never be wrong.
#include <cmath>
#include <complex>
#include <regex>
#include <sstream>

#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "numeric/calc.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/support/calculated_value.h"

namespace zv::test {
namespace {

using Value = std::complex<double>;

class TextbookBatteryTest : public CalculusTest {
 protected:
  void SetUp() override {
    CalculusTest::SetUp();
    for (const char* name : {"k", "n", "z"})
      DeclareKnowledge(DeclareTestName(name, kKindVariable), kClassVariable);
  }
};

// text with the name replaced by the number.
std::string WithValue(const std::string& text, const char* name, double value) {
  const std::regex word(std::string("\\b") + name + "\\b");
  return std::regex_replace(text, word, LinearNumber(value));
}

// The value of text, NaN where it has none.
Value ValueOf(const std::string& text) { return CalculatedValue(Parse(text)); }

bool Close(Value a, Value b, double tolerance = 1e-7) {
  return IsFiniteValue(a) && IsFiniteValue(b) && std::abs(a - b) <= tolerance * (1 + std::abs(b));
}

// Whether the printed answer still holds the operation (kept, not answered).
bool Holds(const std::string& printed, const char* operation) {
  return printed.find(operation) != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Derivatives: Simplify of pd(x)*f against a five-point difference of f.

struct DerivativeCase {
  const char* function;  // in x
  double lo, hi;         // where f is real and smooth
};

const DerivativeCase kDerivatives[] = {
    // Powers and polynomials.
    {"x^5-3*x^3+2*x-7", -2, 2},
    {"(2*x+1)^7", -1, 1},
    {"x^(2/3)", 0.5, 3},
    {"sqrt(x)", 0.5, 4},
    {"1/x^3", 0.5, 3},
    {"root(x,3)", 0.5, 3},
    {"sqrt(1-x^2)", -0.8, 0.8},
    {"(x^2+1)^(-1/2)", -2, 2},
    // Products.
    {"x^2*sin(x)", -2, 2},
    {"x*e^x", -2, 2},
    {"x^3*ln(x)", 0.5, 3},
    {"e^x*cos(x)", -2, 2},
    {"sin(x)*cos(x)", -2, 2},
    {"x*sqrt(x+1)", 0, 3},
    {"(x+1)*(x-2)*(x+3)", -3, 3},
    {"x*arctan(x)", -2, 2},
    // Quotients.
    {"(x^2+1)/(x-1)", 1.5, 4},
    {"sin(x)/x", 0.5, 3},
    {"x/(x^2+1)", -2, 2},
    {"ln(x)/x", 0.5, 3},
    {"(1-x)/(1+x)", 0, 3},
    {"e^x/(1+e^x)", -2, 2},
    {"tan(x)", -1, 1},
    {"(3*x-2)/(2*x+5)^2", 0, 3},
    // Chains.
    {"sin(x^2)", -1.5, 1.5},
    {"cos(3*x+1)", -2, 2},
    {"e^(-x^2)", -2, 2},
    {"ln(x^2+1)", -2, 2},
    {"sqrt(x^2+4)", -2, 2},
    {"sin(x)^3", -2, 2},
    {"cos(x)^2", -2, 2},
    {"ln(sin(x))", 0.3, 2.8},
    {"e^(sin(x))", -2, 2},
    {"arcsin(2*x)", -0.4, 0.4},
    {"arctan(x^2)", -2, 2},
    {"arccos(x/2)", -1.5, 1.5},
    {"sin(cos(x))", -2, 2},
    {"ln(ln(x))", 1.5, 4},
    {"2^x", -2, 2},
    {"10^(3*x)", -1, 1},
    {"x^x", 0.5, 3},
    {"x^sin(x)", 0.5, 3},
    {"log(x)", 0.5, 4},
    {"log_2(x^2+1)", -2, 2},
    {"sec(x)", -1, 1},
    {"csc(x)", 0.3, 2.8},
    {"cot(x)", 0.3, 2.8},
    {"sinh(2*x)", -1, 1},
    {"cosh(x)^2", -1, 1},
    {"tanh(x)", -2, 2},
    {"arcsinh(x)", -2, 2},
    {"arccosh(x)", 1.5, 4},
    {"arctanh(x)", -0.8, 0.8},
    {"abs(x)", 0.5, 3},
    {"abs(x)", -3, -0.5},
    {"abs(x^2-4)", -1.5, 1.5},
    {"ln(abs(x))", -3, -0.5},
    {"sqrt((1+x)/(1-x))", -0.8, 0.8},
    {"e^(2*x)*sin(3*x)/(x^2+1)", -2, 2},
    {"(sin(x)+cos(x))^2", -2, 2},
};

// The five-point difference quotient of f at x.
Value Difference(const std::string& f, double x) {
  const double h = 1e-3 * std::max(1.0, std::fabs(x));
  Value s[4] = {ValueOf(WithValue(f, "x", x - 2 * h)), ValueOf(WithValue(f, "x", x - h)),
                ValueOf(WithValue(f, "x", x + h)), ValueOf(WithValue(f, "x", x + 2 * h))};
  return (s[0] - 8.0 * s[1] + 8.0 * s[2] - s[3]) / (12 * h);
}

// Points spread over [lo, hi], away from its ends and from simple fractions.
std::vector<double> Points(double lo, double hi, int count = 4) {
  std::vector<double> points;
  for (int k = 0; k < count; ++k)
    points.push_back(lo + (hi - lo) * (0.0731 + 0.8537 * k / (count - 1)));
  return points;
}

TEST_F(TextbookBatteryTest, DerivativesAgreeWithDifferenceQuotients) {
  for (const DerivativeCase& c : kDerivatives) {
    const std::string answer = Simplify("pd(x)*(" + std::string(c.function) + ")");
    if (Holds(answer, "pd(") || Holds(answer, "fail")) {
      ADD_FAILURE() << "d/dx " << c.function << " was not taken: " << answer;
      continue;
    }
    for (double x : Points(c.lo, c.hi)) {
      const Value expected = Difference(c.function, x), got = ValueOf(WithValue(answer, "x", x));
      EXPECT_TRUE(Close(got, expected, 1e-6))
          << "d/dx " << c.function << " = " << answer << " at x = " << x << ": " << got
          << ", difference quotient " << expected;
    }
  }
}

// Higher derivatives: pd(x) applied n times, against the closed form of the nth derivative.
TEST_F(TextbookBatteryTest, HigherDerivativesAgreeWithTheirClosedForms) {
  const struct {
    const char* derivative;
    const char* expected;
  } cases[] = {
      {"pd(x)*pd(x)*(x^4)", "12*x^2"},
      {"pd(x)*pd(x)*pd(x)*(x^4)", "24*x"},
      {"pd(x)*pd(x)*(sin(2*x))", "-4*sin(2*x)"},
      {"pd(x)*pd(x)*(e^(3*x))", "9*e^(3*x)"},
      {"pd(x)*pd(x)*(ln(x))", "-1/x^2"},
      {"pd(x)*pd(x)*(1/x)", "2/x^3"},
      {"pd(x)*pd(x)*(x*e^x)", "(x+2)*e^x"},
      {"pd(x)*pd(x)*(x^2*ln(x))", "2*ln(x)+3"},
      {"pd(x)*pd(x)*(tan(x))", "2*sin(x)/cos(x)^3"},
      {"pd(x)*pd(x)*(sqrt(x))", "-(1/4)*x^(-3/2)"},
      {"pd(x)*pd(x)*pd(x)*pd(x)*(cos(x))", "cos(x)"},
  };
  for (const auto& c : cases) {
    const std::string answer = Simplify(c.derivative);
    if (Holds(answer, "pd(") || Holds(answer, "fail")) {
      ADD_FAILURE() << c.derivative << " was not taken: " << answer;
      continue;
    }
    for (double x : {0.37, 1.21, 2.53}) {
      const std::string at = WithValue(WithValue(answer, "x", x), "t", 0.83);
      const std::string want = WithValue(WithValue(c.expected, "x", x), "t", 0.83);
      EXPECT_TRUE(Close(ValueOf(at), ValueOf(want)))
          << c.derivative << " = " << answer << " at x = " << x;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Sums and products with a symbolic bound n: the closed form at n = 1..6 against the terms added.

const char* const kFiniteSums[] = {
    "sum(k,1,n)*(k)",           "sum(k,1,n)*(k^2)",       "sum(k,1,n)*(k^3)",
    "sum(k,1,n)*(2*k-1)",       "sum(k,1,n)*(3*k+2)",     "sum(k,1,n)*(k*(k+1))",
    "sum(k,1,n)*(5)",           "sum(k,1,n)*(x)",         "sum(k,0,n)*(k)",
    "sum(k,2,n)*(k^2)",         "sum(k,0,n)*(2^k)",       "sum(k,1,n)*(3^k)",
    "sum(k,0,n)*((1/2)^k)",     "sum(k,0,n)*(x^k)",       "sum(k,1,n)*(5*2^k)",
    "sum(k,1,n)*(1/(k*(k+1)))", "sum(k,1,n)*(1/(k^2+k))", "sum(k,1,n)*(1/((2*k-1)*(2*k+1)))",
    "sum(k,1,n)*(1/(k*(k+2)))", "sum(k,1,n)*(k*2^k)",     "sum(k,1,n)*((k+1)^2-k^2)",
    "sum(k,1,n)*(ln((k+1)/k))", "sum(k,n,2*n)*(k)",       "sum(k,1,n)*(k^4)",
    "sum(k,1,n)*((-1)^k)",      "iprod(k,k,1,n)",         "iprod(2,k,1,n)",
    "iprod((k+1)/k,k,1,n)",     "iprod(x,k,1,n)",         "iprod(1-1/k^2,k,2,n)",
    "iprod(2*k,k,1,n)",
};

ObjHandle ExpandThenSimplify(ObjHandle e) { return AutoSimplify(ExpandObj(e)); }

TEST_F(TextbookBatteryTest, FiniteSumsAgreeWithTheirTermsAddedUp) {
  for (const char* sum : kFiniteSums) {
    for (const std::string& answer : {Simplify(sum), Run(sum, ExpandThenSimplify)}) {
      if (Holds(answer, "fail")) {
        ADD_FAILURE() << sum << ": " << answer;
        continue;
      }
      for (int n = 2; n <= 6; ++n) {
        const Value expected = ValueOf(WithValue(WithValue(sum, "n", n), "x", 0.7));
        const Value got = ValueOf(WithValue(WithValue(answer, "n", n), "x", 0.7));
        // A sum kept in parts (5*sum(k,1,n), a sum of nothing but its range) has no value to
        // compare.
        if (!IsFiniteValue(got) && (Holds(answer, "sum(") || Holds(answer, "iprod("))) continue;
        EXPECT_TRUE(Close(got, expected)) << sum << " = " << answer << " at n = " << n << ": "
                                          << got << ", added up " << expected;
      }
    }
  }
}

// Infinite sums and products: a value only where the series converges, and the right one.
TEST_F(TextbookBatteryTest, InfiniteSumsConvergeToTheirValuesOrAreKept) {
  const struct {
    const char* sum;
    double value;  // NaN: diverges, no value may be given
  } cases[] = {
      {"sum(k,1,inf)*(1/k)", NAN},
      {"sum(k,1,inf)*(1/sqrt(k))", NAN},
      {"sum(k,1,inf)*(k)", NAN},
      {"sum(k,1,inf)*(1)", NAN},
      {"sum(k,0,inf)*(2^k)", NAN},
      {"sum(k,0,inf)*((-1)^k)", NAN},
      {"sum(k,0,inf)*(1/(2*k+1))", NAN},
      {"sum(k,1,inf)*(1/(k*(k+1)))", 1},
      {"sum(k,1,inf)*(1/k^2)", M_PI * M_PI / 6},
      {"sum(k,0,inf)*((1/2)^k)", 2},
      {"sum(k,1,inf)*((1/3)^k)", 0.5},
      {"sum(k,0,inf)*(2/3^k)", 3},
      {"sum(k,0,inf)*((-1/2)^k)", 2.0 / 3},
      {"sum(k,0,inf)*(1/k!)", M_E},
      {"sum(k,1,inf)*((-1)^(k+1)/k)", M_LN2},
      {"sum(k,2,inf)*(1/(k^2-1))", 0.75},
  };
  for (const auto& c : cases) {
    for (const std::string& answer : {Simplify(c.sum), Run(c.sum, ExpandThenSimplify)}) {
      if (Holds(answer, "sum(") || answer == "?" || Holds(answer, "fail")) continue;
      const Value got = ValueOf(answer);
      if (std::isnan(c.value))
        EXPECT_FALSE(IsFiniteValue(got)) << c.sum << " diverges but was given " << answer;
      else
        EXPECT_TRUE(Close(got, c.value)) << c.sum << " = " << answer << ", not " << c.value;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Factor and Expand: both keep the polynomial's values; Expand(Factor(p)) is p.

const char* const kPolynomials[] = {
    "x^2-5*x+6",
    "x^2-4",
    "x^2+2*x+1",
    "4*x^2-9",
    "6*x^2+x-2",
    "x^3-1",
    "x^3+8",
    "x^3-6*x^2+11*x-6",
    "x^3-3*x+2",
    "2*x^3-3*x^2-11*x+6",
    "x^4-1",
    "x^4-5*x^2+4",
    "x^4-2*x^2+1",
    "x^4+4",
    "x^4-10*x^3+35*x^2-50*x+24",
    "12*x^2-5*x-2",
    "x^2-2",
    "x^2+x+1",
    "x^5-x",
    "x^6-1",
    "x^3-x^2-x+1",
    "9*x^4-6*x^2+1",
    "(1/2)*x^2-(1/8)",
    "x^2-(5/6)*x+(1/6)",
    "x^4+x^2+1",
    "x^3+x^2+x+1",
    "8*x^3-27",
    "x^2*y-y^3",
    "x^2-2*x*y+y^2",
    "x^3-a^3",
    "a*x^2-a",
    "x^2-3*x-10",
    "3*x^3-12*x",
    "x^4-x^3-7*x^2+x+6",
    "(x-1)^3*(x+2)",
};

TEST_F(TextbookBatteryTest, FactorAndExpandKeepThePolynomial) {
  for (const char* p : kPolynomials) {
    const std::string factored = Run(p, FactorStep);
    const std::string expanded = Run(p, ExpandObj);
    const std::string roundTrip =
        factored.rfind("fail", 0) == 0 ? factored : Run(factored, ExpandObj);
    for (const std::string& answer :
         {factored, expanded, roundTrip, Run(p, FactorOverRealsStep), Run(p, FactorNiceStep)}) {
      if (answer.rfind("fail", 0) == 0) {
        ADD_FAILURE() << p << ": " << answer;
        continue;
      }
      for (double x : {-2.37, -0.61, 0.43, 1.77, 3.19}) {
        auto at = [&](const std::string& text) {
          return ValueOf(WithValue(WithValue(WithValue(text, "x", x), "y", 1.3), "a", -0.7));
        };
        EXPECT_TRUE(Close(at(answer), at(p)))
            << p << " became " << answer << " (factored " << factored << ") at x = " << x;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Limits through Simplify: a value only where the function approaches it.

TEST_F(TextbookBatteryTest, LimitsAgreeWithValuesNearThePoint) {
  const struct {
    const char* limit;
    double value;  // NaN: no limit; inf: grows without bound
  } cases[] = {
      {"lim(x,0,sin(x)/x)", 1},
      {"lim(x,0,(1-cos(x))/x^2)", 0.5},
      {"lim(x,1,(x^2-1)/(x-1))", 2},
      {"lim(x,2,(x^3-8)/(x-2))", 12},
      {"lim(x,0,(e^x-1)/x)", 1},
      {"lim(x,0,ln(1+x)/x)", 1},
      {"lim(x,0,tan(3*x)/x)", 3},
      {"lim(x,0,(sqrt(x+4)-2)/x)", 0.25},
      {"lim(x,inf,(3*x^2+1)/(x^2-5))", 3},
      {"lim(x,inf,(2*x+1)/(x^2+1))", 0},
      {"lim(x,inf,(1+1/x)^x)", M_E},
      {"lim(x,inf,x*sin(1/x))", 1},
      {"lim(x,inf,sqrt(x^2+x)-x)", 0.5},
      {"lim(x,0,x*ln(x))", 0},
      {"lim(x,0,sin(1/x))", NAN},
      {"lim(x,0,1/x)", NAN},
      {"lim(x,0,abs(x)/x)", NAN},
      {"lim(x,inf,sin(x))", NAN},
      {"lim(x,0,1/x^2)", INFINITY},
      {"lim(x,1,(x^3-3*x+2)/(x^2-2*x+1))", 3},
      {"lim(x,0,x^2*sin(1/x))", 0},
      {"lim(x,0,(sin(x)-x)/x^3)", -1.0 / 6},
      {"lim(x,3,(x^2-9)/(x^2-2*x-3))", 1.5},
      {"lim(x,-inf,e^x)", 0},
      {"lim(x,inf,e^x)", INFINITY},
  };
  for (const auto& c : cases) {
    const std::string answer = Simplify(c.limit);
    if (Holds(answer, "lim(") || answer == "?" || Holds(answer, "fail")) continue;
    const Value got = ValueOf(answer);
    if (std::isnan(c.value))
      EXPECT_FALSE(IsFiniteValue(got)) << c.limit << " has no limit but was given " << answer;
    else if (std::isinf(c.value))
      EXPECT_TRUE(answer == "inf" || answer == "\xB0") << c.limit << " = " << answer;
    else
      EXPECT_TRUE(Close(got, c.value)) << c.limit << " = " << answer << ", not " << c.value;
  }
}

// ---------------------------------------------------------------------------------------------
// Matrices: det against the Leibniz sum, A*A^(-1) = I, and a singular matrix gets no inverse.

// The identity matrix of the size of a square matrix in linear text.
std::string Identity(const std::string& matrix) {
  const int n = static_cast<int>(std::count(matrix.begin(), matrix.end(), ';')) + 1;
  std::string text = "[";
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column)
      text += std::string(row == column ? "1" : "0") + (column + 1 < n ? ","
                                                        : row + 1 < n  ? ";"
                                                                       : "]");
  return text;
}

TEST_F(TextbookBatteryTest, DeterminantsAndInverses) {
  const struct {
    const char* matrix;
    double det;
  } cases[] = {
      {"[1,2;3,4]", -2},
      {"[2,0;0,3]", 6},
      {"[1,2;2,4]", 0},
      {"[0,1;1,0]", -1},
      {"[1,2,3;4,5,6;7,8,10]", -3},
      {"[1,2,3;4,5,6;7,8,9]", 0},
      {"[2,-1,0;-1,2,-1;0,-1,2]", 4},
      {"[0,0,1;0,1,0;1,0,0]", -1},
      {"[1,1,1;1,2,3;1,3,6]", 1},
      {"[1/2,1/3;1/4,1/5]", 1.0 / 10 - 1.0 / 12},
      {"[3,1,0,0;1,3,1,0;0,1,3,1;0,0,1,3]", 55},
      {"[1,2,3,4;2,4,6,8;1,0,1,0;0,1,0,1]", 0},
  };
  for (const auto& c : cases) {
    const std::string det = Run("abs(" + std::string(c.matrix) + ")", ExpandStep);
    EXPECT_TRUE(Close(ValueOf(det), c.det, 1e-12)) << "det " << c.matrix << " = " << det;
    const std::string inverse = Run(std::string(c.matrix) + "^(-1)", ExpandStep);
    if (c.det == 0) {
      EXPECT_EQ(inverse, "fail 716") << c.matrix;
      continue;
    }
    ASSERT_EQ(inverse.find("fail"), std::string::npos) << c.matrix << " " << inverse;
    const std::string product = Run(std::string(c.matrix) + "*(" + inverse + ")", ExpandStep);
    EXPECT_EQ(Simplify(product), Identity(c.matrix)) << c.matrix << " " << inverse;
  }
}

// Linear systems A x = b solved as A^(-1) b: the solution satisfies the system; a singular
// system (no solution, or infinitely many) gets none.
TEST_F(TextbookBatteryTest, LinearSystemsBySolvingWithTheInverse) {
  const struct {
    const char* matrix;
    const char* rhs;
    bool singular;
  } cases[] = {
      {"[1,1;1,-1]", "[5;1]", false},
      {"[2,3;4,-1]", "[12;10]", false},
      {"[3,-2;6,-4]", "[1;2]", true},  // the same line twice: infinitely many solutions
      {"[3,-2;6,-4]", "[1;3]", true},  // parallel lines: none
      {"[1/2,1/3;1/4,1/5]", "[1;1]", false},
      {"[1,1,1;1,-1,2;2,1,-1]", "[6;5;1]", false},
      {"[1,2,3;2,4,6;1,0,1]", "[1;2;3]", true},
      {"[2,1,-1;-3,-1,2;-2,1,2]", "[8;-11;-3]", false},
      {"[0,1,1;1,0,1;1,1,0]", "[2;3;5]", false},
  };
  for (const auto& c : cases) {
    const std::string solution = Run(std::string(c.matrix) + "^(-1)*" + c.rhs, ExpandThenSimplify);
    if (c.singular) {
      EXPECT_EQ(solution, "fail 716") << c.matrix;
      continue;
    }
    ASSERT_EQ(solution.find("fail"), std::string::npos) << c.matrix << " " << solution;
    EXPECT_EQ(Run(std::string(c.matrix) + "*(" + solution + ")", ExpandThenSimplify),
              Simplify(c.rhs))
        << c.matrix << " x = " << c.rhs << " gave x = " << solution;
  }
}

// Newton's method from a seed: a value only where the steps settle on a root of the function.
TEST_F(TextbookBatteryTest, NewtonsMethodGivesARootOrNothing) {
  DeclareTestName("SolveNewton", kKindFunction, kBuiltinSolveNewton);
  const struct {
    const char* function;
    const char* seed;
    bool hasRoot;  // one the steps from the seed reach
  } cases[] = {
      {"x^2-2", "1", true},      {"x^3-2*x-5", "2", true}, {"cos(x)-x", "1", true},
      {"e^x-3", "0", true},      {"sin(x)", "3", true},    {"ln(x)-1", "1", true},
      {"x^3-x", "0.4", true},    {"x^2", "1", true},       {"x^2+1", "1", false},
      {"x^2+1", "0.5", false},   {"e^(-x)", "0", false},   {"arctan(x)", "2", false},
      {"x^2-2*x+2", "0", false}, {"1/x", "1", false},
  };
  for (const auto& c : cases) {
    const std::string newton = std::string("SolveNewton([") + c.function + "," + c.seed + ",20])";
    const Value root = ValueOf(newton);
    if (!c.hasRoot) {
      EXPECT_FALSE(IsFiniteValue(root)) << c.function << " from " << c.seed << " gave " << root;
      continue;
    }
    ASSERT_TRUE(IsFiniteValue(root)) << c.function << " from " << c.seed;
    EXPECT_LT(std::abs(ValueOf(WithValue(c.function, "x", root.real()))), 1e-9)
        << c.function << " from " << c.seed << " gave " << root;
  }
}

}  // namespace
}  // namespace zv::test
