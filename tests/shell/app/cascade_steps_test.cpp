// The recompute cascade in the running program, with real Qt events, one turn of the main loop
// at a time: each turn handles the events that came in, then recomputes one conclusion. A key
// typed during the cascade is handled before it ends; Escape stops it with the conclusions not
// yet recomputed left dirty; ReCompute Now takes it up again and ends where a full recompute
// ends.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "base/interrupt_poll.h"
#include "algebra/simp_entry.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/statement_flags.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"
#include "exprtext/expr_text.h"
#include "platform/win/win.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

constexpr int kConclusions = 40;

// A statement's expression as linear text, without the marks of declared names.
std::string TextOf(ObjHandle statement) {
  std::string text;
  for (char c : test::Print(ChildAt(statement, 0)))
    if (c != '\'') text += c;
  return text;
}

class CascadeSteps : public test::DialogProgramTest {
 protected:
  // A notebook of the assumption y=x+x and a chain of conclusions, each a copy of the one before
  // with its right side simplified, all recomputed.
  void SetUp() override {
    test::DialogProgramTest::SetUp();
    ObjHandle root = gCurDoc->root;
    assumption_ = NewAssumption(test::Parse("y=x+x"));
    AppendProp(assumption_, root);
    ObjHandle source = assumption_;
    for (int i = 0; i < kConclusions; ++i) {
      ObjHandle copy = DupObj(source);
      AppendProp(copy, root);
      txconc(copy, source);
      RememberSelPath(copy, ChildAt(ChildAt(copy, 0), 1), kCodeWhole);
      RecordStep(kComputationSimplify, copy);
      SetStatementFlag(copy, kStatementDirty, true);
      conclusions_.push_back(copy);
      source = copy;
    }
    QueueDirtyConclusions();
    ReComputeAll(*gCurDoc);
    LayOutFrontNotebook();
    test::Pump();
    ASSERT_EQ(Texts(), std::vector<std::string>(kConclusions, "y=2*x"));
    ASSERT_TRUE(gCurDoc->recomputeQueue.IsEmpty());
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (ObjHandle c : conclusions_) texts.push_back(TextOf(c));
    return texts;
  }
  int DirtyCount() const {
    int dirty = 0;
    for (ObjHandle c : conclusions_) dirty += HasStatementFlag(c, kStatementDirty) ? 1 : 0;
    return dirty;
  }
  // Every conclusion either recomputed from the assumption as it reads now (clean) or still
  // showing an earlier result (dirty): nothing half replayed.
  void ExpectEachRecomputedOrDirty(const std::string& now, const std::vector<std::string>& earlier) {
    for (ObjHandle c : conclusions_) {
      const std::string text = TextOf(c);
      if (HasStatementFlag(c, kStatementDirty))
        EXPECT_NE(std::find(earlier.begin(), earlier.end(), text), earlier.end()) << text;
      else
        EXPECT_EQ(text, now);
    }
  }
  // Types one character into the front notebook window as a key press and release.
  static void SendKey(Qt::Key key, const QString& text) {
    QTest::sendKeyEvent(QTest::Press, test::NotebookClient(), key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, test::NotebookClient(), key, QString(), Qt::NoModifier);
  }
  static void PaintWaitingWindows() {
    win::MSG paint;
    while (win::PeekMessage(&paint, nullptr, win::WM_PAINT, win::WM_PAINT, win::PM_REMOVE))
      win::DispatchMessage(&paint);
  }
  void SelectAssumptionRightSide() {
    ClearSelection();
    Select_Nowin(ChildAt(ChildAt(assumption_, 0), 1), kRangeWhole);
  }
  // ReCompute Now from the menu, then turns of the main loop until the queue is empty.
  void ReComputeNow() {
    ASSERT_TRUE(test::ChooseMenu(test::kComputeMenu, kMenuReComputeNow));
    for (int turn = 0; turn < 4 * kConclusions && !gCurDoc->recomputeQueue.IsEmpty(); ++turn)
      PumpMessages();
    test::Pump();
  }
  // The notebook's text once the window has finished, and again after every conclusion is
  // recomputed at once: the same.
  void ExpectSameAsFullRecompute() {
    const std::string stepped = test::NotebookText();
    for (ObjHandle c : conclusions_) SetStatementFlag(c, kStatementDirty, true);
    QueueDirtyConclusions();
    ReComputeAll(*gCurDoc);
    EXPECT_EQ(test::NotebookText(), stepped);
  }

