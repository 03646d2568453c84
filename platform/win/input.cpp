// Mouse capture, keyboard focus, the cursor position and the two key state tables.
#include <cstring>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

// As of the last input message taken from the queue, and as Qt has delivered input so far.
BYTE gKeys[256] = {};
BYTE gAsyncKeys[256] = {};
HWND gCapture = nullptr;
HWND gFocus = nullptr;
QPoint gCursor;

void SetKey(BYTE* table, int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  BYTE& entry = table[virtualKey];
  if (down && !(entry & kDown)) entry ^= kToggled;
  entry = static_cast<BYTE>(down ? entry | kDown : entry & ~kDown);
}

SHORT StateOf(const BYTE* table, int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  const BYTE entry = table[virtualKey];
  return static_cast<SHORT>(((entry & kDown) ? 0x8000 : 0) | (entry & kToggled));
}

}  // namespace

void NoteCursor(QPoint screen) { gCursor = screen; }
void SetAsyncKey(int virtualKey, bool down) { SetKey(gAsyncKeys, virtualKey, down); }

void SetAsyncModifiers(bool shift, bool control, bool alt) {
  SetKey(gAsyncKeys, VK_SHIFT, shift);
  SetKey(gAsyncKeys, VK_CONTROL, control);
  SetKey(gAsyncKeys, VK_MENU, alt);
}

void AsyncModifiers(bool& shift, bool& control, bool& alt) {
  shift = (gAsyncKeys[VK_SHIFT] & kDown) != 0;
  control = (gAsyncKeys[VK_CONTROL] & kDown) != 0;
  alt = (gAsyncKeys[VK_MENU] & kDown) != 0;
}

void NoteRemovedInput(const MSG& message, bool shift, bool control, bool alt) {
  SetKey(gKeys, VK_SHIFT, shift);
  SetKey(gKeys, VK_CONTROL, control);
  SetKey(gKeys, VK_MENU, alt);
  const int key = static_cast<int>(message.wParam);
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: SetKey(gKeys, key, true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: SetKey(gKeys, key, false); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: SetKey(gKeys, VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKey(gKeys, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: SetKey(gKeys, VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKey(gKeys, VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: SetKey(gKeys, VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetKey(gKeys, VK_MBUTTON, false); break;
    default: break;
  }
}

void NoteQtFocus(HWND window) { gFocus = window; }

void ForgetWindowInput(HWND window) {
  if (gCapture == window) {
    // A window that goes away with the capture leaves no capture and no held button behind: a
    // tracking loop waiting for the release ends.
    gCapture = nullptr;
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
      SetKey(gAsyncKeys, button, false);
      SetKey(gKeys, button, false);
    }
  }
  if (gFocus == window) gFocus = nullptr;
  DestroyCaretOf(window);
}

HWND SetCapture(HWND window) {
  HWND old = gCapture;
  if (Live(window) == nullptr) return old;
  gCapture = window;
  if (old != nullptr && old != window && Live(old) != nullptr)
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = gCapture;
  gCapture = nullptr;
  if (old != nullptr && Live(old) != nullptr) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return 1;
}

HWND GetCapture() { return Live(gCapture) != nullptr ? gCapture : nullptr; }

HWND SetFocus(HWND window) {
  HWND old = Live(gFocus);
  // A focus change asked for before a modal dialog came up (a posted WM_SETFOCUS) leaves the
  // keys with the dialog.
  if (window != nullptr && !TakesInput(window)) return nullptr;
  if (window == old) return old;
  gFocus = window;
  if (old != nullptr) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window != nullptr && Live(window) != nullptr) {
    if (window->widget && window->widget->isVisible()) window->widget->client()->setFocus(Qt::OtherFocusReason);
    SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetFocus() { return Live(gFocus); }

SHORT GetKeyState(int virtualKey) { return StateOf(gKeys, virtualKey); }

// Only the down bit: toggles belong to the state as of the last message.
SHORT GetDeliveredKeyState(int virtualKey) { return static_cast<SHORT>(StateOf(gAsyncKeys, virtualKey) & 0x8000); }

SHORT GetAsyncKeyState(int virtualKey) {
  PumpQt();
  return GetDeliveredKeyState(virtualKey);
}

BOOL GetKeyboardState(BYTE* state) {
  if (state == nullptr) return 0;
  std::memcpy(state, gKeys, sizeof gKeys);
  return 1;
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return 0;
  *point = POINT{gCursor.x(), gCursor.y()};
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  gCursor = QPoint(x, y);
  return 1;
}

UINT GetDoubleClickTime() { return 500; }

}  // namespace win
