/*
 * Measures, lays out and paints menu items. DrawOwnerMenuItem and MeasureOwnerMenuItem serve items
 * known by command id and look up the holding menu for the text. For a whole pop-up menu,
 * LayoutPopupMenu first computes the item rectangles, and DrawPopupMenu and PopupMenuPositionAt
 * then both read them through ItemBox, so painting and hit testing agree. The layout must
 * therefore come from the same, unchanged menu, since its entries are matched to items by
 * position. Picture items are measured and drawn by the owner window through messages.
 */
#include "shell/ui/menu_drawing.h"

#include <algorithm>
#include <string>

#include "platform/win/dialogs.h"
#include "platform/win/win.h"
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
// "&Open", a character 8 and "Ctrl+O" give left "Open" and right "Ctrl+O". A second separator
// character is dropped and the text after it stays on the right; "&&" loses both signs.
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
  // An id that cannot be found shows kMenuAccessError as its text rather than an empty item.
  return SplitText(item ? item->text : kMenuAccessError);
}

// The width of a text in the menu font.
int MenuTextWidth(const std::string& text) {
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  // The same font DrawOwnerMenuItem selects, so that measured and drawn widths agree.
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
  // Four vertical lines, each a pixel further right and two shorter. LineTo leaves out its end
  // point, so they are 7, 5, 3 and 1 pixels high and form a triangle pointing right.
  for (int i = 0; i < 4; ++i) {
    win::MoveToEx(dc, x + i, middle - 3 + i, nullptr);
    win::LineTo(dc, x + i, middle + 4 - i);
  }
  // The pen has to leave the device context before it can be deleted.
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
  // The same stroke, down by h / 7 and then up by h / 3, is drawn three times a pixel lower to
  // give the tick its thickness.
  for (int line = 0; line < 3; ++line) {
    win::MoveToEx(dc, x, y + line, nullptr);
    win::LineTo(dc, x + h / 7, y + line + h / 7);
    win::LineTo(dc, x + h / 7 + h / 3, y + line + h / 7 - h / 3);
  }
  win::SelectObject(dc, previous);
}

}  // namespace

void DrawOwnerMenuItem(const MenuDrawItem& item) {
  // A caller that passes the item itself also supplies its menu, so no lookup by id is made. Items
  // that open a submenu depend on this, as their id is normally 0.
  const Menu* holding = item.item != nullptr ? item.menu : HoldingMenu(item.itemId, item.menu);
  if (holding == nullptr) return;
  ItemText text = item.item != nullptr ? SplitText(item.item->text) : TextOf(item.itemId, holding);
  win::COLORREF background = win::GetSysColor(win::COLOR_MENU);
  win::COLORREF ink = win::GetSysColor(win::COLOR_MENUTEXT);
  if (!item.drawEntire && item.selected) {
    background = win::GetSysColor(win::COLOR_HIGHLIGHT);
    ink = win::GetSysColor(win::COLOR_HIGHLIGHTTEXT);
  }
  // Set after the highlight colours, so a selected disabled item keeps the highlight background
  // but has grey text.
  if (item.disabled) ink = win::GetSysColor(win::COLOR_GRAYTEXT);

  win::HDC dc = item.dc;
  win::HBRUSH brush = win::CreateSolidBrush(background);
  win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
  win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  // Rectangle leaves out the right and bottom edges, and with a null pen it fills one pixel less
  // again. The added 1 makes the fill cover item.rect exactly.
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
  // The label starts one item height plus 4 pixels in, which leaves a square at the left for the
  // tick.
  win::ExtTextOut(dc, item.rect.left + h + 4, y, 0, nullptr, text.left.c_str(),
                  static_cast<int>(text.left.size()), nullptr);
  if (!text.right.empty()) {
    int x = item.rect.right - TextSize(dc, text.right).cx - 5;
    // Where some item of the menu opens a submenu, the shortcuts move left to clear the arrows.
    // The shift equals the extra width TextItemSize allows for such menus: 2H + w against H + w +
    // 5, a difference of H - 5.
    if (HasSubmenu(holding)) x -= kMenuItemHeight - 5;
    win::ExtTextOut(dc, x, y, 0, nullptr, text.right.c_str(), static_cast<int>(text.right.size()),
                    nullptr);
  }
  if (item.item != nullptr && item.item->submenu) DrawSubmenuArrow(dc, item.rect, ink);
  win::SelectObject(dc, oldFont);
}

