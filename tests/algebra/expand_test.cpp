// Expand and MiniExpand: multiplying out, powers of sums with the Big Expand question,
// summations written out, vector products; the merged and the sparse products against the
// unmerged cross product.
#include "algebra/expand.h"

#include <cmath>
#include <complex>
#include <regex>

#include "algebra/equiv.h"
#include "algebra/questions.h"
#include "algebra/sparse_poly.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/calculated_value.h"

namespace zv::test {
namespace {

class ExpandTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    RememberedBigExpandAnswers().expand = 0;
    // Summation variables take values while an iteration is written out.
    for (const char* name : {"k", "n", "c"})
      DeclareKnowledge(DeclareTestName(name, kKindVariable), kClassVariable);
  }
  void TearDown() override {
    ClearKnowledge();
    AlgebraTest::TearDown();
  }
  std::string Expand(const std::string& text) { return Run(text, ExpandStep); }
  std::string MiniExpand(const std::string& text) { return Run(text, MiniExpandStep); }
  // The text with infinite ends made finite and n, c and x given values, calculated.
  static std::complex<double> CalculatedWithValues(const std::string& text) {
    std::string finite = std::regex_replace(text, std::regex("\\binf\\b"), "300");
    finite = std::regex_replace(finite, std::regex("\\bn\\b"), "7");
    finite = std::regex_replace(finite, std::regex("\\bc\\b"), "3");
    return CalculatedValue(Parse(std::regex_replace(finite, std::regex("\\bx\\b"), "0.5")));
  }
  static int Summations(const std::string& text) {
    int count = 0;
    for (size_t at = text.find("sum("); at != std::string::npos; at = text.find("sum(", at + 1))
      ++count;
    return count;
  }
  // Expands input, expecting that many summations in the result and, unless it failed, the
  // value of the input; returns the result.
  std::string ExpectExpandedValue(const std::string& input, int summations) {
    const std::string expanded = Expand(input);
    EXPECT_EQ(Summations(expanded), summations) << input << " expands to " << expanded;
    if (expanded.rfind("fail", 0) == 0) return expanded;
    const std::complex<double> want = CalculatedWithValues(input);
    const std::complex<double> got = CalculatedWithValues(expanded);
    EXPECT_TRUE(std::isfinite(want.real())) << input;
    EXPECT_NEAR(got.real(), want.real(), 1e-9 * std::abs(want.real()))
        << input << " expands to " << expanded;
    return expanded;
  }
};

class ExpandCases : public ExpandTest, public ::testing::WithParamInterface<TextCase> {};

