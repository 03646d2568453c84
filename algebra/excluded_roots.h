// A value found for the unknown of an equation is no root where the equation has no value: a
// side undefined there (x = 2 in (x^2 - 4)/(x - 2) = 0, where the cancelled factor vanishes), or
// the value itself infinite or undefined (x = inf for 1/x = 0, which has no solution).
#pragma once

#include "core/objects.h"

namespace zv {

// Whether `value` (free of `unknown`) is no root of `equation` for `unknown`: value has no finite
// value, or a side of the equation with value put for the unknown divides by zero, within the
// rounding of the terms that make the divisor, or has no finite value. A value or a side that
// cannot be calculated (a parameter without a value) is not decided: false. Nothing is consumed.
bool ExcludedRoot(ObjHandle equation, ObjHandle unknown, ObjHandle value);

}  // namespace zv
