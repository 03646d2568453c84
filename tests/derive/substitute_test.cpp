// Substitute: equations into targets, wildcards, integrals over the substituted variable left
// alone, the replay after the equation changes, and the matches a drag would show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/declarations.h"
#include "numeric/builtin_ids.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "core/alert_obj.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/statement_record.h"
#include "derive/commands.h"
#include "derive/conclusions.h"
#include "derive/contingency_lists.h"
#include "derive/step_nodes.h"
#include "derive/substitute.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

class SubstituteTest : public DeriveTest {
 protected:
  // Substitutes the equation statement into the right side of the target statement; the
  // failure id.
  int Substitute(ObjHandle equation, ObjHandle target) {
    // Select adds to what is selected, so the old selection must go first. The equation is
    // selected before its target.
    ClearSelection();
    Select(ChildAt(equation, 0));
    Select(Rhs(target));
    return RunGuarded([] { ApplyComputationCommand(kComputationSubstitute); });
  }
};

struct Case {
  const char* equation;
  const char* target;
  const char* expected;
};

class SubstituteCases : public SubstituteTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SubstituteCases, MakesAConclusionListingBothSources) {
  // d has to be the differential before the texts are read, or d*x under the integral would be an
  // ordinary product.
  DeclareTestName("d", kKindDLinearOperator, kBuiltinDifferential);
  ObjHandle e = Assume(GetParam().equation);
  ObjHandle t = Assume(GetParam().target);
  ASSERT_EQ(Substitute(e, t), 0);
  // The statements (an integral's simplification declares the rule table's built-ins too).
  std::vector<ObjHandle> statements;
  // Declarations are skipped, since their number differs between cases. What remains is the
  // equation, the target and the conclusion, in that order.
  for (int i = 0; i < PropCount(); ++i)
    if (TypeOf(PropAt(i)) != 'V') statements.push_back(PropAt(i));
  ASSERT_EQ(statements.size(), 3u);
  ObjHandle c = statements[2];
  EXPECT_EQ(TypeOf(c), 'C');
  EXPECT_EQ(Text(c), GetParam().expected);
  EXPECT_EQ(Text(t), GetParam().target);
  EXPECT_GE(ContingencyIndex(c, e), 0);
  EXPECT_GE(ContingencyIndex(c, t), 0);
  EXPECT_EQ(StepSummary(c), " Substitute");
}

// The result is simplified after the replacement: x^2+y becomes 2^2+y and then y+4, and f(3)+f(y)
// becomes 4 plus y+1, which is y+5. In the integral case x is bound under the sign, so just the x
// outside turns into 2. The last case matches a+b as part of a longer sum.
INSTANTIATE_TEST_SUITE_P(
    Targets, SubstituteCases,
    ::testing::Values(Case{"x=2", "z=x^2+y", "z=y+4"},
                      Case{"f(`p)=`p+1", "z=f(3)+f(y)", "z=y+5"},
                      Case{"x=2", "z=integral(x^x*d*x)+x", "z=integral(x^x*d*x)+2"},
                      Case{"a+b=c", "z=a+b+u", "z=c+u"}));

// The equation alone is not enough. The command is refused before a copy is made, which leaves the
// two assumptions.
TEST_F(SubstituteTest, WithoutATargetNothingIsCopied) {
  ObjHandle e = Assume("x=2");
  Assume("z=x+1");
  ClearSelection();
  Select(ChildAt(e, 0));
  EXPECT_EQ(RunGuarded(SubstituteCommand), kErrBadSubstitute);
  EXPECT_EQ(PropCount(), 2);
}

// The conclusion depends on the equation as well as on the target, so editing the equation alone
// recomputes it. x<5 is still a relation but gives no value to put in for x, and the replay stores
// that as an error.
TEST_F(SubstituteTest, TheConclusionFollowsTheEquationUntilItIsNoEquation) {
  ObjHandle e = Assume("x=2");
  ObjHandle t = Assume("z=x*y");
  ASSERT_EQ(Substitute(e, t), 0);
  ObjHandle c = PropAt(2);
  EXPECT_EQ(Text(c), "z=2*y");
  Edit(e, "x=5");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "z=5*y");
  Edit(e, "x<5");
  Recompute();
  EXPECT_EQ(StatementError(c), kErrSubstituteNoEquation);
}

// Selecting the statement instead of a part of it replaces x inside the relation: 3+y=7, ordered
// as y+3=7. It is not turned into the form of itself equal to a result.
TEST_F(SubstituteTest, AWholeStatementTargetIsSubstitutedInItsExpression) {
  ObjHandle e = Assume("x=3");
  ObjHandle t = Assume("x+y=7");
  ClearSelection();
  Select(ChildAt(e, 0));
  Select(t);
  ASSERT_EQ(RunGuarded(SubstituteCommand), 0);
  ASSERT_EQ(PropCount(), 3);
  EXPECT_EQ(Text(PropAt(2)), "y+3=7");
}

