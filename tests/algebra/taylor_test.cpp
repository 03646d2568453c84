// Taylor series (x - x^3/6 + x^5/120 prints as (1/120)*x^5-(1/6)*x^3+x): the expansion of each expression form, the dialog's answers, the alerts, and the
// series against the function near the point.
#include "algebra/taylor.h"

#include <cmath>

#include "algebra/computation_steps.h"
#include "algebra/name_list.h"
#include "core/numbers.h"
#include "core/constructors.h"
#include "tests/algebra/calculus_test_support.h"
#include "tests/support/expr_eval.h"

namespace zv::test {
namespace {

class TaylorTest : public CalculusTest {
 protected:
  std::string Expanded(const std::string& text, int terms, const char* point = nullptr) {
    ObjHandle x = Parse("x");
    ObjHandle a = point ? Parse(point) : NewZero();
    ObjHandle e = Parse(text);
    std::string printed;
    int id = RunGuarded([&] {
      e = AutoSimplify(TaylorExpand(e, terms, x, a));
      printed = Print(e);
      DisposeObj(e);
    });
    DisposeObj(x);
    DisposeObj(a);
    return id == 0 ? printed : "fail " + std::to_string(id);
  }
  // The row of a name in the dialog's name list.
  int RowOf(const char* name) {
    BuildNameList(false, true, false, false);
    ObjHandle wanted = Parse(name);
    int found = -1;
    for (int row = 0; row < NameListCount() && found < 0; ++row) {
      ObjHandle listed = NameListItem(row);
      if (Print(listed) == name) found = row;
      DisposeObj(listed);
    }
    DisposeObj(wanted);
    FreeNameList();
    return found;
  }
  // The series TaylorApplyChoosing makes of text, and what it chose.
  std::string AppliedChoosing(const std::string& text, TaylorChoice& choice) {
    const TaylorResult result = TaylorApplyChoosing(Parse(text));
    choice = result.choice;
    std::string printed = Print(result.series);
    DisposeObj(result.series);
    return printed;
  }
  std::string Applied(const std::string& text) {
    ObjHandle e = Parse(text);
    std::string printed;
    int id = RunGuarded([&] {
      e = StepOfComputation(kComputationTaylor)(e);
      printed = Print(e);
      DisposeObj(e);
    });
    return id == 0 ? printed : "fail " + std::to_string(id);
  }
};

TEST_F(TaylorTest, SeriesOfEachForm) {
  struct Case {
    const char* text;
    int terms;
    const char* expected;
  } cases[] = {
      {"sin(x)", 6, "(1/120)*x^5-(1/6)*x^3+x"},
      {"sin(x)", 4, "-((1/6)*x^3)+x"},
      {"x^2+3*x", 4, "x^2+3*x"},      // a low power and a linear term stay
      {"5*cos(x)", 3, "5*(-((1/2)*x^2)+1)"},  // only the factor that holds x
      {"exp(x)", 3, "(1/2)*x^2+x+1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expanded(c.text, c.terms), c.expected) << c.text;
}

// An exact series stays exact past the order where i! and the derivatives leave the range of
// exact integers (13! and up): small fractions stay fractions, others keep the factorial.
TEST_F(TaylorTest, ExactSeriesStaysExactAtHighOrders) {
  struct Case {
    const char* text;
    int terms;
    const char* expected;
  } cases[] = {
      {"ln(1+x)", 16,
       "(1/15)*x^15-(1/14)*x^14+(1/13)*x^13-(1/12)*x^12+(1/11)*x^11-(1/10)*x^10+(1/9)*x^9-"
       "(1/8)*x^8+(1/7)*x^7-(1/6)*x^6+(1/5)*x^5-(1/4)*x^4+(1/3)*x^3-(1/2)*x^2+x"},
      // Past the engine's integers, the coefficient is written over the factorial.
      {"exp(x)", 14,
       "x^13/13!+(1/479001600)*x^12+(1/39916800)*x^11+(1/3628800)*x^10+(1/362880)*x^9+"
       "(1/40320)*x^8+(1/5040)*x^7+(1/720)*x^6+(1/120)*x^5+(1/24)*x^4+(1/6)*x^3+(1/2)*x^2+x+1"},
      {"sin(x)", 16,
       "-(x^15/15!)+x^13/13!-(1/39916800)*x^11+(1/362880)*x^9-(1/5040)*x^7+(1/120)*x^5-"
       "(1/6)*x^3+x"},
      // A function written with decimals keeps them.
      {"ln(1+0.5*x)", 3, "-(0.125*x^2)+0.5*x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expanded(c.text, c.terms), c.expected) << c.text;
}

TEST_F(TaylorTest, SeriesAroundANamedPointApproximatesTheFunction) {
  ObjHandle series = AutoSimplify(TaylorExpand(Parse("exp(x)*sin(x)"), 6, Keep(Parse("x")),
                                               Keep(Parse("c"))));
  for (double h : {0.01, -0.02}) {
    double c = 0.7;
    Complex value = EvalExpr(series, [&](const std::string& name) {
      return Complex(name == "x" ? c + h : c);
    });
    EXPECT_NEAR(value.real(), std::exp(c + h) * std::sin(c + h), 1e-9) << Print(series);
  }
  DisposeObj(series);
}

TEST_F(TaylorTest, DerivativeThatStaysEndsTheSeriesWithAlert741) {
  EXPECT_EQ(Expanded("cos(x*y)", 4), "1");  // y depends on x: no second term
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_NE(host.boxes.back().text.find("can't process this derivative"), std::string::npos);
}

TEST_F(TaylorTest, DialogChoosesVariablePointAndOrder) {
  EXPECT_EQ(Applied("sin(x)"), "sin(x)");  // no answer: Cancel leaves it
  ASSERT_EQ(host.taylorOffered.size(), 1u);
  EXPECT_EQ(host.taylorOffered[0].highestOrder, 3);
  EXPECT_EQ(host.taylorOffered[0].variableRow, RowOf("x"));

  host.AnswerNextTaylor({5, RowOf("x"), false, -1});
  TaylorChoice choice{};
  EXPECT_EQ(AppliedChoosing("sin(x)", choice), "(1/120)*x^5-(1/6)*x^3+x");
  EXPECT_EQ(choice.terms, 6);
  EXPECT_TRUE(choice.variableDecl);
  EXPECT_FALSE(choice.pointDecl);

  host.AnswerNextTaylor({0, RowOf("x"), true, RowOf("c")});  // order 0 is taken as 1
  EXPECT_EQ(AppliedChoosing("exp(x)", choice), "exp(c)*(x-c)+exp(c)");
  EXPECT_EQ(choice.terms, 2);
  EXPECT_TRUE(choice.pointDecl);
}

TEST_F(TaylorTest, BadAnswersAreAskedAgainAndRelationsRefused) {
  host.AnswerNextTaylor({3, -1, false, -1});                   // no variable: 743
  host.AnswerNextTaylor({3, RowOf("x"), true, RowOf("x")});  // point = variable: 742
  EXPECT_EQ(Applied("sin(x)"), "sin(x)");
  EXPECT_EQ(host.taylorOffered.size(), 3u);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_NE(host.boxes[0].text.find("choose a variable"), std::string::npos);
  EXPECT_NE(host.boxes[1].text.find("expansion point"), std::string::npos);
  EXPECT_EQ(Applied("sin(x)=y"), "fail 740");
  EXPECT_EQ(ClampTaylorOrder(-4), 1);
  EXPECT_EQ(ClampTaylorOrder(150), 99);
}

TEST_F(TaylorTest, ReplayUsesTheRecordedChoiceWithoutAsking) {
  ObjHandle x = Keep(Parse("x"));
  ObjHandle e = TaylorStep(Parse("cos(x)"), 3, x, kNoObj);
  EXPECT_EQ(Print(e), "-((1/2)*x^2)+1");
  DisposeObj(e);
  EXPECT_TRUE(host.taylorOffered.empty());
}

}  // namespace
}  // namespace zv::test
