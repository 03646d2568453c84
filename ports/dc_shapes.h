// The geometry of the device port's shapes, in device coordinates: the area a line segment's pen
// sweeps, the horn, the integral sign and its contour marks. The shapes are Bezier paths given as
// a start point and three points per cubic segment.
#pragma once

#include <array>
#include <vector>

#include "base/zone.h"
#include "platform/gdi/gdi.h"

namespace zv {

// The polygon a w x w pen sweeps from (x0, y0) to (x1, y1): a hexagon for a slanted segment, a
// rectangle otherwise.
std::vector<win::POINT> SegmentOutline(int x0, int y0, int x1, int y1, int w);
// The pattern direction of a segment: 3 steep, 2 flat, 1 rising, 0 falling.
int LineDirection(int dx, int dy);
// The horn: two cubic segments P0..P3, P3..P6.
std::array<win::POINT, 7> HornPoints(const Zone& device, int width, int direction, int flag);
// One integral glyph in the box (13 cubic segments); `stacked` swaps the roles of width and height.
std::array<win::POINT, 40> IntegralGlyphPoints(const Zone& box, int penWidth, bool upright, bool stacked);
// The contour mark over integral signs spanning x0..x1 and y0..y1 with ring thickness f: a plain
// ring (28 points), or with `arrow` a ring with an arrowhead (40 points) on the right when
// `arrowRight`, else on the left.
std::vector<win::POINT> ContourMarkPoints(int x0, int y0, int x1, int y1, int f, bool arrow, bool arrowRight);

}  // namespace zv
