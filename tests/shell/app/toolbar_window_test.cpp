// The toolbar band of the running program, through real Qt events: its default toolbar under
// the menu bar, a button sending its command as the menu does, the band's pop-up hiding and
// showing the toolbars, and a toolbar dragged by its grip.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/objects.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "shell/app/toolbar_rename_dialog.h"
#include "shell/app/toolbars.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/menu.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/dialog_script.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

class ToolbarWindowTest : public NotebookWindowTest {
 protected:
  static QWidget* ClientOf(win::HWND window) { return window->widget->client(); }
  static win::RECT RectIn(win::HWND window, win::HWND parent) {
    win::RECT rect;
    win::GetWindowRect(window, &rect);
    win::POINT corner{rect.left, rect.top};
    win::ScreenToClient(parent, &corner);
    return {corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
  }
  static int Graphs() {
    int count = 0;
    for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i) count += IsGraph(ChildAt(gCurDoc->root, i)) ? 1 : 0;
    return count;
  }
  // Clicks a toolbar button: press, then the release once the button's loop holds the mouse.
  void ClickButton(int index) {
    QWidget* strip = ClientOf(ToolbarStripWindow(0));
    const int width = strip->width() / 18;
    const QPoint middle(index * width + width / 2, strip->height() / 2);
    QTest::mousePress(strip, Qt::LeftButton, {}, middle);
    Scripted({[strip, middle] { QTest::mouseRelease(strip, Qt::LeftButton, {}, middle); }}, Pump);
    Pump();
  }
  // A right click on the band, answered by choosing the item with id from its list.
  void ChooseFromBand(int id) {
    static std::unique_ptr<Menu> menu;
    menu = BuildToolbarListMenu();
    ChooseWhenPopupOpens(*menu, id);
    QWidget* band = ClientOf(ToolbarBandWindow());
    QTest::mouseClick(band, Qt::RightButton, {}, QPoint(band->width() - 10, 2));
    Pump();
  }
};

TEST_F(ToolbarWindowTest, TheDefaultToolbarLiesBetweenTheMenuBarAndTheNotebooks) {
  ASSERT_EQ(ToolbarCount(), 1);
  EXPECT_EQ(GetToolbarName(0), "Toolbar 1");
  EXPECT_TRUE(win::IsWindowVisible(ToolbarWindow(0)));
  const win::RECT band = RectIn(ToolbarBandWindow(), MainFrame());
  const win::RECT menuBar = RectIn(MenuBarWindow(), MainFrame());
  const win::RECT notebooks = RectIn(MdiClient(), MainFrame());
  EXPECT_EQ(band.top, menuBar.bottom);
  EXPECT_EQ(notebooks.top, band.bottom);
  EXPECT_EQ(band.bottom - band.top, ToolbarBandHeight());
  // Eighteen buttons of one palette cell each, after the grip.
  QWidget* strip = ClientOf(ToolbarStripWindow(0));
  EXPECT_EQ(strip->width() % 18, 0);
  EXPECT_GT(ToolbarBandHeight(), strip->height());
}

TEST_F(ToolbarWindowTest, TheCurveButtonGraphsTheSelectedEquationAsTheMenuDoes) {
  TypeText("y=x^2+1");
  SelectStatement();
  ClickButton(0);  // Curve
  EXPECT_EQ(Graphs(), 1);
  EXPECT_EQ(win::GetCapture(), nullptr);
  SelectStatement();
  ChooseMenu(5, kMenuGraphCurve);
  Pump();
  EXPECT_EQ(Graphs(), 2);
  // The Scatter button, as its menu item, says what it needs when an equation is selected.
  std::string said;
  TheShellHost().messageBoxScript = [&said](const char* text, unsigned) {
    said = text;
    return static_cast<int>(IDOK);
  };
  ClickButton(1);  // Scatter
  EXPECT_EQ(Graphs(), 2);
  EXPECT_NE(said.find("To draw a scatter plot, select a table"), std::string::npos) << said;
}

