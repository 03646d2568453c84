// Transformation rules in a notebook: Simplify rules applied and recorded, Expand rules read
// backwards by Collect, the innermost theory first, the Transform chooser, Make Rule.
#include "algebra/rules.h"

#include "algebra/collect.h"
#include "algebra/expand.h"
#include "algebra/pattern.h"
#include "algebra/questions.h"
#include "algebra/simp.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/rule_record.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "numeric/contingencies.h"
#include "numeric/value_stack.h"
#include "tests/core/notebook_test_support.h"
#include "tests/support/test_comment.h"

namespace zv::test {
namespace {

// Rules come into force through the current theory, and their use is recorded outside the
// expression, as contingencies. Both last beyond a single call, as do pattern bindings, so each
// test starts at the notebook's root with no contingencies, and TearDown clears all three.
class RulesTest : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    ASSERT_TRUE(AllocValueStack());
    SetAutoSimplify(true);
    SetCurrentTheory(Root());
    ClearContingencies();
  }
  void TearDown() override {
    ResetPatternBindings();
    ClearContingencies();
    // Cleared before the base class takes the notebook down, so that the current theory does not
    // go on naming an object in it.
    SetCurrentTheory(kNoObj);
    ResetTestNames();
    FreeValueStack();
    NotebookTest::TearDown();
  }

  // The rule goes in as the container's last child, so rules stand in the order they were added;
  // the chooser tests count on that order.
  ObjHandle AddRule(ObjHandle container, const char* left, const char* right, int computation) {
    ObjHandle rule = NewUserRule(Parse(left), Parse(right));
    SetRuleComputation(rule, computation);
    InsertChild(container, ChildCount(container), rule);
    return rule;
  }

  // The step takes over the parsed expression and returns what replaces it, so the result is the
  // one handle to dispose of.
  std::string Run(const char* text, ObjHandle (*step)(ObjHandle)) {
    ObjHandle e = step(Parse(text));
    std::string printed = Print(e);
    DisposeObj(e);
    return printed;
  }

  bool Recorded(ObjHandle rule) {
    for (ObjHandle c : RecordedContingencies())
      if (c == rule) return true;
    return false;
  }
};

TEST_F(RulesTest, SimplifyRulesApplyAndBecomeContingencies) {
  ObjHandle rule = AddRule(Root(), "sin(`q)^2+cos(`q)^2", "1", kRuleSimplify);
  EXPECT_EQ(Run("sin(t)^2+cos(t)^2", AutoSimplify), "1");
  EXPECT_TRUE(Recorded(rule));
  EXPECT_EQ(Run("sin(t)^2+cos(u)^2", AutoSimplify), Run("sin(t)^2+cos(u)^2", AutoSimplify));
}

// A sum in simplified form normally ends AutoSimplify's passes; with Simplify rules in force each
// pass applies them again.
TEST_F(RulesTest, SimplifyRulesKeepEveryPassOfAutoSimplify) {
  // The right side contains the left side again, so a further pass finds a new x^2 to double: one
  // pass gives 2*x^2, and a second goes beyond it.
  AddRule(Root(), "x^2", "2*x^2", kRuleSimplify);
  EXPECT_EQ(Run("x^2+y", SimpOne), "2*x^2+y");
  EXPECT_NE(Run("x^2+y", AutoSimplify), "2*x^2+y");
}

TEST_F(RulesTest, ExpandRulesRunForwardInExpandAndBackwardInCollect) {
  // Forward, `p takes x*y and f(x*y) becomes g(x*y)+1; backward, g(x)+1 matches the right side
  // with `p as x and gives f(x).
  AddRule(Root(), "f(`p)", "g(`p)+1", kRuleExpand);
  EXPECT_EQ(Run("f(x*y)", ExpandStep), Run("g(x*y)+1", AutoSimplify));
  EXPECT_EQ(Run("g(x)+1", CollectObj), "f(x)");
  // Transform rules take no part in either.
  AddRule(Root(), "h(`p)", "`p", kRuleTransform);
  EXPECT_EQ(Run("h(x*y)", ExpandStep), "h(x*y)");
}

