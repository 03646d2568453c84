// Copying, writing and undoing interrupted at every poll they reach: after each run the record
// pool is back at its starting count and the notebook's tree is whole.
#include "tests/support/fault_injection.h"

#include <string>
#include <utility>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/notebook_writer.h"
#include "core/owned_obj.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/undo_journal.h"
#include "exprtext/expr_text.h"
#include "tests/core/notebook_test_support.h"
#include "tests/core/text_test_support.h"

namespace zv::test {
namespace {

class FaultInjectionTest : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    Rebuild();
    before_ = LiveRecords();
    text_ = TextOf(Root());
  }
  void TearDown() override {
    UndoReset();
    ResetTestNames();
    NotebookTest::TearDown();
  }

  // The notebook's three propositions made afresh, and an empty journal with no history.
  void Rebuild() {
    UndoReset();
    UndoForgetHistory();
    DeleteChildRange(Root(), FirstProp(Root()), ChildCount(Root()));
    Append(Root(), {NewAssumption(Parse("x^2+2*x*y=(a+b)/c")), NewAssumption(Parse("[1,2;3,x]")),
                    NewAssumption(Parse("sqrt(x+1)-y!"))});
  }

  // After a run: the pool and the notebook as they were.
  bool Unchanged(InjectionRun run) {
    EXPECT_TRUE(run.failure == 0 || run.failure == kErrUserInterrupt) << run.failure;
    EXPECT_EQ(LiveRecords(), before_) << "interrupted at poll " << run.poll;
    EXPECT_TRUE(TreeIntact(Root()));
    EXPECT_EQ(TextOf(Root()), text_);
    return LiveRecords() == before_ && !HasFailure();
  }

  uint32_t before_ = 0;
  std::string text_;
};

TEST_F(FaultInjectionTest, Dup) {
  EXPECT_GT(InjectInterrupts(
                [&] {
                  OwnedObj copy(DupObj(Root()));
                  EXPECT_EQ(TextOf(copy.get()), text_);
                  copy.reset();
                },
                [&](InjectionRun run) { return Unchanged(run); }),
            0u);
}

TEST_F(FaultInjectionTest, Writer) {
  std::string whole;
  EXPECT_GT(InjectInterrupts(
                [&] {
                  oOMemoryStream buffer(kTextBufferSize);
                  WriteNotebookText(buffer, nullptr, *view->doc);
                  std::string written = buffer.text();
                  if (whole.empty()) whole = written;
                  EXPECT_EQ(written, whole);
                },
                [&](InjectionRun run) { return Unchanged(run); }),
            0u);
}

// A step that replaces an expression and deletes a proposition, journalled without polls; then
// Undo, Redo and Undo, interrupted anywhere. The notebook stays whole and is the notebook before
// or after the step, never a mix, and the step Undo or Redo still offers leads to the other one;
// made afresh, the notebook leaves the pool as it was: the journal frees every copy it held.
TEST_F(FaultInjectionTest, UndoJournal) {
  PollState& poll = Poll();
  std::string after;
  EXPECT_GT(InjectInterrupts(
                [&] {
                  poll.suppressed = true;
                  ObjHandle first = ChildAt(Root(), FirstProp(Root()));
                  UndoSave(first, 0);
                  SetChild(first, 0, Parse("a+c"));
                  ObjHandle last = ChildAt(Root(), ChildCount(Root()) - 1);
                  UndoSavePropDel(last);
                  DeleteChildRange(Root(), IndexInParent(last), IndexInParent(last) + 1);
                  after = TextOf(Root());
                  poll.suppressed = false;
                  EXPECT_TRUE(UndoPerform());
                  EXPECT_EQ(TextOf(Root()), text_);
                  EXPECT_TRUE(RedoPerform());
                  EXPECT_EQ(TextOf(Root()), after);
                  EXPECT_TRUE(UndoPerform());
                },
                [&](InjectionRun run) {
                  EXPECT_TRUE(TreeIntact(Root()));
                  const std::string text = TextOf(Root());
                  EXPECT_TRUE(text == text_ || text == after) << "interrupted at poll " << run.poll;
                  // What Undo and Redo still offer leads to the notebook before or after the
                  // step, whichever the step left it at.
                  if (CanRedo()) {
                    EXPECT_TRUE(RedoPerform());
                    EXPECT_EQ(TextOf(Root()), after) << "interrupted at poll " << run.poll;
                  } else if (CanUndo()) {
                    EXPECT_TRUE(UndoPerform());
                    EXPECT_EQ(TextOf(Root()), text_) << "interrupted at poll " << run.poll;
                  }
                  bool suppressed = std::exchange(poll.suppressed, true);
                  Rebuild();
                  poll.suppressed = suppressed;
                  return Unchanged(run);
                }),
            0u);
}

}  // namespace
}  // namespace zv::test
