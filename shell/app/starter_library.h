// The Starter Library: ready-made notebooks in the folder "Starters" beside the program, up to
// two folder levels deep, chosen in "Choose Starter" from three lists side by side (a main area,
// a topic in it, a notebook in the topic). The lists reopen where they were left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/dialog_list_box.h"

namespace zv {

constexpr int kChooseStarterDialog = 4309;
constexpr int kStarterLists[3] = {54392, 54393, 54394};
constexpr int kOpenOtherNotebookButton = 54379;
constexpr int kStarterVersionText = 54390;
constexpr int kStarterLevels = 3;

// One list of the dialog: the paths it shows (sorted by name), the name chosen there last
// (empty for none), and its list box while the dialog is up.
struct StarterLevel {
  std::vector<std::string> entries;
  std::string remembered;
  std::unique_ptr<DialogListBox> list;
};
struct StarterLibraryState {
  StarterLevel levels[kStarterLevels];
  std::string chosenPath;  // the folder being listed, then the entry chosen last
};
StarterLibraryState& StarterLibrary();

// The folder's entries (its subfolders and its files of the known types) into level, sorted by
// their names with letter case aside.
void LoadStarterLevel(const std::string& folder, int level);
// Forgets the entries of level and every deeper one.
void ClearStarterLevels(int level);
// The name a list shows for a file name: without an ordering prefix "x) ", without the notebook,
// web-page and movie extensions, underscores made spaces.
std::string StarterDisplayName(const std::string& fileName);

// The dialog's side (the dialog that is up): makes level's list box, its remembered entry
// selected; reacts to a new selection in level's list; enables Start exactly when the chosen
// entry is a notebook or a text file. True from StarterLevelChanged when the choice was a double
// click on something that can be started.
void FillStarterList(int level);
bool StarterLevelChanged(int level, bool doubleClick);
void EnableStarterOpen();

// 1 Start, 0 Cancel, 4 "Open Other Notebook".
int RunChooseStarterDialog();
// Starter Library...: the chosen notebook opens as a new untitled notebook.
void StarterLibraryCommand(int code);
// Edit Starter Library: the Starters folder opens in the desktop's file manager, where its
// notebooks can be added, renamed or removed.
void EditStarterLibraryCommand(int code);

}  // namespace zv
