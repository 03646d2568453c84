// The mouse in a notebook window of the running program, driven by real Qt mouse events under
// the offscreen platform: clicks and drags select through the window's messages, a double click
// on a row's icon folds it, a drag that ends outside the window or a window closed during the
// drag leaves no capture behind, and the window's hover answer comes from the notebook.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"
#include "view/layout/relayout.h"
#include "tests/support/pointer_moves.h"
#include "view/select/click.h"

namespace zv::test {
namespace {

class NotebookMouseTest : public NotebookWindowTest {
 protected:
  static const SelEntry& First() { return gCurDoc->selection.entries[0]; }
  static RangeCode Code(const SelEntry& entry) { return EncodeRange(entry.range).value_or(kCodeWhole); }
};

TEST_F(NotebookMouseTest, ClicksAndDragsSelectThroughTheWindow) {
  const ObjHandle sum = ChildAt(Rows({{"'a+'b+'c", 0}})[0], 0);
  const ObjHandle a = ChildAt(sum, 0), b = ChildAt(sum, 1), c = ChildAt(sum, 2);
  const QPoint gap = ClientPoint({(Abs(a).right + Abs(b).left) / 2, (Abs(a).top + Abs(a).bottom) / 2});

  QTest::mouseClick(Client(), Qt::LeftButton, {}, gap);
  Pump();
  ASSERT_EQ(SelectionCount(gCurDoc->selection), 1);
  EXPECT_EQ(First().obj, sum);
  EXPECT_EQ(Code(First()), 65537);

  // A click in a name puts the caret in it; a drag from a to c selects the three terms.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, At(b));
  Pump();
  EXPECT_EQ(First().obj, b);
  Drag(At(a, 1), {At(b), ClientPoint({Abs(c).right - 1, (Abs(c).top + Abs(c).bottom) / 2})});
  ASSERT_EQ(SelectionCount(gCurDoc->selection), 1);
  EXPECT_EQ(First().obj, sum);
  EXPECT_EQ(Code(First()), 3);
  EXPECT_EQ(win::GetCapture(), nullptr);

  // With Shift a click adds an entry.
  const ObjHandle other = ChildAt(Rows({{"'d", 0}})[0], 0);
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, At(other));
  Pump();
  EXPECT_EQ(SelectionCount(gCurDoc->selection), 2);
}

TEST_F(NotebookMouseTest, ADragEndingOutsideTheWindowLeavesNoCaptureBehind) {
  const ObjHandle sum = ChildAt(Rows({{"'a+'b", 0}})[0], 0);
  Drag(At(ChildAt(sum, 0)), {At(ChildAt(sum, 1)), QPoint(-40, -40)});
  EXPECT_EQ(win::GetCapture(), nullptr);
  EXPECT_EQ(win::GetAsyncKeyState(win::VK_LBUTTON), 0);
  // The window takes the next click as usual.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, At(ChildAt(sum, 1)));
  Pump();
  EXPECT_EQ(First().obj, ChildAt(sum, 1));
}

TEST_F(NotebookMouseTest, AWindowClosedDuringTheDragLeavesNoCaptureBehind) {
  const ObjHandle sum = ChildAt(Rows({{"'a+'b", 0}})[0], 0);
  const win::HWND window = Front()->pane()->window();
  const oMeasurePort* closedPort = Front();
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  Drag(At(ChildAt(sum, 0)), {At(ChildAt(sum, 1))}, [] { FrontNotebookWidget()->pane()->close(); });
  EXPECT_FALSE(win::IsWindow(window));
  EXPECT_EQ(NotebookWindowCount(), 0);
  EXPECT_EQ(win::GetCapture(), nullptr);
  // No scope of the drag put the closed window back as the port the layout measures with.
  EXPECT_NE(Layout().layoutPort, closedPort);
  EXPECT_NE(static_cast<const oMeasurePort*>(Layout().drawPort), closedPort);
  EXPECT_EQ(win::GetAsyncKeyState(win::VK_LBUTTON), 0);
}

TEST_F(NotebookMouseTest, ADoubleClickOnARowIconFoldsIt) {
  const std::vector<ObjHandle> rows = Rows({{"'a", 0}, {"'b", 1}, {"'c", 0}});
  const ObjHandle top = rows[0];
  const QPoint icon = At(top, 1);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, icon);
  Pump();
  EXPECT_EQ(First().obj, top);  // one click selects the row
  SecondClickOfDouble(Client(), icon);
  Pump();
  EXPECT_EQ(SelectionCount(gCurDoc->selection), 0);  // the fold selects nothing
  EXPECT_TRUE(Hdr(top).flags & kObjCollapsed);
  EXPECT_TRUE(Hdr(rows[1]).flags & kObjHidden);
  EXPECT_EQ(win::GetCapture(), nullptr);
  // A row with nothing under it is selected, not folded.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, At(rows[2], 1));
  Pump();
  SecondClickOfDouble(Client(), At(rows[2], 1));
  Pump();
  EXPECT_FALSE(Hdr(rows[2]).flags & kObjCollapsed);
  EXPECT_EQ(First().obj, rows[2]);
}

