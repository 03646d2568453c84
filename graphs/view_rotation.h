// Turning a 3D graph's view under the mouse. A drag inside a 3D graph rotates its view matrix:
// like a turntable about the graph's z axis while that axis stands upright on the screen (unless
// Alt and Ctrl are held), otherwise like a trackball. A graph that draws quickly is redrawn at
// every move and, flicked at the end of the drag, keeps spinning from the idle pass; a slow graph
// shows the wire frame of its range box while it turns and is redrawn at the end.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// Rows: screen x, screen y (downwards), depth; columns: the world x, y and z axes.
struct ViewMatrix {
  double m[3][3];
};

// Rows 0 and 2 turn by a radians, then rows 1 and 2 by b.
void TrackballRotate(ViewMatrix& view, double a, double b);
// One rotation for a mouse move from (x0, y0) to (x1, y1) over the graph's box: a turntable about
// the world z axis when that stands upright (|m02| < 0.01) and `trackball` is not asked for,
// else a trackball.
void RotateView(ViewMatrix& view, const Zone& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool trackball);

// The visible edges of the range box (the three meeting at its hidden corner left out), as two
// paths of projected corners, and the width to draw them with (wider at multiples of 15 degrees).
struct WireBox {
  ZonePoint first[8];
  ZonePoint second[3];
  int width = 1;
};
// The wire box of the current 3D graph.
WireBox ComputeWireBox();

// The mouse was pressed at point (port coordinates) in the 3D graph whose box starts at origin:
// tracks the mouse until it is released, rotating the view.
void RotateGraph(ZonePoint point, ObjHandle graph, ZonePoint origin);
// One step of the spinning graph (from the idle pass); whether it still spins.
bool SpinStep();
// The 3D graph spins again at the speeds its record keeps (a notebook saved while it spun); a
// graph whose coordinates cannot be set up stays still.
void ResumeSpin(ObjHandle graph);

}  // namespace zv
