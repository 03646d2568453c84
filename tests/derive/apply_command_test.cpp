// Apply started from the engine: an interrupt while the statement is copied leaves the notebook
// as it was, with no Apply in progress.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "derive/apply_command.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

using ApplyCommandTest = DeriveTest;

TEST_F(ApplyCommandTest, AnInterruptedApplyLeavesNoConclusion) {
  ObjHandle a = Assume("y=a/(b+c)");
  UndoReset();
  uint32_t live = LiveRecords();
  uint32_t interrupted = InjectInterrupts(
      [&] {
        ClearSelection();
        Select(Rhs(a));
        ApplyCommand();
      },
      [&](const InjectionRun& run) {
        if (run.failure == 0) return false;
        UndoReset();
        ClearAlertObj();
        ClearSelection();
        EXPECT_FALSE(CurrentApply().applying);
        EXPECT_EQ(PropCount(), 1) << "at poll " << run.poll;
        EXPECT_EQ(LiveRecords(), live) << "at poll " << run.poll;
        EXPECT_TRUE(NotebookWholeAndSaves()) << "at poll " << run.poll;
        return PropCount() == 1 && LiveRecords() == live;
      });
  EXPECT_GT(interrupted, 0u);
  ASSERT_TRUE(CurrentApply().applying);
  EXPECT_EQ(Text(PropAt(1)), "y=?*a/(?*(b+c))");
  FinishApply();
  EXPECT_FALSE(CurrentApply().applying);
}

}  // namespace
}  // namespace zv::test