// The expected form is given as the simplifier writes it.
TEST_P(ExpandCases, MultipliesOut) {
  DeclareTestName("log", kKindFunction, kBuiltinLog);
  std::string expected = GetParam().expected;
  if (expected.rfind("fail", 0) != 0) expected = Simplify(expected);
  EXPECT_EQ(Expand(GetParam().input), expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Products, ExpandCases,
    ::testing::Values(TextCase{"(a+b)^2", "a^2+2*a*b+b^2"}, TextCase{"(x+1)*(x-1)", "x^2-1"},
                      TextCase{"x^3*(x+1)", "x^4+x^3"}, TextCase{"x^50*(x+1)", "x^51+x^50"},
                      TextCase{"(a+b)*(c+u)", "a*c+a*u+b*c+b*u"}, TextCase{"2*(x+y)", "2*x+2*y"},
                      TextCase{"(a+b)^9-(a+b)^9", "0"}, TextCase{"(x*y)^3", "x^3*y^3"},
                      TextCase{"(x/y)^2", "x^2/y^2"}, TextCase{"2^10", "1024"},
                      TextCase{"(x+y)/z", "x/z+y/z"},
                      TextCase{"sin((a+b)*(c+u))", "sin(a*c+a*u+b*c+b*u)"},
                      TextCase{"log(a*b*c)", "log(a)+log(b)+log(c)"},
                      TextCase{"log(M*a)", "log(M*a)"},
                      // 0.5 times 2 is the integer 1, as the simplifier makes it.
                      TextCase{"(0.5*x+y)*(2*x+3*y^3)", "x^2+1.5*x*y^3+2*x*y+3*y^4"}));

INSTANTIATE_TEST_SUITE_P(
    Iterations, ExpandCases,
    ::testing::Values(TextCase{"sum(k,1,3)*k^2", "14"}, TextCase{"sum(k,1,3)*x^k", "x^3+x^2+x"},
                      TextCase{"sum(k=1:3)*k*x", "6*x"}, TextCase{"sum(k,1,n)*5", "5*n"},
                      TextCase{"iprod(x+k,k,1,2)", "(x+1)*(x+2)"}, TextCase{"sum(k,3,1)*k", "0"}));

// A summation over infinitely many terms is never split into one summation per term of its
// summand: the parts may each diverge (1/k − 1/(k+1) into Σ1/k − Σ1/(k+1), ∞ − ∞). It stays one
// summation of the same series, whose partial sums are those of the input; over finitely many
// terms the split stays.
TEST_F(ExpandTest, InfiniteSummationsAreNotSplitIntoTheirTerms) {
  const struct {
    const char* input;
    int summations;  // in the expanded result
  } cases[] = {
      {"sum(k,1,inf)*(1/(k*(k+1)))", 1},   {"sum(k,1,inf)*(1/k-1/(k+1))", 1},
      {"sum(k,1,inf)*(k/(k+1)^3)", 1},     {"sum(k,-inf,-1)*(1/(k*(k-1)))", 1},
      {"sum(k,1,inf)*2*(1/k-1/(k+1))", 1}, {"x*sum(k,0,inf)*(x^k+(-x)^k)", 1},
      {"sum(k,1,n)*(1/(k*(k+1)))", 2},     {"sum(k,1,n)*(k^2+k)", 2},
  };
  for (const auto& c : cases) ExpectExpandedValue(c.input, c.summations);
}

// A term of the summand free of the summation variable is summed at once, as that term times the
// number of terms; it is never left as a summation with nothing to sum.
TEST_F(ExpandTest, ConstantTermsOfASummandAreSummed) {
  const struct {
    const char* input;
    int summations;  // in the expanded result
  } cases[] = {
      {"sum(k,1,n)*(k+1)", 1},
      {"sum(k,1,n)*(2*k+3)", 1},
      {"sum(k,2,n)*(k-5)", 1},
      {"sum(k,1,n)*2*(k^2+1)", 1},
      {"sum(k,0,n)*(x^k+1)", 1},
      {"sum(k,0,n)*(3-2*k^3)", 1},
      // c is a variable that may change with k: its term stays a summation.
      {"sum(k,1,n)*(k+c)", 2},
      {"iprod(3,k,2,n)", 0},
      {"iprod(k+1,k,1,n)", 0},
  };
  for (const auto& c : cases)
    EXPECT_NE(ExpectExpandedValue(c.input, c.summations).rfind("fail", 0), 0u) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, ExpandCases,
    ::testing::Values(
        TextCase{"[1,2;3,4]+3", "[4,2;3,7]"}, TextCase{"[1,2,3;4,5,6]+3", "[1,2,3;4,5,6]+3"},
        TextCase{"3+[1,2,3;4,5,6]", "3+[1,2,3;4,5,6]"}, TextCase{"[1,2]+[3,4]", "[4,6]"},
        TextCase{"[a,b]^2", "[a,b]^2"}, TextCase{"dot([a,b,c],[x,y,z])", "a*x+b*y+c*z"},
        TextCase{"cross([1,0,0],[0,1,0])", "[0,0,1]"}, TextCase{"cross([a,b],[c,d])", "a*d-b*c"},
        TextCase{"dot([a,b],[x,y,z])", "fail 698"}, TextCase{"cross([a,b],[x,y,z])", "fail 699"},
        TextCase{"(A*B)^(-2)", "B^(-1)*A^(-1)*B^(-1)*A^(-1)"},
        TextCase{"adj([a,b;c,u])", "[adj(a),adj(c);adj(b),adj(u)]"},
        TextCase{"integral([x,1])", "[integral(x),integral(1)]"},
        TextCase{"abs([1,2,3;4,5,6])", "fail 714"}));

INSTANTIATE_TEST_SUITE_P(
    RootsAndAbsoluteValues, ExpandCases,
    ::testing::Values(TextCase{"sqrt(a*b)", "sqrt(a)*sqrt(b)"},
                      TextCase{"root(a*b*c,3)", "root(a,3)*root(b,3)*root(c,3)"},
                      TextCase{"sqrt(a*(b*c))", "sqrt(a)*sqrt(b)*sqrt(c)"},
                      TextCase{"abs(a*b)", "abs(a)*abs(b)"}, TextCase{"abs(a/b)", "abs(a)/abs(b)"},
                      TextCase{"abs(a^3)", "abs(a)^3"}, TextCase{"abs(a+b)", "abs(a+b)"}));

TEST_F(ExpandTest, MiniExpandRewritesOnlyTheTopLevel) {
  EXPECT_EQ(MiniExpand("(a+b)*(c+u)"), Simplify("a*c+a*u+b*c+b*u"));
  EXPECT_EQ(MiniExpand("sin((a+b)*(c+u))"), "sin((a+b)*(c+u))");
}

TEST_F(ExpandTest, SmallPowersOfSumsAreExpandedWithoutAsking) {
  EXPECT_EQ(Expand("(a+b)^3"), Simplify("a^3+3*a^2*b+3*a*b^2+b^3"));
  EXPECT_TRUE(host.dialogsShown.empty());
}

TEST_F(ExpandTest, BigPowersAskFirstAndNoKeepsThePower) {
  EXPECT_EQ(Expand("(a+b+c+u+v)^4"), "(a+b+c+u+v)^4");
  ASSERT_EQ(host.dialogsShown.size(), 1u);
  EXPECT_EQ(host.dialogsShown[0], 4111);
}

TEST_F(ExpandTest, DontAskAgainRemembersTheAnswer) {
  host.AnswerNextBigExpand(0, true);
  EXPECT_EQ(Expand("(a+b+c+u+v)^4"), "(a+b+c+u+v)^4");
  EXPECT_EQ(Expand("(a+b+c+u+v)^4"), "(a+b+c+u+v)^4");
  EXPECT_EQ(host.dialogsShown.size(), 1u);
  RememberedBigExpandAnswers().expand = 0;
  host.AnswerNextBigExpand(1, true);
  EXPECT_EQ(Expand("(x+y)^2*(x+y)^3*(a+b)^60"), Expand("(x+y)^5*(a+b)^60"));
  EXPECT_EQ(host.dialogsShown.size(), 2u);
}

TEST_F(ExpandTest, PowersUpTo199AreMultipliedOut) {
  host.AnswerNextBigExpand(1, true);
  ObjHandle e = Parse("(a+b)^199");
  ASSERT_EQ(RunGuarded([&] { e = ExpandStep(e); }), 0);
  EXPECT_EQ(TypeOf(e), '+');
  EXPECT_EQ(ChildCount(e), 200);
  DisposeObj(e);
  EXPECT_EQ(Expand("(a+b)^200"), "(a+b)^200");
}

// Each level of sin(...) costs two dispatches: within the budget of 100 the innermost product
// is multiplied out, beyond it the rewrite stops descending.
TEST_F(ExpandTest, TheDispatchBudgetBoundsTheDescent) {
  auto nested = [](int depth) {
    std::string text = "(a+b)*(c+u)";
    for (int k = 0; k < depth; ++k) text = "sin(" + text + ")";
    return text;
  };
  auto within = [&](int depth, const std::string& inner) {
    std::string text = inner;
    for (int k = 0; k < depth; ++k) text = "sin(" + text + ")";
    return text;
  };
  EXPECT_EQ(Expand(nested(10)), within(10, Simplify("a*c+a*u+b*c+b*u")));
  EXPECT_EQ(Expand(nested(60)), Simplify(nested(60)));
}

TEST_F(ExpandTest, UnsupportedRecordsRaiseAnAlertInsteadOfStopping) {
  ObjHandle prop = NewObj('A', SlotsSize(1));
  int id = RunGuarded([&] { ExpandObj(prop); });
  EXPECT_EQ(id, kErrUnimplemented);
  DisposeObj(prop);
}

// The three ways to multiply two sums give the same expression, term for term.
class ProductPaths : public ExpandTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ProductPaths, SparseMergedAndCrossProductAgree) {
  ObjHandle left = Parse(GetParam().input), right = Parse(GetParam().expected);
  left = AutoSimplify(left);
  right = AutoSimplify(right);
  ObjHandle both[2] = {left, right};
  ObjHandle sparse = SparseProduct(both, 2);
  ASSERT_TRUE(sparse) << GetParam().input;
  SetAutoSimplify(false);
  ObjHandle cross = MultiplyOut(DupObj(left), DupObj(right));
  SetAutoSimplify(true);
  // The general path: the same sums with a factor the sparse path does not take.
  ObjHandle merged = MultiplyOut(DupObj(left), DupObj(right));
  // As an Expand step ends: simplified until nothing changes.
  cross = AutoSimplify(cross);
  merged = AutoSimplify(merged);
  EXPECT_TRUE(ExprEqual(sparse, cross)) << Print(sparse) << " vs " << Print(cross);
  EXPECT_TRUE(ExprEqual(sparse, merged)) << Print(sparse) << " vs " << Print(merged);
  ObjHandle again = AutoSimplify(DupObj(sparse));
  EXPECT_TRUE(ExprEqual(sparse, again)) << Print(sparse) << " simplifies to " << Print(again);
  DisposeObj(again);
  DisposeObj(left);
  DisposeObj(right);
  DisposeObj(sparse);
  DisposeObj(cross);
  DisposeObj(merged);
}

