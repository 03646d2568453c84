// The caret blinks in a new notebook's window as soon as something is typed, at the system's
// blink time: the window's pixels one blink time apart differ exactly in the caret's bar, and
// nothing of the bar is left outside what a blink repaints. A caret that moves shows at once.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "view/select/highlight.h"

namespace zv {
namespace {

win::DWORD gTicks = 0;
win::DWORD TestTicks() { return gTicks; }

class CaretBlink : public test::NotebookWindowTest {
 protected:
  void SetUp() override {
    test::NotebookWindowTest::SetUp();
    // Past any blink deadline set before (by the real clock or an earlier test's): the blink is
    // due now, and from then on every blink time.
    gTicks = std::max(gTicks, win::GetTickCount()) + 2 * win::GetCaretBlinkTime();
    win::SetTickClock(TestTicks);
    test::Pump();
  }
  void TearDown() override {
    win::SetTickClock(nullptr);
    test::NotebookWindowTest::TearDown();
  }

  // What the notebook window shows: from the screen where there is one, else as Qt paints it.
  // On an X server the drawing reaches the screen when the server gets round to it (late on a
  // loaded machine): the screen is read until two readings a moment apart agree. The blink clock
  // is the test's own, so nothing blinks meanwhile.
  static QImage Shown() {
    test::Pump();
    QWidget* client = Client();
    if (QGuiApplication::platformName() != "xcb")
      return client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto grabScreen = [client] {
      return client->screen()
          ->grabWindow(client->winId())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    };
    QImage shown = grabScreen();
    for (int reading = 0; reading < 20; ++reading) {
      QTest::qWait(20);
      test::Pump();
      QImage again = grabScreen();
      if (again == shown) break;
      shown = std::move(again);
    }
    return shown;
  }
  // Time moves on by one blink time, and the program's loop runs its idle step.
  static void OneBlinkLater() {
    gTicks += win::GetCaretBlinkTime();
    test::Pump();
  }
  // The bounding rectangle of the pixels in which two pictures differ (empty when none).
  static QRect Differing(const QImage& a, const QImage& b) {
    QRect bounds;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      for (int x = 0; x < std::min(a.width(), b.width()); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) bounds |= QRect(x, y, 1, 1);
    return bounds;
  }
  static QRect CaretRect() {
    for (const HiliteRect& rect : OverlayRects(Front()->view())) {
      if (!rect.caret) continue;
      const QPoint topLeft = ClientPoint({rect.zone.left, rect.zone.top});
      const QPoint bottomRight = ClientPoint({rect.zone.right, rect.zone.bottom});
      return QRect(topLeft, bottomRight - QPoint(1, 1));
    }
    return {};
  }
};

TEST_F(CaretBlink, TheCaretOfANewNotebookBlinksInItsOwnBarOnly) {
  // Typed into the window a new notebook opened with: no click made it active first.
  test::TypeText("a+b");
  const QRect caret = CaretRect();
  ASSERT_FALSE(caret.isEmpty());
  ASSERT_EQ(caret.width(), 1);
  OneBlinkLater();  // the caret typed last stays on through this one

  const QImage first = Shown();
  OneBlinkLater();
  const QImage second = Shown();
  OneBlinkLater();
  const QImage third = Shown();

  // Off, then on again: only the bar's pixels change, and all of them do.
  const QRect blinked = Differing(first, second);
  EXPECT_EQ(blinked, caret);
  EXPECT_TRUE(Differing(first, third).isEmpty());
  // Each phase is what a fresh paint of the notebook in that phase gives.
  test::ExpectNoStalePixels();
}

TEST_F(CaretBlink, ACaretMovedByAKeyShowsAtOnceAndThroughTheNextBlink) {
  test::TypeText("a+b");
  const QRect before = CaretRect();
  OneBlinkLater();
  const QImage on = Shown();
  OneBlinkLater();
  const QImage off = Shown();
  ASSERT_EQ(Differing(on, off), before);

  // In the off phase, Left moves the caret: it is drawn at its new place at once.
  test::PressKey(Qt::Key_Left);
  const QRect moved = CaretRect();
  ASSERT_FALSE(moved.isEmpty());
  ASSERT_NE(moved, before);
  const QImage afterKey = Shown();
  EXPECT_EQ(Differing(off, afterKey), moved);
  OneBlinkLater();
  EXPECT_TRUE(Differing(afterKey, Shown()).isEmpty());
  OneBlinkLater();
  EXPECT_EQ(Differing(afterKey, Shown()), moved);
}

// Another notebook's window opened and closed again: the caret in a number of the first keeps
// blinking where it stood (the window that closed was the one the layout measured with).
TEST_F(CaretBlink, TheCaretInANumberBlinksOnAfterAnotherNotebookCloses) {
  test::TypeText("12");
  test::PressKey(Qt::Key_Left);
  const QRect caret = CaretRect();
  ASSERT_FALSE(caret.isEmpty());
  test::ChooseMenu(test::kFileMenu, kMenuNewNotebook);
  ASSERT_EQ(NotebookWindowCount(), 2);
  Front()->pane()->close();  // its close box
  ASSERT_EQ(NotebookWindowCount(), 1);
  OneBlinkLater();
  const QImage first = Shown();
  OneBlinkLater();
  EXPECT_EQ(Differing(first, Shown()), caret);
  EXPECT_EQ(CaretRect(), caret);
}

}  // namespace
}  // namespace zv
