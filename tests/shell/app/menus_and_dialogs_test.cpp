// The menus and dialogs of the running program as a person meets them in the first hour, with
// real keys (through the X server under a window manager, else Qt events with the text the
// desktop gives them): a toolbar renamed by typing over its proposed name, Delete typing nothing;
// the toolbar's menu showing the toolbar's name; the right-click menu of a formula whole on the
// screen; F1 opening the help page while a menu or a dialog is open; Tab reaching a dialog's
// buttons, and Space or Return pressing the one that has the keyboard.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "shell/app/menu_commands.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/toolbar_rename_dialog.h"
#include "shell/app/toolbars.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/menu.h"
#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_menus.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/dialog_script.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"
#include "view/select/right_click.h"

namespace zv::test {
namespace {

// Types text where the keyboard is, as a person does.
void TypeAsAPerson(const char* text) {
  if (UnderWindowManager()) {
    XDoTool({"type", "--delay", "30", text});
    return;
  }
  QTest::keyClicks(win::GetFocus()->widget->client(), QString::fromLatin1(text));
}

// Presses one key where the keyboard is, as a person does (the X key's name for xdotool). Under
// X11 Delete carries the DEL character as its text; Qt Test's own clicks carry none.
void PressAsAPerson(Qt::Key key, const char* xName) {
  if (UnderWindowManager()) {
    XDoTool({"key", xName});
    return;
  }
  QWidget* widget = win::GetFocus()->widget->client();
  const QString text = key == Qt::Key_Delete ? QStringLiteral("\x7f") : QString();
  QTest::sendKeyEvent(QTest::Press, widget, key, text, {});
  QTest::sendKeyEvent(QTest::Release, widget, key, text, {});
}

class MenusAndDialogs : public NotebookWindowTest {
 protected:
  static QWidget* Toolbar() { return ToolbarWindow(0)->widget->client(); }
  // A right click on the first toolbar's grip; `seen` runs with its menu open, then the item with
  // command id is chosen (0: the menu is closed with Escape).
  static void OnToolbarMenu(int id, std::function<void()> seen = nullptr) {
    static std::unique_ptr<Menu> menu;
    menu = BuildToolbarPopupMenu(0);
    ChooseWhenPopupOpens(*menu, id, std::move(seen));
    QTest::mouseClick(Toolbar(), Qt::RightButton, {}, QPoint(5, Toolbar()->height() / 2));
    Pump();
  }
};

// Rename from the toolbar's menu: the dialog opens with the proposed name selected in its field,
// so that what is typed takes its place, and Delete removes a letter without typing anything.
TEST_F(MenusAndDialogs, RenamingAToolbarTypesOverItsNameAndDeleteTypesNothing) {
  DialogScript dialogs;
  std::string proposed, typed;
  bool fieldHasTheKeyboard = false;
  win::DWORD selection = 0;
  dialogs.Run({[&] {
                 const win::HWND edit = DialogItem(kRenameToolbarEdit);
                 proposed = GetDlgText(kRenameToolbarEdit);
                 fieldHasTheKeyboard = win::GetFocus() == edit;
                 selection = static_cast<win::DWORD>(win::SendMessage(edit, win::EM_GETSEL, 0, 0));
                 TypeAsAPerson("Toolsx");
               },
               [&] { PressAsAPerson(Qt::Key_Left, "Left"); },
               [&] { PressAsAPerson(Qt::Key_Delete, "Delete"); },
               [&] {
                 typed = GetDlgText(kRenameToolbarEdit);
                 ClickItem(win::IDOK);
               }},
              [] { OnToolbarMenu(kToolbarPopupRename); });
  EXPECT_EQ(proposed, "Toolbar 1");
  EXPECT_TRUE(fieldHasTheKeyboard);
  EXPECT_EQ(selection, win::MAKELONG(0, proposed.size()));
  EXPECT_EQ(typed, "Tools");
  EXPECT_EQ(GetToolbarName(0), "Tools");
}

// The dark dots on the row four pixels down a button, where its focus frame runs.
int FocusFrameDots(win::HWND button) {
  win::UpdateWindow(button);
  const QImage shot = button->widget->grab().toImage();
  int dots = 0;
  for (int x = 6; x < shot.width() - 6; ++x) dots += qGray(shot.pixel(x, 4)) < 128 ? 1 : 0;
  return dots;
}

// Tab goes from the name's field to OK, to Cancel and round to the field; the button that has
// the keyboard shows its focus frame, and Space or Return presses it (Return on Cancel cancels,
// though OK is the default).
TEST_F(MenusAndDialogs, TabReachesTheButtonsAndSpaceOrReturnPressesThem) {
  struct Case {
    const char* typed;
    int tabs;
    Qt::Key key;
    const char* xName;
    int focused;
    const char* name;
  };
  const Case cases[] = {{"Bx", 2, Qt::Key_Space, "space", win::IDCANCEL, "Toolbar 1"},
                        {"Cx", 2, Qt::Key_Return, "Return", win::IDCANCEL, "Toolbar 1"},
                        {"Tools", 1, Qt::Key_Space, "space", win::IDOK, "Tools"},
                        {"Mine", 3, Qt::Key_Return, "Return", kRenameToolbarEdit, "Mine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << ", " << c.tabs << " tabs, " << c.xName);
    DialogScript dialogs;
    bool focusedRight = false, stayedUp = false;
    int dots = 0, otherDots = 0;
    // A key that presses nothing leaves the dialog up: Cancel closes it after a while.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    win::HWND dialog = nullptr;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      stayedUp = true;
      win::SendMessage(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
    });
    std::vector<std::function<void()>> steps = {[&] { TypeAsAPerson(c.typed); }};
    for (int i = 0; i < c.tabs; ++i) steps.push_back([] { PressAsAPerson(Qt::Key_Tab, "Tab"); });
    steps.push_back([&] {
      focusedRight = win::GetFocus() == DialogItem(c.focused);
      if (c.focused != kRenameToolbarEdit) {
        dots = FocusFrameDots(DialogItem(c.focused));
        otherDots = FocusFrameDots(DialogItem(c.focused == win::IDOK ? win::IDCANCEL : win::IDOK));
      }
      dialog = win::GetParent(DialogItem(win::IDOK));
      watchdog.start(3000);
      PressAsAPerson(c.key, c.xName);
    });
    dialogs.Run(steps, [] { OnToolbarMenu(kToolbarPopupRename); });
    EXPECT_FALSE(stayedUp);
    EXPECT_TRUE(focusedRight);
    if (c.focused != kRenameToolbarEdit) {
      EXPECT_GT(dots, 10);
      EXPECT_EQ(otherDots, 0);
    }
    EXPECT_EQ(GetToolbarName(0), c.name);
  }
}

// Tab round the Taylor dialog (past OK and Cancel and the lists, and back to the order field),
// with the digits typed at once after the last Tab as a quick hand types them: the keys follow
// the focus the Tab moved, the field's proposed order is selected and the digits replace it, and
// Return expands to that order. The series of 1/(2 - x) to order 13 keeps its fractions exact
// (1/2^14, though 13! and the derivatives pass the engine's integers).
TEST_F(MenusAndDialogs, DigitsTypedRightAfterTabReplaceTheTaylorOrder) {
  TypeText("y=1/(2-x)");
  // Select Out from the caret until the right-hand side is selected.
  const auto rightSide = [] {
    const ObjHandle obj = gCurDoc->selection.entries[0].obj;
    return obj && ParentOf(obj) && TypeOf(ParentOf(obj)) == '=' && IndexInParent(obj) == 1;
  };
  for (int k = 0; k < 6 && !rightSide(); ++k) DoMenuCommand(kMenuSelectOut);
  ASSERT_TRUE(rightSide());
  DialogScript dialogs;
  bool reached = false, cameRound = false;
  std::string typed;
  const auto focusIs = [](int id) { return win::GetFocus() == DialogItem(id); };
  // Tab until the keyboard is on the item, a key per step as a person presses them.
  std::vector<std::function<void()>> steps;
  const auto tabTo = [&](int id) {
    for (int k = 0; k < 10; ++k)
      steps.push_back([&focusIs, id] {
        if (!focusIs(id)) PressAsAPerson(Qt::Key_Tab, "Tab");
      });
  };
  tabTo(kTaylorOrderEdit);
  steps.push_back([&] {
    reached = focusIs(kTaylorOrderEdit);
    PressAsAPerson(Qt::Key_Tab, "Tab");
  });
  // Round through OK, Cancel and the variable list to the point list, the item before the field.
  tabTo(kTaylorPointList);
  steps.push_back([&] {
    if (UnderWindowManager()) {
      XDoTool({"key", "--delay", "0", "Tab", "1", "3"});
    } else {
      QWidget* widget = win::GetFocus()->widget->client();
      for (const auto& [key, text] : {std::pair{Qt::Key_Tab, QString()}, {Qt::Key_1, QString("1")},
                                      {Qt::Key_3, QString("3")}}) {
        QTest::sendKeyEvent(QTest::Press, widget, key, text, {});
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(), {});
      }
    }
  });
  steps.push_back([&] {
    cameRound = focusIs(kTaylorOrderEdit);
    typed = GetDlgText(kTaylorOrderEdit);
    PressAsAPerson(Qt::Key_Return, "Return");
  });
  dialogs.Run(steps, [] { ChooseMenu(kComputeMenu, kMenuTaylorSeries); });
  Pump();
  EXPECT_TRUE(reached);
  EXPECT_TRUE(cameRound);
  EXPECT_EQ(typed, "13");
  const std::vector<std::string> texts = StatementTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("(1/16384)*x^13"), std::string::npos) << texts.back();
  EXPECT_EQ(texts.back().find('.'), std::string::npos) << texts.back();
}

