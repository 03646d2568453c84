// The toolbar band of the running program, through real Qt events: its default toolbar under
// the menu bar, a button sending its command as the menu does, the band's pop-up hiding and
// showing the toolbars, and a toolbar dragged by its grip.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/app_strings.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/objects.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/palette_window.h"
#include "shell/app/shell_host.h"
#include "shell/app/toolbar_group_popup.h"
#include "shell/app/toolbar_rename_dialog.h"
#include "shell/app/toolbars.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/hover_tips.h"
#include "shell/ui/menu.h"
#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/dialog_script.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/pointer_moves.h"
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
  // The status line's text when nothing is being described.
  static std::string DefaultStatusText() {
    const std::string shown = StatusText();
    SetStatusText(nullptr);
    std::string standard = StatusText();
    SetStatusText(shown.c_str());
    return standard;
  }
  static int Graphs() {
    int count = 0;
    for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i) count += IsGraph(ChildAt(gCurDoc->root, i)) ? 1 : 0;
    return count;
  }
  // Clicks a button of a toolbar: press, then the release once the button's loop holds the mouse.
  void ClickButton(int index, int toolbar = 0, int buttons = 18) {
    QWidget* strip = ClientOf(ToolbarStripWindow(toolbar));
    const int width = strip->width() / buttons;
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

TEST_F(ToolbarWindowTest, ThePointerOnAButtonShowsWhatItDoesInTheStatusLineAndItsTip) {
  QWidget* strip = ClientOf(ToolbarStripWindow(0));
  const int width = strip->width() / 18;
  test::MovePointer(strip, QPoint(width / 2, strip->height() / 2));
  Pump();
  EXPECT_EQ(StatusText(), "Curve: makes a 2D graph of the selected function.");
  test::MovePointer(strip, QPoint(13 * width + width / 2, strip->height() / 2));
  Pump();
  EXPECT_EQ(StatusText(), "Scatter3D: plots 3D data points from the selected matrix.");
  // The tip the hover tracker shows when the pointer rests there is the same help.
  HoverWidget* hover = HoverWidgetOf(ToolbarStripWindow(0));
  ASSERT_NE(hover, nullptr);
  int cursor = -1, help = 0;
  Zone hot;
  hover->hoverAt({13 * width + 2, strip->height() / 2}, cursor, help, hot);
  EXPECT_STREQ(LoadAppString(help), "Scatter3D: plots 3D data points from the selected matrix.");
  EXPECT_EQ(hot.left, 13 * width);
  EXPECT_EQ(hot.right, 14 * width);
  // Off the buttons, the status line shows the default status again.
  test::MovePointer(ClientOf(MdiClient()), QPoint(200, 200));
  for (int i = 0; i < 10 && StatusText() != DefaultStatusText(); ++i) {
    QTest::qWait(20);
    Pump();
  }
  EXPECT_EQ(StatusText(), DefaultStatusText());
}

// Every caption of the default toolbar stands whole inside its button: its coloured ink keeps
// clear of the button's edges (a caption as wide as the cell lost its first and last columns).
TEST_F(ToolbarWindowTest, EveryCaptionStandsWholeInsideItsButton) {
  QWidget* strip = ClientOf(ToolbarStripWindow(0));
  const QImage image = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int width = image.width() / 18;
  constexpr int kClear = 3;
  for (int button = 0; button < 18; ++button) {
    int first = width, last = -1;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < image.height(); ++y) {
        const QRgb pixel = image.pixel(button * width + x, y);
        if (std::abs(qRed(pixel) - qBlue(pixel)) <= 24) continue;  // the greys of frame and face
        first = std::min(first, x);
        last = std::max(last, x);
      }
    SCOPED_TRACE(button);
    ASSERT_GE(last, 0) << "a caption with no ink";
    EXPECT_GE(first, kClear);
    EXPECT_LT(last, width - kClear);
  }
}

