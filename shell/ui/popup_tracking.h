// Pop-up menus opened by the program: shown at a point, followed by the mouse and the keys in a
// loop of our own until an item is chosen or the menu is dismissed. A pop-up choice of a plot
// sentence opens its menu this way.
#pragma once

#include "base/popup_choice.h"
#include "platform/win/win.h"
#include "shell/ui/menu.h"

namespace zv {

class oWidget;

// Shows the menu with its top-left corner at the screen point; answers the chosen item's id, or
// 0 when the menu was dismissed (Escape, a click outside it, the program quitting). An item with
// a submenu opens it beside itself when the mouse rests on it or Right or Return is pressed;
// Left or Escape closes it again. A release of
// the button comes to an item only after a press inside the open menu, so the click that opened
// the menu does not choose.
int TrackPopupMenu(const Menu& menu, win::POINT screen, win::HWND owner);
// The window of the open pop-up menu (the last opened of a cascade of submenus), or null.
win::HWND PopupMenuWindow();
// Whether the window is one of the open pop-up menus.
bool IsPopupMenuWindow(win::HWND window);

// A click at `mouse` (port coordinates of `port`) on the choice drawn at its zone moved by
// (dx, dy): 0 when the click is outside it or the menu is dismissed, 1 when the item already
// chosen is chosen again (unless the value is -1), 2 when another item was chosen (the choice's
// item and value are updated).
int TrackPopupChoice(PopupChoice& choice, ZonePoint mouse, oWidget& port, int dx, int dy);

}  // namespace zv
