// Multiplication of polynomials with numeric coefficients in a few names as sparse polynomials:
// exponents packed into one word, products merged in a hash table, and the expression built
// only for the result, as the simplifier orders it.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kMaxSparseNames = 8;

// The simplified product of two sums when both are such polynomials (integer or real
// coefficients; names that commute, no built-in constants; exponents below 256); null
// otherwise. Consumes nothing.
ObjHandle SparseMultiply(ObjHandle a, ObjHandle b);

}  // namespace zv
