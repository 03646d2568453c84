// Sine, cosine, tangent and their reciprocals at rational multiples of pi simplify to their exact
// values inside larger expressions, whatever the size of the multiple: the zeros that rounding
// turns into a tiny number, and the poles, come from the multiple itself. A pole keeps the call,
// and what holds one has no value.
#include "numeric/calculate.h"
#include "tests/algebra/calculus_test_support.h"

namespace zv::test {
namespace {

class TrigExactValuesTest : public CalculusTest {
 protected:
  void SetUp() override {
    CalculusTest::SetUp();
    DeclareTestName("deg", kKindConstant, kBuiltinDegree);
  }
};

TEST_F(TrigExactValuesTest, MultiplesOfPiGiveExactValues) {
  const TextCase kCases[] = {
      // Zeros, which the computed value only comes near.
      {"x+tan(pi)", "x"},
      {"1+sin(pi)", "1"},
      {"sin(2*pi)+y", "y"},
      {"tan(2*pi)*x+1", "1"},
      {"sin(-3*pi)*x", "0"},
      {"cos(pi/2)*x", "0"},
      {"y-cos(3*pi/2)", "y"},
      {"cot(pi/2)+x", "x"},
      {"sin(1000000*pi)+x", "x"},
      {"sin(pi)^2+cos(pi)", "-1"},
      {"x+sin(180*deg)", "x"},
      // Multiples far from 0, reduced to one period first.
      {"cos(1000001*pi)*x", "-x"},
      {"sin(1000001*pi/6)+x", "x+1/2"},
      {"x*sin(1000001*pi/5)", "sqrt(5/8-sqrt(320)/64)*x"},
      // The standard values, with sums, negations and products for the angle.
      {"tan(pi/4)*x", "x"},
      {"tan(-pi/4)", "-1"},
      {"sin(pi/6)+x", "x+1/2"},
      {"cos(pi/3+pi/3)", "-(1/2)"},
      {"sin(pi/3)", "(1/2)*sqrt(3)"},
      {"tan(pi/6)", "(1/3)*sqrt(3)"},
      {"sec(pi)+csc(pi/2)", "0"},
      {"csc(pi/3)*cot(pi/4)", "(2/3)*sqrt(3)"},
      {"cos(30*deg)", "(1/2)*sqrt(3)"},
      // Inverse functions of those values.
      {"arctan(sqrt(3)/3*tan(pi))", "0"},
      {"2/3*sqrt(3)*arctan(1/3*sqrt(3)*tan(pi))+2/3*sqrt(3)*pi", "(2/3)*sqrt(3)*pi"},
      {"arcsin(sin(5*pi/6))", "(1/6)*pi"},
      {"arccos(cos(pi))+arctan(0)", "pi"},
      {"arccos(0)-arccot(1)", "(1/4)*pi"},
      // Poles keep the call; other arguments keep theirs.
      {"tan(pi/2)", "tan((1/2)*pi)"},
      {"x+tan(3*pi/2)", "x+tan((3/2)*pi)"},
      {"sec(5*pi/2)", "sec((5/2)*pi)"},
      {"csc(pi)", "csc(pi)"},
      {"cot(-2*pi)", "cot(-(2*pi))"},
      {"x+sin(1)", "x+sin(1)"},
      {"sin(pi^2)", "sin(pi^2)"},
      {"sin(sqrt(2)*pi)", "sin(sqrt(2)*pi)"},
      {"arctan(tan(pi/2))", "arctan(tan((1/2)*pi))"},
      {"exp(-tan(pi/2))", "exp(-tan((1/2)*pi))"},
      {"arctan(cot(0))", "arctan(cot(0))"},
  };
  for (const TextCase& c : kCases) EXPECT_EQ(Simplify(c.input), c.expected) << c.input;
}

// A call at a pole has no value, like 1/0 - 1/0 or 0/0: no cancellation turns an expression
// holding one into a number, neither in Simplify nor in Calculate (where the pole computed
// would be a huge number). Calculate is only asked where the expression is constant.
TEST_F(TrigExactValuesTest, ValuesWithoutAValueNeverCancel) {
  struct Case {
    const char* input;
    const char* simplified;
    const char* calculated;  // null: not asked
  };
  const Case kCases[] = {
      {"0*tan(pi/2)", "?", "?"},
      {"tan(pi/2)-tan(pi/2)", "?", "?"},
      {"tan(pi/2)+1-tan(pi/2)", "?", "?"},
      {"csc(pi)-csc(pi)", "?", "?"},
      {"tan(pi/2)/tan(pi/2)", "?", "?"},
      {"tan(pi/2)^2/tan(pi/2)^2", "?", "?"},
      {"0/cot(0)", "?", "?"},
      {"arctan(tan(pi/2))-arctan(tan(pi/2))", "?", "?"},
      {"0*arctan(tan(pi/2))", "?", "?"},
      {"ln(0)/ln(0)", "?", "?"},
      {"tan(pi/2)", "tan((1/2)*pi)", "?"},
      {"1/sec(5*pi/2)", "1/sec((5/2)*pi)", "?"},
      {"(x-x)*sec(5*pi/2)", "?", nullptr},
      {"x+tan(pi/2)-tan(pi/2)", "?", nullptr},
      {"x*tan(pi/2)-x*tan(pi/2)", "?", nullptr},
      {"tan(pi/2)*x/(tan(pi/2)*x)", "?", nullptr},
      {"sin(x+tan(pi/2))-sin(x+tan(pi/2))", "?", nullptr},
      {"1/0-1/0", "?", "?"},
      {"inf-inf", "?", "?"},
      {"0*inf", "?", "?"},
      {"inf/inf", "?", "?"},
      {"0/0", "?", "?"},
      // Values that exist keep simplifying, the pole's neighbours among them.
      {"x-x", "0", "0"},
      {"0*x", "0", "0"},
      {"x/x", "1", "1"},
      {"sin(pi)-0", "0", nullptr},
      {"tan(pi/4)-1", "0", nullptr},
      {"0*tan(pi/4)", "0", "0"},
      {"sec(pi)-sec(pi)", "0", "0"},
      {"cot(pi/2)*x", "0", nullptr},
      {"tan(pi/4)/tan(pi/4)", "1", "1"},
      {"(x-x)*ln(2)", "0", nullptr},
      {"1/0", "inf", "inf"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Simplify(c.input), c.simplified) << c.input;
    if (c.calculated) {
      EXPECT_EQ(Run(c.input, CalculateStep), c.calculated) << c.input;
    }
  }
}

// Over a whole period the tan(x/2) forms meet the tangent at pi: the answer is the exact value.
TEST_F(TrigExactValuesTest, DefiniteIntegralsOverAPeriodAreExact) {
  const TextCase kCases[] = {
      {"integral(1/(2+cos(x))*d*x,0,2*pi)", "(2/3)*sqrt(3)*pi"},
      {"integral(1/(5+4*cos(x))*d*x,0,2*pi)", "(2/3)*pi"},
      {"integral(1/(3-sin(x))*d*x,0,2*pi)", "(1/2)*sqrt(2)*pi"},
  };
  for (const TextCase& c : kCases) EXPECT_EQ(Simplify(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace zv::test
