// What a window does with a message its procedure leaves to the default.
#include <algorithm>
#include <cstring>

#include "platform/win/mdi.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owner.h"

namespace win {
namespace {

// Fills the context's paintable part with the class background: a brush, or a system colour
// index + 1; nothing without one.
bool EraseBackground(HWND window, HDC dc) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || dc == nullptr || handle->windowClass->info.hbrBackground == nullptr) return false;
  HBRUSH background = handle->windowClass->info.hbrBackground;
  // A small value is no pointer but a colour index plus one: 6 means system colour 5. The null
  // check above has already excluded 0, so the index never falls below 0.
  const auto index = reinterpret_cast<uintptr_t>(background);
  Brush system;
  if (index <= static_cast<uintptr_t>(COLOR_COUNT)) {
    system.colour = GetSysColor(static_cast<int>(index) - 1);
    background = &system;
  }
  const Brush* brush = As<Brush>(background);
  if (brush == nullptr || brush->hollow) return false;
  SurfacePainter painter(*dc, R2_COPYPEN);
  // The fill covers the whole surface of the context. When there is nothing to paint on, the
  // answer is still true, as the class does have a background.
  if (painter.active() && dc->surface() != nullptr) painter->fillRect(dc->surface()->rect(), FillBrush(*dc, *brush));
  return true;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE: return 1;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT: {
      // An empty painting pass marks the window as painted; without it the same WM_PAINT would be
      // asked for again.
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(window, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      handle->title = text != nullptr ? text : "";
      ShowDesktopTitle(window);
      return 1;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // wParam counts the closing zero too: a five-letter title with wParam 4 gives three letters,
      // the zero and the answer 3. The check for 0 above keeps the subtraction from wrapping.
      const size_t count = std::min(handle->title.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, handle->title.data(), count);
      buffer[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(handle->title.size());
    case WM_NCHITTEST: return HTCLIENT;
    case WM_MOUSEACTIVATE: return 1;
    case WM_QUERYENDSESSION: return 1;
    case WM_KEYDOWN:
      // Sent to the window itself first, so its own procedure can answer before the request
      // climbs.
      if (wParam == static_cast<WPARAM>(VK_F1)) SendMessage(window, WM_HELP, 0, 0);
      return 0;
    case WM_HELP: {
      // Help climbs from window to parent, or to the owner where there is no live parent, until a
      // procedure answers it or nobody is above.
      const HWND above = Live(handle->parent) != nullptr ? handle->parent : GetWindowOwner(window);
      return above != nullptr ? SendMessage(above, WM_HELP, wParam, lParam) : 0;
    }
    case WM_MOUSEWHEEL:
      // A child leaves the wheel to its parent.
      if ((handle->style & WS_CHILD) && Live(handle->parent) != nullptr)
        return SendMessage(handle->parent, message, wParam, lParam);
      return 0;
    default: return 0;
  }
}

}  // namespace win