// The width of a text in the menus' font.
int MenuTextWidth(const char* text) {
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ old = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  win::SIZE size{};
  win::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  return size.cx;
}

// The toolbar's menu is headed by the toolbar's name, greyed: the ink of its first row is as wide
// as that name.
TEST_F(MenusAndDialogs, TheToolbarsMenuShowsItsName) {
  int left = -1, right = -1;
  OnToolbarMenu(0, [&] {
    const QImage shot = PopupMenuWindow()->widget->grab().toImage();
    const QRgb face = shot.pixel(shot.width() / 2, 3);
    for (int y = 3; y < 2 + kMenuItemHeight - 1; ++y)
      for (int x = 3; x < shot.width() - 3; ++x)
        if (shot.pixel(x, y) != face) {
          left = left < 0 ? x : std::min(left, x);
          right = std::max(right, x);
        }
  });
  ASSERT_GE(left, 0);
  EXPECT_NEAR(right + 1 - left, MenuTextWidth(GetToolbarName(0).c_str()), 3);
  EXPECT_LT(right + 1 - left, MenuTextWidth(kMenuAccessError) - 20);
}

// The right-click menu of a formula is taller than many screens: it stands whole on the screen,
// its last item there to be reached.
TEST_F(MenusAndDialogs, TheContextMenuOfAFormulaStandsWholeOnTheScreen) {
  const ObjHandle sum = ChildAt(ChildAt(Rows({"'y='x+'x"})[0], 0), 1);
  const Menu& menu = *GetPopupMenu(kContextMenuEditing);
  win::RECT work{}, placed{}, last{};
  win::GetWorkArea(&work);
  ChooseWhenPopupOpens(menu, 0, [&] {
    win::GetWindowRect(PopupMenuWindow(), &placed);
    const PopupMenuLayout layout = LayoutPopupMenu(menu, nullptr, work.bottom - work.top);
    last = ItemBox(menu, layout, menu.Count() - 1);
  });
  // Low in the window, where a menu opening downwards leaves the screen soonest.
  const QPoint at = At(ChildAt(sum, 1));
  QTest::mouseClick(Client(), Qt::RightButton, {}, at);
  Pump();
  EXPECT_GE(placed.left, work.left);
  EXPECT_GE(placed.top, work.top);
  EXPECT_LE(placed.right, work.right);
  EXPECT_LE(placed.bottom, work.bottom);
  EXPECT_LE(last.right, placed.right - placed.left);
  EXPECT_LE(last.bottom, placed.bottom - placed.top);
}

// F1 asks for the help page while a menu is open, and while a dialog is up.
TEST_F(MenusAndDialogs, F1OpensTheHelpPageInAMenuAndInADialog) {
  auto asked = [] {
    for (const std::string& address : OpenedAddresses())
      if (address.find("type=faq") != std::string::npos) return true;
    return false;
  };
  OpenedAddresses().clear();
  bool pressed = false;
  RestOnMenuItem(kFileMenu, kMenuSave, [&] {
    if (!pressed) PressAsAPerson(Qt::Key_F1, "F1");
    pressed = true;
    return asked();
  });
  EXPECT_TRUE(asked());
  EXPECT_EQ(PopupMenuWindow(), nullptr);

  OpenedAddresses().clear();
  bool inDialog = false;
  DialogScript dialogs;
  dialogs.Run({[] { PressAsAPerson(Qt::Key_F1, "F1"); },
               [&] {
                 inDialog = asked() && CurrentDialog() != nullptr;
                 ClickItem(win::IDCANCEL);
               }},
              [] { OnToolbarMenu(kToolbarPopupRename); });
  EXPECT_TRUE(inDialog);
  EXPECT_EQ(GetToolbarName(0), "Toolbar 1");
}

}  // namespace
}  // namespace zv::test
