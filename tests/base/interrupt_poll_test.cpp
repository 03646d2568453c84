#include "base/interrupt_poll.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

class PollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Poll() = PollState{};
    Poll().suppressed = false;
  }
  void TearDown() override { Poll() = PollState{}; }
  // Polls n times under a frame; returns the number of the poll that raised 594 (1-based), or 0.
  int PollTimes(int n, uint32_t msEach = 0) {
    int done = 0;
    int id = RunGuarded([&] {
      for (; done < n; ++done) {
        host.Advance(msEach);
        PollInterrupt();
      }
    });
    if (id == kErrUserInterrupt) return done + 1;
    EXPECT_EQ(id, 0);
    return 0;
  }
  test::ScriptedHost host;
};

TEST_F(PollTest, ShortLoopNeverShowsTheCursorNorSeesEscape) {
  host.HoldEscape(true);
  host.QueueKey(VK_ESCAPE);
  EXPECT_EQ(PollTimes(1000, 0), 0);
  host.Advance(350);  // exactly 350 ms is not yet past the interval
  EXPECT_EQ(PollTimes(100), 0);
  EXPECT_EQ(host.busyCursors, 0);
}

TEST_F(PollTest, HeldEscapeRaisesOnceThe350msHavePassed) {
  EXPECT_EQ(PollTimes(1), 0);  // starts the stretch
  host.HoldEscape(true);
  host.Advance(351);
  int raisedAt = PollTimes(16);
  EXPECT_GE(raisedAt, 1);
  EXPECT_LE(raisedAt, 16);
  EXPECT_GT(host.busyCursors, 0);
}

TEST_F(PollTest, QueuedEscapeIsFoundWithinSixteenPollsEvenWhenTheKeyStateShowsIt) {
  EXPECT_EQ(PollTimes(1), 0);
  // Down as of the last message handled (held since before the work): the key-state path stays
  // quiet.
  host.SetEscapeKeyState(static_cast<int16_t>(0x8000));
  host.HoldEscape(true);
  host.QueueKey(VK_ESCAPE);
  host.Advance(400);
  int raisedAt = PollTimes(17);
  EXPECT_GE(raisedAt, 1);
  EXPECT_LE(raisedAt, 16);
  EXPECT_EQ(Poll().count % 16, 1u);  // through the message peek
}

// Escape pressed an odd number of times before reads toggled as of the last message: that is no
// Escape held since before the work, so holding it now raises at the first look at the key state,
// not only when a peek finds its press first in the queue.
TEST_F(PollTest, AToggledEscapeStateDoesNotHideAHeldEscape) {
  EXPECT_EQ(PollTimes(1), 0);
  host.SetEscapeKeyState(1);
  host.HoldEscape(true);
  host.Advance(400);
  EXPECT_EQ(PollTimes(2), 2);  // the second poll of the two, which looks at the key state
}

TEST_F(PollTest, RaisesOnlyOncePerStretch) {
  EXPECT_EQ(PollTimes(1), 0);
  host.HoldEscape(true);
  host.Advance(400);
  EXPECT_NE(PollTimes(16), 0);
  EXPECT_EQ(PollTimes(200), 0);
  EXPECT_GT(host.queuePeeks, 0);  // one call in 32 still looks at the queue
  EndBusyStretch();
  EXPECT_EQ(PollTimes(1), 0);  // a new stretch starts the clock again
  host.Advance(400);
  EXPECT_NE(PollTimes(16), 0);
}

TEST_F(PollTest, SilentWhileADialogOrAlertIsUp) {
  host.HoldEscape(true);
  for (auto set : {+[] { Poll().currentDialog = 42; }, +[] { Poll().suppressed = true; }}) {
    SetUp();
    set();
    EXPECT_EQ(PollTimes(1), 0);
    host.Advance(1000);
    EXPECT_EQ(PollTimes(64), 0);
    EXPECT_EQ(Poll().count, 0u);
  }
}

// A press is pending once, at the first look after it was queued; it stays queued, to be typed
// afterwards. Escape is told apart.
TEST_F(PollTest, OtherKeyMakesInputPendingOnceAndStaysQueued) {
  EXPECT_EQ(PollTimes(1), 0);
  host.QueueKey('A');
  host.Advance(400);
  EXPECT_EQ(PollTimes(16), 0);
  EXPECT_TRUE(Poll().keyWhilePolling);
  EXPECT_TRUE(UserInputPending());
  EXPECT_FALSE(Poll().keyWhilePolling);
  EXPECT_FALSE(UserInputPending());  // looked at already
  KeyMessage queued{};
  EXPECT_TRUE(host.PeekKeyMessage(queued));
  EXPECT_EQ(queued.virtualKey, unsigned{'A'});
  host.QueueKey('B');
  host.QueueKey(VK_ESCAPE);
  host.SetActivePane(false);
  EXPECT_FALSE(UserInputPending());
  host.SetActivePane(true);
  EXPECT_EQ(PendingUserInput(), UserInput::kEscape);
  EXPECT_EQ(PendingUserInput(), UserInput::kNone);
}

TEST_F(PollTest, TickWrapStillMeasuresTheStretch) {
  host.SetTicks(0xFFFFFF00u);
  EXPECT_EQ(PollTimes(1), 0);
  host.HoldEscape(true);
  host.Advance(0x100 + 100);  // wrapped, 356 ms later
  EXPECT_NE(PollTimes(16), 0);
}

}  // namespace
}  // namespace zv
