#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

class SimplifyCases : public AlgebraTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SimplifyCases, GivesCanonicalForm) {
  EXPECT_EQ(Simplify(GetParam().input), GetParam().expected) << GetParam().input;
}

// Exponents and coefficients at the ends of the integer range: exact while they fit, then
// inexact, never wrapped, and quick (a loop as long as an exponent would take seconds).
INSTANTIATE_TEST_SUITE_P(Boundaries, SimplifyCases,
                         ::testing::Values(TextCase{"1/2^2147483647/0", "?"},
                                           TextCase{"x^2147483647*x", "x^2147483648.0"},
                                           TextCase{"x^(-2147483647)/x", "1/x^2147483648.0"},
                                           TextCase{"x^(-2147483647)/x^2", "1/x^2147483649.0"},
                                           TextCase{"2147483647*x+x", "2147483648.0*x"},
                                           TextCase{"(-2147483647-1)*x-x", "-(2147483649.0*x)"},
                                           TextCase{"[1,2;3,4]_(-2147483647-1)", "fail 726"},
                                           TextCase{"[1,2;3,4]_[1,-2147483647-1]", "fail 726"},
                                           TextCase{"x^(2147483647/2)*x^(1/2)", "x^1073741824"}));

// Roots of constants: the real root of a negative base where there is one, as Calc gives it, and
// the square factors 4 and 9 out of an integer's square root alone as inside products.
INSTANTIATE_TEST_SUITE_P(
    ConstantRoots, SimplifyCases,
    ::testing::Values(TextCase{"root(-8,3)", "-2"}, TextCase{"(-8)^(1/3)", "-2"},
                      TextCase{"(-8)^(2/3)", "4"}, TextCase{"(-32)^(1/5)", "-2"},
                      TextCase{"root(-27,3)*x", "-(3*x)"}, TextCase{"sqrt(8)", "2*sqrt(2)"},
                      TextCase{"sqrt(36)", "6"}, TextCase{"sqrt(50)", "sqrt(50)"},
                      TextCase{"sqrt(7)", "sqrt(7)"}));

// Sums and products: collecting, folding numbers, canonical order.
INSTANTIATE_TEST_SUITE_P(
    SumsAndProducts, SimplifyCases,
    ::testing::Values(TextCase{"x+2*x", "3*x"}, TextCase{"x-x", "0"},
                      TextCase{"1/2+1/3+x", "x+5/6"}, TextCase{"-(a+b)", "-a-b"},
                      TextCase{"2*x*3", "6*x"}, TextCase{"x*x^2", "x^3"}, TextCase{"0*x", "0"},
                      TextCase{"x/x", "1"}, TextCase{"(2/3)*x/y", "2*x/(3*y)"},
                      TextCase{"3*i+2+x", "x+2+3*i"}, TextCase{"y+x", "x+y"},
                      TextCase{"x+x^2", "x^2+x"}, TextCase{"x^2+x^3", "x^3+x^2"},
                      TextCase{"x*y*x", "x^2*y"}, TextCase{"2*sqrt(72)", "12*sqrt(2)"},
                      TextCase{"sqrt(72)*x", "6*sqrt(2)*x"}, TextCase{"1/sqrt(3)", "(1/3)*sqrt(3)"},
                      TextCase{"1/i", "-i"}, TextCase{"B*A", "B*A"}, TextCase{"B*2*A", "2*B*A"},
                      TextCase{"(1:3)+1", "2:4"}, TextCase{"(1:3)+x", "(1:3)+x"}));

// Like terms whose coefficients are fractions or whole numbers: the sum writes the merged
// coefficient into the records a term came with where it keeps their kind, and builds it anew
// where it changes kind (a fraction to a whole number, 1 or 0, or back).
INSTANTIATE_TEST_SUITE_P(
    MergedCoefficients, SimplifyCases,
    ::testing::Values(TextCase{"1/2*x+1/3*x", "(5/6)*x"}, TextCase{"1/2*x*y+1/3*x*y", "(5/6)*x*y"},
                      TextCase{"1/2*x*y+3/2*x*y", "2*x*y"}, TextCase{"1/2*x^2+3/2*x^2", "2*x^2"},
                      TextCase{"1/2*x+1/2*x+y", "x+y"}, TextCase{"2*x*y+1/2*x*y", "(5/2)*x*y"},
                      TextCase{"3*x+1/2*x", "(7/2)*x"}, TextCase{"-1/2*x*y+1/3*x*y", "-((1/6)*x*y)"},
                      TextCase{"-1/6*x^2-1/6*x^2+z", "-((1/3)*x^2)+z"}, TextCase{"3/4*y-3/4*y+z", "z"},
                      TextCase{"2/3*y*z-1/6*x*y*z+1/3*y*z", "y*z-(1/6)*x*y*z"}));

