/*
 * Works out corner and control points in integer device coordinates, where y grows downward, and
 * draws nothing itself. SegmentOutline returns straight-edged polygons; the horn, the integral
 * glyph and the contour mark are chains of cubic segments in which points 0, 3, 6 and so on lie on
 * the curve and the two between them are controls. A repeated point makes a corner or a straight
 * edge. No function keeps state, so the order of calls does not matter.
 */
#include "ports/dc_shapes.h"

#include <algorithm>
#include <utility>

namespace zv {

// Joins the outer corners of the pen squares at the two ends. From (0, 0) to (10, 5) with w = 2
// the falling case gives (0,0), (0,2), (10,7), (12,7), (12,5), (2,0).
std::vector<win::POINT> SegmentOutline(int x0, int y0, int x1, int y1, int w) {
  // After this swap dx cannot be negative, so the sign of dy alone tells rising from falling.
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  if (dx != 0 && dy != 0) {
    if (dy < 0) return {{x0, y0}, {x1, y1}, {x1 + w, y1}, {x1 + w, y1 + w}, {x0 + w, y0 + w}, {x0, y0 + w}};
    return {{x0, y0}, {x0, y0 + w}, {x1, y1 + w}, {x1 + w, y1 + w}, {x1 + w, y1}, {x0 + w, y0}};
  }
  // The swap on x does not order a vertical segment, so its ends are ordered here. A zero-length
  // segment gives the w x w square.
  if (y0 > y1) std::swap(y0, y1);
  return {{x0, y0}, {x1 + w, y0}, {x1 + w, y1 + w}, {x0, y1 + w}};
}

// Compares slopes in whole numbers, without division. (10, 4) gives 20 >= 20 and counts as flat;
// (4, 10) is not steep, because 20 < 20 fails, and returns 0. A zero vector counts as flat.
int LineDirection(int dx, int dy) {
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  if (5 * ax < 2 * ay) return 3;
  if (2 * ax >= 5 * ay) return 2;
  // Rising and falling as seen from the left end.
  return (dx < 0 ? -dy : dy) < 0 ? 1 : 0;
}

// The shape is w thick at the base edge and narrows to nothing at the tip corner. Two independent
// tests on direction pick that corner: with a nonzero flag, 1 to 4 mean top left, top right,
// bottom right and bottom left.
std::array<win::POINT, 7> HornPoints(const Zone& z, int w, int direction, int flag) {
  const int L = z.left, T = z.top, R = z.right, B = z.bottom;
  if (flag != 0) {
    const int tipX = (direction & 2) ? R : L;
    const int baseX = (direction & 2) ? L : R;
    const bool down = direction > 2;
    const int tipY = down ? B : T;
    const int baseY = down ? T : B;
    const int innerY = down ? T + w : B - w;
    return {{{baseX, innerY}, {tipX, innerY}, {tipX, tipY}, {tipX, tipY}, {tipX, baseY},
             {(tipX + 4 * baseX) / 5, baseY}, {baseX, baseY}}};
  }
  const int tipY = (direction & 2) ? B : T;
  const int baseY = (direction & 2) ? T : B;
  const bool right = direction > 2;
  const int tipX = right ? R : L;
  const int baseX = right ? L : R;
  const int innerX = right ? L + w : R - w;
  return {{{innerX, baseY}, {innerX, tipY}, {tipX, tipY}, {tipX, tipY}, {baseX, tipY},
           {baseX, (tipY + 4 * baseY) / 5}, {baseX, baseY}}};
}

std::array<win::POINT, 40> IntegralGlyphPoints(const Zone& box, int penWidth, bool upright, bool stacked) {
  const int L = box.left, T = box.top;
  int W = box.right - box.left;
  int H = box.bottom - box.top;
  if (stacked) std::swap(W, H);
  // An odd height loses one pixel, so that the halves above and below the centre are equal.
  H -= H % 2;
  const int d = std::min(penWidth, W);
  const int s = d / 2;
  const int k = s * 7 / 12;
  // An upright glyph keeps a straight stem reaching h0 to each side of the centre: H = 40 gives q
  // = 10 and h0 = 10. Otherwise h0 is 0 and the two hooks meet in the middle.
  const int q = upright ? H / 4 : H / 2;
  const int h0 = H / 2 - q;
  const int s03 = static_cast<int>(0.3 * s);
  const int s17 = static_cast<int>(1.7 * s);
  const int top = h0 + q;
  const int half = W / 2;
  const win::POINT local[19] = {
      {s, h0}, {s, h0 + 3 * q / 4}, {s / 3, top - s03}, {half - s17, top - s03}, {half - s17, top - s03},
      {half - d, top - s + k}, {half - d, top - s}, {half - d, top - s - k},
      {half - s - k, top - d}, {half - s, top - d}, {half - s + k, top - d},
      {half, top - s - k}, {half, top - s}, {half, top - s + k},
      {half - s + k, top}, {half - s, top},
      {s / 3, top}, {-s, h0 + 3 * q / 4}, {-s, h0}};
  std::array<win::POINT, 40> points;
  for (size_t i = 0; i < 19; ++i) points[i] = local[i];
  // Points 18 to 21 make the straight left edge of the stem. The second half is the first turned
  // by 180 degrees and ends at (s, -h0), so closing the figure draws the right edge.
  points[19] = {-s, h0};
  points[20] = {-s, -h0};
  for (size_t i = 0; i < 19; ++i) points[21 + i] = {-local[i].x, -local[i].y};
  for (auto& p : points) {
    // Local x to the right and y upward from the centre; stacked glyphs lie on their side.
    const int x = stacked ? -p.y : p.x;
    const int y = stacked ? p.x : p.y;
    const int cw = stacked ? H : W;
    const int ch = stacked ? W : H;
    p = {L + cw / 2 + x, T + ch / 2 - y};
  }
  return points;
}

std::vector<win::POINT> ContourMarkPoints(int X0, int Y0, int X1, int Y1, int f, bool arrow, bool arrowRight) {
  const int Xm = (X0 + X1) / 2;
  const int Ym = (Y0 + Y1) / 2;
  // The outer and inner outlines run in opposite directions, joined by a straight segment.
  // Controls sit a fifth of the span from the box corners: for X0 = 0, X1 = 100, f = 5 the outer
  // one is at 20 and the inner one at 115 / 5 = 23, a fifth into 5..95.
  if (!arrow) {
    return {{X0, Ym}, {X0, (Y0 + 4 * Y1) / 5}, {(X1 + 4 * X0) / 5, Y1}, {Xm, Y1}, {(X0 + 4 * X1) / 5, Y1},
            {X1, (Y0 + 4 * Y1) / 5}, {X1, Ym}, {X1, (Y1 + 4 * Y0) / 5}, {(X0 + 4 * X1) / 5, Y0}, {Xm, Y0},
            {(X1 + 4 * X0) / 5, Y0}, {X0, (Y1 + 4 * Y0) / 5}, {X0, Ym}, {X0, Ym}, {X0 + f, Ym}, {X0 + f, Ym},
            {X0 + f, (Y1 + 3 * f + 4 * Y0) / 5}, {(X1 + 3 * f + 4 * X0) / 5, Y0 + f}, {Xm, Y0 + f},
            {(X0 - 3 * f + 4 * X1) / 5, Y0 + f}, {X1 - f, (Y1 + 3 * f + 4 * Y0) / 5}, {X1 - f, Ym},
            {X1 - f, (Y0 - 3 * f + 4 * Y1) / 5}, {(X0 - 3 * f + 4 * X1) / 5, Y1 - f}, {Xm, Y1 - f},
            {(X1 + 3 * f + 4 * X0) / 5, Y1 - f}, {X0 + f, (Y0 - 3 * f + 4 * Y1) / 5}, {X0 + f, Ym}};
  }
  const int cx = Xm, cy = Ym;
  const int rx = (X1 - X0) / 2, ry = (Y1 - Y0) / 2;
  const int a = std::min(rx, ry) / 4;
  const double c = 0.70710678118655;
  const int irx = rx - f, iry = ry - f;
  // Slope of the ellipse's tangent at the 45-degree point where the open ring starts; the controls
  // next to that point are placed along it. The test avoids dividing by a zero width.
  const double slope = rx != 0 ? static_cast<double>(ry) / rx : 0.0;
  const int ax = cx + static_cast<int>(rx * c), ay = cy - static_cast<int>(ry * c);
  const int bx = cx + static_cast<int>(irx * c), by = cy - static_cast<int>(iry * c);
  std::vector<win::POINT> p = {
      {ax, ay},
      {cx + 2 * rx / 3, ay - static_cast<int>((ax - cx - 2 * rx / 3) * slope)},
      {cx + rx / 2, cy - ry}, {cx, cy - ry}, {cx - 3 * rx / 5, cy - ry}, {cx - rx, cy - 3 * ry / 5},
      {cx - rx, cy}, {cx - rx, cy + 3 * ry / 5}, {cx - 3 * rx / 5, cy + ry}, {cx, cy + ry},
      {cx + 3 * rx / 5, cy + ry}, {cx + rx, cy + 3 * ry / 5}, {cx + rx, cy}, {cx + rx, cy}};
  // Each arrowhead corner is given three times, as last control, end point and next first control,
  // which makes the edges straight. The tip has two corners: they coincide for even f and lie one
  // pixel apart for odd f.
  for (int i = 0; i < 3; ++i) p.push_back({cx + rx + 2 * a, cy + a});
  for (int i = 0; i < 3; ++i) p.push_back({cx + rx - f / 2, cy - 2 * a});
  for (int i = 0; i < 3; ++i) p.push_back({cx + rx - f + f / 2, cy - 2 * a});
  for (int i = 0; i < 3; ++i) p.push_back({cx + rx - f - 2 * a, cy + a});
  const std::vector<win::POINT> inner = {
      {cx + irx, cy}, {cx + irx, cy}, {cx + irx, cy + 3 * iry / 5}, {cx + 3 * irx / 5, cy + iry},
      {cx, cy + iry}, {cx - 3 * irx / 5, cy + iry}, {cx - irx, cy + 3 * iry / 5}, {cx - irx, cy},
      {cx - irx, cy - 3 * iry / 5}, {cx - 3 * irx / 5, cy - iry}, {cx, cy - iry}, {cx + irx / 2, cy - iry},
      {cx + 2 * irx / 3, by - static_cast<int>((bx - cx - 2 * irx / 3) * slope)}, {bx, by}};
  p.insert(p.end(), inner.begin(), inner.end());
  // Mirrors the finished path about the middle of the span, which exchanges X0 and X1.
  if (!arrowRight)
    for (auto& point : p) point.x = X0 + X1 - point.x;
  return p;
}

}  // namespace zv