namespace {

// The size of an item showing `text` in a menu with (or without) submenus.
win::SIZE TextItemSize(const ItemText& text, bool submenus) {
  const int width = MenuTextWidth(text.left + text.right);
  return {(submenus ? 2 : 1) * kMenuItemHeight + width - (submenus ? 5 : 0) + 5, kMenuItemHeight};
}

}  // namespace

win::SIZE MeasureOwnerMenuItem(int itemId, const Menu* menu) {
  const Menu* holding = HoldingMenu(itemId, menu);
  return TextItemSize(TextOf(itemId, holding), HasSubmenu(holding));
}

namespace {

// The size the owner gives a picture item.
win::SIZE MeasurePicture(const MenuItem& item, win::HWND owner) {
  win::MEASUREITEMSTRUCT measure;
  measure.itemID = static_cast<win::UINT>(item.id);
  measure.itemData = static_cast<uintptr_t>(item.data);
  if (owner != nullptr)
    win::SendMessage(owner, win::WM_MEASUREITEM, 0, reinterpret_cast<win::LPARAM>(&measure));
  return {static_cast<int>(measure.itemWidth), static_cast<int>(measure.itemHeight)};
}

}  // namespace

// In a one-column text menu whose widest item is 100, the column is 100 + 28 = 128 wide and its
// rectangles end at 130. The menu width is 128, so the box ends at 126.
win::RECT ItemBox(const Menu& menu, const PopupMenuLayout& layout, int position) {
  const win::RECT& rect = layout.rects[static_cast<size_t>(position)];
  if (menu.ItemAt(position)->flags & kMenuOwnerPicture) return rect;
  // Text items reach the menu's edge (less its frame) in the last column.
  return {rect.left, rect.top, std::min(static_cast<int>(rect.right), layout.width - 2), rect.bottom};
}

// Items are placed downwards from (2, 2), inside the frame. A rectangle's right edge stays
// provisional until closeColumn knows the widest item of its column. A maxHeight of 0 sets no
// limit, and an empty menu still gets a small box, 28 by 4.
PopupMenuLayout LayoutPopupMenu(const Menu& menu, win::HWND owner, int maxHeight) {
  constexpr int kShortcutGap = 24;
  PopupMenuLayout layout;
  bool pictures = false;
  int columnLeft = 2, columnWidth = 0, y = 2, bottom = 2;
  size_t columnStart = 0;
  // A column's items all take its width once it is known; text items leave room for their
  // shortcuts.
  auto closeColumn = [&] {
    if (!pictures) columnWidth += kShortcutGap + 4;
    for (size_t i = columnStart; i < layout.rects.size(); ++i)
      layout.rects[i].right = columnLeft + columnWidth;
    columnLeft += columnWidth;
    columnWidth = 0;
    columnStart = layout.rects.size();
  };
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem* item = menu.ItemAt(i);
    int itemWidth = 0, itemHeight = kMenuItemHeight;
    if (item->flags & kMenuSeparator) {
      itemHeight = kMenuSeparatorHeight;
    } else if (item->flags & kMenuOwnerPicture) {
      const win::SIZE size = MeasurePicture(*item, owner);
      itemWidth = size.cx;
      itemHeight = size.cy;
      pictures = true;
    } else {
      // An item with a submenu reserves room for the arrow instead of a shortcut, so its label
      // alone is measured.
      itemWidth = item->submenu ? kMenuItemHeight + MenuTextWidth(SplitText(item->text).left) + 16
                                : static_cast<int>(TextItemSize(SplitText(item->text), HasSubmenu(&menu)).cx);
    }
    // A column ends where the menu asks, and where the next item would pass the height allowed.
    const bool tooLow = maxHeight > 0 && y + itemHeight + 2 > maxHeight && columnStart < layout.rects.size();
    // With maxHeight 100 and y at 90, an item 20 high would need 90 + 20 + 2 = 112 and so starts a
    // new column. The columnStart test in tooLow keeps at least one item in a column, so an item
    // taller than the limit is still placed. A break flag on the first item has no effect.
    if (i > 0 && ((item->flags & kMenuColumnBreak) || tooLow)) {
      closeColumn();
      y = 2;
    }
    layout.tops.push_back(y);
    layout.rects.push_back({columnLeft, y, columnLeft, y + itemHeight});
    columnWidth = std::max(columnWidth, itemWidth);
    y += itemHeight;
    // Columns may end at different heights; the lowest end sets the height of the menu.
    bottom = std::max(bottom, y);
  }
  closeColumn();
  layout.width = columnLeft + (pictures ? 2 : -2);
  layout.height = bottom + 2;
  return layout;
}

