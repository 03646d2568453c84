#include "shell/ui/popup_tracking.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/interrupt_poll.h"
#include "ports/widget.h"
#include "shell/ui/hover_tips.h"
#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr const char* kPopupMenuClass = "ZvPopupMenu";

// One open menu of a cascade: the menu a submenu item opened sits to the right of that item.
struct Level {
  const Menu* menu = nullptr;
  PopupMenuLayout layout;
  win::HWND window = nullptr;
  win::POINT origin{};  // screen position of the top-left corner
  int selected = -1;
};

struct OpenMenus {
  std::vector<std::unique_ptr<Level>> levels;  // the menu opened first comes first
  win::HWND owner = nullptr;                   // told which item is selected (WM_MENUSELECT)
  bool pressed = false;
  bool done = false;
  int chosen = 0;
};

OpenMenus* gOpen = nullptr;

bool Enabled(const MenuItem* item) {
  return item != nullptr && !(item->flags & (kMenuSeparator | kMenuGrayed | kMenuDisabled));
}

bool Chooseable(const MenuItem* item) { return Enabled(item) && !item->submenu; }

bool Opens(const MenuItem* item) { return Enabled(item) && item->submenu; }

Level& Deepest() { return *gOpen->levels.back(); }

int LevelOfWindow(win::HWND window) {
  for (size_t i = 0; i < gOpen->levels.size(); ++i)
    if (gOpen->levels[i]->window == window) return static_cast<int>(i);
  return -1;
}

// The deepest level whose menu lies under the screen point, or -1.
int LevelAt(win::POINT screen) {
  for (int i = static_cast<int>(gOpen->levels.size()) - 1; i >= 0; --i) {
    const Level& level = *gOpen->levels[static_cast<size_t>(i)];
    int x = screen.x - level.origin.x, y = screen.y - level.origin.y;
    if (x >= 0 && x < level.layout.width && y >= 0 && y < level.layout.height) return i;
  }
  return -1;
}

// Tells the owner which item is selected now (its status line shows the item's help).
void TellOwnerSelected(const MenuItem* item) {
  if (gOpen->owner == nullptr || item == nullptr) return;
  const unsigned flags = item->submenu ? win::MF_POPUP : 0;
  win::SendMessage(gOpen->owner, win::WM_MENUSELECT,
                   win::MAKEWPARAM(static_cast<unsigned>(item->id), flags), 0);
}

void Select(Level& level, int position) {
  if (position == level.selected) return;
  level.selected = position;
  win::InvalidateRect(level.window, nullptr, 0);
  if (position >= 0) TellOwnerSelected(level.menu->ItemAt(position));
}

void Finish(int chosen) {
  gOpen->chosen = chosen;
  gOpen->done = true;
}

// Closes every level below `keep` (the level at index keep stays open).
void CloseBelow(int keep) {
  while (static_cast<int>(gOpen->levels.size()) > keep + 1) {
    win::HWND window = gOpen->levels.back()->window;
    gOpen->levels.pop_back();
    if (window != nullptr && win::IsWindow(window)) win::DestroyWindow(window);
  }
}

// Where a menu of `size` opens so that it stays on the screen's work area: at `origin`, else
// moved left (to `leftOfOpener`, the other side of the item that opened it, when there is one)
// and up as far as it must.
win::POINT FittedOrigin(win::POINT origin, win::SIZE size, const win::RECT& work, int leftOfOpener) {
  win::POINT fitted = origin;
  if (fitted.x + size.cx > work.right) fitted.x = leftOfOpener >= 0 ? leftOfOpener - size.cx : work.right - size.cx;
  if (fitted.y + size.cy > work.bottom) fitted.y = work.bottom - size.cy;
  fitted.x = std::max(fitted.x, static_cast<int>(work.left));
  fitted.y = std::max(fitted.y, static_cast<int>(work.top));
  return fitted;
}

