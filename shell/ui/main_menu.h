// The main menu: the template loaded at start-up, which holds the item texts, and the frame's
// menu bar, a copy whose items below the top level are owner-drawn. Checks, enable states and
// run-time items always act on both. Run-time items (the window list, the About item) are
// appended at the end of a menu and run a callback when chosen.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ui/menu.h"

namespace zv {

constexpr int kWindowMenu = 8;
constexpr int kWindowMenuPlaceholder = 2049;
constexpr int kStrAboutItem = 1;  // "About %s..."

using AdHocCallback = void (*)(intptr_t data);
// The callback of run-time separators; a separator does nothing when chosen.
void SeparatorMenuCallback(intptr_t data);

// Start-up: takes the template, builds the frame's menu bar from it and appends a separator and
// "About <application>..." to the last top-level menu, running `about` when chosen.
void InitMainMenu(std::unique_ptr<Menu> menuTemplate, AdHocCallback about);
// Shutdown: both copies, the run-time items and the cached pop-up menus.
void FreeMainMenu();
Menu* MainMenuTemplate();
Menu* FrameMenuBar();
int WindowMenuItemCount();

// The popup of menu number n (by the first plain item's id) or holding command id n (byCommand)
// in the template, and the popup at the same place in the frame's menu bar; nulls when none.
struct MenuPair {
  Menu* menuTemplate = nullptr;
  Menu* frame = nullptr;
};
MenuPair FindMenuByNumber(int n, bool byCommand);

void CheckMenuCommand(int id, bool on);
void EnableMenuCommand(int id, bool on);
// Enables or disables (without greying) every item of a menu and its submenus.
void EnableMenuTree(Menu& menu, bool on);

// Appends a run-time item to the end of menu n in both copies; an empty text adds nothing.
// Answers the item's id (0 when nothing was added).
int AddAdHocMenuItem(int n, const std::string& text, AdHocCallback callback, intptr_t data);
// Removes the first run-time item of menu n with that data from both copies.
void RemoveAdHocMenuItem(int n, intptr_t data);
// Forgets the first run-time item with that callback and data; none is an internal error.
void DeleteAdHocListItem(AdHocCallback callback, intptr_t data);
void CheckAdHocMenuItem(int n, AdHocCallback callback, intptr_t data, bool on);
// A menu command: runs the callback of the run-time item with this id; true when there is one. A
// control's notification (fromControl with a code other than 1) runs nothing.
bool RunAdHocMenuItem(int id, bool fromControl, int notifyCode);
// Whether id is a run-time item's. The first item of the window list takes the id its
// placeholder had in the template.
bool IsAdHocMenuItem(int id);

}  // namespace zv