TEST_F(NotebookMouseTest, APushButtonShowsPressedWhileThePointerIsInsideAndActsOnAReleaseInside) {
  NotebookWidget* widget = Front();
  win::UpdateWindow(widget->pane()->window());
  const Zone button{widget->bounds.left + 20, widget->bounds.top + 20, widget->bounds.left + 60,
                    widget->bounds.top + 40, 0, 0};
  const QPoint inside = ClientPoint({button.left + 5, button.top + 5});
  const QPoint outside = ClientPoint({button.right + 30, button.bottom + 30});
  const QImage& store = widget->pane()->window()->store->image;
  const QRgb unpressed = store.pixel(inside);
  int acted = 0;
  QRgb shownPressed = 0, shownOutside = 0;
  auto press = [&](QPoint release) {
    QTest::mousePress(Client(), Qt::LeftButton, {}, inside);
    Scripted({[&] { shownPressed = store.pixel(inside); },
              [&] { QTest::mouseMove(Client(), outside); }, [] {},
              [&] { shownOutside = store.pixel(inside); },
              [&] { QTest::mouseMove(Client(), release); }, [] {},
              [&] { QTest::mouseRelease(Client(), Qt::LeftButton, {}, release); }},
             [&] { TrackDrag(button, *widget, [&](ObjHandle, oWidget&) { ++acted; }, kNoObj); });
    // The press and release also went to the window's queue; the button was the push button's.
    win::MSG message;
    while (win::PeekMessage(&message, nullptr, win::WM_MOUSEFIRST, win::WM_MOUSELAST, win::PM_REMOVE)) {
    }
  };
  press(inside);
  EXPECT_EQ(acted, 1);
  EXPECT_NE(shownPressed, unpressed);
  EXPECT_EQ(shownOutside, unpressed);
  EXPECT_EQ(store.pixel(inside), unpressed);
  press(outside);
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(store.pixel(inside), unpressed);
  EXPECT_EQ(win::GetCapture(), nullptr);
}

TEST_F(NotebookMouseTest, TheWindowAnswersHoverWithTheNotebooksHelp) {
  const ObjHandle equation = ChildAt(Rows({{"'qq='ww", 0}})[0], 0);
  PaneWidget* pane = Front()->pane();
  auto help = [pane](QPoint client) {
    int kind = -1, id = -1;
    Zone hot{};
    pane->hoverAt(pane->fromClient({client.x(), client.y()}), kind, id, hot);
    return id;
  };
  const Zone x = Abs(ChildAt(equation, 0)), y = Abs(ChildAt(equation, 1));
  EXPECT_EQ(help(ClientPoint({(x.right + y.left) / 2, (x.top + x.bottom) / 2})), 351);
  EXPECT_EQ(help(At(ChildAt(equation, 0))), 364);
  // With Control over the selection (a name chosen whole by a double click): the selection is
  // to be picked up.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, At(ChildAt(equation, 1)));
  Pump();
  SecondClickOfDouble(Client(), At(ChildAt(equation, 1)));
  Pump();
  ASSERT_EQ(First().obj, ChildAt(equation, 1));
  QTest::keyPress(Client(), Qt::Key_Control, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(help(At(ChildAt(equation, 1))), 408);
  QTest::keyRelease(Client(), Qt::Key_Control);
  Pump();
}

}  // namespace
}  // namespace zv::test
