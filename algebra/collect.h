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

// The Collect computation on one object (consumes it).
ObjHandle CollectObj(ObjHandle e);

}  // namespace zv
