// Whether a rule's instantiated right side has a value: no undefined value (a series' open end)
// and no division by something that is 0 (a constant, or a product with a zero factor such as
// n - 1 at n = 1) in a row of a conditional that can be chosen, no conditional none of whose
// conditions can hold (a condition on the undefined value never holds), and simplifying a copy
// of it neither fails nor brings out infinity or the undefined value.
#pragma once

#include "core/objects.h"

namespace zv {

// Not consumed. Only the user interrupt raises.
bool HasDefinedValue(ObjHandle result);

}  // namespace zv
