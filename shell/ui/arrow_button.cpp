/*
 * Implements a window class for arrow buttons that share one bitmap, drawn at the first paint and
 * freed when the last button is destroyed. A press is reported to the parent as WM_COMMAND on
 * button down, not on release, and the pressed window is remembered in the shared state for others
 * to read.
 */
#include "shell/ui/arrow_button.h"

#include "platform/gdi/gdi.h"
#include "ports/line_patterns.h"

namespace zv {
namespace {

ArrowButtons& State() {
  static ArrowButtons state;
  return state;
}

void Paint(win::HWND window) {
  ArrowButtons& state = State();
  win::PAINTSTRUCT paint;
  win::HDC context = win::BeginPaint(window, &paint);
  win::RECT client;
  win::GetClientRect(window, &client);
  // The image leaves a margin: a client area of 18 x 20 gives 16 x 17 pixels drawn from row 1,
  // with two columns free at the right, one row above and two below.
  const int w = client.right - 2, h = client.bottom - 3;
  if (w > 0 && h > 0) {
    win::HDC image = win::CreateCompatibleDC(context);
    // The first button painted fixes the bitmap's size, and later ones copy it as it is, so the
    // buttons are expected to be equally large.
    if (state.image == nullptr) {
      state.image = win::CreateCompatibleBitmap(context, w, h);
      win::HGDIOBJ old = win::SelectObject(image, state.image);
      DrawArrowButtonImage(image, w, h);
      win::SelectObject(image, old);
    }
    win::HGDIOBJ old = win::SelectObject(image, state.image);
    win::BitBlt(context, 0, 1, w, h, image, 0, 0, win::SRCCOPY);
    win::SelectObject(image, old);
    win::DeleteDC(image);
  }
  win::EndPaint(window, &paint);
}

}  // namespace

const ArrowButtons& ArrowButtonState() { return State(); }

win::LRESULT ArrowButtonProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam) {
  ArrowButtons& state = State();
  switch (message) {
    case win::WM_CREATE:
      ++state.count;
      return 0;
    case win::WM_DESTROY:
      // With two buttons, destroying one brings the count to 1 and keeps the bitmap the other
      // still paints from.
      if (--state.count == 0 && state.image != nullptr) {
        win::DeleteObject(state.image);
        state.image = nullptr;
      }
      // Keeps the shared state from naming a window that no longer exists.
      if (state.lastPressed == window) state.lastPressed = nullptr;
      return 0;
    case win::WM_PAINT:
      Paint(window);
      return 0;
    case win::WM_LBUTTONDOWN: {
      state.lastPressed = window;
      const auto id = static_cast<unsigned>(win::GetWindowLong(window, win::GWL_ID));
      // SendMessage returns only after the parent has handled the command, so lastPressed is set
      // beforehand for the handler to see.
      win::SendMessage(win::GetParent(window), win::WM_COMMAND, win::MAKEWPARAM(id, 0),
                       reinterpret_cast<win::LPARAM>(window));
      win::InvalidateRect(window, nullptr, false);
      return 0;
    }
    case win::WM_LBUTTONUP:
      win::UpdateWindow(window);
      return 0;
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterArrowButtonClass() {
  win::WNDCLASS arrowClass;
  arrowClass.lpfnWndProc = ArrowButtonProc;
  arrowClass.cbWndExtra = 4;
  arrowClass.hbrBackground = win::GetStockObject(win::WHITE_BRUSH);
  arrowClass.lpszClassName = kArrowButtonClass;
  win::RegisterClass(&arrowClass);
}

}  // namespace zv
