// Where the main window first stands: where the person left it at the last exit, else below the
// band at the top of the screen that the palette takes, and clear of the screen's bottom edge;
// where the palette first stands beside it; and where a notebook window reopens.
#pragma once

#include <optional>

#include "platform/sys/settings_file.h"
#include "platform/win/win.h"

namespace zv {

// The frame's window rectangle moved down so that its top is at y = 200 and its bottom as much.
// A frame that stands lower already keeps its place; so does one that would then come nearer
// than 30 pixels to the screen's bottom (it is never squeezed).
win::RECT PlacedFrameRect(win::RECT frame, int screenHeight);
// Moves the main window to the place the settings kept from the last exit (moved whole onto this
// screen when it fits there), else to its placed rectangle; without activating or redrawing it.
void PlaceMainFrame(win::HWND frame, const Settings& preferences);
// The main window's normal rectangle as the settings keep it ("Window" / "Frame": left, top,
// right and bottom in screen pixels); none when they keep none, or a malformed one.
std::optional<win::RECT> KeptFrameRect(const Settings& preferences);
void KeepFrameRect(Settings& preferences, const win::RECT& frame);
// Writes the main window's normal rectangle into the settings file, for the next start; a file
// that cannot be written keeps the old place without a word (the program is closing).
void SaveMainFramePlace(win::HWND frame);

// The top-left corner of the palette's buttons (`size` wide and high) the first time it opens,
// in screen coordinates: beside the main window (frame), whole on the screen: just above it at
// its left edge (in the band the frame leaves free at the top of the screen), else right of it,
// else below it; else inside the notebook area at its bottom-right corner, so that it never
// covers the main window's title or menus.
win::POINT FirstPalettePlace(win::SIZE size, win::RECT frame, win::RECT notebookArea,
                             win::RECT screen);

// Where a notebook window reopens from the rectangle its file recorded, in the notebook area
// `area`: moved, and shrunk when larger than the area, so that it stands whole in the area, and
// no smaller than a usable size (or the whole area when that is smaller). False when the record
// gives no rectangle to go by (a zero or negative width or height) or there is no area: the
// window keeps its default place.
bool PlacedNotebookRect(win::RECT recorded, win::RECT area, win::RECT& placed);

}  // namespace zv
