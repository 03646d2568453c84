#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

struct Case {
  const char* input;
  const char* expected;
};

class SimplifyCases : public AlgebraTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SimplifyCases, GivesCanonicalForm) {
  EXPECT_EQ(Simplify(GetParam().input), GetParam().expected) << GetParam().input;
}

// Exponents and coefficients at the ends of the integer range: exact while they fit, then
// inexact, never wrapped, and quick (a loop as long as an exponent would take seconds).
INSTANTIATE_TEST_SUITE_P(Boundaries, SimplifyCases, ::testing::Values(
    Case{"1/2^2147483647/0", "?"},
    Case{"x^2147483647*x", "x^2147483648.0"},
    Case{"x^(-2147483647)/x", "1/x^2147483648.0"},
    Case{"x^(-2147483647)/x^2", "1/x^2147483649.0"},
    Case{"2147483647*x+x", "2147483648.0*x"},
    Case{"(-2147483647-1)*x-x", "-(2147483649.0*x)"},
    Case{"[1,2;3,4]_(-2147483647-1)", "fail 726"},
    Case{"[1,2;3,4]_[1,-2147483647-1]", "fail 726"},
    Case{"x^(2147483647/2)*x^(1/2)", "x^1073741824"}));

// Roots of constants: the real root of a negative base where there is one, as Calc gives it, and
// the square factors 4 and 9 out of an integer's square root alone as inside products.
INSTANTIATE_TEST_SUITE_P(ConstantRoots, SimplifyCases, ::testing::Values(
    Case{"root(-8,3)", "-2"},
    Case{"(-8)^(1/3)", "-2"},
    Case{"(-8)^(2/3)", "4"},
    Case{"(-32)^(1/5)", "-2"},
    Case{"root(-27,3)*x", "-(3*x)"},
    Case{"sqrt(8)", "2*sqrt(2)"},
    Case{"sqrt(36)", "6"},
    Case{"sqrt(50)", "sqrt(50)"},
    Case{"sqrt(7)", "sqrt(7)"}));

// Sums and products: collecting, folding numbers, canonical order.
INSTANTIATE_TEST_SUITE_P(SumsAndProducts, SimplifyCases, ::testing::Values(
    Case{"x+2*x", "3*x"},
    Case{"x-x", "0"},
    Case{"1/2+1/3+x", "x+5/6"},
    Case{"-(a+b)", "-a-b"},
    Case{"2*x*3", "6*x"},
    Case{"x*x^2", "x^3"},
    Case{"0*x", "0"},
    Case{"x/x", "1"},
    Case{"(2/3)*x/y", "2*x/(3*y)"},
    Case{"3*i+2+x", "x+2+3*i"},
    Case{"y+x", "x+y"},
    Case{"x+x^2", "x^2+x"},
    Case{"x^2+x^3", "x^3+x^2"},
    Case{"x*y*x", "x^2*y"},
    Case{"2*sqrt(72)", "12*sqrt(2)"},
    Case{"sqrt(72)*x", "6*sqrt(2)*x"},
    Case{"1/sqrt(3)", "(1/3)*sqrt(3)"},
    Case{"1/i", "-i"},
    Case{"B*A", "B*A"},
    Case{"B*2*A", "2*B*A"},
    Case{"(1:3)+1", "2:4"},
    Case{"(1:3)+x", "(1:3)+x"}));

// Powers and roots.
INSTANTIATE_TEST_SUITE_P(Powers, SimplifyCases, ::testing::Values(
    Case{"2^3", "8"},
    Case{"2^(1/2)", "sqrt(2)"},
    Case{"(x^2)^3", "x^6"},
    Case{"sqrt(x)^4", "x^2"},
    Case{"root(x,3)^6", "x^2"},
    Case{"root(x,3)^7", "x^(7/3)"},
    Case{"(-x)^3", "-x^3"},
    Case{"(-x)^2", "x^2"},
    Case{"(-(a+b))^3", "(-a-b)^3"},
    Case{"(-(x*y))^3", "-(x*y)^3"},
    Case{"i^2", "-1"},
    Case{"i^3", "-i"},
    Case{"i^4", "1"},
    Case{"i^-1", "-i"},
    Case{"0^2", "0"},
    Case{"1^x", "1"},
    Case{"0^x", "0^x"},
    Case{"x^1", "x"},
    Case{"x^0", "1"},
    Case{"x^-2", "1/x^2"},
    Case{"2^-x", "2^(-x)"},
    Case{"root(x,2)", "sqrt(x)"},
    Case{"root(8,3)", "2"},
    Case{"root(x,y)", "root(x,y)"},
    Case{"sqrt(72)", "6*sqrt(2)"}));

