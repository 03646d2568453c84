// Pane windows for tests: the pane window classes with a procedure that paints, sizes and hands
// other messages to a hook (the scroll tests route scrolling there), and a panorama of coloured
// rows that records what it draws.
#pragma once

#include <QImage>
#include <functional>
#include <vector>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/pane_widget.h"
#include "ports/panorama_widget.h"

namespace zv::test {

// Messages a test wants to see first; true when it handled the message.
inline std::function<bool(PaneWidget&, win::UINT, win::WPARAM, win::LPARAM)>& PaneMessageHook() {
  static std::function<bool(PaneWidget&, win::UINT, win::WPARAM, win::LPARAM)> hook;
  return hook;
}

inline win::LRESULT TestPaneProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (PaneWidget* pane = PaneOfWindow(window)) {
    if (PaneMessageHook() && PaneMessageHook()(*pane, message, wParam, lParam)) return 0;
    switch (message) {
      case win::WM_PAINT: PaintPane(*pane); return 0;
      case win::WM_SIZE:
        if (wParam != win::SIZE_MINIMIZED) pane->fitToClient();
        return 0;
      case win::WM_ERASEBKGND: return pane->placed ? 1 : win::DefWindowProc(window, message, wParam, lParam);
      default: break;
    }
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

inline void RegisterPaneClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  InitDisplayColors();
  for (const char* name : {kNotebookPaneClass, kToolPaneClass}) {
    win::WNDCLASS windowClass;
    windowClass.style = win::CS_DBLCLKS;
    windowClass.lpfnWndProc = TestPaneProc;
    windowClass.cbWndExtra = 4;
    windowClass.hbrBackground = reinterpret_cast<win::HBRUSH>(win::COLOR_WINDOW + 1);
    windowClass.lpszClassName = name;
    win::RegisterClass(&windowClass);
  }
}

// A panorama of rows `rowHeight` pixels high, row r in RowColour(r); it draws the rows the update
// needs and counts them.
class RowsPanorama : public PanoramaWidget {
 public:
  static RGBColour RowColour(int row) {
    return RGBColour{static_cast<uint8_t>(row * 37 % 256), static_cast<uint8_t>(row * 91 % 256), 200, 255};
  }
  static QRgb RowRgb(int row) {
    const RGBColour c = RowColour(row);
    return qRgb(c.red, c.green, c.blue);
  }
  void drawContent(const Zone& visible) override {
    drawnZones.push_back(visible);
    const int first = std::max(visible.top / rowHeight, 0);
    const int last = (visible.bottom - 1) / rowHeight;
    for (int row = first; row <= last; ++row) {
      // Like the notebook view, only what the window's update needs.
      const Zone rowZone{0, row * rowHeight, panoramaWidth, (row + 1) * rowHeight, 0, 0};
      if (!needsDrawing(&rowZone)) continue;
      paintZone(rowZone, RowColour(row));
      ++rowsDrawn;
    }
  }
  bool canClose() override { return closable; }

  int rowHeight = 20;
  int rowsDrawn = 0;
  bool closable = true;
  std::vector<Zone> drawnZones;
};

// The window's backing store.
inline const QImage& Store(win::HWND window) { return window->store->image; }

// Dispatches every message there is.
inline void DrainMessages() {
  win::MSG message;
  while (win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
    if (message.message == win::WM_QUIT) continue;
    win::TranslateMessage(&message);
    win::DispatchMessage(&message);
  }
}

}  // namespace zv::test
