// Derivatives: the rule of each record type, the elementary-function table, independence of
// declared names, the numeric partial derivative; every rule against a central difference.
#include "algebra/deriv.h"

#include <cmath>
#include <random>

#include "algebra/builtin_calculus.h"
#include "algebra/elementary_functions.h"
#include "algebra/integral.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "numeric/calc.h"
#include "numeric/central_difference.h"
#include "numeric/name_bindings.h"
#include "numeric/value_stack.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/support/expr_eval.h"

namespace zv::test {
namespace {

void ExpectAgreesWithDifference(const std::string& text, double lo, double hi, std::mt19937& rng);

class DerivTest : public CalculusTest {
 protected:
  // Deriv of the product pd(x)·text, printed without simplification.
  std::string Derivative(const std::string& text, const char* variable = "x") {
    ObjHandle product = NewProduct(NewUnary('p', Parse(variable)), Parse(text));
    std::string printed;
    int id = RunGuarded([&] {
      ObjHandle result = Deriv(product);
      printed = Print(result);
      DisposeObj(result);
    });
    return id == 0 ? printed : "fail " + std::to_string(id);
  }
};

struct DerivCase {
  const char* text;
  const char* expected;
};

TEST_F(DerivTest, RulesOfEachRecordTypeBeforeSimplification) {
  const DerivCase cases[] = {
      {"x", "1"},
      {"c", "0"},
      {"3", "0"},
      {"?", "?"},
      {"y", "pd(x)*y"},  // a dependent name stays for later
      {"x^3", "3*x^(3-1)*1"},
      {"2^x", "2^x*ln(2)*1"},
      {"e^x", "e^x*1"},  // no ln(e) factor
      {"x+y+1", "1+pd(x)*y+0"},
      {"-x", "-1"},
      {"paren(x*y)", "pd(x)*(x*y)"},
      {"x*y*t", "1*y*t+x*(pd(x)*y)*t+x*y*(pd(x)*t)"},
      {"sin(2*x)", "cos(2*x)*(0*x+2*1)"},
      {"sum(t,1,3)", "0"},
      {"x=y", "pd(x)*(x=y)"},
      {"integral(x)", "pd(x)*integral(x)"},
      {"'z", "pd(x)*'z"},      // an undeclared name stays
      {"x*pd(t)*y", "1*pd(t)*y+x*(pd(x)*(pd(t)*y))"},  // the walk stops at another operator
      {"root(x,3)", "(1/3)*x^(1/3-1)*1"},
  };
  for (const DerivCase& c : cases) EXPECT_EQ(Derivative(c.text), c.expected) << c.text;
  ASSERT_EQ(host.boxes.size(), 1u);  // the relation's alert, shown without failing
  EXPECT_NE(host.boxes[0].text.find("can't take the derivative"), std::string::npos);
}

TEST_F(DerivTest, SimplifiedDerivatives) {
  const DerivCase cases[] = {
      {"pd(x)*x^3", "3*x^2"},
      {"pd(x)*(x*sin(x))", "x*cos(x)+sin(x)"},
      {"pd(x)*(sin(x)/x)", "(x*cos(x)-sin(x))/x^2"},
      {"pd(x)*sqrt(x)", "1/(2*sqrt(x))"},
      {"pd(x)*ln(x)", "1/x"},
      {"pd(x)*exp(x^2)", "2*x*exp(x^2)"},
      {"3*pd(x)*(x^2*t)", "3*((pd(x)*t)*x^2+2*t*x)"},  // t depends on x
      {"pd(x)*abs(x)", "cond([1,x>0;-1,x<0])"},
      {"x*pd(x)*x^2", "2*x^2"},  // an operator inside a product acts on what follows it
  };
  for (const DerivCase& c : cases) EXPECT_EQ(Simplify(c.text), c.expected) << c.text;
}

TEST_F(DerivTest, TheDifferentialStaysAfterTheFactorsItFollows) {
  // d is an operator, also when a notebook declares it as a variable: ordering never moves it
  // in front of the factors before it, where it would differentiate them.
  DeclareTestName("d", kKindVariable, kBuiltinDifferential);
  for (const char* text : {"x^2*d*x", "e^x*d*x", "integral(x^x*sin(x)*d*x)"})
    EXPECT_EQ(Simplify(text), text);
}

TEST_F(DerivTest, SubscriptedFunctionsRootsAndIteratedProducts) {
  DeclareTestName("J", kKindFunction, kBuiltinBesselJ);
  DeclareTestName("K", kKindFunction, kBuiltinBesselK);
  auto derivativeOfCall = [&](const char* function, const char* index, const char* argument) {
    ObjHandle call = NewCall(NewSubscript(Parse(function), Parse(index)), Parse(argument));
    ObjHandle result = AutoSimplify(Deriv(NewProduct(NewUnary('p', Parse("x")), call)));
    std::string printed = Print(result);
    DisposeObj(result);
    return printed;
  };
  EXPECT_EQ(derivativeOfCall("log", "c", "x"), "1/(ln(c)*x)");
  EXPECT_EQ(derivativeOfCall("log", "x", "c"), "-(log_x(c)/(x*ln(x)))");
  EXPECT_EQ(derivativeOfCall("J", "2", "x"), "(1/2)*(-J_3(x)+J_1(x))");
  EXPECT_EQ(derivativeOfCall("K", "1", "2*x"), "-K_2(2*x)-K_0(2*x)");
  EXPECT_EQ(Derivative("iprod(x+t,t,1,3)"), "iprod(x+t,t,1,3)*sum(t,1,3)*(pd(x)*(x+t)/(x+t))");
  std::mt19937 rng(3);
  ExpectAgreesWithDifference("root(x^2+1,3)", 0.1, 0.9, rng);
}

TEST_F(DerivTest, LogarithmWithABaseIntegratesWhenItsArgumentIsLinear) {
  auto integrated = [&](const char* argument, const char* base) {
    ObjHandle variable = Parse("x");
    ObjHandle call = NewCall(NewSubscript(Parse("log"), Parse(base)), Parse(argument));
    ObjHandle result = kNoObj;
    int failure = RunGuarded([&] { result = IntegrateLogWithBase(variable, call); });
    DisposeObj(variable);
    std::string printed = failure ? "fail " + std::to_string(failure)
                                  : result ? Print(result) : "null";
    DisposeObj(result);
    return printed;
  };
  EXPECT_EQ(integrated("x", "c"), "x*log_c(x/e)");
  EXPECT_EQ(integrated("2*x+1", "c"), "(2*x+1)*log_c((2*x+1)/e)/2");
  EXPECT_EQ(integrated("x^2", "c"), "null");
  EXPECT_EQ(integrated("x", "x"), "null");  // the base varies
  ObjHandle call = NewCall(NewSubscript(Parse("log"), Parse("c")), Parse("x"));
  EXPECT_EQ(RunGuarded([&] { IntegrateLogWithBase(kNoObj, call); }), 709);
}

TEST_F(DerivTest, DeclaredIndependenceMakesDerivativesVanish) {
  ObjHandle independence = Keep(NewIndependence(Parse("[x,y]"), kIndependentOfEachOther));
  FindKnowledgeEntry(Keep(Parse("x")))->independence = independence;
  FindKnowledgeEntry(Keep(Parse("y")))->independence = independence;
  EXPECT_EQ(Derivative("y"), "0");
  EXPECT_EQ(Derivative("t"), "pd(x)*t");  // not named in the declaration
  EXPECT_EQ(Derivative("pi"), "0");       // a built-in constant
  EXPECT_EQ(Simplify("pd(x)*(x^2*y)"), "2*x*y");
}

TEST_F(DerivTest, OperatorVariableMustBeAScalarVariable) {
  EXPECT_EQ(Derivative("x", "c"), "fail 691");
  EXPECT_EQ(Derivative("x", "M"), "fail 691");
}

TEST_F(DerivTest, DifferentialMakesTotalDifferentials) {
  ObjHandle product = NewProduct(Parse("d"), Parse("integral(x*d*x)"));
  ObjHandle result = Deriv(product);
  EXPECT_EQ(Print(result), "x*d*x");
  DisposeObj(result);
  product = NewProduct(Parse("d"), Parse("x"));
  result = Deriv(product);
  EXPECT_EQ(Print(result), "d*x");  // the differential of a variable stays
  DisposeObj(result);
}

TEST_F(DerivTest, InverseCallsCancelAndLogsOfProductsExpand) {
  EXPECT_EQ(Simplify("sin(arcsin(y))"), "y");
  EXPECT_EQ(Simplify("ln(exp(y))"), "y");
  EXPECT_EQ(Simplify("arcsinh(sinh(y))"), "y");
  EXPECT_EQ(InverseBuiltinId(kBuiltinExp), kBuiltinLn);
  EXPECT_EQ(InverseBuiltinId(kBuiltinLn), kBuiltinExp);
  EXPECT_EQ(InverseBuiltinId(kBuiltinLog), -1);
  EXPECT_EQ(InverseBuiltinId(kBuiltinToPolar), kBuiltinFromPolar);
  int inverse = 0;
  EXPECT_EQ(InverseBranchInfo(kBuiltinSin, inverse), 25);
  EXPECT_EQ(inverse, kBuiltinArcSin);
  EXPECT_EQ(InverseBranchInfo(kBuiltinExp, inverse), 3);
  EXPECT_EQ(InverseBranchInfo(kBuiltinFromSpherical, inverse), 129);
  ObjHandle e = ExpandLogCall(Parse("ln(a*b*t)"));
  EXPECT_EQ(Print(e), "ln(a)+ln(b)+ln(t)");
  DisposeObj(e);
  e = ExpandLogCall(Parse("ln(M*b)"));  // a matrix before the last place
  EXPECT_EQ(Print(e), "ln(M*b)");
  DisposeObj(e);
}

// The inverse of a periodic or even function gives its argument back only on the principal
// range: elsewhere the call stays (arcsin(sin(2)) is pi - 2).
TEST_F(DerivTest, InverseCallsCancelOnlyOnThePrincipalRange) {
  const char* const kept[] = {"arcsin(sin(y))",  "arccos(cos(y))",   "arctan(tan(y))",
                              "arccosh(cosh(y))", "arcsin(sin(2))",  "arccos(cos(4))",
                              "arctan(tan(2))",   "arccot(cot(-1))", "arcsec(sec(4))"};
  for (const char* text : kept) EXPECT_EQ(Simplify(text), text);
  EXPECT_EQ(Simplify("arcsin(sin(1/2))"), "1/2");
  EXPECT_EQ(Simplify("arccos(cos(3))"), "3");
  EXPECT_EQ(Simplify("arccosh(cosh(2))"), "2");
  std::mt19937 rng(24);
  // d/dx arcsin(sin(x^2)) is -2x where x^2 lies in (pi/2, 3pi/2), not 2x.
  ExpectAgreesWithDifference("arcsin(sin(x^2))", 1.3, 1.7, rng);
}

// A zero factor does not cancel an undefined one; a constant without a value is not undefined.
TEST_F(DerivTest, ZeroTimesUndefinedIsUndefined) {
  for (const char* text : {"0*ln(0)", "ln(-3/0)*sqrt(0)", "0^2*ln(0)", "0*x*ln(0)"})
    EXPECT_EQ(Simplify(text), "?") << text;
  EXPECT_EQ(Simplify("0*c"), "0");
  EXPECT_EQ(Simplify("0*ln(2)"), "0");
}

TEST_F(DerivTest, NumericPartialDerivativeIsACentralDifference) {
  ObjHandle x = Keep(Parse("x"));
  SetNameReal(x, 1.0);
  ObjHandle e = Keep(Parse("pd(x)*x^2"));
  EXPECT_NEAR(CalcReal(e), 2.0, 1e-8);
  EXPECT_EQ(CalcReal(x), 1.0);  // x is given its value back
  ObjHandle product = Keep(Parse("3*pd(x)*sin(x)"));
  EXPECT_NEAR(CalcReal(product), 3 * std::cos(1.0), 1e-7);
  ObjHandle bad = Keep(Parse("pd(c)*x"));
  EXPECT_EQ(RunGuarded([&] { CalcReal(bad); }), kErrBadPartialDerivative);
}

// A derivative written as the fraction d/dx over its operand has the numeric value of the operator
// applied to the operand, rounded to the digits the difference vouches for; the operator standing
// alone has none (724). A difference inside another keeps every digit.
// The derivative of operand by variable written as a fraction of the kind ('u' d/dx, 'v' ∂/∂x).
ObjHandle FractionDerivative(const char* variable, const char* operand, int32_t kind) {
  ObjHandle obj = NewObj('p', 3 * sizeof(ObjSlot));
  Hdr(obj).childCount = 2;
  SetChild(obj, 0, Parse(variable));
  SetChild(obj, 1, Parse(operand));
  Slot(obj, 2).int32 = kind;
  return obj;
}

TEST_F(DerivTest, AFractionDerivativeAloneIsTheOperandsNumericDerivative) {
  ObjHandle x = Keep(Parse("x"));
  SetNameReal(x, 3.0);
  EXPECT_EQ(CalcReal(Keep(FractionDerivative("x", "x^2", 'u'))), 6.0);
  EXPECT_EQ(CalcReal(Keep(FractionDerivative("x", "x^2", 'v'))), 6.0);
  EXPECT_EQ(CalcReal(Keep(Parse("pd(x)*x^2"))), 6.0);
  const double e = CalcReal(Keep(FractionDerivative("x", "x*exp(-x)", 'u')));
  EXPECT_NEAR(e, -2 * std::exp(-3.0), 1e-9);
  EXPECT_NEAR(CalcReal(Keep(Parse("pd(x)*pd(x)*x^3"))), 18.0, 1e-4);
  EXPECT_EQ(RunGuarded([&] { CalcReal(Keep(Parse("pd(x)"))); }), kErrNotNumeric);
  EXPECT_EQ(CalcReal(x), 3.0);
}

TEST(ReliableDigits, RoundAtTheErrorsDecadeKeepingTheLeadingDigit) {
  const struct {
    double value, error, rounded;
  } cases[] = {
      {5.99999999998602, 2e-10, 6.0},
      {-0.13533528318, 1.2e-10, -0.135335283},
      {123.456, 0.05, 123.5},
      {0.004, 0.5, 0.004},  // no digit is sure: the leading one stays
      {1.5, 0, 1.5},
      {2.0 / 3, 1e-20, 2.0 / 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundToReliableDigits(c.value, c.error), c.rounded) << c.value << " " << c.error;
}

// The test's own central difference of f in x at x0 (y fixed), against the value of the
// derivative there.
double Difference(ObjHandle f, double x0, double y0) {
  const double h = 1e-6;
  auto at = [&](double xv) {
    return EvalExpr(f, [&](const std::string& name) { return Complex(name == "x" ? xv : y0); })
        .real();
  };
  return (at(x0 + h) - at(x0 - h)) / (2 * h);
}

double ValueAt(ObjHandle f, double x0, double y0) {
  return EvalExpr(f, [&](const std::string& name) { return Complex(name == "x" ? x0 : y0); })
      .real();
}

// The derivative of text by x, simplified, agrees with the central difference at random points
// of (lo, hi).
void ExpectAgreesWithDifference(const std::string& text, double lo, double hi, std::mt19937& rng) {
  ObjHandle f = Parse(text);
  ObjHandle derivative = AutoSimplify(NewProduct(NewUnary('p', Parse("x")), DupObj(f)));
  std::uniform_real_distribution<double> point(lo, hi);
  for (int k = 0; k < 5; ++k) {
    double x0 = point(rng), y0 = point(rng);
    double expected = Difference(f, x0, y0);
    double actual = ValueAt(derivative, x0, y0);
    EXPECT_NEAR(actual, expected, 1e-4 * (1 + std::fabs(expected)))
        << text << " at x=" << x0 << " gives " << Print(derivative);
  }
  DisposeObj(f);
  DisposeObj(derivative);
}

// Arguments in (0.1, 0.9) lie in every domain but those of arccsc, arcsec, arccosh and arccoth.
bool NeedsLargeArgument(int id) {
  return id == kBuiltinArcCsc || id == kBuiltinArcSec || id == kBuiltinArcCosh ||
         id == kBuiltinArcCoth;
}

TEST_F(DerivTest, EveryElementaryDerivativeAgreesWithACentralDifference) {
  std::mt19937 rng(25);
  for (const NamedBuiltin& f : kElementaryFunctions) {
    bool large = NeedsLargeArgument(f.id);
    ExpectAgreesWithDifference(std::string(f.name) + "(x)", large ? 1.2 : 0.1, large ? 3 : 0.9,
                               rng);
    // arcsec and arccsc below -1 as well, where the sign of x enters
    if (f.id == kBuiltinArcSec || f.id == kBuiltinArcCsc)
      ExpectAgreesWithDifference(std::string(f.name) + "(x)", -3, -1.2, rng);
    // the chain rule through an inner function
    ExpectAgreesWithDifference(std::string(f.name) + (large ? "(x^2+1)" : "(x^2/2)"), 0.2, 0.9,
                               rng);
  }
}

TEST_F(DerivTest, EveryAntiderivativeDifferentiatesBackToItsFunction) {
  std::mt19937 rng(26);
  for (const NamedBuiltin& f : kElementaryFunctions) {
    ObjHandle antiderivative = AntiderivativeOfBuiltin(f.id, Parse("x"));
    ASSERT_TRUE(antiderivative) << f.name;
    std::string text = Print(antiderivative);
    DisposeObj(antiderivative);
    ObjHandle function = Parse(std::string(f.name) + "(x)");
    bool large = NeedsLargeArgument(f.id);
    bool bothSides = f.id == kBuiltinArcSec || f.id == kBuiltinArcCsc;
    std::uniform_real_distribution<double> point(large ? 1.2 : 0.1, large ? 3 : 0.9);
    ObjHandle F = Parse(text);
    for (int k = 0; k < 6; ++k) {
      double x0 = bothSides && k % 2 == 1 ? -point(rng) : point(rng);
      EXPECT_NEAR(Difference(F, x0, 0), ValueAt(function, x0, 0), 1e-5) << f.name << ": " << text;
    }
    DisposeObj(F);
    DisposeObj(function);
  }
}

// Random expressions in x and the constant c of sums, products, quotients, powers and elementary calls.
std::string RandomExpression(std::mt19937& rng, int depth) {
  static const char* const kFunctions[] = {"sin", "cos", "exp", "arctan", "sinh", "tanh"};
  std::uniform_int_distribution<int> pick(0, depth <= 0 ? 2 : 8);
  switch (pick(rng)) {
    case 0: return "x";
    case 1: return "c";
    case 2: return std::to_string(std::uniform_int_distribution<int>(1, 5)(rng));
    case 3: return "(" + RandomExpression(rng, depth - 1) + "+" + RandomExpression(rng, depth - 1) + ")";
    case 4: return "(" + RandomExpression(rng, depth - 1) + "*" + RandomExpression(rng, depth - 1) + ")";
    case 5: return "(" + RandomExpression(rng, depth - 1) + "/(1+x^2))";
    case 6: return "(" + RandomExpression(rng, depth - 1) + ")^3";
    case 7: return "sqrt(1+(" + RandomExpression(rng, depth - 1) + ")^2)";
    default:
      return std::string(kFunctions[std::uniform_int_distribution<int>(0, 5)(rng)]) + "(" +
             RandomExpression(rng, depth - 1) + ")";
  }
}

TEST_F(DerivTest, DerivativesOfGeneratedExpressionsAgreeWithACentralDifference) {
  std::mt19937 rng(2025);
  for (int k = 0; k < 60; ++k) ExpectAgreesWithDifference(RandomExpression(rng, 3), 0.1, 0.9, rng);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// The engine's services as far as Newton's method asks them: the algebra's derivative.
class DerivativeServices : public EngineServices {
 public:
  ObjHandle Derivative(ObjHandle f, ObjHandle x) override {
    ++calls;
    ObjHandle result = SymbolicDerivative(f, x);
    if (result) ++taken;
    return result;
  }
  int calls = 0;
  int taken = 0;
};

TEST_F(DerivTest, SolveNewtonTakesItsSlopeFromTheDerivative) {
  DeclareTestName("SolveNewton", kKindFunction, kBuiltinSolveNewton);
  DerivativeServices services;
  EngineServices* previous = InstallEngineServices(&services);
  ObjHandle root = Keep(Parse("SolveNewton([x^2-2*cos(x), 1, 8])"));
  double value = CalcReal(root);
  InstallEngineServices(previous);
  EXPECT_NEAR(value * value - 2 * std::cos(value), 0, 1e-12);
  EXPECT_EQ(services.calls, 1);
  EXPECT_EQ(services.taken, 1);
  // Without a derivative from the engine the slope is numeric.
  EXPECT_NEAR(CalcReal(root), value, 1e-9);
}

}  // namespace
}  // namespace zv::test