// Outside a notebook, a derivative that needs a built-in the engine has no name for (ln) fails
// with 661 instead of stopping the program.
INSTANTIATE_TEST_SUITE_P(UnnamedBuiltins, SimplifyCases, ::testing::Values(
    Case{"pd(x)*2^x", "fail 661"},
    Case{"pd(x)*x^y", "fail 661"}));

// Identities that would change the value for negative or complex names are not applied.
INSTANTIATE_TEST_SUITE_P(BranchSafety, SimplifyCases, ::testing::Values(
    Case{"sqrt(x^2)", "sqrt(x^2)"},
    Case{"(x^2)^(1/2)", "(x^2)^(1/2)"},
    Case{"sqrt(x^3)", "sqrt(x^3)"},
    Case{"sqrt(x)*sqrt(y)", "sqrt(x)*sqrt(y)"},
    Case{"sqrt(2)*sqrt(3)", "sqrt(6)"},
    Case{"sqrt(pi^2)", "pi"},
    Case{"sqrt(x^(4/5))", "root(x,5)^2"},
    Case{"(-x)^(1/2)", "(-x)^(1/2)"},
    Case{"x*(x^2)^(1/2)", "sqrt(x^2)*x"},
    Case{"x*(x^2)^(-1/2)", "x/sqrt(x^2)"},
    Case{"sqrt(x^2)*x", "sqrt(x^2)*x"},
    Case{"x^(1/3)*x^(1/2)", "x^(1/3)*sqrt(x)"},
    Case{"sqrt(x)*x^(1/3)", "x^(1/3)*sqrt(x)"},
    Case{"x^(1/3)*x^(2/3)", "x"},
    Case{"y*(y^4)^(1/4)", "y*(y^4)^(1/4)"},
    Case{"y*sqrt(y^2)", "sqrt(y^2)*y"},
    Case{"(x^(2/3))^(3/2)", "(x^(2/3))^(3/2)"},
    Case{"2*(2^2)^(1/2)", "4"},
    Case{"pi*(pi^2)^(1/2)", "pi^2"}));

// Large and tiny constants keep their value; undefined stays undefined as in Calc.
INSTANTIATE_TEST_SUITE_P(ConstantRange, SimplifyCases, ::testing::Values(
    Case{"10^200", "10^200"},
    Case{"2^1000", "2^1000"},
    Case{"10^(-200)", "1e-200"},
    Case{"x+10^(-200)", "x+1e-200"},
    Case{"x+1e-200", "x+1e-200"},
    Case{"inf-inf", "?"},
    Case{"x+inf-inf", "?"},
    Case{"0^0", "1"}));

// A combined exponent of a root's radicand: the root of b^(-2k) is b^(-k).
INSTANTIATE_TEST_SUITE_P(NegativeEvenExponents, SimplifyCases, ::testing::Values(
    Case{"sqrt(6^(-4))", "1/36"},
    Case{"sqrt((2^(-2))^2)", "1/4"},
    Case{"root(5^(-6),3)", "1/25"},
    Case{"sqrt(x^(-4))", "sqrt(1/x^4)"}));

// Single passes, where later passes would merge the pieces again.
class OnePassCases : public AlgebraTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OnePassCases, GivesOnePassForm) {
  EXPECT_EQ(SimplifyOnce(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Powers, OnePassCases, ::testing::Values(
    Case{"root(x,3)^7", "x^2*root(x,3)"},
    Case{"(-(a+b))^3", "(-a-b)^3"},
    Case{"2.0^0.5", "1.4142135623730951"},
    Case{"paren(x)", "x"},
    Case{"sqrt(x^(-3))", "sqrt(1/x^3)"},
    Case{"sqrt(4^(1/3))", "root(4,6)"},
    Case{"(x^2)^(1/2)", "(x^2)^(1/2)"}));

// Simplify is a fixed point: simplifying its result again changes nothing, also where the
// canonical order has to place powers of a base beside roots of products with it.
TEST_F(AlgebraTest, SimplifyIsIdempotent) {
  for (const char* text :
       {"sqrt(2*y)*y*(x+1)*(-y)^(3/2)", "x*(x^2)^(1/2)", "y*(y^4)^(1/4)",
        "(-y)^(3/2)*sqrt(2*y)*y*(x+1)", "x^(1/3)*x^(1/2)*y", "sqrt(x)*(-x)^(1/2)*x"}) {
    std::string once = Simplify(text);
    EXPECT_EQ(Simplify(once), once) << text;
  }
}

// The linear-text reader reads every number the printer writes, exponent forms included.
TEST_F(AlgebraTest, LinearTextReadsItsOwnNumbers) {
  for (const char* text : {"1e-09", "2.5e+18", "x+1e-200", "1.0715086071862673e+301", "2*e-9"}) {
    ObjHandle e = Parse(text);
    EXPECT_EQ(Print(e), text);
    DisposeObj(e);
  }
}

}  // namespace
}  // namespace zv::test
