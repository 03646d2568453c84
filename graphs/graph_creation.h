// Making a graph from the selection: the variables of the selected equation go on the axes (the
// first variable of its left side on the vertical axis, the first other one of its right side
// on the horizontal), and the graph gets its bound names, its axes and a curve of the equation.
#pragma once

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

constexpr int kErrNoAxisVariables2D = 838;
constexpr int kErrNoIndependent = 840;
constexpr int kErrNoDependent = 841;

// The graph commands' entry: a new graph of the kind after the selected statement. Curve,
// Contour, Density, Vector Field and Surface graphs are made so far; the command shows 840 or 841
// when the selection names too few variables.
void NewGraphCommand(GraphKind kind);

// The parts of a new curve graph, for the command and the tests: a 2D graph after anchor (an
// outline row), with its bound names, axes for x and y, and the curve (x, y) over x.
ObjHandle MakeCurveGraph(ObjHandle anchor, ObjHandle x, ObjHandle y);
// A contour or density graph of z over x and y: the plot ((x, y), x = left...right,
// y = bottom...top, z) after the axes; a vector field: arrows along z from the points (x, y) of
// (x = left...right) (y = bottom...top).
ObjHandle MakeMeshGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y, ObjHandle z);
// A 3D surface graph of z over x and y: the shaded, meshed surface ((x, y, z), x = west...east,
// y = south...north, z = bottom...top) and the three axes.
ObjHandle MakeSurfaceGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z);

}  // namespace zv
