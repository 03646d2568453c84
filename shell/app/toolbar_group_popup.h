// A toolbar button that stands for a palette group opens the group as a pop-up menu of pictures:
// one item per command of the group, drawn as the palette draws its button, laid out in columns.
#pragma once

#include <memory>

#include "platform/win/win.h"

namespace zv {

class Menu;
struct PaletteLook;

// The group's menu: an owner-drawn picture item per command of its cells (empty cells, labels
// and repeats left out), a new column every 3, 4 or 5 items (the first of these that divides the
// count, else 3). Null for a code that names no group.
std::unique_ptr<Menu> BuildPaletteGroupMenu(int group);
// Runs the group's pop-up at the cursor for the window, which measures and draws its items
// (HandleGroupPopupMessage); returns the command chosen, 0 for none. The status line shows the
// help of the item under the pointer and the default status again afterwards.
int RunPaletteGroupPopup(int group, win::HWND window, const PaletteLook& look);
// The window's messages while its group pop-up is open: measuring and drawing the items, the
// help of the selected one. False for any other message.
bool HandleGroupPopupMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

}  // namespace zv
