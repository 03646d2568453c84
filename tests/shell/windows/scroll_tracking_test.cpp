// Scroll-bar arithmetic, the wheel, and the mouse-tracking loops driven by real Qt mouse events:
// auto-scroll while the pointer is held below the view, and the loops leaving no capture or
// poll state behind however they end.
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "shell/windows/mouse_tracking.h"
#include "shell/windows/scroll_steps.h"
#include "tests/ports/pane_fixture.h"
#include "tests/support/scripted_host.h"
#include "view/layout/layout_context.h"

namespace zv::test {
namespace {

// A bar of a view with a page step of 10 units.
struct Bar : ScrollBar {
  Bar(bool isVertical, int at, int pageUnits, int totalUnits) : ScrollBar(nullptr, isVertical) {
    position = at;
    page = pageUnits;
    total = totalUnits;
    columnsPerPage = 10;
    linesPerPage = 10;
  }
};

TEST(ScrollStepsTest, RequestCodesMoveWithinTheRange) {
  struct Case {
    bool vertical;
    int position, page, total, code, thumb, delta;
  };
  // The last position is total - page, here 105 - 10 = 95. A page down from 90 would reach 100 and
  // is cut to 95, a delta of 5, while from 94 a line down still has its one step.
  const Case cases[] = {
      {true, 90, 10, 105, win::SB_PAGEDOWN, 0, 5},   // only to the last full page
      {true, 3, 10, 105, win::SB_PAGEUP, 0, -3},     // up to the top
      {true, 40, 10, 105, win::SB_PAGEDOWN, 0, 10},  // a page step
      {true, 0, 10, 105, win::SB_LINEUP, 0, 0},
      {true, 95, 10, 105, win::SB_LINEDOWN, 0, 0},
      {true, 94, 10, 105, win::SB_LINEDOWN, 0, 1},
      {true, 40, 10, 105, win::SB_THUMBTRACK, 40, 0},  // a thumb drag to the same place
      {true, 40, 10, 105, win::SB_THUMBPOSITION, 70, 30},
      {true, 40, 10, 105, win::SB_TOP, 0, -40},
      {true, 40, 10, 105, win::SB_BOTTOM, 0, 55},
      {false, 40, 10, 105, win::SB_TOP, 0, 0},  // no top or bottom across
      {false, 40, 10, 105, win::SB_BOTTOM, 0, 0},
      {true, 40, 10, 105, win::SB_ENDSCROLL, 0, 0},
  };
  for (const Case& c : cases) {
    const Bar bar(c.vertical, c.position, c.page, c.total);
    EXPECT_EQ(ScrollDelta(bar, c.code, c.thumb), c.delta) << "code " << c.code << " at " << c.position;
  }
}

// A negative wheel value moves down and gives a positive delta. With 50 units and a page of 10 the
// last position is 40, so there a notch down gives 0.
TEST(ScrollStepsTest, AWheelNotchIsOneLineWithinTheRange) {
  EXPECT_EQ(WheelDelta(Bar(true, 5, 10, 50), -120), 1);
  EXPECT_EQ(WheelDelta(Bar(true, 5, 10, 50), 360), -1);  // one line whatever the size
  EXPECT_EQ(WheelDelta(Bar(true, 0, 10, 50), 120), 0);
  EXPECT_EQ(WheelDelta(Bar(true, 40, 10, 50), -120), 0);
  EXPECT_EQ(WheelDelta(Bar(true, 0, 10, 8), -120), 0);  // the view fits in its window
  EXPECT_EQ(WheelDelta(Bar(true, 5, 10, 50), 0), 0);
}

class TrackingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterPaneClasses();
    InstallMouseTracking();
  }

