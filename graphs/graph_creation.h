// Making a graph from the selection: the variables of the selected equation go on the axes (the
// first variable of its left side on the vertical axis, the first other one of its right side
// on the horizontal), and the graph gets its bound names, its axes and a curve of the equation.
#pragma once

#include <functional>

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
// A graph of the kind's record (3D or plane) with its bound names and an empty slot '?' for each
// range, nothing more, after the last selected equation (else after the selection).
ObjHandle MakeBlankGraph(GraphKind kind);

// The name of an axis letter, bound to its declaration where one is seen.
ObjHandle AxisLetter(const char* letter);

// The last selected statement holding an equation, or null.
ObjHandle SelectedEquation();

// A 2-vector of a and b (taken over); the range equation variable = low...high over two bound
// names.
ObjHandle Vector2(ObjHandle a, ObjHandle b);
ObjHandle RangeOver(ObjHandle variable, int lowId, int highId);
ObjHandle Vector3(ObjHandle a, ObjHandle b, ObjHandle c);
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

// The parts of a new curve graph, for the command and the tests: a 2D graph after anchor (an
// outline row), with its bound names, axes for x and y, and the curve (x, y) over x (over y when
// `over` is y).
ObjHandle MakeCurveGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle over = kNoObj);
// A contour or density graph of z over x and y: the plot ((x, y), x = left...right,
// y = bottom...top, z) after the axes; a vector field: arrows along z from the points (x, y) of
// (x = left...right) (y = bottom...top).
ObjHandle MakeMeshGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y, ObjHandle z);
// The plot ((x, y), x = left...right, y = bottom...top, z) of a mesh kind: 'D' a density plot
// (no mesh, opaque, black to white), 'O' a contour plot.
ObjHandle NewMeshPlot(ObjType type, ObjHandle x, ObjHandle y, ObjHandle z);
// The vector field plot of arrows along z from the points (x, y) of (x = left...right)
// (y = bottom...top).
ObjHandle NewVectorFieldPlot(ObjHandle x, ObjHandle y, ObjHandle z);
// A 3D surface graph of z over x and y: the shaded, meshed surface ((x, y, z), x = west...east,
// y = south...north, z = bottom...top) and the three axes.
ObjHandle MakeSurfaceGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z);
// The surface plot (x, y, z) over x = west...east and y = south...north, coloured by z =
// bottom...top: meshed, white, solid colour mapping, lit by the "Optical" value.
ObjHandle NewShadedSurface(ObjHandle x, ObjHandle y, ObjHandle z, int optical);
// The same look for the surface plot of point over two ranges with the colour value (all taken
// over).
ObjHandle NewShadedSurfaceOf(ObjHandle point, ObjHandle across, ObjHandle along, ObjHandle value, int optical);
// The 3D vector field plot of arrows along field from the points (x, y, z) of (x = west...east)
// (y = south...north) (z = bottom...top).
ObjHandle NewVectorFieldPlot3D(ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field);
// A 3D vector field: arrows along field from the points (x, y, z) of (x = west...east)
// (y = south...north) (z = bottom...top), and the three axes.
ObjHandle MakeVectorField3DGraph(ObjHandle anchor, ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field);

}  // namespace zv
