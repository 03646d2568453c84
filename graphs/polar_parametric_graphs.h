// Polar and parametric graphs and the coordinate grid lines of the graphs that have them. A polar
// graph draws r = f(angle) as FromPolar([r, angle]) over a full turn, with an r axis along angle
// 0, an angle axis round the circle of `radius` and grid lines of both coordinates; a parametric
// graph draws the point [x, y] of two equations x = f(t), y = g(t) as t runs. Both graphs are
// square and fitted to their curve.
#pragma once

#include <functional>

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

// The grid lines of a rectangular graph: lines along x at each value of y, then along y at each
// value of x, their values chosen automatically; inserted before the graph's plots. A family
// over a coordinate that the kind bits kKindLogX or kKindLogY of `logs` name steps by decades.
void AddGridLines(ObjHandle graph, ObjHandle x, ObjHandle y, GraphKind logs = 0);
// The grid lines on the floor of a space graph: lines along x at each value of y, then along y at
// each value of x, at z = bottom; inserted before the graph's plots.
void AddFloorGridLines(ObjHandle graph, ObjHandle x, ObjHandle y);

// variable = low...high (all taken over); variable = 0...2 pi and variable = 0...radius (of a
// copy of variable).
ObjHandle RangeOf(ObjHandle variable, ObjHandle low, ObjHandle high);
ObjHandle FullTurn(ObjHandle variable);
ObjHandle OutToRadius(ObjHandle variable);
// The grid lines of a polar graph: a circle round a full turn at each value of r, and a ray out
// to `radius` at each angle; inserted before the graph's plots.
void AddPolarGridLines(ObjHandle graph, ObjHandle r, ObjHandle angle);
// The r axis along angle 0 and the angle axis round the circle of `radius`, inserted before the
// graph's plots (and before its grid lines).
void AddPolarAxes(ObjHandle graph, ObjHandle r, ObjHandle angle);

// FromPolar([r, angle]) (both taken over).
ObjHandle FromPolar(ObjHandle r, ObjHandle angle);

// A polar graph after anchor over r and angle, its plots made by addPlots within the graph, then
// fitted to them.
ObjHandle MakePolarGraphWith(ObjHandle anchor, ObjHandle r, ObjHandle angle,
                             const std::function<void(ObjHandle)>& addPlots);
// A polar graph after anchor of the curve r over angle (over r = 0...radius when `over` is r).
ObjHandle MakePolarGraph(ObjHandle anchor, ObjHandle r, ObjHandle angle, ObjHandle over = kNoObj);
// A parametric graph after anchor of the curve [x, y] over t, its range from t's declared bounds.
ObjHandle MakeParametricGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle t);

}  // namespace zv
