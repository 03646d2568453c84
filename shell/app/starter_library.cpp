#include "shell/app/starter_library.h"

#include <filesystem>
#include <utility>

#include "base/alerts.h"
#include "base/app_text.h"
#include "base/interrupt_poll.h"
#include "base/system_utils.h"
#include "core/file_types.h"
#include "core/notebook_files.h"
#include "platform/sys/paths.h"
#include "platform/sys/url_opener.h"
#include "ports/port.h"
#include "shell/app/application.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/folder_files.h"

namespace zv {
namespace {

constexpr const char* kStartersFolder = "Starters";
constexpr int kErrNoStarters = 832;
constexpr int kStrStartersNotOpened = 1398;
constexpr int kStarterRowHeight = 18;

std::string Lowered(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

bool Startable(const std::string& path) {
  const char type = FileTypeOfPath(path.c_str());
  return type == 'n' || type == 't' || type == 'h';
}

void DrawStarterRow(DialogListBox& box, int row) {
  oGr* port = DialogListPort();
  const int level = box.itemId - kStarterLists[0];
  if (port == nullptr || level < 0 || level >= kStarterLevels) return;
  const std::vector<std::string>& entries = StarterLibrary().levels[level].entries;
  if (row < 0 || static_cast<size_t>(row) >= entries.size()) return;
  const std::string name = GetFileNamePart(entries[static_cast<size_t>(row)]);
  const Zone& zone = box.rowZone;
  // A line above the first entry of each group of one ordering prefix.
  if (row > 0 && name.size() > 1 && name[1] == ')' &&
      GetFileNamePart(entries[static_cast<size_t>(row) - 1]).substr(0, 2) != name.substr(0, 2)) {
    port->startLine(1);
    port->moveTo(zone.left, zone.top);
    port->lineTo(zone.right - 1, zone.top);
    port->endLine();
  }
  port->drawString(StarterDisplayName(name).c_str(), 0, zone.left + kStarterRowHeight / 4,
                   zone.top + kStarterRowHeight * 3 / 4);
}

// Start may be pressed only for a notebook or a text file.
void EnableStart(bool on) { EnableDlgItem(win::IDOK, on ? 1 : 0); }

// The row of the entry chosen there last, or -1 when none was chosen or it is gone.
int RememberedRow(const StarterLevel& level) {
  if (level.remembered.empty()) return -1;
  for (size_t i = 0; i < level.entries.size(); ++i)
    if (GetFileNamePart(level.entries[i]) == level.remembered) return static_cast<int>(i);
  return -1;
}

}  // namespace

StarterLibraryState& StarterLibrary() {
  static StarterLibraryState state;
  return state;
}

void LoadStarterLevel(const std::string& folder, int level) {
  std::vector<std::string> entries = ListFolderFiles(folder, '*');
  // An exchange sort by name, letter case aside.
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size(); ++j)
      if (Lowered(GetFileNamePart(entries[i])) > Lowered(GetFileNamePart(entries[j])))
        std::swap(entries[i], entries[j]);
  StarterLibrary().levels[level].entries = std::move(entries);
}

void ClearStarterLevels(int level) {
  for (int i = level; i < kStarterLevels; ++i) StarterLibrary().levels[i].entries.clear();
}

std::string StarterDisplayName(const std::string& fileName) {
  std::string name = fileName;
  if (name.size() > 1 && name[1] == ')') name.erase(0, name.size() > 2 && name[2] == ' ' ? 3 : 2);
  for (const char* ending : {".zvn|.zvp", ".html", ".htm", ".qt", ".mov", ".ram", ".rm"}) {
    const std::string endings = ending;
    size_t from = 0;
    while (from <= endings.size()) {
      size_t bar = endings.find('|', from);
      if (bar == std::string::npos) bar = endings.size();
      const std::string end = endings.substr(from, bar - from);
      if (name.size() > end.size() && Lowered(name.substr(name.size() - end.size())) == end) {
        name.resize(name.size() - end.size());
        break;
      }
      from = bar + 1;
    }
  }
  for (char& c : name)
    if (c == '_') c = ' ';
  return name;
}

void FillStarterList(int level) {
  StarterLevel& shown = StarterLibrary().levels[level];
  const int found = RememberedRow(shown);
  if (found >= 0) {
    const std::string& path = shown.entries[static_cast<size_t>(found)];
    if (Startable(path)) StarterLibrary().chosenPath = path;
    // What was chosen last cannot be started: the user hears it, as when it was chosen.
    else if (FileTypeOfPath(path.c_str()) != 'd') PlayAlertBeep();
  }
  shown.list = NewDialogListBox(kStarterLists[level], static_cast<int>(shown.entries.size()), found,
                                kStarterRowHeight, DrawStarterRow);
  FillDialogList(*shown.list);
  SelectDialogListItem(*shown.list, found);
}

bool StarterLevelChanged(int level, bool doubleClick) {
  StarterLibraryState& state = StarterLibrary();
  ClearStarterLevels(level + 1);
  for (int i = level + 1; i < kStarterLevels; ++i) {
    state.levels[i].remembered.clear();
    if (!state.levels[i].list) continue;
    // Deselected first: the row chosen there before is no row of what it will list.
    SelectDialogListItem(*state.levels[i].list, -1);
    ResetDialogList(*state.levels[i].list, 0);
  }
  StarterLevel& changed = state.levels[level];
  const int row = GetDialogListSelection(*changed.list);
  if (row < 0 || static_cast<size_t>(row) >= changed.entries.size()) {
    EnableStart(false);
    return false;
  }
  state.chosenPath = changed.entries[static_cast<size_t>(row)];
  changed.remembered = GetFileNamePart(state.chosenPath);
  if (FileTypeOfPath(state.chosenPath.c_str()) == 'd') {
    EnableStart(false);
    if (level + 1 < kStarterLevels) {
      LoadStarterLevel(state.chosenPath, level + 1);
      StarterLevel& next = state.levels[level + 1];
      ResetDialogList(*next.list, static_cast<int>(next.entries.size()));
      // The folder's entries show at once, painted twice with a look for the user's interrupt
      // after each painting.
      for (int pass = 0; pass < 2; ++pass) {
        RedrawDialogList(*next.list);
        PollInterrupt();
      }
    }
    return false;
  }
  if (Startable(state.chosenPath)) {
    EnableStart(true);
    return doubleClick;
  }
  EnableStart(false);
  PlayAlertBeep();
  return false;
}

void EnableStarterOpen() { EnableStart(Startable(StarterLibrary().chosenPath)); }

void StarterLibraryCommand(int) {
  StarterLibraryState& state = StarterLibrary();
  state.chosenPath = GetProgramFilePath(kStartersFolder);
  std::error_code error;
  if (!std::filesystem::is_directory(state.chosenPath, error)) {
    AlertById(kErrNoStarters);
    NewNotebook();
    return;
  }
  // The lists open where they were left, as far as the remembered names are still there: an
  // entry that is gone is not chosen, so Start cannot open what is no longer there.
  for (int level = 0; level < kStarterLevels; ++level) {
    LoadStarterLevel(state.chosenPath, level);
    const int row = RememberedRow(state.levels[level]);
    if (row < 0) break;
    state.chosenPath = state.levels[level].entries[static_cast<size_t>(row)];
    if (FileTypeOfPath(state.chosenPath.c_str()) != 'd') break;
  }
  // What was chosen in the lists stays chosen for the next time, whichever way the dialog ends.
  const int result = RunChooseStarterDialog();
  ClearStarterLevels(0);
  if (result == 1) {
    OpenNotebookByPath(state.chosenPath.c_str(), true);
  } else if (result == 4) {
    OpenNotebookDialog();
  }
}

void EditStarterLibraryCommand(int) {
  const std::string folder = GetProgramFilePath(kStartersFolder);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    AlertById(kErrNoStarters);
    return;
  }
  // With no program to show folders, the user is told where the folder is.
  if (!ShellOpen(FileAddress(folder)))
    SetStatusText(AppTextWith(kStrStartersNotOpened, folder).c_str());
}

}  // namespace zv
