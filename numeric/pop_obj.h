// Turning values on the value stack back into expressions.
#pragma once

#include "core/objects.h"

namespace zv {

// The expression of one element of `type` ('1', '2' or '3') at `data`: an integer, a real (the
// undefined value becomes an empty slot, an infinity the infinity constant), or a complex number
// written with the built-in i. 725 for another type.
ObjHandle ScalarToObj(char type, const uint8_t* data);
// Removes the top entry and returns its expression: a scalar, or a matrix 'm' of its elements
// (an entry with one dimension byte n is a row of n).
ObjHandle PopObj();

}  // namespace zv