// Opens a menu at origin; a menu too tall for the screen takes more columns, as many as it needs.
bool OpenLevel(const Menu& menu, win::POINT origin, win::HWND owner, int leftOfOpener = -1) {
  win::RECT work{};
  win::GetWorkArea(&work);
  auto level = std::make_unique<Level>();
  level->menu = &menu;
  level->layout = LayoutPopupMenu(menu, gOpen->owner, work.bottom - work.top);
  origin = FittedOrigin(origin, {level->layout.width, level->layout.height}, work, leftOfOpener);
  level->origin = origin;
  level->window = win::CreateWindowEx(win::WS_EX_TOPMOST, kPopupMenuClass, "", win::WS_POPUP,
                                      origin.x, origin.y, level->layout.width,
                                      level->layout.height, owner, nullptr, nullptr, nullptr);
  if (level->window == nullptr) return false;
  win::HWND window = level->window;
  gOpen->levels.push_back(std::move(level));
  win::ShowWindow(window, win::SW_SHOW);
  return true;
}

// Opens the submenu of the item at position of level index, unless it is open already.
void OpenSubmenu(int index, int position) {
  Level& level = *gOpen->levels[static_cast<size_t>(index)];
  const MenuItem* item = level.menu->ItemAt(position);
  if (static_cast<int>(gOpen->levels.size()) > index + 1 &&
      gOpen->levels[static_cast<size_t>(index) + 1]->menu == item->submenu.get())
    return;
  CloseBelow(index);
  const win::RECT box = ItemBox(*level.menu, level.layout, position);
  win::POINT origin{level.origin.x + box.right - 1, level.origin.y + box.top - 2};
  OpenLevel(*item->submenu, origin, gOpen->levels.front()->window, level.origin.x + box.left + 1);
}

// The next item from `from` in direction step that can be chosen or opened, or `from`.
int NextItem(const Level& level, int from, int step) {
  const Menu& menu = *level.menu;
  for (int i = from + step; i >= 0 && i < menu.Count(); i += step)
    if (Enabled(menu.ItemAt(i))) return i;
  return from;
}

void MouseMoved(int index, int x, int y) {
  Level& level = *gOpen->levels[static_cast<size_t>(index)];
  int position = PopupMenuPositionAt(*level.menu, level.layout, x, y);
  const MenuItem* item = position >= 0 ? level.menu->ItemAt(position) : nullptr;
  if (!Enabled(item)) position = -1;
  Select(level, position);
  if (position >= 0 && Opens(item)) {
    OpenSubmenu(index, position);
  } else {
    CloseBelow(index);
  }
}

void KeyDown(win::WPARAM key) {
  const int depth = static_cast<int>(gOpen->levels.size()) - 1;
  Level& level = Deepest();
  const MenuItem* selected = level.selected >= 0 ? level.menu->ItemAt(level.selected) : nullptr;
  switch (key) {
    case win::VK_ESCAPE:
    case win::VK_LEFT:
      if (depth > 0) {
        CloseBelow(depth - 1);
      } else if (key == win::VK_ESCAPE) {
        Finish(0);
      }
      break;
    case win::VK_RETURN:
    case win::VK_RIGHT:
      if (Opens(selected)) {
        OpenSubmenu(depth, level.selected);
        Level& opened = Deepest();
        Select(opened, NextItem(opened, -1, 1));
      } else if (key == win::VK_RETURN && Chooseable(selected)) {
        Finish(selected->id);
      }
      break;
    case win::VK_DOWN:
      Select(level, NextItem(level, level.selected, 1));
      break;
    case win::VK_F1:
      // Help, with the menu left open.
      if (gOpen->owner != nullptr) win::SendMessage(gOpen->owner, win::WM_HELP, 0, 0);
      break;
    case win::VK_UP:
      Select(level, NextItem(level, level.selected < 0 ? level.menu->Count() : level.selected, -1));
      break;
    default:
      break;
  }
}

