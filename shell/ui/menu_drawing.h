// The owner-drawn items of the frame's menu bar, and a whole pop-up menu drawn into a bitmap the
// way it shows when open.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"
#include "shell/ui/menu.h"

namespace zv {

// The height of a menu item on the 96-dpi screen.
constexpr int kMenuItemHeight = 19;
constexpr const char* kMenuAccessError = "Menu Access Error";

// The draw request of one item, as the frame receives it.
struct MenuDrawItem {
  win::HDC dc = nullptr;
  win::RECT rect;
  int itemId = 0;
  const Menu* menu = nullptr;  // the item's menu, used when the template has no such item
  bool selected = false;
  bool drawEntire = false;  // the whole item is drawn, not a selection change
  bool disabled = false;
  bool checked = false;
  // The item itself, where the menu drawing it has it at hand: drawn with its own text (and an
  // arrow when it opens a submenu), whatever its id.
  const MenuItem* item = nullptr;
};

void DrawOwnerMenuItem(const MenuDrawItem& item);
// The width and height of an item.
win::SIZE MeasureOwnerMenuItem(int itemId, const Menu* menu);

// Where the items of an open pop-up menu lie: its size and each position's rectangle (a
// separator is a thin line, a text item kMenuItemHeight high, a picture item as its owner
// measured it). Items stand in one column unless an item breaks to the next or, with a
// `maxHeight` (pixels; 0 for none), the column would grow taller than that.
struct PopupMenuLayout {
  int width = 0;
  int height = 0;
  std::vector<int> tops;
  std::vector<win::RECT> rects;
};
constexpr int kMenuSeparatorHeight = 9;
// The owner measures the menu's picture items.
PopupMenuLayout LayoutPopupMenu(const Menu& menu, win::HWND owner = nullptr, int maxHeight = 0);
// Where the item at `position` is drawn and takes the mouse: its column's part of its row.
win::RECT ItemBox(const Menu& menu, const PopupMenuLayout& layout, int position);
// The position (from 0) of the item under (x, y), or -1 (separators and the margins count as
// none).
int PopupMenuPositionAt(const Menu& menu, const PopupMenuLayout& layout, int x, int y);
// Draws the open pop-up menu into dc at (0, 0), the item at `selectedPosition` (from 0, -1 for
// none) highlighted; the owner draws the picture items.
void DrawPopupMenu(win::HDC dc, const Menu& menu, const PopupMenuLayout& layout,
                   int selectedPosition, win::HWND owner = nullptr);
// The same into a new bitmap, owned by the caller.
win::HBITMAP DrawPopupMenuImage(const Menu& menu, int selectedPosition);

}  // namespace zv
