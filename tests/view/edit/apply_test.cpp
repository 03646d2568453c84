// Apply through the command router: the keys typed go into both slots and are recorded as one
// step, which the recompute replays through the router when the source changes; a recorded word
// that is no key (a menu command) fails the replay instead of running.
#include <vector>

#include "core/child_ops.h"
#include "core/engine_services.h"
#include "core/statement_record.h"
#include "derive/apply_command.h"
#include "derive/cascades.h"
#include "derive/conclusions.h"
#include "derive/derive_module.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"
#include "exprtext/expr_text.h"
#include "numeric/value_stack.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/command_codes.h"
#include "view/edit/router.h"

namespace zv::test {
namespace {

constexpr int kCmdApply = 0x700D;

class ApplyTest : public TypingTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    InstallViewServices(&services_);
    ASSERT_TRUE(AllocValueStack());
    StartDeriveModule();
  }
  void TearDown() override {
    StopDeriveModule();
    FreeValueStack();
    TypingTest::TearDown();
  }
  // Starts an Apply on obj, types keys, and ends it as a click would; the conclusion.
  ObjHandle ApplyAndType(ObjHandle obj, const std::string& keys) {
    ClearSelection();
    Select_Nowin(obj, kRangeWhole);
    DoCommand(kCmdApply);
    EXPECT_TRUE(CurrentApply().applying);
    Type(keys);
    Engine().FinishApply();
    EXPECT_FALSE(CurrentApply().applying);
    return ChildAt(Root(), ChildCount(Root()) - 1);
  }
  void Change(ObjHandle statement, const char* text) {
    SetChild(statement, 0, Parse(text));
    PropositionChanged(statement);
  }
  void Recompute() {
    QueueDirtyConclusions();
    ReComputeAll(*view_->doc);
  }
  CountingViewServices services_;

  static const StepNode& LastStep(ObjHandle c) {
    const StepNode* node = StepsOf(c);
    while (node->next) node = node->next;
    return *node;
  }
};

TEST_F(ApplyTest, TypingTwoIntoAFractionScalesBothParts) {
  ObjHandle a = AddStatement(Parse("y=a/b"));
  ObjHandle c = ApplyAndType(ChildAt(ChildAt(a, 0), 1), "2");
  EXPECT_EQ(Tree(), "A:(= y (/ a b)); C:(= y (/ (* 2 a) (* 2 b)))");
  EXPECT_EQ(host_.beeps, 1);
  const StepNode& step = LastStep(c);
  EXPECT_EQ(step.op, kComputationApply);
  ASSERT_GE(step.words.size(), 3u);
  EXPECT_EQ(step.words.front(), kApplyStarted);
  EXPECT_EQ(step.words[step.words.size() - 2], '2');
  EXPECT_EQ(step.words.back(), 0);

  // The source changes: the recorded key is typed again into the rebuilt slots.
  Change(a, "y=c/(u+1)");
  Recompute();
  EXPECT_EQ(StatementError(c), 0);
  EXPECT_EQ(Dump(ChildAt(c, 0)), "(= y (/ (* 2 c) (* 2 (+ u 1))))");
}

TEST_F(ApplyTest, OnASumBothSlotsAreOpenedAndSelected) {
  ObjHandle a = AddStatement(Parse("y=a+b"));
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(a, 0), 1), kRangeWhole);
  DoCommand(kCmdApply);
  EXPECT_EQ(Tree(), "A:(= y (+ a b)); C:(= y (+ a b (( ?) (- (( ?))))");
  EXPECT_EQ(Sel(), "? W; ? W");
  // A new assumption ends the Apply instead of being recorded.
  Engine().ApplyKey(kCmdGenerateIndexNumber);
  EXPECT_FALSE(CurrentApply().applying);

  // A negation outside a sum is first made the one term of a sum.
  ObjHandle b = AddStatement(Parse("y=-a"));
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(b, 0), 1), kRangeWhole);
  DoCommand(kCmdApply);
  EXPECT_EQ(Dump(ChildAt(ChildAt(Root(), ChildCount(Root()) - 1), 0)),
            "(= y (+ (- a) (( ?) (- (( ?))))");
  Engine().FinishApply();
}

TEST_F(ApplyTest, AComputationSuspendsTheApplyAndResumesItOnTheResult) {
  ObjHandle a = AddStatement(Parse("y=x+x"));
  ClearSelection();
  Select_Nowin(ChildAt(a, 0), kRangeWhole);
  DoCommand(kCmdApply);
  ObjHandle first = ChildAt(Root(), ChildCount(Root()) - 1);
  DoCommand(0x7001);  // Simplify, on both selected sides
  EXPECT_TRUE(CurrentApply().applying);
  ObjHandle second = ChildAt(Root(), ChildCount(Root()) - 1);
  ASSERT_NE(first, second);
  EXPECT_EQ(Dump(ChildAt(second, 0)), "(= y (* 2 x))");
  EXPECT_EQ(LastStep(first).op, kComputationApply);
  EXPECT_EQ(LastStep(first).words.back(), 0);
  Type("3");
  Engine().FinishApply();
  const StepNode& resumed = LastStep(second);
  EXPECT_EQ(resumed.op, kComputationApply);
  EXPECT_EQ(resumed.words.front(), kApplyResumed);
  EXPECT_EQ(resumed.words[resumed.words.size() - 2], '3');
}

TEST_F(ApplyTest, AnApplyOnAnythingElseIsRefused) {
  ObjHandle a = AddStatement(Parse("y=sqrt(x)"));
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(a, 0), 1), kRangeWhole);
  DoCommand(kCmdApply);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_FALSE(CurrentApply().applying);
  EXPECT_EQ(Tree(), "A:(= y (% x))");
}

TEST_F(ApplyTest, AReplayRunsNoMenuCommand) {
  ObjHandle a = AddStatement(Parse("y=a/b"));
  ObjHandle c = ApplyAndType(ChildAt(ChildAt(a, 0), 1), "2");
  // As a notebook file could have it: Exit among the recorded keys.
  StepNode& step = const_cast<StepNode&>(LastStep(c));
  step.words.insert(step.words.end() - 1, kCmdExit);
  Change(a, "y=c/u");
  Recompute();
  EXPECT_EQ(StatementError(c), kErrApplyDataCorrupt);
  EXPECT_FALSE(CurrentApply().applying);
  EXPECT_EQ(host_.windowCloses, 0);
}

}  // namespace
}  // namespace zv::test
