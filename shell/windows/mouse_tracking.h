// The mouse-tracking loops every drag runs: they hold the capture and poll the primary button
// until it is released, calling the caller's callbacks with port coordinates; a panorama's loop
// scrolls it while the pointer is held outside.
//
// Whatever ends a loop (the release, a failure raised by a callback, the window destroyed or the
// capture taken away meanwhile), the capture, the interrupt poll's state and the layout context
// are put back as they were before the loop.
#pragma once

#include <functional>

#include "platform/win/win.h"
#include "ports/panorama_widget.h"

namespace zv {

// The hover tracking and busy cursor calls the plain loop makes; the cursors and tips install
// them, and each may be left empty.
struct TrackingHover {
  std::function<void()> endBusyCursor;
  std::function<void()> resetHoverTimer;
  std::function<void(win::HWND, win::POINT)> trackHoverAt;  // client coordinates
  std::function<void(const win::MSG&)> handleMouseMove;
  std::function<void()> cancelHover;
};
void SetTrackingHover(TrackingHover hover);

// The plain loop: move is called when the pointer moves and when Escape goes down or up. Returns
// end's result; 0 without calling end when the window was destroyed during the drag.
int TrackWidgetMouse(oWidget& widget, const TrackMove& move, const TrackEnd& end);
// The loop with auto-scroll, without hover tracking.
int TrackPanoramaMouse(PanoramaWidget& panorama, const TrackMove& move, const TrackEnd& end,
                       const TrackScroll& scroll);
// One auto-scroll step when the point (port coordinates) lies beyond an edge the panorama can
// scroll towards: scroll is called before and after the window scrolls one unit. True when it
// scrolled.
bool AutoScrollAt(PanoramaWidget& panorama, ZonePoint point, const TrackScroll& scroll);

// Makes these loops the ones the widget ports run.
void InstallMouseTracking();

}  // namespace zv
