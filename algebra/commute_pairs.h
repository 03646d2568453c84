// Whether two factors of a product may change places: by their commutativity classes, and for
// operators by what they act on.
#pragma once

#include "core/objects.h"

namespace zv {

// Whether a and b may change places in a product.
bool DoTwoCommute(ObjHandle a, ObjHandle b);
// The variable a summation ranges over (its specification's variable), or null.
ObjHandle RangeSpecVariable(ObjHandle summation);

}  // namespace zv
