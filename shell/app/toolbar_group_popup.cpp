/*
 * Fills a pop-up menu with the commands of one palette group and paints each item as a palette
 * button. RunPaletteGroupPopup builds the menu, measures the group's cells into gPopup and tracks
 * the menu. While it is tracked, the owner window hands its messages to HandleGroupPopupMessage,
 * which sizes and draws the items from gPopup. That shared state is set only for the length of the
 * tracking call, so outside it the handler turns every message down.
 */
#include "shell/app/toolbar_group_popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/app_strings.h"
#include "platform/win/dialogs.h"
#include "ports/port_dc.h"
#include "shell/app/application.h"
#include "shell/app/window_port.h"
#include "shell/ui/menu.h"
#include "shell/ui/popup_tracking.h"
#include "view/palette/palette_drawing.h"
#include "view/palette/palette_grid.h"
#include "view/palette/palette_tips.h"
#include "view/palette/sub_palette.h"

namespace zv {
namespace {

constexpr int kLabelClass = 0x69;
constexpr int kHeaderClass = 0x6A;
constexpr RGBColour kItemBackground{204, 204, 204, 255};
constexpr RGBColour kItemHighlight{0, 50, 100, 255};

// The pop-up open now: the look its pictures are drawn with and the size of its largest cell.
struct GroupPopup {
  // Doubles as the sign that a pop-up is open: null makes both DrawItem and
  // HandleGroupPopupMessage do nothing. It points at the caller's look, so it must be cleared
  // before that look goes.
  const PaletteLook* look = nullptr;
  int cellWidth = 0;
  int cellHeight = 0;
};
GroupPopup gPopup;

// 8 items give columns of 4 and 10 give columns of 5, while 12 stops at 3, the first divisor
// tried. 7 has no divisor here and falls back to 3, leaving a last column of one.
int ColumnLength(int count) {
  for (int k : {3, 4, 5})
    if (count % k == 0) return k;
  return 3;
}

// The commands of the group's cells in grid order, each once.
std::vector<int> GroupCommands(const PaletteGrid& grid) {
  std::vector<int> codes;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      const int code = grid.codeAt(row, column);
      const int codeClass = CodeClass(code);
      if (code == 0 || codeClass == kLabelClass || codeClass == kHeaderClass) continue;
      // A linear search keeps the codes in the order they were first met, which is the order of
      // the menu's items; a sorted set would lose it.
      if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
  return codes;
}

void DrawItem(const win::DRAWITEMSTRUCT& request) {
  if (gPopup.look == nullptr) return;
  WindowPort port(PopupMenuWindow());
  struct ContextUse {
    explicit ContextUse(win::HDC dc) { UsePaintContext(dc, kWindowKind); }
    // Done in a destructor so that the menu's device context is let go on every way out of
    // DrawItem. As the later local, it is also dropped before the port is destroyed.
    ~ContextUse() { DropPaintContext(kWindowKind); }
  } use(request.hDC);
  const win::RECT& r = request.rcItem;
  // The menu is drawn whole each time; the selected item is the highlighted one.
  const bool selected = (request.itemState & win::ODS_SELECTED) != 0;
  port.paintZone(Zone{r.left, r.top, r.right, r.bottom, 0, 0},
                 selected ? kItemHighlight : kItemBackground);
  // The button is centred in whatever rectangle the menu hands over: an item 40 wide with a cell
  // of 30 leaves 5 on each side.
  const int left = r.left + (r.right - r.left - gPopup.cellWidth) / 2;
  const int top = r.top + (r.bottom - r.top - gPopup.cellHeight) / 2;
  DrawPaletteButton(port, static_cast<int>(request.itemID),
                    Zone{left, top, left + gPopup.cellWidth, top + gPopup.cellHeight, 0, 0},
                    *gPopup.look);
}

}  // namespace

std::unique_ptr<Menu> BuildPaletteGroupMenu(int group) {
  // SubPalette is asked only for codes of the group class; any other code gives a null menu.
  const PaletteGrid* grid = CodeClass(group) == kPaletteGroupClass ? SubPalette(group) : nullptr;
  if (grid == nullptr) return nullptr;
  const std::vector<int> codes = GroupCommands(*grid);
  const int columnLength = ColumnLength(static_cast<int>(codes.size()));
  auto menu = std::make_unique<Menu>();
  for (size_t i = 0; i < codes.size(); ++i) {
    unsigned flags = kMenuOwnerPicture;
    // The break goes on the item that starts a new column, so with columns of 4 it falls on items
    // 4, 8 and so on, and not on item 0.
    if (i > 0 && i % static_cast<size_t>(columnLength) == 0) flags |= kMenuColumnBreak;
    menu->Append(codes[i], std::string(), flags);
  }
  return menu;
}

int RunPaletteGroupPopup(int group, win::HWND window, const PaletteLook& look) {
  const std::unique_ptr<Menu> menu = BuildPaletteGroupMenu(group);
  // A menu that isn't null also proves that SubPalette(group) gave a grid, which is why its result
  // is dereferenced below without a test.
  if (menu == nullptr || menu->Count() == 0) return 0;
  // The items are as large as the group's largest button.
  const PaletteGrid& grid = *SubPalette(group);
  gPopup = {&look, 0, 0};
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      // Only empty cells are skipped here, so labels and headers count towards the item size
      // although they get no item.
      if (grid.codeAt(row, column) == 0) continue;
      const Zone cell = GetPaletteCellRect(grid, row, column, look.unit);
      gPopup.cellWidth = std::max(gPopup.cellWidth, cell.right - cell.left);
      gPopup.cellHeight = std::max(gPopup.cellHeight, cell.bottom - cell.top);
    }
  win::POINT cursor;
  win::GetCursorPos(&cursor);
  const int chosen = TrackPopupMenu(*menu, cursor, window);
  // Must follow the tracking call at once: the look belongs to the caller, and a pointer left here
  // would keep the window's messages coming to this handler.
  gPopup = {};
  SetStatusText(nullptr);
  return chosen;
}

bool HandleGroupPopupMessage(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (gPopup.look == nullptr) return false;
  switch (message) {
    case win::WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<win::MEASUREITEMSTRUCT*>(lParam);
      // Leaves a margin around the largest cell, 10 across and 4 down, which DrawItem splits
      // evenly by centring.
      measure->itemWidth = static_cast<win::UINT>(gPopup.cellWidth + 10);
      measure->itemHeight = static_cast<win::UINT>(gPopup.cellHeight + 4);
      return true;
    }
    case win::WM_DRAWITEM:
      DrawItem(*reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam));
      return true;
    case win::WM_MENUSELECT: {
      const int command = win::LOWORD(wParam);
      // No help is looked up when the menu closes or when no command is selected; the null then
      // passed to SetStatusText brings back the default status.
      const char* help = command != 0 && win::HIWORD(wParam) != win::kMenuSelectClosed
                             ? LoadAppString(PaletteButtonTipId(command))
                             : nullptr;
      SetStatusText(help != nullptr && *help != '\0' ? help : nullptr);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zv