win::LRESULT PopupMenuProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                           win::LPARAM lParam) {
  const int own = gOpen != nullptr ? LevelOfWindow(window) : -1;
  if (own < 0) return win::DefWindowProc(window, message, wParam, lParam);
  const Level& receiver = *gOpen->levels[static_cast<size_t>(own)];
  // Mouse positions come relative to the window that receives them; the level under the
  // pointer may be another one.
  win::POINT screen{receiver.origin.x + win::GET_X_LPARAM(lParam),
                    receiver.origin.y + win::GET_Y_LPARAM(lParam)};
  const int under = LevelAt(screen);
  const int x = under >= 0 ? screen.x - gOpen->levels[static_cast<size_t>(under)]->origin.x : 0;
  const int y = under >= 0 ? screen.y - gOpen->levels[static_cast<size_t>(under)]->origin.y : 0;
  switch (message) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      win::HDC dc = win::BeginPaint(window, &paint);
      DrawPopupMenu(dc, *receiver.menu, receiver.layout, receiver.selected, gOpen->owner);
      win::EndPaint(window, &paint);
      return 0;
    }
    case win::WM_MOUSEMOVE:
      if (under >= 0) {
        MouseMoved(under, x, y);
      } else {
        Select(Deepest(), -1);
      }
      return 0;
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
      if (under < 0) Finish(0);
      gOpen->pressed = true;
      return 0;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP: {
      if (!gOpen->pressed || under < 0) return 0;
      const Level& level = *gOpen->levels[static_cast<size_t>(under)];
      int position = PopupMenuPositionAt(*level.menu, level.layout, x, y);
      if (position >= 0 && Chooseable(level.menu->ItemAt(position)))
        Finish(level.menu->ItemAt(position)->id);
      return 0;
    }
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
      KeyDown(wParam);
      return 0;
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterPopupMenuClass() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  win::WNDCLASS menuClass;
  menuClass.lpfnWndProc = PopupMenuProc;
  menuClass.lpszClassName = kPopupMenuClass;
  win::RegisterClass(&menuClass);
}

}  // namespace

int TrackPopupMenu(const Menu& menu, win::POINT screen, win::HWND owner) {
  if (gOpen != nullptr || menu.Count() == 0) return 0;
  RegisterPopupMenuClass();
  OpenMenus open;
  open.owner = owner;
  gOpen = &open;
  if (!OpenLevel(menu, screen, owner)) {
    gOpen = nullptr;
    return 0;
  }
  win::HWND root = open.levels.front()->window;
  // A menu opening ends the busy stretch and puts the arrow back.
  EndBusyStretch();
  EnterIdleTips(2);
  win::HWND previousCapture = win::SetCapture(root);
  win::HWND previousFocus = win::SetFocus(root);
  while (!open.done && win::IsWindow(root)) {
    win::MSG message;
    if (!win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
      win::WaitMessage();
      continue;
    }
    if (message.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // Keys go to the menus, whichever window has the focus.
    if (message.message >= win::WM_KEYFIRST && message.message <= win::WM_KEYLAST)
      message.hwnd = root;
    win::TranslateMessage(&message);
    win::DispatchMessage(&message);
  }
  if (win::GetCapture() == root) win::ReleaseCapture();
  CloseBelow(-1);
  gOpen = nullptr;
  if (owner != nullptr && win::IsWindow(owner))
    win::SendMessage(owner, win::WM_MENUSELECT, win::MAKEWPARAM(0, win::kMenuSelectClosed), 0);
  if (previousCapture != nullptr && win::IsWindow(previousCapture))
    win::SetCapture(previousCapture);
  if (previousFocus != nullptr && win::IsWindow(previousFocus)) win::SetFocus(previousFocus);
  return open.chosen;
}

win::HWND PopupMenuWindow() {
  return gOpen != nullptr && !gOpen->levels.empty() ? gOpen->levels.back()->window : nullptr;
}

bool IsPopupMenuWindow(win::HWND window) { return gOpen != nullptr && LevelOfWindow(window) >= 0; }

int TrackPopupChoice(PopupChoice& choice, ZonePoint mouse, oWidget& port, int dx, int dy) {
  Zone zone = choice.zone;
  zone.left += dx;
  zone.right += dx;
  zone.top += dy - 3;
  zone.bottom += dy;  // moved by dy - 3 and 3 pixels taller
  if (mouse.x < zone.left || mouse.x >= zone.right || mouse.y < zone.top || mouse.y >= zone.bottom)
    return 0;
  Menu* menu = GetPopupMenu(choice.menu);
  if (menu == nullptr) return 0;
  win::POINT corner{zone.left + port.originX, zone.top + port.originY};
  win::ClientToScreen(port.window(), &corner);
  int chosen = TrackPopupMenu(*menu, corner, port.window());
  if (chosen == 0) return 0;
  if (chosen == choice.item && choice.value != -1) return 1;
  choice.item = chosen;
  choice.value = static_cast<int32_t>(PopupItemValue(choice.menu, chosen));
  return 2;
}

}  // namespace zv
