// Row reduction as a command, and the determinant's method recorded with the step so that a
// recompute takes the same path whatever keys are held then.
#include <gtest/gtest.h>

#include "algebra/matrix_algebra.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/dup_dispose.h"
#include "core/selection.h"
#include "derive/commands.h"
#include "derive/step_nodes.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

constexpr int kVkControl = 17, kVkAlt = 18;
constexpr int kComputationExpand = 2;

using MatrixCommandsTest = DeriveTest;

TEST_F(MatrixCommandsTest, RowReduceMakesAConclusionAndReplaysAfterAnEdit) {
  ObjHandle a = Assume("M=[1,2;3,4]");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded([] { ApplyComputationCommand(kComputationRowReduce); }), 0);
  ASSERT_EQ(PropCount(), 2);
  ObjHandle c = PropAt(1);
  // The second row loses three times the first: 3-3*1=0 and 4-3*2=-2.
  EXPECT_EQ(Text(c), "M=[1,2;0,-2]");
  // Exactly two steps are required before the next lines follow the list, so the node after the
  // head exists and is the row reduction.
  ASSERT_EQ(StepCount(c), 2);
  EXPECT_EQ(StepsOf(c)->next->op, kComputationRowReduce);
  EXPECT_EQ(StepsOf(c)->next->flag, kStepFlagRowReduce);
  Edit(a, "M=[0,1;2,3]");
  EXPECT_EQ(Recompute(), 0);
  // The new matrix has 0 in its first pivot position, so the replay has to swap the rows; the
  // pivot 2 is not scaled to 1. The same conclusion record is updated, so its handle still serves.
  EXPECT_EQ(Text(c), "M=[2,3;0,1]");
}

TEST_F(MatrixCommandsTest, RowReduceOfANonMatrixDoesNothing) {
  ObjHandle a = Assume("y=x+1");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(RowReduceCommand), 0);
  // The command ends without a failure, and the assumption stays the only statement.
  EXPECT_EQ(PropCount(), 1);
}

TEST_F(MatrixCommandsTest, TheDeterminantMethodIsRecordedAndReplayed) {
  ObjHandle a = Assume("y=abs([a,b,1;c,2,b;1,c,a])+x-x");
  Select(Rhs(a));
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ObjHandle c = PropAt(1);
  // Alt and Ctrl held: computed in place in the conclusion, by elimination.
  host.SetKeyState(kVkAlt, static_cast<int16_t>(0x8000));
  host.SetKeyState(kVkControl, static_cast<int16_t>(0x8000));
  ClearSelection();
  Select(Rhs(c));
  ASSERT_EQ(RunGuarded([] { ApplyComputationCommand(kComputationExpand); }), 0);
  // Both keys are released before the recompute, so the replay can learn of the elimination only
  // from the flag stored in the step.
  host.SetKeyState(kVkAlt, 0);
  host.SetKeyState(kVkControl, 0);
  // The in-place computation adds its step to the conclusion's existing list, so its record is the
  // tail.
  const StepNode* last = StepsOf(c);
  while (last->next) last = last->next;
  EXPECT_EQ(last->op, kComputationExpand);
  // Masked, because the flag word may hold other bits as well.
  EXPECT_EQ(last->flag & kStepFlagElimination, kStepFlagElimination);

  Edit(a, "y=abs([a,1,b;c,a,2;b,c,1])+x-x");
  EXPECT_EQ(Recompute(), 0);
  ObjHandle expected = Parse("[a,1,b;c,a,2;b,c,1]");
  std::string byElimination;
  ASSERT_EQ(RunGuarded([&] {
              // The global selects the method for this direct call and is cleared again at once,
              // so that later determinants are not affected.
              gDeterminantByElimination = true;
              ObjHandle det = AutoSimplify(Determinant(expected));
              gDeterminantByElimination = false;
              byElimination = "y=" + Print(det);
              DisposeObj(det);
            }),
            0);
  EXPECT_EQ(Text(c), byElimination);
}

}  // namespace
}  // namespace zv::test