TEST_F(RulesTest, TheInnermostTheoryWins) {
  ObjHandle theory = NewCaseTheory();
  InsertChild(Root(), ChildCount(Root()), theory);
  // The right sides differ so that the result tells which rule was used: 2 from the inner theory,
  // 1 from the root.
  AddRule(Root(), "u", "1", kRuleSimplify);
  ObjHandle inner = AddRule(theory, "u", "2", kRuleSimplify);
  SetCurrentTheory(theory);
  EXPECT_EQ(Run("u", SimpOne), "2");
  EXPECT_TRUE(Recorded(inner));
  SetCurrentTheory(Root());
  EXPECT_EQ(Run("u", SimpOne), "1");
  // With no current theory neither rule is in scope, and u stays as it is.
  SetCurrentTheory(kNoObj);
  EXPECT_EQ(Run("u", SimpOne), "u");
}

// A product or power already in simplest form is still taken apart while a Simplify rule is in
// scope: the rules apply to each factor.
TEST_F(RulesTest, SimplifyRulesReachTheFactorsOfProductsInSimplestForm) {
  AddRule(Root(), "x^2", "w", kRuleSimplify);
  AddRule(Root(), "y", "2", kRuleSimplify);
  EXPECT_EQ(Run("3*x^2*z", SimpOne), "3*w*z");
  EXPECT_EQ(Run("x*y*z", SimpOne), "2*x*z");
  EXPECT_EQ(Run("x^2", SimpOne), "w");
  EXPECT_EQ(Run("y^3", AutoSimplify), "8");
}

TEST_F(RulesTest, ChooseBetweenTwoShowsCopiesOfBothUnderTheNewName) {
  ObjHandle a = Parse("x+1");
  ObjHandle b = Parse("y^2");
  std::vector<std::string> shown;
  // The chooser has its items while the dialog is up, so they are printed from this callback;
  // after the call returns, item 0 is gone.
  host.duringDialog = [&](int) {
    shown = {Print(RuleChooserItem(0)), Print(RuleChooserItem(1)), Print(PendingQuestionExpr())};
    EXPECT_FALSE(RuleChooserHasItem(2));
    EXPECT_EQ(EnableRuleChooserPaging().more, false);
  };
  // The answer is queued before the call that shows the dialog. It counts panes from 1, while
  // RuleChooserItem counts from 0, so 2 means item 1.
  host.AnswerNextChoose(2);
  EXPECT_EQ(ChooseBetweenTwo(a, b, "w"), 2);
  // The callback refers to locals of this test, so it is removed before they go out of scope.
  host.duringDialog = nullptr;
  ASSERT_EQ(host.dialogsShown.size(), 1u);
  EXPECT_EQ(host.dialogsShown[0], kPleaseChooseTwoDialog);
  EXPECT_EQ(shown, (std::vector<std::string>{"x+1", "y^2", "'w"}));
  // The panes were copies: the caller's expressions are as they were, and nothing is left over.
  EXPECT_EQ(Print(a), "x+1");
  EXPECT_EQ(Print(b), "y^2");
  EXPECT_FALSE(RuleChooserHasItem(0));
  DisposeObj(a);
  DisposeObj(b);
}

TEST_F(RulesTest, TransformOffersEveryMatchAndCancelKeepsTheExpression) {
  AddRule(Root(), "x", "a", kRuleTransform);
  AddRule(Root(), "x", "b", kRuleTransform);
  // No answer is queued for this dialog, which counts as a cancel: the expression comes back as it
  // was and no rule is named.
  TransformLookup cancelled = LookupTransRule(Parse("x"));
  EXPECT_EQ(Print(cancelled.result), "x");
  DisposeObj(cancelled.result);
  ASSERT_EQ(host.dialogsShown.size(), 1u);
  EXPECT_EQ(host.dialogsShown[0], kPleaseChooseFourDialog);
  EXPECT_FALSE(cancelled.rule);
  host.AnswerNextChoose(2);
  TransformLookup chosen = LookupTransRule(Parse("x"));
  EXPECT_EQ(Print(chosen.result), "b");
  DisposeObj(chosen.result);
  ASSERT_TRUE(chosen.rule);
  EXPECT_EQ(Print(ChildAt(chosen.rule, 1)), "b");
  // Without a match nothing is asked, and the expression is only tidied.
  EXPECT_EQ(Run("y+x*0", TransformWithChosenRule), "y");
  EXPECT_EQ(host.dialogsShown.size(), 2u);
}

