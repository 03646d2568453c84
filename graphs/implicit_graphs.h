// Implicit plots: the curve where an equation holds, drawn as the zero level line of the
// difference of its two sides. The graph holds ImplicitDifference_k = left - right as a conclusion
// of the equation, so that it follows every edit of the equation, and a contour plot of it drawn
// "at zero only" over the graph's two axis variables.
#pragma once

#include "core/objects.h"

namespace zv {

// Adds to the graph the next difference of the equation's statement, ImplicitDifference_k =
// left - right (k the number of contour plots the graph holds), as a conclusion of the statement;
// returns a new copy of its name. Raises 835 when there is no statement. With the graph as the
// current theory.
ObjHandle AddImplicitDifference(ObjHandle graph, ObjHandle statement);
// The contour plot (taken over and returned) set to draw its zero level line only.
ObjHandle AtZeroOnly(ObjHandle contour);

// Graph > 2D Graph > Implicit: a graph of the last selected equation's curve over the first two
// variables of the equation (the user asked when it names fewer); 835 with no equation selected.
void NewImplicitGraph();

}  // namespace zv
