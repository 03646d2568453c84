// The banner an animated graph shows while one of its frames waits to be drawn: a film-strip
// picture and two lines of text in an erased box at the bottom-left corner of the graph's box.
#pragma once

namespace zv {

class oGr;

// Draws the banner with the string-table texts `firstLine` and `secondLine` inside the current
// graph's box (the graph's coordinates set up on the port).
void DrawAnimationBanner(oGr& port, int firstLine, int secondLine);

}  // namespace zv