TEST_F(RulesTest, TheChooserPagesByFour) {
  for (const char* right : {"r1", "r2", "r3", "r4", "r5", "r6", "r7"})
    AddRule(Root(), "x", right, kRuleTransform);
  // What the dialog's panes and buttons show each time it comes up.
  std::vector<std::string> shown;
  host.duringDialog = [&](int) {
    std::string panes = Print(PendingQuestionExpr()) + ":";
    for (int pane = 0; pane < 4; ++pane)
      panes += " " + (RuleChooserItem(pane) ? Print(RuleChooserItem(pane)) : std::string("-"));
    RuleChooserPaging paging = EnableRuleChooserPaging();
    shown.push_back(panes + (paging.more ? " more" : "") + (paging.back ? " back" : ""));
  };
  host.AnswerNextChoose(5);  // More...
  host.AnswerNextChoose(4);  // beyond the seventh: nothing, the dialog stays
  host.AnswerNextChoose(5);  // More... is off on the last page
  // Pane 3 of the second page is rule 4+3, the seventh.
  host.AnswerNextChoose(3);
  EXPECT_EQ(Run("x", LookupTrans), "r7");
  // Each of the four answers took one showing, the two that changed nothing included.
  EXPECT_EQ(host.dialogsShown.size(), 4u);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "x: r1 r2 r3 r4 more");
  EXPECT_EQ(shown[1], "x: r5 r6 r7 - back");
  host.AnswerNextChoose(5);
  host.AnswerNextChoose(6);  // Back...
  host.AnswerNextChoose(1);
  EXPECT_EQ(Run("x", LookupTrans), "r1");
  host.duringDialog = nullptr;
}

TEST_F(RulesTest, MakeRuleTakesTheSidesOfAnEquation) {
  ObjHandle equation = NewAssumption(Parse("a=b+1"));
  ObjHandle comment = NewTestComment();
  Append(Root(), {equation, comment});
  ObjHandle props[] = {equation, comment};
  MakeRules(props, 2, kNoObj);
  // Each new rule goes in right after the line it was made from, so the order is equation, rule,
  // comment, rule: offsets 1 and 3.
  ObjHandle first = ChildAt(Root(), FirstProp(Root()) + 1);
  ObjHandle second = ChildAt(Root(), FirstProp(Root()) + 3);
  ASSERT_EQ(TypeOf(first), 'H');
  EXPECT_EQ(Print(ChildAt(first, 0)) + " -> " + Print(ChildAt(first, 1)), "a -> b+1");
  EXPECT_EQ(Rule(first).computation.value, kRuleTransform);
  ASSERT_EQ(TypeOf(second), 'H');
  // A comment is not an equation and has no sides to take, so its rule gets question marks.
  EXPECT_EQ(Print(ChildAt(second, 0)) + " -> " + Print(ChildAt(second, 1)), "? -> ?");
}

TEST_F(RulesTest, ReplayOfARuleThatIsGoneRaises747) {
  ObjHandle notRule = NewAssumption(Parse("x"));
  Append(Root(), {notRule});
  ObjHandle e = Parse("x");
  // When TransformStep raises, the assignment does not happen and e still names the parsed x,
  // which the test then frees itself.
  EXPECT_EQ(RunGuarded([&] { e = TransformStep(e, notRule); }), kErrRuleGone);
  DisposeObj(e);
  ObjHandle rule = AddRule(Root(), "x", "y", kRuleTransform);
  e = TransformStep(Parse("x"), rule);
  EXPECT_EQ(Print(e), "y");
  DisposeObj(e);
}

}  // namespace
}  // namespace zv::test
