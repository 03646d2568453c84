// The printer's page width shown on notebook views: short ticks at the top and bottom of the
// visible area, one at each whole page width from the notebook's left edge, so that the user
// sees where a printed page ends across.
#pragma once

#include <cstdint>
#include <vector>

#include "base/zone.h"

namespace zv {

class oGr;
class NotebookView;

// The page width the marks show, in screen pixels; the printing set-up keeps it current.
struct PageMarks {
  int32_t screenWidth = 0;
};
PageMarks& CurrentPageMarks();

// Takes a new page width and has every notebook view draw its marks again.
void SetScreenPageWidth(int32_t width);
// The spacing of the marks: the page width, or 600 for a width below 100 or above 25,000.
int32_t PageMarkSpacing(int32_t screenWidth);
// The x of every mark for a notebook whose root starts at x0, left of the bounds' right edge.
std::vector<int32_t> PageMarkPositions(int32_t x0, int32_t spacing, const Zone& bounds);
// The length of a mark on a port of that text scale: a quarter of the layout unit.
constexpr int32_t PageMarkLength(int32_t textScale) { return textScale / 2 / 2; }
// Draws the marks of the view at the edges of its port's visible bounds, black, the layout's
// finest pen wide (the window's paint runs it last, over the rows and the bands beside them).
void DrawPageWidthMarks(NotebookView* view, oGr& port);

}  // namespace zv
