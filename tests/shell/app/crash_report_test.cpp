// A crash signal sent to the running program: the handler writes the apology, the signal and the
// stack of the program's own frames (by name) to the standard error and to the crash report in
// the program's configuration folder; the next start says where that report is kept.
#include <gtest/gtest.h>

#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/crash_report.h"
#include "base/errors.h"
#include "shell/app/application.h"
#include "shell/app/notebook_closing.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using CrashReportTest = ProgramFilesTest;

TEST_F(CrashReportTest, ACrashSignalLeavesAReportThatTheNextStartNames) {
  // The program is not started before the fork, so the child may share the test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::filesystem::path config = folder_ / "config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::filesystem::path report = config / "zorvanta/crash-report.txt";
  // The signal, then the stack: the program's own frames by their (mangled) names, its message
  // loop among them.
  const char* kWritten =
      "going to crash for an unplanned reason.*Signal 11 \\(SIGSEGV\\)\nStack:\n.*_ZN2zv11RunMainLoopEv";
  EXPECT_EXIT(
      {
        if (!StartApplication({"/NoSplash"})) std::_Exit(1);
        // The signal comes while the program waits for input in its message loop.
        QTimer::singleShot(100, [] { kill(getpid(), SIGSEGV); });
        RunMainLoop();
      },
      ::testing::ExitedWithCode(kCrashExitCode), kWritten);
  const std::string written = ReadAll(report);
  EXPECT_NE(written.find("Signal 11 (SIGSEGV)\nStack:\n"), std::string::npos) << written;
  EXPECT_NE(written.find("_ZN2zv11RunMainLoopEv"), std::string::npos) << written;

  std::vector<std::string> told;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    told.push_back(text);
    return static_cast<int>(IDOK);
  };
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const std::filesystem::path kept = config / "zorvanta/last-crash-report.txt";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Zorvanta stopped with a crash the last time it ran.  What it was doing then "
                     "is written in \"" + kept.string() + "\"; please send that file with your "
                     "report of the crash.");
  EXPECT_EQ(ReadAll(kept), written);
  EXPECT_FALSE(std::filesystem::exists(report));
  CloseAllNotebooks(false);
  ShutdownApplication();
  // Told once: a start after that says nothing.
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  EXPECT_EQ(told.size(), 1u);
  CloseAllNotebooks(false);
  ShutdownApplication();
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace zv::test
