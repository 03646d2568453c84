// Making a graph from the selection: the variables of the selected equation go on the axes (the
// first variable of its left side on the vertical axis, the first other one of its right side
// on the horizontal), and the graph gets its bound names, its axes and a curve of the equation.
// Each kind builds on the steps every graph takes (graphs/graph_building.h).
#pragma once

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

// The graph commands' entry: a new graph of the kind after the selected statement. Curve,
// Contour, Density, Vector Field (2D and 3D), Surface (also in spherical and cylindrical
// coordinates, and of a complex function), Scatter (2D, logarithmic and 3D), Polar, Parametric,
// Implicit, Space Curve and Parametric Surface (of a vector variable) graphs are made so far; when
// the selection names too few variables the user is asked for them (Graph Variables). With the
// notebook's "with blank slots" setting on, the graph is made blank (MakeBlankGraph).
void NewGraphCommand(GraphKind kind);

// The parts of a new curve graph, for the command and the tests: a 2D graph after anchor (an
// outline row), with its bound names, axes for x and y, and the curve (x, y) over x (over y when
// `over` is y).
ObjHandle MakeCurveGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle over = kNoObj);
// A contour or density graph of z over x and y: the plot ((x, y), x = left...right,
// y = bottom...top, z) after the axes; a vector field: arrows along z from the points (x, y) of
// (x = left...right) (y = bottom...top).
ObjHandle MakeMeshGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y, ObjHandle z);
// A 3D surface graph of z over x and y: the shaded, meshed surface ((x, y, z), x = west...east,
// y = south...north, z = bottom...top) and the three axes.
ObjHandle MakeSurfaceGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z);
// A 3D vector field: arrows along field from the points (x, y, z) of (x = west...east)
// (y = south...north) (z = bottom...top), and the three axes.
ObjHandle MakeVectorField3DGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field);

}  // namespace zv
