/*
 * Works out the program's folders from a PathEnvironment and answers path questions from the
 * result. MakeAppPaths does the work without touching shared state; InitAppPaths stores its result
 * in the one record behind PathsRecord, which FindDataFile, GetProgramFilePath and
 * RefreshCurrentFolder then use, so it has to run before them. The order in which data folders are
 * added is the search order. The remaining helpers work on path text, apart from the existence
 * checks on disk.
 */
#include "platform/sys/paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/sys/settings_file.h"

namespace zv {
namespace {

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgFolder(const std::string& value, const std::string& home, const char* fallback) {
  // With home "/home/u", a relative or empty value and the fallback ".config/" the result is
  // "/home/u/.config/". Without a home it is empty, and callers must leave the folder out.
  if (!value.empty() && value[0] == '/') return WithSlash(value);
  if (home.empty()) return std::string();
  return WithSlash(home) + fallback;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The record is built on first use, so it does not depend on the order in which static objects are
// set up.
AppPaths& PathsRecord() {
  static AppPaths paths;
  return paths;
}

}  // namespace

PathEnvironment PathEnvironment::FromProcess() {
  PathEnvironment environment;
  environment.home = Env("HOME");
  environment.configHome = Env("XDG_CONFIG_HOME");
  environment.dataHome = Env("XDG_DATA_HOME");
  environment.dataDirs = Env("XDG_DATA_DIRS");
  // Both calls give an empty path on failure instead of throwing; the folder made from it is then
  // empty as well.
  std::error_code error;
  environment.programFile = std::filesystem::read_symlink("/proc/self/exe", error).string();
  environment.currentFolder = std::filesystem::current_path(error).string();
  return environment;
}

AppPaths MakeAppPaths(const PathEnvironment& environment) {
  AppPaths paths;
  paths.currentFolder = WithSlash(environment.currentFolder);
  paths.programFolder = FolderOf(environment.programFile);
  paths.programName = GetFileNamePart(environment.programFile);

  std::string configHome = XdgFolder(environment.configHome, environment.home, ".config/");
  if (!configHome.empty()) {
    paths.configFolder = configHome + kProgramFolderName + "/";
    paths.settingsPath = paths.configFolder + kSettingsFileName;
  }

  // The settings come before the other folders because a folder named there must be first in the
  // list. A relative one is ignored, as it would depend on the current folder.
  Settings settings;
  if (!paths.settingsPath.empty()) settings = ReadSettingsFile(paths.settingsPath);
  std::string named = settings.Get(kSettingsDirectorySection, kSettingsDataFolderKey);
  if (!named.empty() && named[0] == '/') paths.dataFolders.push_back(WithSlash(named));

  std::string dataHome = XdgFolder(environment.dataHome, environment.home, ".local/share/");
  paths.userDataHome = dataHome;
  if (!dataHome.empty()) paths.dataFolders.push_back(dataHome + kProgramFolderName + "/");
  std::string dirs =
      environment.dataDirs.empty() ? "/usr/local/share/:/usr/share/" : environment.dataDirs;
  // Empty and relative entries are skipped: "/a::b:/c" adds only "/a/zorvanta/" and
  // "/c/zorvanta/".
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && dir[0] == '/')
      paths.dataFolders.push_back(WithSlash(dir) + kProgramFolderName + "/");
    start = end + 1;
  }
  if (!paths.programFolder.empty()) paths.dataFolders.push_back(paths.programFolder);

  paths.dataFolder = paths.dataFolders.empty() ? paths.programFolder : paths.dataFolders.front();
  paths.helpIndexPath = MakeFilePath(paths.dataFolder, kHelpIndexName, ".htm");
  return paths;
}

AppPaths& CurrentAppPaths() { return PathsRecord(); }

// Assigns into the existing record, so references from CurrentAppPaths stay valid, but
// lastDialogFolder becomes empty again.
void InitAppPaths(const PathEnvironment& environment) { PathsRecord() = MakeAppPaths(environment); }

void RefreshCurrentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  // When the current folder cannot be read, the previous one is kept.
  if (!error) PathsRecord().currentFolder = WithSlash(folder);
}

std::string GetProgramFilePath(const std::string& name) {
  return PathsRecord().programFolder + name;
}

std::string FindDataFile(const std::string& name) {
  const AppPaths& paths = PathsRecord();
  if (name.find_first_of("*?") != std::string::npos) return paths.dataFolder + name;
  for (const std::string& folder : paths.dataFolders)
    if (FileExists(folder + name)) return folder + name;
  return paths.dataFolder + name;
}

std::string MakeFilePath(const std::string& folderSource, const std::string& fileName,
                         const std::string& extension) {
  std::string result;
  if (!folderSource.empty()) {
    size_t slash = folderSource.rfind('/');
    result = slash == std::string::npos ? folderSource + "/" : folderSource.substr(0, slash + 1);
  }
  if (!fileName.empty()) result += folderSource.empty() ? fileName : GetFileNamePart(fileName);
  if (!extension.empty()) {
    if (fileName.empty()) return extension;
    size_t dot = result.rfind('.');
    size_t slash = result.rfind('/');
    // A dot counts as the start of an extension only after the last '/': "/a.b/name" with "txt"
    // keeps its folder and becomes "/a.b/name.txt".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) result.resize(dot);
    if (extension.find('.') == std::string::npos) result += '.';
    result += extension;
  }
  return result;
}

std::string GetFileNamePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/a/b.txt" with "sub" becomes "/a/sub/"; with an empty folder it becomes "/a/".
void SetPathFolder(std::string& path, const std::string& folder) {
  size_t slash = path.rfind('/');
  path.resize(slash == std::string::npos ? 0 : slash + 1);
  path = WithSlash(path + folder);
}

bool PathsEqual(const std::string& a, const std::string& b) { return a == b; }

// stat follows symbolic links, so a link to nothing counts as absent, while a folder counts as
// existing. Any other failure of stat also gives false.
bool FileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::optional<std::string> MakeUniqueFileName(const std::string& name) {
  if (!FileExists(name)) return name;
  size_t nameStart = name.rfind('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  // The search starts after the last '/', so dots in folder names do not count. For
  // "/a.b/sheet.zvn" it starts at 5 and finds the dot at 10, which makes the stem "/a.b/sheet.".
  size_t dot = name.find('.', nameStart);
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot + 1);
  for (int i = 0; i < kUniqueNameTries; ++i) {
    // One character is written for the number, so kUniqueNameTries must not exceed 10.
    std::string candidate = stem + static_cast<char>('0' + i);
    if (!FileExists(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace zv
