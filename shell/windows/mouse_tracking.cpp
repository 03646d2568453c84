#include "shell/windows/mouse_tracking.h"

#include "base/interrupt_poll.h"
#include "view/layout/layout_context.h"

namespace zv {
namespace {

TrackingHover gHover;

template <class... Args, class Fn>
void CallQuietly(const Fn& fn, Args... args) {
  if (!fn) return;
  try {
    fn(args...);
  } catch (...) {
    // Hover feedback is cosmetic; it never stops a drag from ending cleanly.
  }
}

// The state a tracking loop changes, put back when the loop ends however it ends: the poll flag,
// the capture, the hover tracking, and the layout context the callbacks draw their feedback with.
class TrackingScope {
 public:
  TrackingScope(win::HWND window, bool hover) : window_(window), hover_(hover), pollWasSuppressed_(Poll().suppressed) {
    Poll().suppressed = true;
    if (hover_) CallQuietly(gHover.endBusyCursor);
    win::SetCapture(window_);
    if (hover_) CallQuietly(gHover.resetHoverTimer);
  }
  ~TrackingScope() {
    Poll().suppressed = pollWasSuppressed_;
    if (hover_) CallQuietly(gHover.cancelHover);
    if (win::GetCapture() == window_) win::ReleaseCapture();
  }
  TrackingScope(const TrackingScope&) = delete;
  TrackingScope& operator=(const TrackingScope&) = delete;

  // The button is held, the window lives and still has the capture. A release waiting in the
  // queue ends the drag too: the button may be down again already, for the second click of a
  // double click, whose press must not be taken for the drag going on. The window is checked
  // after the look at the queue, which lets Qt run (and may close it).
  bool tracking() const {
    win::MSG release;
    if (win::PeekMessage(&release, nullptr, win::WM_LBUTTONUP, win::WM_LBUTTONUP, win::PM_NOREMOVE)) return false;
    return win::IsWindow(window_) && win::GetCapture() == window_ && win::GetAsyncKeyState(win::VK_LBUTTON) < 0;
  }

 private:
  LayoutContextScope layout_;
  win::HWND window_;
  bool hover_;
  bool pollWasSuppressed_;
};

// A change of Escape's state counts as a move: the drag's feedback may change with it (Escape
// cancels a drag at once, before the pointer moves again).
struct PointerState {
  win::POINT point{INT32_MIN, INT32_MIN};
  bool escape = false;
  bool changedTo(win::POINT now) {
    // Read as the loop's last poll of the button left it: no other code runs in between.
    const bool escapeNow = win::GetDeliveredKeyState(win::VK_ESCAPE) < 0;
    const bool changed = now.x != point.x || now.y != point.y || escapeNow != escape;
    point = now;
    escape = escapeNow;
    return changed;
  }
};

win::POINT CursorInClient(win::HWND window) {
  win::POINT point;
  win::GetCursorPos(&point);
  win::ScreenToClient(window, &point);
  return point;
}

// Where the drag ended: where the button went up, as the release waiting in the queue for the
// window says (the pointer may have moved on, or the window been moved, since); without one, the
// pointer's place now.
win::POINT EndInClient(win::HWND window) {
  win::MSG release;
  if (win::PeekMessage(&release, window, win::WM_LBUTTONUP, win::WM_LBUTTONUP, win::PM_NOREMOVE))
    return {win::GET_X_LPARAM(release.lParam), win::GET_Y_LPARAM(release.lParam)};
  return CursorInClient(window);
}

class ShellMouseTracker : public MouseTracker {
 public:
  int track(oWidget& widget, const TrackMove& move, const TrackEnd& end) override {
    return TrackWidgetMouse(widget, move, end);
  }
  int trackPanorama(PanoramaWidget& panorama, const TrackMove& move, const TrackEnd& end,
                    const TrackScroll& scroll) override {
    return TrackPanoramaMouse(panorama, move, end, scroll);
  }
};

}  // namespace

void SetTrackingHover(TrackingHover hover) { gHover = std::move(hover); }

int TrackWidgetMouse(oWidget& widget, const TrackMove& move, const TrackEnd& end) {
  const win::HWND window = widget.window();
  {
    TrackingScope scope(window, true);
    PointerState last;
    for (int counter = 0; scope.tracking(); ++counter) {
      const win::POINT point = CursorInClient(window);
      CallQuietly(gHover.trackHoverAt, window, point);
      if (last.changedTo(point)) move(widget.fromClient({point.x, point.y}));
      win::MSG message;
      if (counter % 8 == 7 && win::PeekMessage(&message, nullptr, win::WM_MOUSEMOVE, win::WM_MOUSEMOVE, win::PM_REMOVE))
        CallQuietly(gHover.handleMouseMove, message);
    }
  }
  if (!win::IsWindow(window)) return 0;  // the widget went with its window
  const win::POINT point = EndInClient(window);
  return end(widget.fromClient({point.x, point.y}));
}

int TrackPanoramaMouse(PanoramaWidget& panorama, const TrackMove& move, const TrackEnd& end,
                       const TrackScroll& scroll) {
  const win::HWND window = panorama.window();
  {
    TrackingScope scope(window, false);
    PointerState last;
    for (int counter = 0; scope.tracking(); ++counter) {
      const win::POINT point = CursorInClient(window);
      const ZonePoint portPoint = panorama.fromClient({point.x, point.y});
      if (last.changedTo(point)) move(portPoint);
      if (!win::IsWindow(window)) break;
      AutoScrollAt(panorama, portPoint, scroll);
      win::MSG message;
      // Moves the loop has followed go; presses and releases stay for their windows.
      if (counter % 32 == 31) win::PeekMessage(&message, nullptr, win::WM_MOUSEMOVE, win::WM_MOUSEMOVE, win::PM_REMOVE);
    }
  }
  if (!win::IsWindow(window)) return 0;
  const win::POINT point = EndInClient(window);
  return end(panorama.fromClient({point.x, point.y}));
}

bool AutoScrollAt(PanoramaWidget& panorama, ZonePoint point, const TrackScroll& scroll) {
  const ScrollBar* across = panorama.horizontalBar;
  const ScrollBar* down = panorama.verticalBar;
  const Zone& bounds = panorama.bounds;
  win::UINT message;
  int code;
  if (down != nullptr && point.y >= bounds.bottom && down->position + down->page < down->total) {
    message = win::WM_VSCROLL;
    code = win::SB_LINEDOWN;
  } else if (down != nullptr && point.y < bounds.top && down->position > 0) {
    message = win::WM_VSCROLL;
    code = win::SB_LINEUP;
  } else if (across != nullptr && point.x >= bounds.right && across->position + across->page < across->total) {
    message = win::WM_HSCROLL;
    code = win::SB_LINEDOWN;
  } else if (across != nullptr && point.x < bounds.left && across->position > 0) {
    message = win::WM_HSCROLL;
    code = win::SB_LINEUP;
  } else {
    return false;
  }
  const win::HWND window = panorama.window();
  if (scroll) scroll(point);
  win::SendMessage(window, message, static_cast<win::WPARAM>(code), 0);
  win::UpdateWindow(window);
  if (scroll && win::IsWindow(window)) scroll(point);
  return true;
}

void InstallMouseTracking() {
  static ShellMouseTracker tracker;
  InstallMouseTracker(&tracker);
}

}  // namespace zv
