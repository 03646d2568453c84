// Equations that peeling would answer wrongly: undoing a principal root or a principal inverse
// function on the other side gives a value whose root or inverse is not that side when the side
// lies outside the function's range (sqrt(u) = -3 would give u = 9, arcsin(u) = 2 would give
// u = sin(2)), and multiplying by a denominator that the other side divides by cancels the
// values where the equation is undefined (x/(x-1) = 1/(x-1) would give x = 1). Such a step is
// not taken.
#pragma once

#include "core/objects.h"

namespace zv {

// Whether peeling node (one side of an equation, `other` the other side) towards its child
// `index` would state a wrong solution: `other` lies outside the range of node's outer function,
// or node is a quotient whose denominator shares a variable with its numerator and `other`.
// Only a side known to lie outside counts: a side whose value is unknown may have solutions.
bool UnsoundPeel(ObjHandle node, ObjHandle other, int index);
// Whether e can only be negative, so that an absolute value or a principal square root equal to
// it has no solution.
bool OnlyNegative(ObjHandle e);

}  // namespace zv
