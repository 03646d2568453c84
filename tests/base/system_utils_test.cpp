/*
 * Checks the character searches, the date text, the registry path and the waiting loop. A scripted
 * host supplies the time, so the date and the delay come out the same on each run.
 */
#include "base/system_utils.h"

#include <gtest/gtest.h>

#include <string>

#include "base/app_strings.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

TEST(SystemUtils, CharacterSearch) {
  const char* text = "a\\b\\c";
  EXPECT_EQ(StrChrMB(text, '\\'), text + 1);
  EXPECT_EQ(StrRChrMB(text, '\\'), text + 3);
  EXPECT_EQ(StrChrMB(text, 'z'), nullptr);
  EXPECT_EQ(StrRChrMB(nullptr, '\\'), nullptr);
}

TEST(SystemUtils, CreationDateHasTheFixedForm) {
  test::ScriptedHost host;
  std::tm t{};
  // The year counts from 1900 and the month from zero, so 11 is December, while weekday 5 is
  // Friday.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 4;
  t.tm_wday = 5;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  host.SetLocalTime(t);
  char buffer[kCreationDateSize];
  FormatCreationDate(buffer);
  EXPECT_STREQ(buffer, "Fri Dec 04 09:05:07 2026");
  EXPECT_EQ(std::string(buffer).size(), 24u);
}

TEST(SystemUtils, RegistryKeyEndsInTheVersionUpToItsBlank) {
  InitStringCache();
  char key[kRegistryPathSize];
  GetAppRegistryKey(key);
  EXPECT_STREQ(key, "SOFTWARE\\Pendrake Interactive\\Zorvanta Maker\\3.5.8");
  FreeStringCache();
}

TEST(SystemUtils, DelayWaitsOnTheHostClock) {
  struct Clock : test::ScriptedHost {
    void PeekAnyMessage() override {
      ++queuePeeks;
      Advance(10);
    }
  } host;
  // The scripted clock moves 10 ms per peek, so 100 ms take exactly ten peeks.
  DelayWithMessages(100);
  EXPECT_EQ(host.queuePeeks, 10);
}

}  // namespace
}  // namespace zv
