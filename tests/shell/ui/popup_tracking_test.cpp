// Pop-up menus opened by the program, driven by real Qt events while their loop runs: choosing,
// dismissing, and a pop-up choice of a plot sentence that reports what changed.
#include "shell/ui/popup_tracking.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_menus.h"
#include "tests/ports/pane_fixture.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

// Runs `script` on the open menu's window once the menu's loop is running.
void WhenOpen(std::function<void(win::HWND)> script) {
  QTimer::singleShot(0, [script] {
    win::HWND menu = PopupMenuWindow();
    ASSERT_NE(menu, nullptr);
    script(menu);
  });
}

// The middle of the item at position (from 0) of the menu, in the menu window's coordinates.
QPoint ItemPoint(const Menu& menu, int position) {
  PopupMenuLayout layout = LayoutPopupMenu(menu);
  return QPoint(20, layout.tops[static_cast<size_t>(position)] + kMenuItemHeight / 2);
}

QWidget* Client(win::HWND window) { return window->widget->client(); }

class PopupTracking : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::RegisterPaneClasses(); }
  void SetUp() override {
    view_ = new test::RowsPanorama;
    const Zone zone{20, 20, 320, 220, 0, 0};
    pane_ = view_->openWindow("View", &zone, kDocumentPane);
    test::DrainMessages();
  }
  void TearDown() override {
    delete pane_;
    test::DrainMessages();
    FreePopupMenus();
  }
  test::ScriptedHost host_;
  PaneWidget* pane_ = nullptr;
  test::RowsPanorama* view_ = nullptr;
};

TEST_F(PopupTracking, ChoosingAndDismissing) {
  Menu* menu = GetPopupMenu(55);  // "Cropping"
  ASSERT_NE(menu, nullptr);
  win::POINT at{100, 100};

  // The release of the click that opened the menu does not choose; a click on an item does.
  WhenOpen([menu](win::HWND window) {
    QTest::mouseRelease(Client(window), Qt::LeftButton, {}, ItemPoint(*menu, 1));
    test::MovePointer(Client(window), ItemPoint(*menu, 2));
    QTest::mouseClick(Client(window), Qt::LeftButton, {}, ItemPoint(*menu, 2));
  });
  EXPECT_EQ(TrackPopupMenu(*menu, at, view_->window()), 55 * 256 + 3);
  EXPECT_EQ(PopupMenuWindow(), nullptr);

  WhenOpen([](win::HWND window) { QTest::keyClick(Client(window), Qt::Key_Escape); });
  EXPECT_EQ(TrackPopupMenu(*menu, at, view_->window()), 0);

  // A click outside the menu dismisses it.
  WhenOpen([](win::HWND window) {
    QTest::mouseClick(Client(window), Qt::LeftButton, {}, QPoint(-30, -30));
  });
  EXPECT_EQ(TrackPopupMenu(*menu, at, view_->window()), 0);

  // Keys move through the items and Return chooses; a greyed item is passed over.
  menu->EnableCommand(55 * 256 + 2, false);
  WhenOpen([](win::HWND window) {
    QTest::keyClick(Client(window), Qt::Key_Down);
    QTest::keyClick(Client(window), Qt::Key_Down);
    QTest::keyClick(Client(window), Qt::Key_Return);
  });
  EXPECT_EQ(TrackPopupMenu(*menu, at, view_->window()), 55 * 256 + 3);
}

// A step of a script: it runs once `ready` holds (polled while the menu's loop runs).
struct Step {
  std::function<bool()> ready;
  std::function<void()> action;
};

// Runs the steps in order; when one is not ready within two seconds the open menu is dismissed,
// so a failing script cannot hang the test.
void RunSteps(std::vector<Step> steps) {
  auto remaining = std::make_shared<std::vector<Step>>(std::move(steps));
  auto waited = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  // The pending timer holds the poll; the poll holds itself only weakly, so it is freed once
  // the script ends.
  std::weak_ptr<std::function<void()>> self = poll;
  auto later = [](const std::shared_ptr<std::function<void()>>& next, int ms) {
    QTimer::singleShot(ms, [next] { (*next)(); });
  };
  *poll = [remaining, waited, self, later] {
    std::shared_ptr<std::function<void()>> next = self.lock();
    if (!next || remaining->empty()) return;
    if (!remaining->front().ready()) {
      if (++*waited > 400) {
        ADD_FAILURE() << "script step never became ready";
        if (win::HWND open = PopupMenuWindow()) QTest::keyClick(Client(open), Qt::Key_Escape);
        return;
      }
      later(next, 5);
      return;
    }
    Step step = std::move(remaining->front());
    remaining->erase(remaining->begin());
    *waited = 0;
    step.action();
    later(next, 5);
  };
  later(poll, 0);
}

