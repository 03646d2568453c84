// Equations that peeling would answer wrongly: undoing a principal root or a principal inverse
// function on the other side gives a value whose root or inverse is not that side when the side
// lies outside the function's range (sqrt(u) = -3 would give u = 9, arcsin(u) = 2 would give
// u = sin(2)). Such a step has no solution and is not taken.
#pragma once

#include "core/objects.h"

namespace zv {

// Whether peeling node (one side of an equation, `other` the other side) towards its child
// `index` has no solution because `other` lies outside the range of node's outer function.
// Only a side known to lie outside counts: a side whose value is unknown may have solutions.
bool PeelHasNoSolution(ObjHandle node, ObjHandle other, int index);

}  // namespace zv
