#include "shell/ui/menu_drawing.h"

#include <algorithm>
#include <string>

#include "shell/ui/main_menu.h"

namespace zv {
namespace {

// The popup holding the item: the template's, else the given menu.
const Menu* HoldingMenu(int itemId, const Menu* menu) {
  MenuPair pair = FindMenuByNumber(itemId, true);
  return pair.menuTemplate ? pair.menuTemplate : menu;
}

bool HasSubmenu(const Menu* menu) {
  if (menu == nullptr) return false;
  for (int i = 0; i < menu->Count(); ++i)
    if (menu->ItemAt(i)->submenu) return true;
  return false;
}

// The item's text without '&', split at a character 7 or 8 into the label and the shortcut.
struct ItemText {
  std::string left;
  std::string right;
};
ItemText SplitText(const std::string& text) {
  ItemText parts;
  std::string* into = &parts.left;
  for (char c : text) {
    if (c == '&') continue;
    if (c == 7 || c == 8) {
      into = &parts.right;
      continue;
    }
    *into += c;
  }
  return parts;
}

ItemText TextOf(int itemId, const Menu* holding) {
  const MenuItem* item = holding ? holding->FindCommand(itemId) : nullptr;
  return SplitText(item ? item->text : kMenuAccessError);
}

// The width of a text in the menu font.
int MenuTextWidth(const std::string& text) {
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ oldFont = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  win::SIZE size;
  win::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  win::SelectObject(dc, oldFont);
  win::DeleteDC(dc);
  return size.cx;
}

// The arrow at the right end of an item that opens a submenu.
void DrawSubmenuArrow(win::HDC dc, const win::RECT& rect, win::COLORREF ink) {
  win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, ink);
  win::HGDIOBJ previous = win::SelectObject(dc, pen);
  int x = rect.right - 10, middle = (rect.top + rect.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    win::MoveToEx(dc, x + i, middle - 3 + i, nullptr);
    win::LineTo(dc, x + i, middle + 4 - i);
  }
  win::SelectObject(dc, previous);
  win::DeleteObject(pen);
}

win::SIZE TextSize(win::HDC dc, const std::string& text) {
  win::SIZE size;
  win::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void DrawTick(win::HDC dc, const win::RECT& rect) {
  int h = kMenuItemHeight - 2;
  int x = rect.left + h / 5 + 2;
  int y = rect.top + 3 * h / 5 - h / 10 + 2;
  win::HGDIOBJ previous = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
  for (int line = 0; line < 3; ++line) {
    win::MoveToEx(dc, x, y + line, nullptr);
    win::LineTo(dc, x + h / 7, y + line + h / 7);
    win::LineTo(dc, x + h / 7 + h / 3, y + line + h / 7 - h / 3);
  }
  win::SelectObject(dc, previous);
}

}  // namespace

void DrawOwnerMenuItem(const MenuDrawItem& item) {
  const Menu* holding = HoldingMenu(item.itemId, item.menu);
  if (holding == nullptr) return;
  ItemText text = item.opener ? SplitText(item.opener->text) : TextOf(item.itemId, holding);
  win::COLORREF background = win::GetSysColor(win::COLOR_MENU);
  win::COLORREF ink = win::GetSysColor(win::COLOR_MENUTEXT);
  if (!item.drawEntire && item.selected) {
    background = win::GetSysColor(win::COLOR_HIGHLIGHT);
    ink = win::GetSysColor(win::COLOR_HIGHLIGHTTEXT);
  }
  if (item.disabled) ink = win::GetSysColor(win::COLOR_GRAYTEXT);

  win::HDC dc = item.dc;
  win::HBRUSH brush = win::CreateSolidBrush(background);
  win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
  win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  win::Rectangle(dc, item.rect.left, item.rect.top, item.rect.right + 1, item.rect.bottom + 1);
  win::SelectObject(dc, oldPen);
  win::SelectObject(dc, oldBrush);
  win::DeleteObject(brush);
  if (item.checked) DrawTick(dc, item.rect);

  win::HGDIOBJ oldFont = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  win::SetTextColor(dc, ink);
  win::SetBkMode(dc, win::TRANSPARENT);
  win::TEXTMETRIC metrics;
  win::GetTextMetrics(dc, &metrics);
  int y = item.rect.top + (kMenuItemHeight - metrics.tmHeight) / 2;
  int h = kMenuItemHeight;
  win::ExtTextOut(dc, item.rect.left + h + 4, y, 0, nullptr, text.left.c_str(),
                  static_cast<int>(text.left.size()), nullptr);
  if (!text.right.empty()) {
    int x = item.rect.right - TextSize(dc, text.right).cx - 5;
    if (HasSubmenu(holding)) x -= kMenuItemHeight - 5;
    win::ExtTextOut(dc, x, y, 0, nullptr, text.right.c_str(), static_cast<int>(text.right.size()),
                    nullptr);
  }
  if (item.opener) DrawSubmenuArrow(dc, item.rect, ink);
  win::SelectObject(dc, oldFont);
}

win::SIZE MeasureOwnerMenuItem(int itemId, const Menu* menu) {
  const Menu* holding = HoldingMenu(itemId, menu);
  ItemText text = TextOf(itemId, holding);
  std::string whole = text.left + text.right;
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ oldFont = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  int width = TextSize(dc, whole).cx;
  win::SelectObject(dc, oldFont);
  win::DeleteDC(dc);
  bool submenu = HasSubmenu(holding);
  return {(submenu ? 2 : 1) * kMenuItemHeight + width - (submenu ? 5 : 0) + 5, kMenuItemHeight};
}

PopupMenuLayout LayoutPopupMenu(const Menu& menu) {
  constexpr int kShortcutGap = 24;
  PopupMenuLayout layout;
  int y = 2;
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem* item = menu.ItemAt(i);
    layout.tops.push_back(y);
    if (item->flags & kMenuSeparator) {
      y += kMenuSeparatorHeight;
      continue;
    }
    const int itemWidth =
        item->submenu ? kMenuItemHeight + MenuTextWidth(SplitText(item->text).left) + 16
                      : static_cast<int>(MeasureOwnerMenuItem(item->id, &menu).cx);
    layout.width = std::max(layout.width, itemWidth);
    y += kMenuItemHeight;
  }
  layout.width += kShortcutGap + 4;
  layout.height = y + 2;
  return layout;
}

