// The start and end of the drawing layer: the display, the interface colours, the fonts, the
// root of the pane tree and the default measuring port made at start-up and freed at shutdown.
#pragma once

namespace zv {

// Start-up: clears the line patterns, reads the interface colours and the display facts, makes the
// root of the pane tree, builds the font table and cache, and makes the default measuring port.
void InitDisplayColors();
// Shutdown: frees the picture cache, releases the device-context wrappers, the highlight brush and
// the fonts' wrappers.
void ShutdownDisplay();

}  // namespace zv