// A toolbar button that stands for a palette group opens the group's pictures; the one chosen
// runs as the palette's button would.
TEST_F(ToolbarWindowTest, AGroupButtonOpensItsPicturesAndRunsTheOneChosen) {
  AddToolbar({{1, 11}});  // the roots' group
  ShowAllToolbars();
  ASSERT_EQ(ToolbarCount(), 2);
  TypeText("y=x");
  const std::unique_ptr<Menu> group = BuildPaletteGroupMenu(0x680F);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Count(), 2);  // square root and root; the label is no command
  EXPECT_EQ(group->ItemAt(0)->id, 0x4304);
  // Once the pop-up is up: the pointer onto the first picture, then a click on it.
  std::string help;
  std::function<void()> choose = [&] {
    const win::HWND popup = PopupMenuWindow();
    if (popup == nullptr) {
      QTimer::singleShot(5, choose);
      return;
    }
    const PopupMenuLayout layout = LayoutPopupMenu(*group, ToolbarWindow(1));
    const win::RECT& item = layout.rects[0];
    const QPoint middle((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    test::MovePointer(ClientOf(popup), middle);
    Pump();
    help = StatusText();
    QTest::mouseClick(ClientOf(popup), Qt::LeftButton, {}, middle);
  };
  QTimer::singleShot(0, choose);
  ClickButton(0, 1, 1);
  Pump();
  EXPECT_EQ(help, "Square Root: types a square root.");
  EXPECT_EQ(PopupMenuWindow(), nullptr);
  EXPECT_NE(StatementTexts().front().find("sqrt"), std::string::npos) << StatementTexts().front();
  EXPECT_EQ(StatusText(), DefaultStatusText());
}

// The palette's 3D scatter button and its keys do what Graph > Data > 3D does: here, with an
// equation selected, say that a matrix of points is needed.
TEST_F(ToolbarWindowTest, TheScatter3DButtonAndKeysDoWhatTheMenuItemDoes) {
  TypeText("y=x^2+1");
  std::vector<std::string> said;
  TheShellHost().messageBoxScript = [&said](const char* text, unsigned) {
    said.push_back(text);
    return static_cast<int>(IDOK);
  };
  SelectStatement();
  ChooseMenu(5, kMenuData3D);
  ASSERT_EQ(said.size(), 1u);
  SelectStatement();
  ClickButton(13);  // Scatter3D
  SelectStatement();
  PressKey(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[1], said[0]);
  EXPECT_EQ(said[2], said[0]);
  EXPECT_EQ(Graphs(), 0);
}

// Tip-yellow pixels of the screen inside the rectangle.
int TipPixelsOnScreen(const win::RECT& rect) {
  const QImage shown =
      QGuiApplication::primaryScreen()
          ->grabWindow(0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)
          .toImage();
  int yellow = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb pixel = shown.pixel(x, y);
      if (qRed(pixel) > 0xF0 && qGreen(pixel) > 0xF0 && qBlue(pixel) > 0x60 && qBlue(pixel) < 0xA0)
        ++yellow;
    }
  return yellow;
}

// A button's tip goes the moment the button is pressed, from the program and from the screen: it
// does not stay over the notebook while the button is used. The real pointer rests on the button
// until its tip shows, presses it, and leaves it before the release (so that nothing runs).
TEST_F(ToolbarWindowTest, PressingAButtonTakesItsTipOffTheScreen) {
  if (QGuiApplication::platformName() != "xcb" || std::getenv("ZV_WINDOW_MANAGER") == nullptr)
    GTEST_SKIP() << "the real pointer needs an X server with a window manager";
  QWidget* strip = ClientOf(ToolbarStripWindow(0));
  const int width = strip->width() / 18;
  const QPoint button = strip->mapToGlobal(QPoint(13 * width + width / 2, strip->height() / 2));
  // The palette (where an earlier test left it) is moved off the toolbar: its own button of the
  // same name would answer instead.
  if (win::HWND palette = PaletteWindowHandle(); palette != nullptr) {
    win::MoveWindow(palette, button.x() + 200, button.y() + 300, palette->widget->width(),
                    palette->widget->height(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      Pump();
      return !palette->widget->frameGeometry().contains(button);
    }));
  }
  const auto pointer = [](QPoint at) {
    return QProcess::execute(
        "xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
  };
  ASSERT_EQ(pointer(button + QPoint(1, 0)), 0);
  ASSERT_EQ(pointer(button), 0);
  const auto tipShown = [] {
    Pump();
    return TipWindow() != nullptr && win::IsWindowVisible(TipWindow());
  };
  ASSERT_TRUE(QTest::qWaitFor(tipShown, 20000)) << "no tip came";
  EXPECT_EQ(TipText(), "Scatter3D: plots 3D data points from the selected matrix.");
  win::RECT tip;
  win::GetWindowRect(TipWindow(), &tip);
  const int area = (tip.right - tip.left) * (tip.bottom - tip.top);
  ASSERT_TRUE(QTest::qWaitFor([&] { return TipPixelsOnScreen(tip) > area / 2; }, 10000))
      << "the tip is not on the screen";
  bool tipWhilePressed = true;
  bool released = false;
  Scripted({[&] {
             tipWhilePressed = TipWindow() != nullptr;
             pointer(strip->mapToGlobal(QPoint(13 * width + width / 2, strip->height() * 4)));
             QProcess::execute("xdotool", {"mouseup", "1"});
             released = true;
           }},
           [&] {
             QProcess::execute("xdotool", {"mousedown", "1"});
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] {
                   Pump();
                   return released && win::GetCapture() == nullptr;
                 },
                 20000));
           });
  EXPECT_FALSE(tipWhilePressed);
  EXPECT_EQ(TipWindow(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        Pump();
        return TipPixelsOnScreen(tip) < area / 20;
      },
      10000))
      << "the tip stayed on the screen";
}

}  // namespace
}  // namespace zv::test
