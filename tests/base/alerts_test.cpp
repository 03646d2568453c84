/*
 * Raises alerts against a scripted host that records each box and beep, then checks text, caption,
 * beeps and return value. The fixture sets a status message first, because AlertById puts it on a
 * line below the alert's own text.
 */
#include "base/alerts.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/status_message.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

class AlertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitErrors(false);
    SetStatusMessage("Simplifying");
  }
  void TearDown() override {
    SetStatusMessage("");
    TermErrors();
  }
  test::ScriptedHost host;
};

TEST_F(AlertsTest, AlertShowsTextAndStatusWithCaptionAndBeep) {
  AlertById(594);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Canceled by User Interrupt\nSimplifying");
  EXPECT_EQ(host.boxes[0].caption, "Zorvanta");
  EXPECT_TRUE(host.boxes[0].type & MB_ICONERROR);
  EXPECT_EQ(host.beeps, 1);
}

// Both ids end in the crash text, but only the nonzero one, 64999, gets the status line after it.
TEST_F(AlertsTest, MissingOrZeroIdShowsTheCrashText) {
  AlertById(0);
  AlertById(64999);
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].text, CrashText());
  EXPECT_EQ(host.boxes[1].text, std::string(CrashText()) + "\nSimplifying");
  EXPECT_NE(std::string(CrashText()).find("Oooops!"), std::string::npos);
}

TEST_F(AlertsTest, BoxTurnsPollingOffWhileUpAndRestoresIt) {
  Poll().suppressed = false;
  Poll().currentDialog = 0;
  // The spy samples the poll state from inside MessageBox, the only moment when the temporary
  // values, dialog -1 and polling suppressed, can be seen.
  struct Spy : test::ScriptedHost {
    int MessageBox(const char* text, const char* caption, unsigned type) override {
      seenDialog = Poll().currentDialog;
      seenSuppressed = Poll().suppressed;
      return ScriptedHost::MessageBox(text, caption, type);
    }
    intptr_t seenDialog = 0;
    bool seenSuppressed = false;
  } spy;
  AlertById(594);
  EXPECT_EQ(spy.seenDialog, -1);
  EXPECT_TRUE(spy.seenSuppressed);
  EXPECT_EQ(Poll().currentDialog, 0);
  EXPECT_FALSE(Poll().suppressed);
  Poll().suppressed = true;
}

TEST_F(AlertsTest, InfoAndTitledAlerts) {
  // Unlike AlertById, an id without text gives 0 and no box here, not the crash text.
  EXPECT_EQ(InfoAlert(64999), 0);
  EXPECT_TRUE(host.boxes.empty());
  InfoAlert(594);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].caption, "Information");
  TitledAlert("Caption", "Title", "Body", 'i');
  EXPECT_EQ(host.boxes[1].text, "     Title\n\nBody");
  EXPECT_EQ(host.beeps, 0);
  host.AnswerNextBox(IDRETRY);
  EXPECT_EQ(AlertRetryCancel(594), IDRETRY);
}

}  // namespace
}  // namespace zv