TEST_F(PopupTracking, SubmenusOpenBesideTheirItem) {
  Menu menu;
  menu.Append(1, "First");
  auto inner = std::make_unique<Menu>();
  inner->Append(10, "Ten");
  inner->Append(11, "Eleven");
  menu.AppendSubmenu(std::move(inner), "More");
  const Menu& opened = *menu.ItemAt(1)->submenu;
  win::POINT at{100, 100};
  win::HWND root = nullptr;
  auto open = [] { return PopupMenuWindow() != nullptr; };
  auto submenuOpen = [&root] { return PopupMenuWindow() != nullptr && PopupMenuWindow() != root; };
  auto submenuClosed = [&root] { return PopupMenuWindow() == root; };
  auto keys = [&root](std::vector<Qt::Key> list) {
    return [&root, list] {
      for (Qt::Key key : list) QTest::keyClick(Client(root), key);
    };
  };

  // Keys: Right opens the submenu on its first item, Left closes it, Return chooses.
  RunSteps({{open, [&root] { root = PopupMenuWindow(); }},
            {open, keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})},
            {submenuOpen, keys({Qt::Key_Left})},
            {submenuClosed, keys({Qt::Key_Return})},
            {submenuOpen, keys({Qt::Key_Down, Qt::Key_Return})}});
  EXPECT_EQ(TrackPopupMenu(menu, at, view_->window()), 11);

  // The mouse: resting on the item opens the submenu, a click in it chooses.
  RunSteps({{open,
             [&] {
               root = PopupMenuWindow();
               test::MovePointer(Client(root), ItemPoint(menu, 1));
             }},
            {submenuOpen, [&] {
               win::HWND sub = PopupMenuWindow();
               test::MovePointer(Client(sub), ItemPoint(opened, 0));
               QTest::mouseClick(Client(sub), Qt::LeftButton, {}, ItemPoint(opened, 0));
             }}});
  EXPECT_EQ(TrackPopupMenu(menu, at, view_->window()), 10);
  EXPECT_EQ(PopupMenuWindow(), nullptr);
}

// A menu taller than the screen, opened low on it, stands whole on the screen in as many
// columns as it needs; its last item is there to be clicked, and a submenu of an item of the
// rightmost column opens on the screen too, to the left of its item.
TEST_F(PopupTracking, AMenuTallerThanTheScreenFitsOnIt) {
  win::RECT work{};
  win::GetWorkArea(&work);
  const int count = 2 * (work.bottom - work.top) / kMenuItemHeight;
  Menu menu;
  for (int i = 1; i <= count; ++i) menu.Append(i, "Item number " + std::to_string(i));
  auto inner = std::make_unique<Menu>();
  inner->Append(1000, "A rather long item of the submenu");
  menu.AppendSubmenu(std::move(inner), "More");
  const int last = count - 1;  // the last plain item's position
  const PopupMenuLayout layout = LayoutPopupMenu(menu, nullptr, work.bottom - work.top);
  ASSERT_GT(layout.width, 0);
  EXPECT_LE(layout.height, work.bottom - work.top);
  static win::RECT placed, lastBox, submenu;
  static win::HWND root = nullptr;
  RunSteps({{[] { return PopupMenuWindow() != nullptr; },
             [&] {
               win::HWND window = root = PopupMenuWindow();
               win::GetWindowRect(window, &placed);
               lastBox = ItemBox(menu, layout, last);
               QTest::keyClick(Client(window), Qt::Key_Up);  // onto "More", which opens with Right
               QTest::keyClick(Client(window), Qt::Key_Right);
             }},
            {[] { return PopupMenuWindow() != nullptr && PopupMenuWindow() != root; },
             [] {
               win::GetWindowRect(PopupMenuWindow(), &submenu);
               QTest::keyClick(Client(PopupMenuWindow()), Qt::Key_Left);
             }},
            {[] { return PopupMenuWindow() == root; },
             [] {
               win::HWND window = root;
               const QPoint at((lastBox.left + lastBox.right) / 2, (lastBox.top + lastBox.bottom) / 2);
               test::MovePointer(Client(window), at);
               QTest::mouseClick(Client(window), Qt::LeftButton, {}, at);
             }}});
  EXPECT_EQ(TrackPopupMenu(menu, {work.right - 40, work.bottom - 30}, view_->window()), last + 1);
  EXPECT_GE(placed.left, work.left);
  EXPECT_GE(placed.top, work.top);
  EXPECT_LE(placed.right, work.right);
  EXPECT_LE(placed.bottom, work.bottom);
  EXPECT_GT(layout.rects[static_cast<size_t>(last)].left, layout.rects[0].left);  // columns
  EXPECT_LE(placed.top + lastBox.bottom, work.bottom);
  EXPECT_GE(submenu.left, work.left);
  EXPECT_LE(submenu.right, work.right);
  EXPECT_LE(submenu.right, placed.left + static_cast<int>(layout.rects.back().left) + 3);
}

TEST_F(PopupTracking, PopupChoiceReportsWhatChanged) {
  PopupChoice choice{};
  Menu* menu = InitPopupChoiceByValue(choice, 69, 1);  // "Up To": "in a cycle"
  ASSERT_NE(menu, nullptr);
  choice.zone = Zone{10, 10, 90, 30, 0, 0};

  EXPECT_EQ(TrackPopupChoice(choice, {95, 15}, *view_, 0, 0), 0);  // outside: no menu
  WhenOpen([menu](win::HWND window) {
    QTest::mouseClick(Client(window), Qt::LeftButton, {}, ItemPoint(*menu, 1));
  });
  EXPECT_EQ(TrackPopupChoice(choice, {15, 15}, *view_, 0, 0), 1);  // the same item again
  EXPECT_EQ(choice.item, 69 * 256 + 2);

  WhenOpen([menu](win::HWND window) {
    QTest::mouseClick(Client(window), Qt::LeftButton, {}, ItemPoint(*menu, 0));
  });
  // The zone reaches 3 pixels above its top once moved by dy - 3.
  EXPECT_EQ(TrackPopupChoice(choice, {15, 8}, *view_, 0, 0), 2);
  EXPECT_EQ(choice.item, 69 * 256 + 1);
  EXPECT_EQ(choice.value, 0);
}

}  // namespace
}  // namespace zv