  void SetUp() override {
    // Takes only the two scroll-bar messages and the wheel, and only for a pane whose content is a
    // panorama; for anything else it returns false. It finds the view through the pane, as it
    // captures nothing.
    PaneMessageHook() = [](PaneWidget& pane, win::UINT message, win::WPARAM wParam, win::LPARAM) {
      auto* view = dynamic_cast<PanoramaWidget*>(pane.content);
      if (view == nullptr) return false;
      if (message != win::WM_VSCROLL && message != win::WM_HSCROLL && message != win::WM_MOUSEWHEEL) return false;
      ScrollSteps(*view, message, wParam);
      return true;
    };
    view_ = new RowsPanorama;
    const Zone zone{30, 30, 330, 230, 0, 0};
    pane_ = view_->openWindow("Track", &zone, kDocumentPane);
    win::ShowWindow(pane_->window(), win::SW_SHOWNA);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget()));
    // The tests expect to find this false after a loop has ended, so it must be false before one
    // starts; TearDown sets it back to true.
    Poll().suppressed = false;
  }

  // The script stops before the pane goes, because its steps reach the pane through Widget(). When
  // a test has already deleted the pane and set pane_ to null, the delete does nothing.
  void TearDown() override {
    script_.stop();
    delete pane_;
    DrainMessages();
    PaneMessageHook() = nullptr;
    Poll().suppressed = true;
  }

  QWidget* Widget() const { return pane_->window()->widget->client(); }

  // Runs `steps` one per pass of Qt's event processing, which the tracking loop drives.
  void Script(std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    script_.setInterval(0);
    // Without this a second script in the same test would add another connection, and each timeout
    // would take two steps.
    QObject::disconnect(&script_, nullptr, nullptr, nullptr);
    QObject::connect(&script_, &QTimer::timeout, [this] {
      // next_ moves on before the step runs, so a step that processes events itself is not started
      // again. After the last step the timeouts do nothing until TearDown stops the timer.
      if (next_ < steps_.size()) steps_[next_++]();
    });
    script_.start();
  }
  static std::function<void()> Hold() {
    return [] {};
  }

  ScriptedHost host_;
  PaneWidget* pane_ = nullptr;
  RowsPanorama* view_ = nullptr;
  QTimer script_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

TEST_F(TrackingTest, HoldingBelowTheViewScrollsALinePerPassUntilTheBottom) {
  const int unit = CurrentScrollUnits().vertical;
  // Four lines more than the window shows.
  view_->setPanorama(300, (200 / unit + 4) * unit, nullptr, false);
  win::UpdateWindow(pane_->window());
  QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(50, 50));
  std::vector<std::function<void()>> steps{[this] { QTest::mouseMove(Widget(), QPoint(50, 260)); }};
  // Twelve idle passes are more than the four lines beyond the window need, so the loop also
  // spends passes at the bottom, where one scroll too many would show in the position.
  for (int i = 0; i < 12; ++i) steps.push_back(Hold());
  steps.push_back([this] { QTest::mouseRelease(Widget(), Qt::LeftButton, {}, QPoint(50, 260)); });
  Script(steps);

  int scrollCalls = 0, moves = 0;
  ZonePoint ended{0, 0};
  const int result = view_->trackMouse([&](ZonePoint) { ++moves; }, [&](ZonePoint point) {
        ended = point;
        return 7;
      },
      [&](ZonePoint) { ++scrollCalls; });
  EXPECT_EQ(result, 7);
  const ScrollBar& bar = *view_->verticalBar;
  EXPECT_EQ(bar.position, bar.total - bar.page);  // at the bottom, then no more scrolling
  // The scroll callback is expected twice for each line moved: a bar that ends at 4 means 8 calls.
  EXPECT_EQ(scrollCalls, 2 * bar.position);
  EXPECT_GE(moves, 1);
  // Released outside: the end point is beyond the bounds, in port coordinates.
  EXPECT_EQ(ended.y, 260 + view_->bounds.top);
  EXPECT_GE(ended.y, view_->bounds.bottom);
  EXPECT_EQ(win::GetCapture(), nullptr);
  EXPECT_FALSE(Poll().suppressed);
  // The view's pixels follow the scrolled panorama.
  win::UpdateWindow(pane_->window());
  // The top pixel row must show the content row at bounds.top; a mismatch would mean the position
  // moved without the pixels.
  EXPECT_EQ(Store(pane_->window()).pixel(10, 0), RowsPanorama::RowRgb(view_->bounds.top / view_->rowHeight));
}

