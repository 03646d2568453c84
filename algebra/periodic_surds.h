// Quadratic surds from periodic continued fractions: a expansion whose terms repeat from some
// index on is the value r + sqrt(s) or r - sqrt(s) with rational r and s.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// The surd r ± sqrt(s) nearest x whose expansion 1/(t0 + 1/(t1 + ...)) has the terms given and
// repeats with a period found among them; null when no period shows or the exact arithmetic
// overflows. value receives the surd's value in doubles.
ObjHandle SurdFromTerms(const int32_t* terms, int n, double x, double& value);

}  // namespace zv
