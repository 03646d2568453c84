// The program's registration with the desktop, done the freedesktop way in the user's own data
// folder: a desktop entry that opens notebook files with this program, a shared-mime-info package
// giving the notebook extensions their types, and the icons of the program and of its files.
//
// The "SETUP" switch installs the registration, "UNINSTALLER" removes it (and wins when both are
// given). Every other start refreshes an installed registration, so that it names the program
// that runs, but creates nothing: a registration the user never asked for, removed, or edited
// (a file without the program's mark) stays as the user left it. Only the program's own files are
// ever written or removed.
#pragma once

#include <string>
#include <vector>

#include "shell/app/command_line.h"

namespace zv {

constexpr int kStrDesktopEntryName = 1170;
constexpr int kStrNotebookTypeName = 1171;
constexpr int kStrRegistrationNotWritten = 1172;
constexpr int kStrRegistrationNotRemoved = 1173;

// The mark that every registration file carries, in a comment.
constexpr const char* kRegistrationMark = "zorvanta-desktop-registration";
constexpr const char* kDesktopEntryPath = "applications/zorvanta.desktop";
constexpr const char* kMimePackagePath = "mime/packages/zorvanta.xml";

enum class RegistrationRequest { kRefresh, kInstall, kRemove };

struct RegistrationFile {
  std::string path;  // below the data folder
  std::string text;
};

struct RegistrationOutcome {
  int changed = 0;  // files written or removed
  int skipped = 0;  // files left alone because they are not the program's own
  int failed = 0;
};

RegistrationRequest RegistrationRequestOf(const CommandLine& line);
// The files of the registration for the program at `programPath`.
std::vector<RegistrationFile> DesktopRegistrationFiles(const std::string& programPath);
// Carries out the request in the data folder (`dataHome`, ending in '/'), then has the desktop's
// databases rebuilt where anything changed. Nothing is installed for a program path that a
// desktop entry cannot carry (a control character, or text that is not UTF-8), nor without a data
// folder: both count as failures of an install or a removal.
RegistrationOutcome UpdateDesktopRegistration(RegistrationRequest request,
                                              const std::string& dataHome,
                                              const std::string& programPath);

}  // namespace zv