TEST_F(SubstituteTest, ADropSubstitutesIntoTheWholeTargetAndReplays) {
  ObjHandle e = Assume("x=2");
  ObjHandle t = Assume("z=x*y+x");
  // A drop takes its equations from this shared list and not from the selection. It is emptied
  // before and after so that equations of other tests play no part.
  DroppedEquations() = {};
  AddDropEquation(ChildAt(e, 0));
  ASSERT_EQ(RunGuarded([&] { SubstituteByDrop(Rhs(t)); }), 0);
  ASSERT_EQ(PropCount(), 3);
  ObjHandle c = PropAt(2);
  EXPECT_EQ(Text(c), "z=2*y+2");
  // The first step is the copy; the drop follows with an operation of its own, which the replay
  // below depends on.
  EXPECT_EQ(StepsOf(c)->next->op, kStepSubstituteByDrop);
  Edit(e, "x=3");
  EXPECT_EQ(Recompute(), 0);
  EXPECT_EQ(Text(c), "z=3*y+3");
  DroppedEquations() = {};
}

// An interrupt anywhere in the command leaves the notebook as it was: no copy, nothing leaked.
TEST_F(SubstituteTest, AnInterruptedSubstituteLeavesNoConclusion) {
  ObjHandle e = Assume("f(`p)=`p+1");
  ObjHandle t = Assume("z=f(a+b)*f(c)");
  // Undo data may hold records, so it is dropped before the count is taken as the baseline.
  UndoReset();
  uint32_t live = LiveRecords();
  // The first function is run again and again with an interrupt at another poll; the second checks
  // the state after each run and says whether to go on. It stops at the run that finishes with
  // failure 0.
  uint32_t interrupted = InjectInterrupts(
      [&] {
        ClearSelection();
        Select(ChildAt(e, 0));
        Select(Rhs(t));
        SubstituteCommand();
      },
      [&](const InjectionRun& run) {
        if (run.failure == 0) return false;
        // The undo data, the alert object and the selection are cleared first, as what they hold
        // is not a leak.
        UndoReset();
        ClearAlertObj();
        ClearSelection();
        EXPECT_EQ(PropCount(), 2) << "at poll " << run.poll;
        EXPECT_EQ(LiveRecords(), live) << "at poll " << run.poll;
        EXPECT_TRUE(NotebookWholeAndSaves()) << "at poll " << run.poll;
        return PropCount() == 2 && LiveRecords() == live;
      });
  // Makes sure that interrupts really struck inside the command and that the checks above were
  // run.
  EXPECT_GT(interrupted, 3u);
  // The last run was not interrupted and so leaves its conclusion.
  EXPECT_EQ(PropCount(), 3);
}

// x + x + ... with n terms, each a match of x = 1.
ObjHandle SumOfX(int n) {
  ObjHandle sum = NewNary('+', n);
  for (int i = 0; i < n; ++i) SetChild(sum, i, Parse("x"));
  return sum;
}

TEST_F(SubstituteTest, DragFeedbackThinsOutPast256Matches) {
  ObjHandle e = Assume("x=1");
  DroppedEquations() = {};
  AddDropEquation(ChildAt(e, 0));
  ObjHandle exact = SumOfX(256);
  SubstituteFeedback all = FindSubstituteMatches(exact);
  EXPECT_EQ(all.matches, 256);
  EXPECT_EQ(all.drawn.size(), 256u);
  EXPECT_TRUE(all.enclosed.empty());
  // Of the matches past 256 the 1st, 2nd, 3rd, 5th, 8th, 12th and 17th are drawn.
  ObjHandle many = SumOfX(256 + 17);
  // 256 + 17 terms give 273 matches. The first 256 are all drawn, then 7 of the remaining 17, with
  // widening gaps, while all 17 are listed as enclosed. The 17th is the child at 256 + 16 = 272.
  SubstituteFeedback thinned = FindSubstituteMatches(many);
  EXPECT_EQ(thinned.matches, 273);
  EXPECT_EQ(thinned.drawn.size(), 256u + 7u);
  EXPECT_EQ(thinned.enclosed.size(), 17u);
  EXPECT_EQ(thinned.drawn.back(), ChildAt(many, 272));
  DroppedEquations() = {};
  DisposeObj(exact);
  DisposeObj(many);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// An interrupt at any poll of a substitution frees every record it made.
TEST_F(SubstituteTest, InterruptsLeaveThePoolAsItWas) {
  ObjHandle e = Assume("f(`p)=`p^2+`p");
  DroppedEquations() = {};
  AddDropEquation(ChildAt(e, 0));
  // The parentheses give the expression a parent, so a replacement has a slot to go into even when
  // the whole expression changes. f(f(u)) adds a match inside another match.
  ObjHandle holder = NewUnary('(', Parse("f(a+b)*f(c)+f(f(u))"));
  uint32_t live = LiveRecords();
  uint32_t interrupted = InjectInterrupts(
      [&] {
        // Each run works on its own copy, and OwnedObj frees it when the interrupt unwinds the
        // stack. Any record still alive afterwards was left by the substitution.
        OwnedObj box(NewUnary('(', DupObj(ChildAt(holder, 0))));
        SubstituteAtPath(ChildAt(box.get(), 0), kRangeWhole);
      },
      [&](const InjectionRun& run) {
        EXPECT_EQ(LiveRecords(), live) << "at poll " << run.poll;
        // The source of the copies must stay whole, since later runs copy it again.
        EXPECT_TRUE(TreeIntact(holder));
        return LiveRecords() == live;
      });
  EXPECT_GT(interrupted, 3u);
  DroppedEquations() = {};
  DisposeObj(holder);
}

}  // namespace
}  // namespace zv::test
