// The ranges a new graph gives its variables: a variable's declared bounds where it has them,
// completed into a sensible range, else -3...3.
#pragma once

#include "core/objects.h"

namespace zv {

// The range low...high (a new expression of two numbers) from the bounds' expressions (either may
// be null). A bound that fails to evaluate or is not finite counts as absent. Without both: -3...3;
// with only a lower bound L: up to 2L (L > 0), 3 (L = 0) or 0 (L < 0); with only an upper bound U:
// from 0 (U > 0), -3 (U = 0) or 2U (U < 0).
ObjHandle GoodRangeFromBounds(ObjHandle lower, ObjHandle upper);
// The range from the variable's declared bounds in the current theory.
ObjHandle DefaultGraphRanges(ObjHandle variable);

}  // namespace zv