// Powers and roots.
INSTANTIATE_TEST_SUITE_P(
    Powers, SimplifyCases,
    ::testing::Values(TextCase{"2^3", "8"}, TextCase{"2^(1/2)", "sqrt(2)"},
                      TextCase{"(x^2)^3", "x^6"}, TextCase{"sqrt(x)^4", "x^2"},
                      TextCase{"root(x,3)^6", "x^2"}, TextCase{"root(x,3)^7", "x^(7/3)"},
                      TextCase{"(-x)^3", "-x^3"}, TextCase{"(-x)^2", "x^2"},
                      TextCase{"(-(a+b))^3", "(-a-b)^3"}, TextCase{"(-(x*y))^3", "-(x*y)^3"},
                      TextCase{"i^2", "-1"}, TextCase{"i^3", "-i"}, TextCase{"i^4", "1"},
                      TextCase{"i^-1", "-i"}, TextCase{"0^2", "0"}, TextCase{"1^x", "1"},
                      TextCase{"0^x", "0^x"}, TextCase{"x^1", "x"}, TextCase{"x^0", "1"},
                      TextCase{"x^-2", "1/x^2"}, TextCase{"2^-x", "2^(-x)"},
                      TextCase{"root(x,2)", "sqrt(x)"}, TextCase{"root(8,3)", "2"},
                      TextCase{"root(x,y)", "root(x,y)"}, TextCase{"sqrt(72)", "6*sqrt(2)"}));

// Outside a notebook, a derivative that needs a built-in the engine has no name for (ln) fails
// with 661 instead of stopping the program.
INSTANTIATE_TEST_SUITE_P(UnnamedBuiltins, SimplifyCases,
                         ::testing::Values(TextCase{"pd(x)*2^x", "fail 661"},
                                           TextCase{"pd(x)*x^y", "fail 661"}));

// Identities that would change the value for negative or complex names are not applied.
INSTANTIATE_TEST_SUITE_P(
    BranchSafety, SimplifyCases,
    ::testing::Values(
        TextCase{"sqrt(x^2)", "sqrt(x^2)"}, TextCase{"(x^2)^(1/2)", "(x^2)^(1/2)"},
        TextCase{"sqrt(x^3)", "sqrt(x^3)"}, TextCase{"sqrt(x)*sqrt(y)", "sqrt(x)*sqrt(y)"},
        TextCase{"sqrt(2)*sqrt(3)", "sqrt(6)"}, TextCase{"sqrt(pi^2)", "pi"},
        TextCase{"sqrt(x^(4/5))", "root(x,5)^2"}, TextCase{"(-x)^(1/2)", "(-x)^(1/2)"},
        TextCase{"x*(x^2)^(1/2)", "sqrt(x^2)*x"}, TextCase{"x*(x^2)^(-1/2)", "x/sqrt(x^2)"},
        TextCase{"sqrt(x^2)*x", "sqrt(x^2)*x"}, TextCase{"x^(1/3)*x^(1/2)", "x^(1/3)*sqrt(x)"},
        TextCase{"sqrt(x)*x^(1/3)", "x^(1/3)*sqrt(x)"}, TextCase{"x^(1/3)*x^(2/3)", "x"},
        TextCase{"y*(y^4)^(1/4)", "y*(y^4)^(1/4)"}, TextCase{"y*sqrt(y^2)", "sqrt(y^2)*y"},
        TextCase{"(x^(2/3))^(3/2)", "(x^(2/3))^(3/2)"}, TextCase{"2*(2^2)^(1/2)", "4"},
        TextCase{"pi*(pi^2)^(1/2)", "pi^2"}));

// Large and tiny constants keep their value; undefined stays undefined as in Calc.
INSTANTIATE_TEST_SUITE_P(
    ConstantRange, SimplifyCases,
    ::testing::Values(TextCase{"10^200", "10^200"}, TextCase{"2^1000", "2^1000"},
                      TextCase{"10^(-200)", "1e-200"}, TextCase{"x+10^(-200)", "x+1e-200"},
                      TextCase{"x+1e-200", "x+1e-200"}, TextCase{"inf-inf", "?"},
                      TextCase{"x+inf-inf", "?"}, TextCase{"0^0", "1"}));

// A combined exponent of a root's radicand: the root of b^(-2k) is b^(-k).
INSTANTIATE_TEST_SUITE_P(NegativeEvenExponents, SimplifyCases,
                         ::testing::Values(TextCase{"sqrt(6^(-4))", "1/36"},
                                           TextCase{"sqrt((2^(-2))^2)", "1/4"},
                                           TextCase{"root(5^(-6),3)", "1/25"},
                                           TextCase{"sqrt(x^(-4))", "sqrt(1/x^4)"}));

// Single passes, where later passes would merge the pieces again.
class OnePassCases : public AlgebraTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(OnePassCases, GivesOnePassForm) {
  EXPECT_EQ(SimplifyOnce(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Powers, OnePassCases,
                         ::testing::Values(TextCase{"root(x,3)^7", "x^2*root(x,3)"},
                                           TextCase{"(-(a+b))^3", "(-a-b)^3"},
                                           TextCase{"2.0^0.5", "1.4142135623730951"},
                                           TextCase{"paren(x)", "x"},
                                           TextCase{"sqrt(x^(-3))", "sqrt(1/x^3)"},
                                           TextCase{"sqrt(4^(1/3))", "root(4,6)"},
                                           TextCase{"(x^2)^(1/2)", "(x^2)^(1/2)"}));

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