INSTANTIATE_TEST_SUITE_P(Polynomials, ProductPaths,
                         ::testing::Values(TextCase{"x+1", "x-1"}, TextCase{"1+x+y+z", "1+x+y+z"},
                                           TextCase{"x^2*y-3*y+7", "2*x*y^3+x-5"},
                                           TextCase{"a-b", "a+b"}, TextCase{"2.5*x+y", "x-y"},
                                           TextCase{"x^3+3*x^2*y+3*x*y^2+y^3", "x^2-2*x*y+y^2"},
                                           // Coefficients beyond the 32-bit integers, both signs.
                                           TextCase{"65536*x^2-3*x*y+65536", "65536*x-y-1"}));

TEST_F(ExpandTest, MergedProductsAreNotLimitedByTheCrossProduct) {
  // 200 × 200 products, far beyond one node's 32,000 children, merge to 399 terms.
  std::string a = "x", b = "x";
  for (int k = 1; k < 200; ++k) {
    a += "+x^" + std::to_string(k + 1);
    b += "+2*x^" + std::to_string(k + 1);
  }
  ObjHandle left = AutoSimplify(Parse(a)), right = AutoSimplify(Parse(b));
  ObjHandle product = kNoObj;
  int id = RunGuarded([&] { product = MultiplyOut(left, right); });
  EXPECT_EQ(id, 0);
  EXPECT_EQ(ChildCount(product), 399);
  DisposeObj(product);
  SetAutoSimplify(false);
  left = Parse(a);
  right = Parse(b);
  id = RunGuarded([&] { product = MultiplyOut(left, right); });
  EXPECT_EQ(id, kErrExpressionTooLarge);
}

}  // namespace
}  // namespace zv::test
