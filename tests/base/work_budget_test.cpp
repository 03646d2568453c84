// The work budget that ends a runaway computation, and the engine stack's guard against
// overflow: both act at the poll, and neither may end the program.
#include "base/work_budget.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/engine_stack.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

class WorkBudgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Poll() = PollState{};
    Poll().suppressed = false;
  }
  void TearDown() override {
    Poll() = PollState{};
    ClearFailing();
  }
  test::ScriptedHost host;
};

// Polls until a failure ends the loop, at most `limit` times; the polls made.
uint64_t PollUntilStopped(uint64_t limit) {
  uint64_t n = 0;
  while (n < limit) {
    ++n;
    PollInterrupt();
  }
  return n;
}

TEST_F(WorkBudgetTest, AComputationEndsWhenItsBudgetIsSpentAndNoLater) {
  uint32_t endings = WorkBudgets().endings;
  uint64_t polls = 0;
  EXPECT_FALSE(RunWithinBudget(1000, [&] { polls = PollUntilStopped(1u << 30); }));
  EXPECT_EQ(WorkBudgets().endings, endings + 1);
  EXPECT_FALSE(WorkBudgets().running);
  // One that stays within its budget finishes.
  EXPECT_TRUE(RunWithinBudget(1000, [&] { polls = PollUntilStopped(999); }));
  EXPECT_EQ(polls, 999u);
  EXPECT_EQ(WorkBudgets().endings, endings + 1);
  // Polling goes on as usual after a budget.
  EXPECT_EQ(RunGuarded([] { PollUntilStopped(5000); }), 0);
}

TEST_F(WorkBudgetTest, AnInnerBudgetRunsOnTheOuterOneAndItsOwnerCatches) {
  bool innerFinished = true;
  bool outer = RunWithinBudget(100, [&] {
    innerFinished = RunWithinBudget(1u << 30, [] { PollUntilStopped(1u << 30); });
  });
  EXPECT_FALSE(outer);
  EXPECT_TRUE(innerFinished);  // never returned: the outer owner took the failure
}

TEST_F(WorkBudgetTest, ASwallowedEndingIsRaisedAgainAtTheNextPoll) {
  int swallowed = 0;
  EXPECT_FALSE(RunWithinBudget(10, [&] {
    for (;;) {
      if (RunGuarded([] { PollUntilStopped(1u << 30); }) == kErrWorkBudget) {
        ClearFailing();
        ++swallowed;
      }
      PollInterrupt();
    }
  }));
  EXPECT_EQ(swallowed, 1);
}

TEST_F(WorkBudgetTest, HeldOffPollsCountButNeverRaise) {
  uint64_t quiet = 0;
  EXPECT_FALSE(RunWithinBudget(10, [&] {
    {
      QuietPolls held;
      quiet = PollUntilStopped(100);
    }
    PollInterrupt();
  }));
  EXPECT_EQ(quiet, 100u);
}

// A clock the tests move by hand: each reading advances it by `step` milliseconds.
struct HandClock {
  static inline uint32_t now = 0;
  static inline uint32_t step = 0;
  static uint32_t Read() { return now += step; }
};

class TimedBudgetTest : public WorkBudgetTest {
 protected:
  void SetUp() override {
    WorkBudgetTest::SetUp();
    // Near the end of the clock's range, which it passes: the time is measured across.
    HandClock::now = 0xFFFFFFFFu - 2500;
    HandClock::step = 0;
    WorkBudgets().clock = HandClock::Read;
  }
  void TearDown() override {
    WorkBudgets().clock = HostTicks;
    WorkBudgetTest::TearDown();
  }
  // Polls `limit` times under a budget of `budget` unless it ends first; whether it finished,
  // and the polls made in `polls`.
  bool PollWithin(const WorkLimit& budget, uint64_t limit) {
    polls = 0;
    return RunWithinBudget(budget, [&] {
      while (polls < limit) {
        ++polls;
        PollInterrupt();
      }
    });
  }
  uint64_t polls = 0;
};

