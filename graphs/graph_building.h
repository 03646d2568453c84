// The steps every new graph takes, whatever its kind: the graph record after the selected
// equation with its bound names (top, bottom, left, right; north, south, east, west in 3D), its
// axes, and the vectors and ranges over those bounds that its plots are made of. The graph
// commands of each kind build on these.
#pragma once

#include <functional>

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

// A graph of the kind's record (3D or plane) with its bound names and an empty slot '?' for each
// range, nothing more, after the last selected equation (else after the selection).
ObjHandle MakeBlankGraph(GraphKind kind);

// The folded comment "Graph Building Blocks" made the graph's first proposition: the
// declarations and the axes and grid lines inserted at the top of the graph afterwards go under
// it, one level deeper, out of sight until it is unfolded.
void AddBuildingBlocks(ObjHandle graph);

// The name of an axis letter, bound to its declaration where one is seen.
ObjHandle AxisLetter(const char* letter);

// The last selected statement holding an equation, or null.
ObjHandle SelectedEquation();

// A 2-vector of a and b (taken over); the range equation variable = low...high over two bound
// names.
ObjHandle Vector2(ObjHandle a, ObjHandle b);
// [a, b] of copies of a and b, each held until the vector takes it.
ObjHandle VectorOfCopies(ObjHandle a, ObjHandle b);
ObjHandle RangeOver(ObjHandle variable, int lowId, int highId);
ObjHandle Vector3(ObjHandle a, ObjHandle b, ObjHandle c);
// [a, b, c] of copies of a, b and c, each held until the vector takes it.
ObjHandle VectorOf3Copies(ObjHandle a, ObjHandle b, ObjHandle c);
// An axis plot along point over range, labelled, on the side (1 this side, 2 the other side).
ObjHandle NewAxis(ObjHandle point, ObjHandle range, ObjHandle label, int side);
// Where an axis crosses the range from the bound named lowId to the one named highId: at the low
// bound, or, with the notebook's "axes through the origin" setting, at max(low, min(0, high)),
// the origin where it lies inside.
ObjHandle AxisCrossing(int lowId, int highId);
// A coordinate of a graph as an expression of its variable: v, or log(v) on a logarithmic axis.
ObjHandle AxisCoordinate(ObjHandle v, bool logarithmic);
// Axes for x along the bottom and y up the left of a 2D graph (through the origin with the
// notebook's setting, see AxisCrossing), inserted before its plots; those the kind bits
// kKindLogX and kKindLogY of `logs` name are logarithmic.
void AddAxes(ObjHandle graph, ObjHandle x, ObjHandle y, GraphKind logs = 0);
// The axes of a 3D graph along its west, south and bottom edges (through the origin with the
// notebook's setting), inserted before its plots.
void AddAxes3D(ObjHandle graph, ObjHandle x, ObjHandle y, ObjHandle z);

// A new 2D graph record (taken over) after anchor with its bound names (and `radius` with
// withRadius), its plots made by addPlots within the graph.
ObjHandle MakeGraph2DWith(ObjHandle anchor, ObjHandle record, bool withRadius,
                          const std::function<void(ObjHandle)>& addPlots);
// A new 2D graph after anchor with its bound names and axes for x and y, its data plots made by
// addPlots within the graph.
ObjHandle MakeGraph2D(ObjHandle anchor, ObjHandle x, ObjHandle y,
                      const std::function<void(ObjHandle)>& addPlots);
// A new 3D graph after anchor with its bound names (and `radius` with withRadius), its plots and
// axes made by addPlots within the graph.
ObjHandle MakeGraph3DWith(ObjHandle anchor, bool withRadius, const std::function<void(ObjHandle)>& addPlots);
// A new 3D graph after anchor with its bound names and axes for x, y and z, its data plots made
// by addPlots within the graph.
ObjHandle MakeGraph3D(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z,
                      const std::function<void(ObjHandle)>& addPlots);

}  // namespace zv