// Answers -1 for separators, the frame and the gaps. Disabled items are still reported, so the
// caller has to look at their flags. Right and bottom edges are exclusive, so a point on a shared
// border belongs to one item.
int PopupMenuPositionAt(const Menu& menu, const PopupMenuLayout& layout, int x, int y) {
  for (int i = 0; i < menu.Count(); ++i) {
    if (menu.ItemAt(i)->flags & kMenuSeparator) continue;
    const win::RECT rect = ItemBox(menu, layout, i);
    if (y >= rect.top && y < rect.bottom && x >= rect.left && x < rect.right) return i;
  }
  return -1;
}

void DrawPopupMenu(win::HDC dc, const Menu& menu, const PopupMenuLayout& layout,
                   int selectedPosition, win::HWND owner) {
  win::HBRUSH face = win::CreateSolidBrush(win::GetSysColor(win::COLOR_MENU));
  win::HGDIOBJ oldBrush = win::SelectObject(dc, face);
  win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
  // The black pen draws the menu's frame and the brush fills the face in one call.
  win::Rectangle(dc, 0, 0, layout.width, layout.height);
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem* item = menu.ItemAt(i);
    const win::RECT box = ItemBox(menu, layout, i);
    int y = layout.tops[static_cast<size_t>(i)];
    if (item->flags & kMenuSeparator) {
      // Uses the black pen selected above. This relies on DrawOwnerMenuItem putting back the pen
      // it found after each text item.
      win::MoveToEx(dc, box.left + 2, y + kMenuSeparatorHeight / 2, nullptr);
      win::LineTo(dc, box.right - 2, y + kMenuSeparatorHeight / 2);
      continue;
    }
    if (item->flags & kMenuOwnerPicture) {
      win::DRAWITEMSTRUCT picture;
      picture.itemID = static_cast<win::UINT>(item->id);
      picture.itemAction = win::ODA_DRAWENTIRE;
      picture.itemState = i == selectedPosition ? win::ODS_SELECTED : 0;
      picture.hDC = dc;
      picture.rcItem = layout.rects[static_cast<size_t>(i)];
      picture.itemData = static_cast<uintptr_t>(item->data);
      // Without an owner the picture's place keeps the plain menu face.
      if (owner != nullptr)
        win::SendMessage(owner, win::WM_DRAWITEM, 0, reinterpret_cast<win::LPARAM>(&picture));
      continue;
    }
    MenuDrawItem draw;
    draw.dc = dc;
    draw.rect = {box.left, y, box.right, y + kMenuItemHeight};
    draw.itemId = item->id;
    draw.menu = &menu;
    draw.selected = i == selectedPosition;
    draw.disabled = item->flags & (kMenuGrayed | kMenuDisabled);
    draw.checked = item->flags & kMenuChecked;
    // Passing the item spares DrawOwnerMenuItem the search by id and lets it draw the arrow of a
    // submenu item.
    draw.item = item;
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
  // A new memory device context holds a one-pixel bitmap, so the real one must be selected before
  // anything is drawn.
  win::HGDIOBJ oldBitmap = win::SelectObject(dc, bitmap);
  DrawPopupMenu(dc, menu, layout, selectedPosition);
  // The bitmap is taken out before the context is deleted and then passes to the caller, who has
  // to delete it.
  win::SelectObject(dc, oldBitmap);
  win::DeleteDC(dc);
  return bitmap;
}

}  // namespace zv
