// What Expand and Collect ask of the polynomial module (polynomial division, partial fractions,
// coefficient lists in the main variable). Each keeps the main variable of its caller.
#pragma once

#include "core/objects.h"

namespace zv {

// The partial fractions of numerator / denominator when the denominator has a polynomial
// factor in a main variable; null when there are none. Consumes nothing.
ObjHandle PartialFractionsOf(ObjHandle numerator, ObjHandle denominator);

// numerator = quotient · denominator + remainder for polynomials in a main variable; false
// (nothing made) when they are not such polynomials. Consumes nothing.
struct PolyQuotient {
  ObjHandle quotient;  // null when the quotient has no terms
  ObjHandle remainder;
};
bool DividePolynomials(ObjHandle numerator, ObjHandle denominator, PolyQuotient& out);

// The sum as a polynomial in its main variable, like powers combined, the highest first.
// Consumes sum.
ObjHandle CollectLikePowers(ObjHandle sum);

}  // namespace zv
