#include "shell/ui/preferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "base/file_errors.h"
#include "core/file_save.h"
#include "platform/sys/paths.h"

namespace zv {
namespace {

// Creates each missing folder of path (which ends in '/'), owner-only as configuration folders
// are; raises when a folder cannot be made.
void MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      FailFileError(FileAction::kSave, errno, part.c_str());
  }
}

}  // namespace

Settings LoadPreferences() { return ReadSettingsFile(CurrentAppPaths().settingsPath); }

void SavePreferences(const Settings& settings) {
  const AppPaths& paths = CurrentAppPaths();
  MakeFolders(paths.configFolder);
  AtomicFileSave save(paths.settingsPath);
  std::string text = settings.Text();
  save.Write(text.data(), text.size());
  save.Commit();
}

}  // namespace zv
