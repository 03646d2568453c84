#include "tests/support/program_driver.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "exprtext/expr_text.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/pointer_moves.h"

namespace zv::test {
namespace {

QWidget* Client(win::HWND window) { return window->widget->client(); }

// The position of the item with command id in menu, or -1.
int PositionOf(const Menu& menu, int id) {
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.ItemAt(i)->id == id && !menu.ItemAt(i)->submenu) return i;
  return -1;
}

// The middle of the item at position of an open menu, in its window's coordinates.
QPoint ItemMiddle(const Menu& menu, int position) {
  const PopupMenuLayout layout = LayoutPopupMenu(menu);
  return QPoint(20, layout.tops[static_cast<size_t>(position)] + kMenuItemHeight / 2);
}

}  // namespace

void Pump() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    PumpMessages();
  }
}

void TypeText(const char* text) {
  QWidget* client = Client(FrontNotebookWidget()->pane()->window());
  for (const char* c = text; *c; ++c) {
    const QChar ch = QLatin1Char(*c);
    const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, client, key, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, client, key, QString(), Qt::NoModifier);
    Pump();
  }
}

// Clicks the title of top-level menu `menuPosition` and, once its pop-up is open, the item with
// command `id`; an item of a submenu is reached by resting the mouse on the submenu's item first.
void ChooseMenu(int menuPosition, int id) {
  const Menu& menu = *FrameMenuBar()->ItemAt(menuPosition - 1)->submenu;
  const Menu* holding = &menu;
  int opener = -1;
  int position = PositionOf(menu, id);
  for (int i = 0; i < menu.Count() && position < 0; ++i) {
    if (!menu.ItemAt(i)->submenu) continue;
    position = PositionOf(*menu.ItemAt(i)->submenu, id);
    if (position >= 0) {
      holding = menu.ItemAt(i)->submenu.get();
      opener = i;
    }
  }
  ASSERT_GE(position, 0) << id;
  // The menu's loop runs once the click reaches the menu bar; until then the script waits.
  static std::function<void()> whenOpen;
  static std::function<void()> whenSubmenuOpen;
  static win::HWND menuWindow = nullptr;
  whenSubmenuOpen = [holding, position] {
    win::HWND submenu = PopupMenuWindow();
    if (submenu == nullptr || submenu == menuWindow) {
      QTimer::singleShot(5, whenSubmenuOpen);
      return;
    }
    const QPoint item = ItemMiddle(*holding, position);
    test::MovePointer(Client(submenu), item);
    QTest::mouseClick(Client(submenu), Qt::LeftButton, {}, item);
  };
  whenOpen = [&menu, holding, position, opener] {
    win::HWND popup = PopupMenuWindow();
    if (popup == nullptr) {
      QTimer::singleShot(5, whenOpen);
      return;
    }
    if (opener >= 0) {
      menuWindow = popup;
      test::MovePointer(Client(popup), ItemMiddle(menu, opener));
      QTimer::singleShot(5, whenSubmenuOpen);
      return;
    }
    const QPoint item = ItemMiddle(*holding, position);
    test::MovePointer(Client(popup), item);
    QTest::mouseClick(Client(popup), Qt::LeftButton, {}, item);
  };
  QTimer::singleShot(0, whenOpen);
  const win::POINT title = MenuTitlePoint(menuPosition);
  QTest::mouseClick(Client(MenuBarWindow()), Qt::LeftButton, {}, QPoint(title.x, title.y));
  PumpMessages();
  Pump();
}


std::vector<std::string> StatementTexts() {
  std::vector<std::string> texts;
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    ObjHandle prop = ChildAt(root, i);
    if (TypeOf(prop) != 'A' && TypeOf(prop) != 'C') continue;
    std::string text;
    for (char c : Print(ChildAt(prop, 0)))
      if (c != '\'') text += c;
    texts.push_back(text);
  }
  return texts;
}

}  // namespace zv::test
