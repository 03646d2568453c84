// The scroll arithmetic of a notebook window: scroll-bar requests and wheel notches turned into
// scroll steps of its panorama, in units.
#pragma once

#include "platform/win/win.h"
#include "ports/panorama_widget.h"

namespace zv {

// The units a scroll-bar request moves the bar (0 for codes that do not apply); `thumb` is the
// thumb position of SB_THUMBPOSITION and SB_THUMBTRACK.
int ScrollDelta(const ScrollBar& bar, int code, int thumb);
// The units one wheel notch moves the vertical bar: one line, none when all of the panorama
// shows or the bar is at that end.
int WheelDelta(const ScrollBar& bar, int wheel);
// Moves the bar by delta and scrolls the view with it (nothing for 0).
void ApplyScroll(PanoramaWidget& view, ScrollBar& bar, int delta);
// WM_HSCROLL, WM_VSCROLL and WM_MOUSEWHEEL of a notebook window: scrolls the view; the result
// of the message (0).
win::LRESULT ScrollSteps(PanoramaWidget& view, win::UINT message, win::WPARAM wParam);

}  // namespace zv
