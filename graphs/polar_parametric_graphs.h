// Polar and parametric graphs and the coordinate grid lines of the graphs that have them. A polar
// graph draws r = f(angle) as FromPolar([r, angle]) over a full turn, with an r axis along angle
// 0, an angle axis round the circle of `radius` and grid lines of both coordinates; a parametric
// graph draws the point [x, y] of two equations x = f(t), y = g(t) as t runs. Both graphs are
// square and fitted to their curve.
#pragma once

#include "core/objects.h"

namespace zv {

// The grid lines of a rectangular graph: lines along x at each value of y, then along y at each
// value of x, their values chosen automatically; inserted before the graph's plots.
void AddGridLines(ObjHandle graph, ObjHandle x, ObjHandle y);

// A polar graph after anchor of the curve r over angle.
ObjHandle MakePolarGraph(ObjHandle anchor, ObjHandle r, ObjHandle angle);
// A parametric graph after anchor of the curve [x, y] over t = -3...3.
ObjHandle MakeParametricGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle t);

// The Polar command: r = f(angle) selected (840 or 841 when a variable is missing).
void NewPolarGraph();
// The Parametric command: two equations x = f(t) and y = g(t) selected (840 or 841 when a
// variable is missing).
void NewParametricGraph();

}  // namespace zv
