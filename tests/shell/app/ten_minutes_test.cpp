// A new user's first ten minutes with the program, in one script of real Qt events: typing,
// selecting by a double click and by dragging, computing, Undo and Redo several steps deep, a
// question answered, the main window resized and maximised, a long notebook scrolled by the
// wheel, saved, the program quit and started again on it. After each step the notebook's text is
// checked and the window's pixels are compared with a fresh paint of the same notebook.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/dialog_script.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::StatementTexts;
using test::TypeText;
using test::WheelNotch;

QWidget* Client() { return test::NotebookClient(); }

// The point between two terms of a sum, in the client's coordinates.
QPoint GapAfterTerm(ObjHandle sum, int term) {
  GetAbsBox(ChildAt(sum, term));
  const Zone left = Layout().drawBox;
  GetAbsBox(ChildAt(sum, term + 1));
  const Zone right = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QPoint((left.right + right.left) / 2 + widget->originX,
                (left.top + left.bottom) / 2 + widget->originY);
}

// The expression of the last statement of the front notebook.
ObjHandle LastExpression() {
  const ObjHandle root = gCurDoc->root;
  return ChildAt(ChildAt(root, ChildCount(root) - 1), 0);
}

// Clicks below the last statement, where typing starts a new one.
void ClickBelowTheStatements() {
  const ObjHandle root = gCurDoc->root;
  const QPoint last = test::MiddleOf(ChildAt(root, ChildCount(root) - 1));
  QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(last.x(), last.y() + 40));
  Pump();
}

// Presses at `from`, moves with the button held in four steps and releases at `to`.
void Drag(QPoint from, QPoint to) {
  std::vector<QPoint> through;
  for (int step = 1; step <= 4; ++step) through.push_back(from + (to - from) * step / 4);
  test::DragThrough(Client(), from, through);
}

int ScrollLine() { return FrontNotebookWidget()->verticalBar->position; }

class TenMinutes : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    saved_ = TheShellHost().declareNameScript;
    TheShellHost().declareNameScript = nullptr;
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    // The caret stays as it is while a picture of the window is compared with a fresh one.
    QGuiApplication::styleHints()->setCursorFlashTime(1000000);
    Pump();
  }
  void TearDown() override {
    script_.Stop();
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().declareNameScript = saved_;
    test::ProgramFilesTest::TearDown();
  }

  std::function<int(int, const char*, int&)> saved_;
  test::DialogScript script_;
};

TEST_F(TenMinutes, TheFirstTenMinutesOfANewUser) {
  // Types an equation; a double click between two terms takes the whole sum; Simplify.
  TypeText("y=x^2+2*x+x");
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2+2*x+x"});
  test::ExpectNoStalePixels();
  const ObjHandle sum = ChildAt(LastExpression(), 1);
  ASSERT_EQ(TypeOf(sum), '+');
  const QPoint gap = GapAfterTerm(sum, 0);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, gap);
  Pump();
  test::SecondClickOfDouble(Client(), gap);
  Pump();
  ASSERT_EQ(gCurDoc->selection.entries[0].obj, sum);
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"y=x^2+2*x+x", "y=x^2+3*x"}));
  test::ExpectNoStalePixels();

  // A new statement below; a drag across two of its terms selects them.
  ClickBelowTheStatements();
  TypeText("b+2+3");
  const ObjHandle terms = LastExpression();
  ASSERT_EQ(TypeOf(terms), '+');
  Drag(test::MiddleOf(ChildAt(terms, 0)), test::MiddleOf(ChildAt(terms, 1)));
  const SelEntry& dragged = gCurDoc->selection.entries[0];
  EXPECT_EQ(dragged.obj, terms);
  EXPECT_EQ(dragged.range, RunRange(0, 2));
  test::ExpectNoStalePixels();

  // Calculate: b has no declaration, and the person declares it as a variable of their own.
  ChooseMenu(test::kEditMenu, kMenuSelectExpression);
  script_.Run({[] { test::ClickItem(FindDeclareNameVariant(kDeclareNameDialog)->userButton); }},
              [] { ChooseMenu(test::kComputeMenu, kMenuCalculate); });
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Declare Name"});
  const std::vector<std::string> computed = StatementTexts();
  ASSERT_EQ(computed.size(), 4u) << ::testing::PrintToString(computed);
  test::ExpectNoStalePixels();

  // Undo three steps, each taking the notebook back; Redo brings them again.
  std::vector<std::string> texts{test::NotebookText()};
  for (int k = 0; k < 3; ++k) {
    test::PressKey(Qt::Key_Z, Qt::ControlModifier);
    texts.push_back(test::NotebookText());
    EXPECT_NE(texts[texts.size() - 1], texts[texts.size() - 2]) << k;
    test::ExpectNoStalePixels();
  }
  for (int k = 0; k < 3; ++k) {
    ChooseMenu(test::kEditMenu, kMenuRedo);
    EXPECT_EQ(test::NotebookText(), texts[texts.size() - 2 - static_cast<size_t>(k)]) << k;
  }
  EXPECT_EQ(StatementTexts(), computed);
  test::ExpectNoStalePixels();

  // The main window made smaller, then maximised: drawn as a fresh paint draws it.
  QWidget* frame = MainFrame()->widget;
  frame->resize(640, 480);
  test::ExpectNoStalePixels();
  frame->showMaximized();
  // A window manager maximises the frame when it gets round to it: wait until the frame has stood
  // still for a few rounds (the notebook window follows it), as a person would see it settle.
  QRect last;
  for (int round = 0, still = 0; round < 60 && still < 4; ++round) {
    QTest::qWait(25);
    Pump();
    const QRect now = frame->geometry();
    still = now == last ? still + 1 : 0;
    last = now;
  }
  test::ExpectNoStalePixels();

  // A notebook of 400 rows: each wheel notch scrolls one line, and the view stays where it was
  // scrolled to when the notebook is laid out again. The rows use the declared x, as typed ones
  // would: a name no declaration covers is asked about when the notebook is opened again.
  for (int i = 0; i < 400; ++i)
    AppendProp(NewAssumption(test::Parse(("x=" + std::to_string(i)).c_str())), gCurDoc->root);
  View().ResizeAll(gCurDoc);
  FrontNotebookWidget()->layOut();
  Pump();
  ASSERT_EQ(ScrollLine(), 0);
  for (int line = 1; line <= 3; ++line) {
    WheelNotch(-120);
    EXPECT_EQ(ScrollLine(), line);
    test::ExpectNoStalePixels();
    EXPECT_EQ(ScrollLine(), line);
  }
  WheelNotch(120);
  EXPECT_EQ(ScrollLine(), 2);
  test::ExpectNoStalePixels();

  // Saved by File > Save As (the file dialog answered by its script), the program left by
  // File > Exit and started again on the file: the same notebook comes back.
  const std::string saved = test::NotebookText();
  const std::string path = (folder_ / "ten minutes.zvn").string();
  ASSERT_TRUE(test::SaveAsThroughMenu(path));
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(gCurDoc->modified);
  ChooseMenu(test::kFileMenu, kMenuExit);
  EXPECT_TRUE(QuitRequested());
  ShutdownApplication();
  ASSERT_TRUE(StartApplication({"/NoSplash", path}));
  Pump();
  EXPECT_EQ(test::NotebookText(), saved);
  test::ExpectNoStalePixels();
}

}  // namespace
}  // namespace zv
