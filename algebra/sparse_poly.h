// Multiplication of polynomials with numeric coefficients in a few names as sparse polynomials:
// exponents packed into one word, products merged in a hash table, and the expression built
// only for the result, as the simplifier orders it.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kMaxSparseNames = 8;

// The simplified product of the factors (sums or single terms) when every one is such a
// polynomial (integer or real coefficients; scalar names, no built-in constants; exponents of
// the product below 256) and there are at least two; null otherwise. Consumes nothing.
ObjHandle SparseProduct(const ObjHandle* factors, int count);

}  // namespace zv