TEST_F(TrackingTest, AFailureInACallbackLeavesNoCaptureLayoutOrPollStateBehind) {
  view_->setPanorama(300, 5000, nullptr, false);
  QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(50, 50));
  Script({[this] { QTest::mouseMove(Widget(), QPoint(60, 60)); }});
  int failedWith = 0;
  // A copy taken before the drag, because the callback below changes the live context.
  const LayoutContext before = Layout();
  {
    ErrorFrame frame;
    try {
      view_->trackMouse(
          [this](ZonePoint) {
            // Feedback drawn through the layout engine changes its context, then the drag fails.
            UseLayoutPort(view_);
            Layout().sizeLevel = kScriptLevel;
            // Leaves the tracking loop as an exception, caught below as Failure, with the button
            // still down, so the loop's normal end is not reached.
            Fail(kErrUserInterrupt);
          },
          [](ZonePoint) { return 1; }, nullptr);
    } catch (const Failure& failure) {
      failedWith = failure.id;
    }
  }
  EXPECT_EQ(failedWith, kErrUserInterrupt);
  EXPECT_EQ(win::GetCapture(), nullptr);
  EXPECT_FALSE(Poll().suppressed);
  EXPECT_EQ(Layout().drawPort, before.drawPort);
  EXPECT_EQ(Layout().sizeLevel, before.sizeLevel);
  // The script sent no release, so the press is ended here and does not carry over into the next
  // test.
  QTest::mouseRelease(Widget(), Qt::LeftButton, {}, QPoint(60, 60));
}

TEST_F(TrackingTest, AWindowClosedDuringTheDragEndsTheLoopWithoutCallingEnd) {
  view_->setPanorama(300, 5000, nullptr, false);
  QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(50, 50));
  // Kept apart from pane_, which is null by the time the handle is checked.
  const win::HWND window = pane_->window();
  bool ended = false;
  Script({[this] { QTest::mouseMove(Widget(), QPoint(70, 70)); }});
  const int result = view_->trackMouse(
      [&](ZonePoint) {
        delete pane_;  // the window and the view go while the button is held
        // Without this TearDown would delete the pane a second time. view_ is left dangling, so
        // nothing after the loop uses it.
        pane_ = nullptr;
      },
      [&](ZonePoint) {
        ended = true;
        return 1;
      },
      nullptr);
  // The end callback would have given 1, so 0 shows the loop ended without it.
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(win::IsWindow(window));
  EXPECT_EQ(win::GetCapture(), nullptr);
  EXPECT_EQ(win::GetAsyncKeyState(win::VK_LBUTTON), 0);
  EXPECT_FALSE(Poll().suppressed);
}

TEST_F(TrackingTest, ThePlainLoopTracksHoverAndCancelsItAtTheEnd) {
  view_->setPanorama(300, 5000, nullptr, false);
  int hovers = 0, cancels = 0;
  TrackingHover hover;
  hover.trackHoverAt = [&](win::HWND, win::POINT) { ++hovers; };
  hover.cancelHover = [&] { ++cancels; };
  SetTrackingHover(hover);
  QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(50, 50));
  Script({[this] { QTest::mouseMove(Widget(), QPoint(80, 90)); }, Hold(),
          [this] { QTest::mouseRelease(Widget(), Qt::LeftButton, {}, QPoint(80, 90)); }});
  ZonePoint last{0, 0};
  const int result = TrackWidgetMouse(*view_, [&](ZonePoint point) { last = point; }, [](ZonePoint) { return 3; });
  EXPECT_EQ(result, 3);
  EXPECT_EQ(last, view_->fromClient({80, 90}));
  // The number of loop passes is not fixed, so hovers has only a lower bound, while the cancel
  // must come exactly once.
  EXPECT_GT(hovers, 0);
  EXPECT_EQ(cancels, 1);
  // The callbacks refer to local counters of this test, so they must be taken out before it
  // returns.
  SetTrackingHover({});
}

TEST_F(TrackingTest, TheWheelAndScrollBarMessagesScrollTheView) {
  view_->setPanorama(300, 5000, nullptr, false);
  win::UpdateWindow(pane_->window());
  QWheelEvent wheel(QPointF(20, 20), QPointF(Widget()->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Widget(), &wheel);
  DrainMessages();
  const int unit = CurrentScrollUnits().vertical;
  EXPECT_EQ(view_->verticalBar->position, 1);
  EXPECT_EQ(view_->bounds.top, unit);
  win::SendMessage(pane_->window(), win::WM_VSCROLL, win::SB_PAGEDOWN, 0);
  // The page step counts from the line the wheel already moved: with 10 lines a page the position
  // becomes 11.
  EXPECT_EQ(view_->verticalBar->position, 1 + view_->verticalBar->linesPerPage);
  EXPECT_EQ(win::GetScrollPos(pane_->window(), win::SB_VERT), view_->verticalBar->position);
}

}  // namespace
}  // namespace zv::test
