// The folders the program reads from and the path helpers built on them. Worked out once at
// start-up from the environment (the XDG base folders, the program file and the current folder);
// only the current folder changes afterwards, when a file dialog is prepared.
//
// Data and help files are found only in the program's data folders: the folder the settings file
// names, the user's and the system's XDG data folders, and the program's own folder. The process's
// current folder is never searched, so a file dropped into it cannot stand in for a data file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv {

constexpr const char* kProgramFolderName = "zorvanta";
constexpr const char* kSettingsFileName = "settings.ini";
constexpr const char* kHelpIndexName = "matindex";
constexpr int kUniqueNameTries = 5;

// What the paths are worked out from; FromProcess reads the real environment.
struct PathEnvironment {
  std::string home;           // $HOME
  std::string configHome;     // $XDG_CONFIG_HOME (may be empty)
  std::string dataHome;       // $XDG_DATA_HOME (may be empty)
  std::string dataDirs;       // $XDG_DATA_DIRS, ':'-separated (may be empty)
  std::string programFile;    // the running program's path
  std::string currentFolder;  // the process's current folder

  static PathEnvironment FromProcess();
};

// Folders end in '/'.
struct AppPaths {
  std::string currentFolder;
  // The folder of the file last chosen in a file dialog (with its slash), where the next one
  // starts; empty until then, when dialogs start in the current folder.
  std::string lastDialogFolder;
  std::string programFolder;
  std::string programName;    // the program file's name
  std::string configFolder;   // the program's folder under the user's configuration folder
  std::string settingsPath;   // the per-user settings file in configFolder
  std::string userDataHome;   // the user's data folder ($XDG_DATA_HOME, else ~/.local/share/)
  std::string dataFolder;     // the folder the settings name, else the first data folder
  std::string helpIndexPath;  // "matindex.htm" in the data folder
  std::vector<std::string> dataFolders;  // searched in this order by FindDataFile
};

// Builds the paths from an environment, reading the data folder from the settings file.
AppPaths MakeAppPaths(const PathEnvironment& environment);
// The program's paths (InitAppPaths must have run).
AppPaths& CurrentAppPaths();
void InitAppPaths(const PathEnvironment& environment = PathEnvironment::FromProcess());
// Re-reads the process's current folder into the paths (before a file dialog opens).
void RefreshCurrentFolder();

// The path of name in the program folder.
std::string GetProgramFilePath(const std::string& name);
// Where a data file is read from: a name holding '*' or '?' is a pattern and is answered in the
// data folder without looking at the disk; otherwise the first data folder holding the file, or,
// when none does, the path in the data folder (so that opening it reports the file missing).
std::string FindDataFile(const std::string& name);

// A path from a folder source, a file name and an extension, any of them empty:
// the folder part of folderSource (up to and including its last '/'; a source without '/' is
// taken whole as a folder), then the name (only its file part when a folder source was given),
// then the extension in place of the name's own ("." added unless it holds one). With no name
// the result is the extension alone.
std::string MakeFilePath(const std::string& folderSource, const std::string& fileName,
                         const std::string& extension);
// The part after the last '/', or the whole path.
std::string GetFileNamePart(const std::string& path);
// Replaces the file part of path (after its last '/', or the whole path) by folder, ending in '/'.
void SetPathFolder(std::string& path, const std::string& folder);
// Whether two paths name the same file as text: file names on Linux are case-sensitive.
bool PathsEqual(const std::string& a, const std::string& b);
bool FileExists(const std::string& path);

// A name for a new file beside `name`: the name itself when no file has it, else the name with the
// digit 0..4 written after the first '.' of its file name, what followed cut off ("sheet.zvn"
// gives "sheet.0"; "sheet" gives "sheet0"); the folders in front are never touched, dots and all.
// nullopt when all five are taken.
std::optional<std::string> MakeUniqueFileName(const std::string& name);

}  // namespace zv
