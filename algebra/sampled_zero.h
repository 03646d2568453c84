// Whether an expression that simplification leaves in a non-zero form is zero all the same, by
// an identity the simplifier does not apply (exp(2a)-exp(a)^2, sin(a)^2+cos(a)^2-1): it is taken
// as zero when it vanishes, within rounding, at several points of its free variables.
#pragma once

#include "core/objects.h"

namespace zv {

// True when e has a value at each of several sample points of its unbound scalar variables and
// of its names without a value that cannot be bound (names never declared, which take the
// point's numbers in their place), and every value is zero within the rounding of the terms that
// make it. An expression that cannot be calculated at the points (a matrix) is not called zero.
// Leaves e and every variable's binding as they were.
bool VanishesAtSamplePoints(ObjHandle e);

}  // namespace zv
