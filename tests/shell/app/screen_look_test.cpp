// What the running program's screen looks like, read from its windows' pixels: formulas and
// comment text anti-aliased on screen, the Graph Variables lists showing the declared names, the
// menu bar's titles uncovered on an X display.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

using test::Pump;
using test::TypeText;

// Row 0's list box of the two-row Graph Variables dialog.
constexpr int kFirstVariableList = 11883;

// The distinct colours of the image inside the rectangle.
size_t ColoursIn(const QImage& image, const QRect& area) {
  std::set<QRgb> colours;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

class ScreenLook : public test::DialogProgramTest {
 protected:
  // What the front notebook window shows, and where an object of its notebook stands in it.
  static QImage Shown() {
    Pump();
    const win::HWND window = FrontNotebookWidget()->pane()->window();
    win::UpdateWindow(window);
    return window->store->image.copy();
  }
  static QRect WindowBox(ObjHandle obj) {
    GetAbsBox(obj);
    const Zone box = Layout().drawBox;
    const NotebookWidget* widget = FrontNotebookWidget();
    return QRect(QPoint(box.left + widget->originX, box.top + widget->originY),
                 QPoint(box.right - 1 + widget->originX, box.bottom - 1 + widget->originY));
  }
};

// A formula and a comment's words on screen have grey edges: more than their ink and paper.
TEST_F(ScreenLook, FormulasAndCommentsAreAntiAliasedOnScreen) {
  TypeText("y=sqrt(x)/2+1");
  ClearSelection();
  const ObjHandle formula = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
  QImage shown = Shown();
  EXPECT_GT(ColoursIn(shown, WindowBox(formula)), 2u);
  test::ChooseMenu(3, kMenuTextComment);
  TypeText("Some words");
  ClearSelection();
  const std::vector<ObjHandle> comments = test::CommentRows();
  ASSERT_EQ(comments.size(), 1u);
  shown = Shown();
  EXPECT_GT(ColoursIn(shown, WindowBox(comments[0])), 2u);
  test::ExpectNoStalePixels();
}

// The colour a list box's selected row is filled with.
QRgb SelectionColour() {
  const win::COLORREF highlight = win::GetSysColor(win::COLOR_HIGHLIGHT);
  return qRgb(win::GetRValue(highlight), win::GetGValue(highlight), win::GetBValue(highlight));
}

// The rows of the list box's picture that show the selection's colour.
std::vector<int> SelectedRowsShown(win::HWND list) {
  win::UpdateWindow(list);
  const QImage shot = list->widget->grab().toImage();
  const QRgb selection = SelectionColour();
  std::vector<int> rows;
  for (int y = 0; y < shot.height(); ++y)
    if (shot.pixel(shot.width() / 2, y) == selection || shot.pixel(2, y) == selection)
      rows.push_back(y);
  return rows;
}

// Whether the picture's rows hold anything but the selection's colour (a name drawn on it).
bool InkOnSelection(win::HWND list, const std::vector<int>& rows) {
  const QImage shot = list->widget->grab().toImage();
  const QRgb selection = SelectionColour();
  for (int y : rows)
    for (int x = 3; x < shot.width() - 3; ++x)
      if (shot.pixel(x, y) != selection) return true;
  return false;
}

// After a graph is made, Graph > Curve with nothing selected asks Graph Variables again: each
// list shows its chosen name whole (the row is scrolled into view, however tall the rows), and
// Down shows the next one.
TEST_F(ScreenLook, GraphVariablesListsShowTheDeclaredNames) {
  TypeText("y=x^2");
  test::SelectStatement();
  DoMenuCommand(kMenuGraphCurve);
  Pump();
  ClearSelection();
  script_.Run(
      {[] {
         const win::HWND list = test::DialogItem(kFirstVariableList);
         EXPECT_GT(win::SendMessage(list, win::LB_GETCOUNT, 0, 0), 2);
         const int height = static_cast<int>(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
         const int chosen = static_cast<int>(win::SendMessage(list, win::LB_GETCURSEL, 0, 0));
         EXPECT_GT(chosen, 0);
         std::vector<int> rows = SelectedRowsShown(list);
         EXPECT_GE(static_cast<int>(rows.size()), height - 2) << "the chosen row shows whole";
         EXPECT_TRUE(InkOnSelection(list, rows)) << "with its name";
         test::PressKey(kFirstVariableList, Qt::Key_Down);
       },
       [] {
         const win::HWND list = test::DialogItem(kFirstVariableList);
         const int height = static_cast<int>(win::SendMessage(list, win::LB_GETITEMHEIGHT, 0, 0));
         const std::vector<int> rows = SelectedRowsShown(list);
         EXPECT_GE(static_cast<int>(rows.size()), height - 2);
         EXPECT_TRUE(InkOnSelection(list, rows));
         test::ClickItem(win::IDCANCEL);
       }},
      [] { DoMenuCommand(kMenuGraphCurve); });
}

// The menu bar's titles as they are on the screen (under X11, where other windows can cover
// them): the File title's first letter has ink, and nothing white stands over the bar.
TEST_F(ScreenLook, TheMenuBarShowsItsTitlesWhole) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
  Pump();
  win::UpdateWindow(MainFrame());
  QTest::qWait(200);
  Pump();
  win::RECT bar;
  win::GetWindowRect(MenuBarWindow(), &bar);
  const QImage shown =
      QGuiApplication::primaryScreen()
          ->grabWindow(0, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top)
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  // The bar's own colour, and no white, along the File title ("F" from x 14).
  int white = 0, ink = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < 30; ++x) {
      const int grey = qGray(shown.pixel(x, y));
      white += grey == 255;
      ink += grey < 100;
    }
  EXPECT_EQ(white, 0);
  EXPECT_GT(ink, 5) << "the F of File";
}

}  // namespace
}  // namespace zv
