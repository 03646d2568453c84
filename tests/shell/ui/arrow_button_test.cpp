// The arrow button through real Qt mouse events: a press tells the parent at once with
// WM_COMMAND (the button's id and the button), and every arrow button shows the one shared
// picture of a raised grey box with the drop-down arrow.
#include "shell/ui/arrow_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"

namespace zv {
namespace {

struct Command {
  unsigned id;
  win::LPARAM from;
};
std::vector<Command> gCommands;

win::LRESULT ParentProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                        win::LPARAM lParam) {
  if (message == win::WM_COMMAND) gCommands.push_back({win::LOWORD(wParam), lParam});
  return win::DefWindowProc(window, message, wParam, lParam);
}

void Drain() {
  win::MSG message;
  while (win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
    win::TranslateMessage(&message);
    win::DispatchMessage(&message);
  }
}

class ArrowButton : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterArrowButtonClass();
    win::WNDCLASS parentClass;
    parentClass.lpfnWndProc = ParentProc;
    parentClass.lpszClassName = "ArrowButtonParent";
    win::RegisterClass(&parentClass);
  }
  void SetUp() override {
    parent_ = win::CreateWindowEx(0, "ArrowButtonParent", "Arrows",
                                  win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 10, 10, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent_->widget));
    gCommands.clear();
  }
  void TearDown() override {
    win::DestroyWindow(parent_);
    Drain();
  }
  win::HWND Button(int id, int x) {
    win::HWND button = win::CreateWindowEx(
        0, kArrowButtonClass, "", win::WS_CHILD | win::WS_VISIBLE, x, 10, 20, 18, parent_,
        reinterpret_cast<win::HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    Drain();
    win::UpdateWindow(button);
    return button;
  }
  win::HWND parent_ = nullptr;
};

TEST_F(ArrowButton, APressTellsTheParentAtOnce) {
  win::HWND button = Button(77, 10);
  ASSERT_NE(button, nullptr);
  QTest::mousePress(button->widget->client(), Qt::LeftButton, {}, QPoint(9, 9));
  Drain();
  ASSERT_EQ(gCommands.size(), 1u);
  EXPECT_EQ(gCommands[0].id, 77u);
  EXPECT_EQ(gCommands[0].from, reinterpret_cast<win::LPARAM>(button));
  EXPECT_EQ(ArrowButtonState().lastPressed, button);
  QTest::mouseRelease(button->widget->client(), Qt::LeftButton, {}, QPoint(9, 9));
  Drain();
  EXPECT_EQ(gCommands.size(), 1u);
}

// The box is 18 x 15 pixels, one pixel down: a bevel two pixels deep (white at the top and left,
// grey at the bottom and right) around light grey, and the arrow's ink in the middle. A second
// button shows the same picture; it goes with the last button.
TEST_F(ArrowButton, ButtonsShareOneRaisedBoxWithTheArrow) {
  win::HWND first = Button(1, 10);
  win::HWND second = Button(2, 40);
  const ArrowButtons& state = ArrowButtonState();
  EXPECT_EQ(state.count, 2);
  ASSERT_NE(state.image, nullptr);
  const QImage shown = first->store->image.copy(0, 0, 20, 18);
  EXPECT_EQ(second->store->image.copy(0, 0, 20, 18), shown);
  EXPECT_EQ(shown.pixel(1, 3), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(16, 8), qRgb(128, 128, 128));
  EXPECT_EQ(shown.pixel(8, 14), qRgb(128, 128, 128));
  EXPECT_EQ(shown.pixel(3, 4), qRgb(192, 192, 192));
  int ink = 0;
  for (int y = 5; y < 12; ++y)
    for (int x = 5; x < 13; ++x) ink += qGray(shown.pixel(x, y)) < 64;
  EXPECT_GE(ink, 4);
  win::DestroyWindow(first);
  EXPECT_NE(state.image, nullptr);
  win::DestroyWindow(second);
  EXPECT_EQ(state.count, 0);
  EXPECT_EQ(state.image, nullptr);
}

}  // namespace
}  // namespace zv
