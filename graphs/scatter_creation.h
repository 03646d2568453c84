// Scatter graphs: the points of a selected table, each drawn as a marker over a fresh index
// variable; the graph's ranges are then fitted to the points.
#pragma once

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

constexpr int kErrUnnamedTable = 836;
constexpr int kErrNothingToScatter = 837;

// The Scatter and Polar Scatter commands: a scatter graph of the last selected table (headed
// f(x), or a plain name f); 836 for a table without a name, 837 when no table is selected. A polar
// graph puts the abscissas on the radius and the values on the angle, the other way round when
// only the values are named from r.
void NewScatterGraph(GraphKind kind);

}  // namespace zv