int PopupMenuPositionAt(const Menu& menu, const PopupMenuLayout& layout, int y) {
  for (int i = 0; i < menu.Count(); ++i) {
    int top = layout.tops[static_cast<size_t>(i)];
    if (menu.ItemAt(i)->flags & kMenuSeparator) continue;
    if (y >= top && y < top + kMenuItemHeight) return i;
  }
  return -1;
}

void DrawPopupMenu(win::HDC dc, const Menu& menu, const PopupMenuLayout& layout,
                   int selectedPosition) {
  win::HBRUSH face = win::CreateSolidBrush(win::GetSysColor(win::COLOR_MENU));
  win::HGDIOBJ oldBrush = win::SelectObject(dc, face);
  win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
  win::Rectangle(dc, 0, 0, layout.width, layout.height);
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem* item = menu.ItemAt(i);
    int y = layout.tops[static_cast<size_t>(i)];
    if (item->flags & kMenuSeparator) {
      win::MoveToEx(dc, 4, y + kMenuSeparatorHeight / 2, nullptr);
      win::LineTo(dc, layout.width - 4, y + kMenuSeparatorHeight / 2);
      continue;
    }
    MenuDrawItem draw;
    draw.dc = dc;
    draw.rect = {2, y, layout.width - 2, y + kMenuItemHeight};
    draw.itemId = item->id;
    draw.menu = &menu;
    draw.selected = i == selectedPosition;
    draw.disabled = item->flags & (kMenuGrayed | kMenuDisabled);
    draw.checked = item->flags & kMenuChecked;
    if (item->submenu) draw.opener = item;
    DrawOwnerMenuItem(draw);
  }
  win::SelectObject(dc, oldPen);
  win::SelectObject(dc, oldBrush);
  win::DeleteObject(face);
}

win::HBITMAP DrawPopupMenuImage(const Menu& menu, int selectedPosition) {
  PopupMenuLayout layout = LayoutPopupMenu(menu);
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HBITMAP bitmap = win::CreateBitmap(layout.width, layout.height, 1, 32, nullptr);
  win::HGDIOBJ oldBitmap = win::SelectObject(dc, bitmap);
  DrawPopupMenu(dc, menu, layout, selectedPosition);
  win::SelectObject(dc, oldBitmap);
  win::DeleteDC(dc);
  return bitmap;
}

}  // namespace zv
