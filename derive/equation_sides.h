// The equation that holds a part, and the swap of its two sides: what Isolate and Move Over both
// stand on.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kErrNotAnEquation = 744;

// The equation '=' above node and the side (0 left, 1 right) holding it; 744 (showing the
// object) when a structural object or the top comes first.
ObjHandle EquationAbove(ObjHandle node, int& side);
// Swaps the two sides of an equation.
void FlipRelational(ObjHandle equation);

}  // namespace zv
