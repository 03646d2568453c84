// Polynomial factoring: the table of factorisations, the questions about the cubic and quartic
// formulas answered by the host, and products of factors that give the polynomial back.
#include "algebra/poly_factor.h"

#include <random>
#include <string>

#include "algebra/expand.h"
#include "algebra/questions.h"
#include "numeric/expr_checks.h"
#include "core/owned_obj.h"
#include "tests/algebra/poly_test_support.h"

namespace zv::test {
namespace {

class FactorPolyTest : public PolyTest {
 protected:
  // Factors the polynomial and checks that the factors multiply back to it; returns the
  // factorisation in canonical form.
  std::string FactorText(const std::string& text) {
    ObjHandle e = Parse(text);
    EXPECT_TRUE(FindPolyVar(e)) << text;
    ObjHandle f = FactorPolynomial(DupObj(e));
    std::mt19937 rng(11);
    ExpectSameFunction(e, f, rng);
    DisposeObj(e);
    return Canonical(f);
  }
  // The coefficient list of a copy of e, kept until the test ends.
  ObjHandle CoeffListOf(ObjHandle e) {
    lists_.reset(CoeffList(DupObj(e)));
    return lists_.get();
  }
  void TearDown() override {
    lists_.reset(kNoObj);
    PolyTest::TearDown();
  }
  OwnedObj lists_;
};

struct FactorCase {
  const char* input;
  const char* expected;
};

class FactorCases : public FactorPolyTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(FactorCases, FactorWithoutQuestions) {
  EXPECT_EQ(FactorText(GetParam().input), GetParam().expected);
  EXPECT_TRUE(host.dialogsShown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FactorCases,
    ::testing::Values(
        FactorCase{"x^2-1", "(x+1)*(x-1)"}, FactorCase{"x^2+1", "(x+i)*(x-i)"},
        FactorCase{"3*x^2-3", "3*(x+1)*(x-1)"},
        FactorCase{"x^3-1", "(x-1)*(x+1/2+(1/2)*sqrt(3)*i)*(x+1/2-(1/2)*sqrt(3)*i)"},
        FactorCase{"x^4-1", "(x+1)*(x-1)*(x+i)*(x-i)"},
        // repeated roots split off first; exact roots only where they verify
        FactorCase{"x^3-7*x^2-5*x+75", "(x-5)^2*(x+3)"},
        FactorCase{"x^5+21*x^4+148*x^3+364*x^2+147*x+343", "(x+7)^3*(x+i)*(x-i)"},
        FactorCase{"x^5-x^2", "x^2*(x-1)*(x+1/2+(1/2)*sqrt(3)*i)*(x+1/2-(1/2)*sqrt(3)*i)"},
        FactorCase{"x^5-9*x", "x*(x+sqrt(3))*(x-sqrt(3))*(x+sqrt(3)*i)*(x-sqrt(3)*i)"},
        // rational roots of cubics found before any formula is offered
        FactorCase{"x^3+x", "x*(x+i)*(x-i)"},
        FactorCase{"6*x^3-11*x^2+6*x-1", "6*(x-1)*(x-1/3)*(x-1/2)"},
        // (x-1)^3 (x-2)^2 multiplied out.
        FactorCase{"x^5-7*x^4+19*x^3-25*x^2+16*x-4", "(x-2)^2*(x-1)^3"},
        FactorCase{"x^2-2*x+1", "(x-1)^2"},
        // rational roots of higher degrees found exactly, also repeated ones whose
        // numeric roots would miss them: (x+4)^2 (x+7)^3 (x^2+9), (x-1)...(x-9)
        FactorCase{"x^7+29*x^6+340*x^5+2116*x^4+8075*x^3+22183*x^2+45864*x+49392",
                   "(x+7)^3*(x+4)^2*(x+3*i)*(x-3*i)"},
        FactorCase{"x^9-45*x^8+870*x^7-9450*x^6+63273*x^5-269325*x^4+723680*x^3-"
                   "1172700*x^2+1026576*x-362880",
                   "(x-9)*(x-8)*(x-7)*(x-6)*(x-5)*(x-4)*(x-3)*(x-2)*(x-1)"}));

TEST_F(FactorPolyTest, CubicFormulaWhenTheHostSaysYes) {
  host.AnswerNextBigExpand(kBigExpandYes);
  std::string text = FactorText("x^3-2");
  EXPECT_NE(text.find("2^(1/3)"), std::string::npos) << text;
  EXPECT_EQ(host.dialogsShown, std::vector<int>{kBigExpandDialog});
}

// Cardano's formula where the discriminant vanishes and two roots are 0: the roots are measured
// against the polynomial near 0 without dividing by terms that vanish there.
TEST_F(FactorPolyTest, CubicFormulaWithADoubleRootAtZero) {
  host.AnswerNextBigExpand(kBigExpandYes);
  std::string text = FactorText("x^3+3*x^2");
  EXPECT_EQ(text.find("x^3"), std::string::npos) << text;
}

TEST_F(FactorPolyTest, CubicLeftWholeWhenTheHostSaysNo) {
  host.AnswerNextBigExpand(kBigExpandNo);
  EXPECT_EQ(FactorText("x^3-2"), "x^3-2");
}

TEST_F(FactorPolyTest, CubicNumericallyWhenAsked) {
  host.AnswerNextBigExpand(kBigExpandNumerically);
  std::string text = FactorText("x^3-2");
  EXPECT_NE(text.find("1.25992104989"), std::string::npos) << text;
}

TEST_F(FactorPolyTest, QuarticFormulas) {
  host.AnswerNextBigExpand(kBigExpandYes);
  std::string text = FactorText("x^4-2");
  EXPECT_EQ(host.dialogsShown.size(), 1u);
  EXPECT_EQ(text.find("x^4"), std::string::npos) << text;
  host.AnswerNextBigExpand(kBigExpandYes);
  text = FactorText("x^4+3*x+5");
  EXPECT_EQ(text.find("x^4"), std::string::npos) << text;
  // A real coefficient makes the formulas numeric.
  host.AnswerNextBigExpand(kBigExpandYes);
  text = FactorText("x^4+0.5*x^3+3*x+5");
  EXPECT_EQ(text.find("sqrt"), std::string::npos) << text;
}

TEST_F(FactorPolyTest, QuinticWithoutRationalRootsFactorsNumerically) {
  std::string text = FactorText("x^5-x-1");
  EXPECT_TRUE(host.dialogsShown.empty());
  EXPECT_NE(text.find("x-1.16730397826"), std::string::npos) << text;
}

// Products of random linear factors with small integer roots, multiplied out, factor back into
// linear factors whose product is the polynomial.
TEST_F(FactorPolyTest, ExpandedProductsFactorBack) {
  // The formulas always wanted, as after "Don't Ask Again".
  BigExpandAnswers& answers = RememberedBigExpandAnswers();
  answers.cubic = answers.quartic = kBigExpandYes;
  std::mt19937 rng(5);
  for (int trial = 0; trial < 40; ++trial) {
    int n = 2 + static_cast<int>(rng() % 5);
    std::string product;
    for (int k = 0; k < n; ++k) {
      if (k > 0) product += "*";
      // Roots other than 0: Factor takes powers of x out as a common factor first.
      int root = static_cast<int>(rng() % 6) - 3;
      product += "(x-(" + std::to_string(root >= 0 ? root + 1 : root) + "))";
    }
    SetAutoSimplify(true);
    ObjHandle expanded = ExpandStep(Parse(product));
    SetAutoSimplify(false);
    std::string text = Print(expanded);
    DisposeObj(expanded);
    SCOPED_TRACE(product + " = " + text);
    ObjHandle e = Parse(text);
    ASSERT_TRUE(FindPolyVar(e));
    ObjHandle f = FactorPolynomial(DupObj(e));
    ExpectSameFunction(e, f, rng);
    // Every factor linear, or a power of a linear one.
    for (int k = 0; k < (IsType(f, '*') ? ChildCount(f) : 1); ++k) {
      ObjHandle factor = IsType(f, '*') ? ChildAt(f, k) : f;
      if (IsType(factor, '^')) factor = ChildAt(factor, 0);
      EXPECT_LE(PolyTerms(CoeffListOf(factor)), 2) << Print(f);
    }
    DisposeObj(e);
    DisposeObj(f);
  }
  answers.cubic = answers.quartic = 0;
}

}  // namespace
}  // namespace zv::test
