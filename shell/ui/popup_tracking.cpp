#include "shell/ui/popup_tracking.h"

#include "base/interrupt_poll.h"
#include "ports/widget.h"
#include "shell/ui/hover_tips.h"
#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr const char* kPopupMenuClass = "ZvPopupMenu";

struct OpenMenu {
  const Menu* menu = nullptr;
  PopupMenuLayout layout;
  win::HWND window = nullptr;
  int selected = -1;
  bool pressed = false;
  bool done = false;
  int chosen = 0;
};

OpenMenu* gOpen = nullptr;

bool Chooseable(const MenuItem* item) {
  return item != nullptr && !(item->flags & (kMenuSeparator | kMenuGrayed | kMenuDisabled)) &&
         !item->submenu;
}

void Select(int position) {
  if (position == gOpen->selected) return;
  gOpen->selected = position;
  win::InvalidateRect(gOpen->window, nullptr, 0);
}

void Finish(int chosen) {
  gOpen->chosen = chosen;
  gOpen->done = true;
}

// The next chooseable position from `from` in direction step, or `from` when there is none.
int NextChooseable(int from, int step) {
  const Menu& menu = *gOpen->menu;
  for (int i = from + step; i >= 0 && i < menu.Count(); i += step)
    if (Chooseable(menu.ItemAt(i))) return i;
  return from;
}

win::LRESULT PopupMenuProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                           win::LPARAM lParam) {
  if (gOpen == nullptr || window != gOpen->window)
    return win::DefWindowProc(window, message, wParam, lParam);
  const Menu& menu = *gOpen->menu;
  int x = win::GET_X_LPARAM(lParam), y = win::GET_Y_LPARAM(lParam);
  bool inside = x >= 0 && x < gOpen->layout.width && y >= 0 && y < gOpen->layout.height;
  switch (message) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      win::HDC dc = win::BeginPaint(window, &paint);
      DrawPopupMenu(dc, menu, gOpen->layout, gOpen->selected);
      win::EndPaint(window, &paint);
      return 0;
    }
    case win::WM_MOUSEMOVE: {
      int position = inside ? PopupMenuPositionAt(menu, gOpen->layout, y) : -1;
      Select(position >= 0 && Chooseable(menu.ItemAt(position)) ? position : -1);
      return 0;
    }
    case win::WM_LBUTTONDOWN:
    case win::WM_RBUTTONDOWN:
      if (!inside) Finish(0);
      gOpen->pressed = true;
      return 0;
    case win::WM_LBUTTONUP:
    case win::WM_RBUTTONUP: {
      if (!gOpen->pressed || !inside) return 0;
      int position = PopupMenuPositionAt(menu, gOpen->layout, y);
      if (position >= 0 && Chooseable(menu.ItemAt(position))) Finish(menu.ItemAt(position)->id);
      return 0;
    }
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
      switch (wParam) {
        case win::VK_ESCAPE:
          Finish(0);
          break;
        case win::VK_RETURN:
          if (gOpen->selected >= 0) Finish(menu.ItemAt(gOpen->selected)->id);
          break;
        case win::VK_DOWN:
          Select(NextChooseable(gOpen->selected, 1));
          break;
        case win::VK_UP:
          Select(NextChooseable(gOpen->selected < 0 ? menu.Count() : gOpen->selected, -1));
          break;
        default:
          break;
      }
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
  OpenMenu open;
  open.menu = &menu;
  open.layout = LayoutPopupMenu(menu);
  open.window = win::CreateWindowEx(win::WS_EX_TOPMOST, kPopupMenuClass, "", win::WS_POPUP,
                                    screen.x, screen.y, open.layout.width, open.layout.height,
                                    owner, nullptr, nullptr, nullptr);
  if (open.window == nullptr) return 0;
  gOpen = &open;
  // A menu opening ends the busy stretch and puts the arrow back.
  EndBusyStretch();
  EnterIdleTips(2);
  win::ShowWindow(open.window, win::SW_SHOW);
  win::HWND previousCapture = win::SetCapture(open.window);
  win::HWND previousFocus = win::SetFocus(open.window);
  while (!open.done && win::IsWindow(open.window)) {
    win::MSG message;
    if (!win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
      win::WaitMessage();
      continue;
    }
    if (message.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // Keys go to the menu, whichever window has the focus.
    if (message.message >= win::WM_KEYFIRST && message.message <= win::WM_KEYLAST)
      message.hwnd = open.window;
    win::TranslateMessage(&message);
    win::DispatchMessage(&message);
  }
  gOpen = nullptr;
  if (win::GetCapture() == open.window) win::ReleaseCapture();
  if (win::IsWindow(open.window)) win::DestroyWindow(open.window);
  if (previousCapture != nullptr && win::IsWindow(previousCapture))
    win::SetCapture(previousCapture);
  if (previousFocus != nullptr && win::IsWindow(previousFocus)) win::SetFocus(previousFocus);
  return open.chosen;
}

win::HWND PopupMenuWindow() { return gOpen != nullptr ? gOpen->window : nullptr; }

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
