// Scatter graphs: the points of a selected table or matrix, each drawn as a marker over a fresh
// index variable; the graph's ranges are then fitted to the points.
#pragma once

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

constexpr int kErrUnnamedTable = 836;
constexpr int kErrNothingToScatter = 837;

// The Scatter, Polar Scatter and 3D data plot commands: a scatter graph of the rows of the last
// selected equation A = [matrix] (two or three columns; three in a 3D graph), else of the last
// selected table (headed f(x), or a plain name f; not in 3D); 836 for a table without a name, 837
// when neither is selected. A polar graph puts the abscissas on the radius and the values on the
// angle, the other way round when only the values are named from r.
void NewScatterGraph(GraphKind kind);

}  // namespace zv