TEST_F(ToolbarWindowTest, TheBandsPopupHidesAndShowsTheToolbars) {
  const int shownHeight = ToolbarBandHeight();
  ChooseFromBand(kMenuHideAllToolbars);
  EXPECT_FALSE(ToolbarShown(0));
  EXPECT_FALSE(win::IsWindowVisible(ToolbarWindow(0)));
  EXPECT_EQ(ToolbarBandHeight(), 4);  // the border alone
  EXPECT_EQ(RectIn(MdiClient(), MainFrame()).top, RectIn(MenuBarWindow(), MainFrame()).bottom + 4);
  ChooseFromBand(kMenuShowAllToolbars);
  EXPECT_TRUE(ToolbarShown(0));
  EXPECT_EQ(ToolbarBandHeight(), shownHeight);
  ChooseFromBand(kMenuToggleToolbarFirst);  // Toolbar 1, checked: hidden
  EXPECT_FALSE(ToolbarShown(0));
}

TEST_F(ToolbarWindowTest, RenamingAToolbarKeepsTheNameTypedOnlyOnOK) {
  QWidget* toolbar = ClientOf(ToolbarWindow(0));
  DialogScript dialogs;
  // A right click on the grip, Rename from the toolbar's pop-up, the name typed over and a button.
  auto rename = [&](const char* typed, int button) {
    static std::unique_ptr<Menu> menu;
    menu = BuildToolbarPopupMenu(0);
    const std::string shown = GetToolbarName(0);
    dialogs.Run({[=] {
                  EXPECT_EQ(GetDlgText(kRenameToolbarEdit), shown);
                  TypeOver(kRenameToolbarEdit, typed);
                },
                 [=] { ClickItem(button); }},
                [&] {
                  ChooseWhenPopupOpens(*menu, kToolbarPopupRename);
                  QTest::mouseClick(toolbar, Qt::RightButton, {}, QPoint(5, toolbar->height() / 2));
                  Pump();
                });
  };
  rename("Graphs", win::IDCANCEL);
  EXPECT_EQ(GetToolbarName(0), "Toolbar 1");
  rename("Graphs", win::IDOK);
  EXPECT_EQ(GetToolbarName(0), "Graphs");
  ASSERT_FALSE(dialogs.Dialogs().empty());
  EXPECT_EQ(dialogs.Dialogs().front(), "Rename");
  // The band's list and the toolbar's pop-up show the new name; the next rename starts from it.
  EXPECT_EQ(BuildToolbarListMenu()->ItemAt(0)->text, "Graphs");
  EXPECT_EQ(BuildToolbarPopupMenu(0)->ItemAt(0)->text, "Graphs");
  rename("Plots", win::IDOK);
  EXPECT_EQ(GetToolbarName(0), "Plots");
  EXPECT_EQ(win::GetCapture(), nullptr);
}

TEST_F(ToolbarWindowTest, DraggingTheGripShowsAnOutlineAndDropsTheToolbarBack) {
  QWidget* toolbar = ClientOf(ToolbarWindow(0));
  const QPoint grip(5, toolbar->height() / 2);
  QTest::mousePress(toolbar, Qt::LeftButton, {}, grip);
  Pump();
  EXPECT_EQ(win::GetCapture(), ToolbarWindow(0));
  QTest::mouseMove(toolbar, grip + QPoint(40, 3));
  Pump();
  QTest::mouseRelease(toolbar, Qt::LeftButton, {}, grip + QPoint(40, 3));
  Pump();
  EXPECT_EQ(win::GetCapture(), nullptr);
  EXPECT_EQ(ToolbarRowColumn(0), (std::pair<int, int>{0, 0}));
  EXPECT_TRUE(win::IsWindowVisible(ToolbarWindow(0)));
}

}  // namespace
}  // namespace zv::test
