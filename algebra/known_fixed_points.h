// Shapes that one pass of SimpOne is known to give back unchanged, recognised without running the
// pass: AutoSimplify stops on them instead of running a last pass only to find nothing changed.
#pragma once

#include "core/objects.h"

namespace zv {

// A sum of at least two terms, each a monomial Simplify leaves as it is (an integer or fractional
// coefficient and powers of names, see canonical_monomial.h), its negation, or (the last one) a
// positive integer or fraction; the terms in the sum's order with no two alike.
// False wherever unsure.
bool IsKnownSimplifiedSum(ObjHandle e);

}  // namespace zv
