// Where the main window first stands: below the band at the top of the screen that the palette
// takes, and clear of the screen's bottom edge.
#pragma once

#include "platform/win/win.h"

namespace zv {

// The frame's window rectangle moved down so that its top is at y = 200 and its bottom as much.
// A frame that stands lower already keeps its place; so does one that would then come nearer
// than 30 pixels to the screen's bottom (it is never squeezed).
win::RECT PlacedFrameRect(win::RECT frame, int screenHeight);
// Moves the main window to its placed rectangle, without activating or redrawing it.
void PlaceMainFrame(win::HWND frame);

}  // namespace zv
