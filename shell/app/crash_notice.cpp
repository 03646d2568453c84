/*
 * Gives the crash handler its file in the configuration folder and, when a report already lies
 * there, moves it aside and shows a message with its new place.
 */
#include "shell/app/crash_notice.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/alerts.h"
#include "base/app_text.h"
#include "base/crash_report.h"
#include "base/host.h"
#include "base/path_shown.h"
#include "platform/sys/paths.h"

namespace zv {
namespace {

// "Zorvanta stopped with a crash the last time it ran. ... written in \"%s\" ..."
constexpr int kStrLastRunCrashed = 919;
constexpr const char* kCrashReportName = "crash-report.txt";
constexpr const char* kToldCrashReportName = "last-crash-report.txt";

}  // namespace

void PrepareCrashReport() {
  const std::string& folder = CurrentAppPaths().configFolder;
  if (folder.empty()) return;
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  // The names are joined without a separator, so configFolder has to end in one.
  const std::string report = folder + kCrashReportName;
  SetCrashReportPath(report);
  if (!std::filesystem::is_regular_file(report, failed)) return;
  const std::string told = folder + kToldCrashReportName;
  std::filesystem::rename(report, told, failed);
  // This tests the rename alone, which clears the earlier error on success. If the move fails, the
  // user is told nothing.
  if (failed) return;
  const std::string text = AppTextWith(kStrLastRunCrashed, PathShown(told));
  const std::string caption = AppText(kStrAppName);
  AppMessageBox(text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace zv