// The wall-time bound: a runaway computation ends once its time is up and its sure polls spent,
// long before its polls are spent; one that finishes within its sure polls finishes however
// slow the machine is; and with a clock that stands still the polls alone end it, as before.
TEST_F(TimedBudgetTest, TheClockEndsARunawayComputationOnlyPastItsSurePolls) {
  constexpr WorkLimit kLimit{100000, 1000, 3000};
  constexpr uint64_t kForever = 1u << 30;
  const uint32_t timeEndings = WorkBudgets().timeEndings;
  // Each reading of the clock a second later: the time is up at the third reading after the
  // one that started the budget.
  HandClock::step = 1000;
  EXPECT_FALSE(PollWithin(kLimit, kForever));
  EXPECT_GE(polls, kLimit.surePolls);
  EXPECT_LE(polls, kLimit.surePolls + 4 * kPollsPerClockReading);
  EXPECT_EQ(WorkBudgets().timeEndings, timeEndings + 1);
  // Within its sure polls it finishes, each reading an hour later.
  HandClock::step = 3600000;
  EXPECT_TRUE(PollWithin(kLimit, kLimit.surePolls - 1));
  // Past them, just short of its time, it finishes too.
  HandClock::step = 1;
  EXPECT_TRUE(PollWithin(kLimit, 20000));
  // The clock standing still: the polls end it.
  HandClock::step = 0;
  EXPECT_FALSE(PollWithin(kLimit, kForever));
  EXPECT_EQ(polls, kLimit.polls);
  EXPECT_EQ(WorkBudgets().timeEndings, timeEndings + 1);
  // An inner budget runs on the outer one's clock and polls.
  HandClock::step = 1000;
  bool inner = true;
  EXPECT_FALSE(RunWithinBudget(kLimit, [&] { inner = PollWithin(WorkLimit{kForever}, kForever); }));
  EXPECT_TRUE(inner);  // never returned: the outer owner took the failure
  EXPECT_LE(polls, kLimit.surePolls + 4 * kPollsPerClockReading);
  // An integral's time is a few seconds, past a share of its polls.
  EXPECT_GT(kIntegralWorkLimit.millis, 0u);
  EXPECT_LE(kIntegralWorkLimit.millis, 3000u);
  EXPECT_LT(kIntegralWorkLimit.surePolls, kIntegralWorkLimit.polls);
}

// Budgets run one after another under a SharedBudgetTime: the second starts with the time the
// first used, so once that is up it ends after its sure polls; without one it has its own.
TEST_F(TimedBudgetTest, BudgetsOneAfterAnotherShareTheirTimeWhereAsked) {
  constexpr WorkLimit kLimit{100000, 1000, 3000};
  constexpr uint64_t kForever = 1u << 30;
  auto firstThenSecond = [&](uint64_t* second) {
    HandClock::step = 1;
    EXPECT_TRUE(PollWithin(kLimit, 2000));
    HandClock::now += 2990;  // the first took nearly all of the time
    EXPECT_FALSE(PollWithin(kLimit, kForever));
    *second = polls;
  };
  uint64_t shared = 0, alone = 0;
  {
    SharedBudgetTime oneCommand;
    SharedBudgetTime inner;  // only the outermost acts
    firstThenSecond(&shared);
  }
  firstThenSecond(&alone);
  EXPECT_LE(shared, kLimit.surePolls + 2 * kPollsPerClockReading);
  EXPECT_GT(alone, 2000u);
}

// A recursion with large frames and no depth limit of its own: the stack check at its poll stops
// it with 604 long before the stack is used up.
int Descend(int depth) {
  if (depth > (1 << 20)) return 0;
  volatile char frame[64 << 10];
  std::memset(const_cast<char*>(frame), depth & 0xff, sizeof frame);
  PollInterrupt();
  return frame[depth % sizeof frame] + Descend(depth + 1);
}

TEST_F(WorkBudgetTest, ARunawayRecursionRaises604InsteadOfOverflowingTheStack) {
  ReserveEngineStack();
  EXPECT_GT(EngineStackLeft(), kEngineStackReserve);
  EXPECT_EQ(RunGuarded([] { Descend(0); }), kErrRunawayRecursion);
  EXPECT_FALSE(EngineStackLow());
}

}  // namespace
}  // namespace zv
