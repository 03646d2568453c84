// The owner-drawn items of the frame's menu bar, and a whole pop-up menu drawn into a bitmap the
// way it shows when open.
#pragma once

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
};

void DrawOwnerMenuItem(const MenuDrawItem& item);
// The width and height of an item.
win::SIZE MeasureOwnerMenuItem(int itemId, const Menu* menu);

// The open pop-up menu drawn into a new bitmap (owned by the caller), with the item at
// `selectedPosition` (from 0, -1 for none) highlighted.
win::HBITMAP DrawPopupMenuImage(const Menu& menu, int selectedPosition);

}  // namespace zv
