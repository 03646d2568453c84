// Numbers split into prime powers: integers by trial division up to 32,768, reals with
// integral values by trial division in floating point (polling for the interrupt), and other
// reals through their exact fraction.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kMaxNumberFactors = 35;

// An integer (an 'i', or a negated one) as the product of its prime powers in increasing
// order, -1 first for a negative one; 0 and 1 are themselves. Consumes n.
ObjHandle FactorInteger(ObjHandle n);
// A real 'r' likewise; a real above 1e18 in magnitude, or one without an exact fraction, is
// returned unchanged. Consumes x.
ObjHandle FactorReal(ObjHandle x);

}  // namespace zv
