// The Collect operation, the inverse direction of Expand: a sum becomes its common factor times
// what is left, with common leading and trailing factors pulled out; a product is rewritten as
// its factors with rational exponents (integers split into primes, negative exponents as
// reciprocals); a power's exponent is written out; an integral evaluated between two equations
// becomes a definite integral. The user's Expand rules, read backwards, come first.
#pragma once

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kComputationCollect = 6;
constexpr int kErrStrangeEvaluateAt = 694;
constexpr int kMaxCommonFactors = 50;

OpTable<ObjHandle(ObjHandle)>& CollectOps();

// The common factor of the terms of the sum e (integers split into primes first), as the product
// of its numerator factors and the reciprocal of its denominator factors; every term of e is
// divided by it in place. Null when the terms have no factor in common.
ObjHandle CommonFactors(ObjHandle e);

// The Collect computation on one object (consumes it).
ObjHandle CollectObj(ObjHandle e);

}  // namespace zv
