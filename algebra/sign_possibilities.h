// What signs an expression can have, for the solving steps that must know whether a factor may
// vanish or a base may be negative: a constant is calculated, a name narrowed by its declared
// bounds.
#pragma once

#include "core/objects.h"

namespace zv {

enum SignBit : int {
  kSignPositive = 1,
  kSignZero = 2,
  kSignNegative = 4,
  kSignNonReal = 8,
  kSignUnknown = 15,
};

// The bit set of the signs e can have. A constant that is not a matrix is calculated (a
// failure leaves every sign possible); a declared variable is narrowed by its bounds, and a
// variable with a bound is real.
int SignPossibilities(ObjHandle e);

}  // namespace zv
