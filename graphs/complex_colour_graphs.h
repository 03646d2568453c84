// Graphs of a complex function w = f(z). Over the plane of z's real and imaginary parts (the
// names `real` and `imaginary`, declared in the graph, which assumes z = real + imaginary i) the
// surface rises to |w| and is coloured by w itself: its phase as hue, its modulus as brightness;
// grid lines of the two parts lie on the graph's floor.
#pragma once

#include "core/objects.h"
#include "graphs/graph_variables.h"

namespace zv {

// The graph after anchor of the rows real, imaginary, w and z.
ObjHandle MakeComplexColourGraph(ObjHandle anchor, const GraphVariables& v);

}  // namespace zv