  ObjHandle assumption_;
  std::vector<ObjHandle> conclusions_;
};

TEST_F(CascadeSteps, KeysAreHandledBetweenStepsEscapeStopsAndReComputeNowFinishes) {
  SelectAssumptionRightSide();
  SendKey(Qt::Key_3, "3");
  // The turn that handles the key recomputes the first conclusion, and only it.
  PumpMessages();
  EXPECT_EQ(TextOf(assumption_), "y=3");
  EXPECT_EQ(DirtyCount(), kConclusions - 1);
  EXPECT_EQ(TextOf(conclusions_[0]), "y=3");
  for (int turn = 0; turn < 5; ++turn) PumpMessages();
  EXPECT_EQ(DirtyCount(), kConclusions - 6);

  // A key typed in the middle of the cascade is handled at the next turn, long before the
  // cascade ends: the conclusions already recomputed are dirty again.
  SendKey(Qt::Key_4, "4");
  PumpMessages();
  EXPECT_EQ(TextOf(assumption_), "y=34");
  EXPECT_FALSE(gCurDoc->recomputeQueue.IsEmpty());
  EXPECT_GE(DirtyCount(), kConclusions - 7);
  for (int turn = 0; turn < 3; ++turn) PumpMessages();
  const int dirtyBeforeEscape = DirtyCount();
  ASSERT_GT(dirtyBeforeEscape, 0);

  // Escape stops the cascade and does nothing else: the caret stays where it was typed.
  const SelEntry caret = gCurDoc->selection.entries[0];
  QTest::keyClick(test::NotebookClient(), Qt::Key_Escape);
  PumpMessages();
  EXPECT_TRUE(gCurDoc->recomputeQueue.IsEmpty());
  EXPECT_EQ(gCurDoc->selection.entries[0].obj, caret.obj);
  for (int turn = 0; turn < 5; ++turn) PumpMessages();
  EXPECT_EQ(DirtyCount(), dirtyBeforeEscape);
  ExpectEachRecomputedOrDirty("y=34", {"y=2*x", "y=3"});
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(TheShellHost().beeps, 0);

  ReComputeNow();
  EXPECT_EQ(DirtyCount(), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>(kConclusions, "y=34"));
  test::ExpectNoStalePixels();
  ExpectSameAsFullRecompute();
}

// Escape seen by the interrupt poll while a conclusion is replayed (as a long replay sees it)
// ends the cascade there: that conclusion is left as it was before its replay, dirty, without an
// error, whichever poll of the replay saw it.
TEST_F(CascadeSteps, AnInterruptDuringAReplayLeavesThatConclusionAsItWas) {
  std::vector<std::string> earlier{"y=2*x"};
  const struct {
    int pollsUntilEscape;
    Qt::Key key;
    const char* typed;
  } cases[] = {{1, Qt::Key_5, "5"}, {2, Qt::Key_6, "6"}, {3, Qt::Key_7, "7"}, {5, Qt::Key_8, "8"},
               {9, Qt::Key_9, "9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pollsUntilEscape);
    SelectAssumptionRightSide();
    SendKey(c.key, c.typed);
    PumpMessages();
    PumpMessages();
    ASSERT_EQ(DirtyCount(), kConclusions - 2);
    // The windows paint first (a paint polls too); the next turn's polls are its step's.
    PaintWaitingWindows();
    Poll().failAfterPolls = static_cast<uint32_t>(c.pollsUntilEscape);
    PumpMessages();
    Poll().failAfterPolls = 0;
    const std::string now = std::string("y=") + c.typed;
    EXPECT_TRUE(gCurDoc->recomputeQueue.IsEmpty());
    EXPECT_GE(DirtyCount(), kConclusions - 3);
    ExpectEachRecomputedOrDirty(now, earlier);
    for (ObjHandle conclusion : conclusions_) EXPECT_EQ(StatementError(conclusion), 0);
    EXPECT_TRUE(messages_.empty());

    ReComputeNow();
    EXPECT_EQ(Texts(), std::vector<std::string>(kConclusions, now));
    earlier.push_back(now);
  }
  ExpectSameAsFullRecompute();
}

}  // namespace
}  // namespace zv
