// Multiply By One: a quotient whose denominator holds square roots is multiplied above and below
// by the conjugate, so that a later Expand and Simplify clear the roots from the denominator.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationMultiplyByOne = 20;

// Consumes e; anything but a suitable quotient comes back unchanged.
ObjHandle MultiplyByOneStep(ObjHandle e);

}  // namespace zv
