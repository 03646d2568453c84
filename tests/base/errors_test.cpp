#include "base/errors.h"

#include <gtest/gtest.h>

#include <csignal>

#include "base/crash_report.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

using test::ProcessExit;
using test::ScriptedHost;

class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitErrors(false); }
  void TearDown() override {
    ClearFailing();
    TermErrors();
  }
  ScriptedHost host;
};

// Takes frames recursively until `levels` are in use, then one more; returns the number of the
// frame whose handler caught the failure (-1 when none did) and the depth seen there.
struct Caught {
  int frame = -1;
  int id = 0;
  int depth = -1;
};
void NestFrames(int levels, Caught& caught) {
  ErrorFrame frame;
  try {
    if (levels > 1) NestFrames(levels - 1, caught);
    else ErrorFrame oneTooMany;
  } catch (const Failure& failure) {
    caught = {frame.number(), failure.id, ErrorFrameDepth()};
  }
}

TEST_F(ErrorsTest, ThirtyThirdFrameRaises604IntoFrame32) {
  Caught caught;
  NestFrames(kMaxErrorFrames, caught);
  EXPECT_EQ(caught.id, kErrRunawayRecursion);
  EXPECT_EQ(caught.frame, kMaxErrorFrames - 1);  // frame numbers start at 0: the 32nd frame
  EXPECT_EQ(caught.depth, kMaxErrorFrames - 1);
  EXPECT_EQ(ErrorFrameDepth(), 0);
}

TEST_F(ErrorsTest, FailResumesTheGuardOneFrameLower) {
  ErrorFrame outer;
  int id = RunGuarded([] {
    EXPECT_EQ(ErrorFrameDepth(), 2);
    Fail(721);
  });
  EXPECT_EQ(id, 721);
  EXPECT_EQ(ErrorFrameDepth(), 1);
  EXPECT_EQ(RunGuarded([] {}), 0);
  EXPECT_EQ(ErrorFrameDepth(), 1);
}

TEST_F(ErrorsTest, NestedFailureUnwindsThroughTwoFramesRestoringEach) {
  std::vector<std::string> restored;
  ErrorFrame outer;
  try {
    ErrorFrame inner;
    try {
      Fail(600);
    } catch (const Failure& failure) {
      restored.push_back("inner");
      EXPECT_EQ(ErrorFrameDepth(), 1);
      Fail(failure.id);  // raise again to the next frame
    }
  } catch (const Failure& failure) {
    restored.push_back("outer");
    EXPECT_EQ(failure.id, 600);
    EXPECT_EQ(ErrorFrameDepth(), 0);
  }
  EXPECT_EQ(restored, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(ErrorFrameDepth(), 0);
}

TEST_F(ErrorsTest, FailWithNoFrameAlertsThenStopsWithUnderflow) {
  EXPECT_THROW(Fail(604), ProcessExit);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_NE(host.boxes[0].text.find("Runaway recursion"), std::string::npos);
  EXPECT_EQ(host.boxes[1].text, "Error Stack Underflow");
  EXPECT_EQ(host.boxes[1].caption, "Assertion Failure");
  EXPECT_EQ(host.recoverySaves, 1);
  EXPECT_EQ(host.shutdowns, 1);
}

TEST_F(ErrorsTest, PopAfterFailUnderflowsAtTheOutermostLevel) {
  try {
    ErrorFrame frame;
    try {
      Fail(594);
    } catch (const Failure&) {
      EXPECT_THROW(PopErrorFrame(), ProcessExit);
    }
  } catch (const Failure&) {
  }
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(host.boxes.back().text, "Error Stack Underflow");
}

TEST_F(ErrorsTest, SecondAssertionDuringShutdownOnlyBeepsAndUnwinds) {
  try {
    AssertionFailure("DupObj");  // no frame to return to: the program stops
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, -13);
  }
  ASSERT_TRUE(AssertionInProgress());
  ErrorFrame frame;
  size_t boxes = host.boxes.size();
  int beeps = host.beeps;
  int id = RunGuarded([] { AssertionFailure("UnSimp"); });
  EXPECT_EQ(id, 0);
  EXPECT_EQ(host.boxes.size(), boxes);
  EXPECT_EQ(host.beeps, beeps + 3);
}

// A check failing inside a command never ends the program: the command is abandoned back to its
// frame, nothing is closed, and the user is offered recovery copies of the changed notebooks.
TEST_F(ErrorsTest, AFailedCheckInsideACommandKeepsTheProgramAndOffersCopies) {
  for (int answer : {IDYES, IDNO}) {
    ErrorFrame outer;
    host.AnswerNextBox(answer);
    const int saves = host.recoverySaves;
    const int id = RunGuarded([] { AssertionFailure("DupObj"); });
    EXPECT_EQ(id, kErrInternalCheck);
    EXPECT_EQ(ErrorFrameDepth(), 1);
    EXPECT_FALSE(AssertionInProgress());
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_TRUE(host.boxes.back().text.starts_with("DupObj\n\n")) << host.boxes.back().text;
    EXPECT_NE(host.boxes.back().text.find("Your notebooks stay open"), std::string::npos);
    EXPECT_EQ(host.recoverySaves, saves + (answer == IDYES ? 1 : 0));
    EXPECT_EQ(host.shutdowns, 0);
  }
}

// Where the failure could not unwind (a destructor, a noexcept disposal) a failed check stops the
// program as with no frame, recovery copies first, even inside a command's frame.
TEST_F(ErrorsTest, AFailedCheckWhereNothingMayRaiseStopsTheProgramWithCopies) {
  ErrorFrame outer;
  {
    NoRaiseScope noRaise;
    try {
      AssertionFailure("divorce");
      ADD_FAILURE() << "the check returned";
    } catch (const ProcessExit& exit) {
      EXPECT_EQ(exit.code, -13);
    }
  }
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(host.boxes.back().text, "divorce");
  EXPECT_EQ(host.recoverySaves, 1);
  EXPECT_EQ(host.shutdowns, 1);
}

TEST_F(ErrorsTest, FailIfErrorPassesZero) {
  EXPECT_EQ(FailIfError(0), 0);
  EXPECT_EQ(RunGuarded([] { FailIfError(2); }), 2);
  EXPECT_EQ(RunGuarded([] { FailUnimplemented(); }), kErrUnimplemented);
}

// A crash signal writes the apology and ends the process at once.
TEST_F(ErrorsTest, CrashSignalWritesTheApologyAndEndsWithoutSaving) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGSEGV, SIGFPE, SIGABRT}) {
    EXPECT_EXIT(
        {
          InitErrors(true);
          std::raise(signal);
        },
        ::testing::ExitedWithCode(kCrashExitCode), "going to crash for an unplanned reason");
  }
}

}  // namespace
}  // namespace zv
