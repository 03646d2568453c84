// Scatter graphs: the points of a selected table or matrix, each drawn as a marker over a fresh
// index variable; the graph's ranges are then fitted to the points.
#pragma once

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

constexpr int kErrUnnamedTable = 836;
constexpr int kErrNothingToScatter = 837;

// The Scatter, Polar Scatter, logarithmic and 3D data plot commands: a scatter graph of the rows
// of the last selected equation A = [matrix] (two or three columns; three in a 3D graph), else of
// the last selected table (headed f(x), or a plain name f; not in 3D); 836 for a table without a
// name, 837 when neither is selected. A polar graph puts the abscissas on the radius and the
// values on the angle, the other way round when only the values are named from r; a logarithmic
// kind (kKindDataSemiLog, kKindDataSemiLogX, kKindDataLogLog) plots the decimal logarithm of the
// coordinates its kind bits name, over axes and grid lines that count decades. Graph Variables
// confirms the axis variables first (Cancel makes no graph).
void NewScatterGraph(GraphKind kind);

// Add Scatter Plot: the scatter plot of the selection, as above, appended to the graph (a plot
// over a table headed y(x) inside a case theory of its own); in a polar graph the points are
// FromPolar of their coordinates, on a logarithmic axis (kKindLogX, kKindLogY of `logs`) log of
// them. Returns the plot; raises 836 and 837 as above.
ObjHandle AddScatterPlotTo(ObjHandle graph, bool polar, GraphKind logs);
// The scatter plot of the point (?, ?) ((?, ?, ?) in space) over '?', appended to the graph.
ObjHandle AddBlankScatterPlotTo(ObjHandle graph);

}  // namespace zv
