// When the power identities hold. (a^k)^e = a^(k*e) and a^e * b^e = (a*b)^e are true for every
// complex a and b only for some exponents; the simplifier applies them only where they keep the
// value (an undeclared name may be negative or complex).
#pragma once

#include "core/objects.h"

namespace zv {

// A real number >= 0: non-negative numbers, pi, e, absolute values, and sums, products,
// quotients, square roots and real powers of such; a name when its declared bounds keep it so
// (they are recorded as contingencies of the proposition being computed).
bool KnownNonNegative(ObjHandle e);
// A numeric fraction (an integer or real, negated or a quotient of such) and its value.
bool NumericValue(ObjHandle e, double& value);
// (a^k)^e = a^(k*e): e an integer, a known non-negative with k real, or k real in (0, 1] where
// the two sides also agree for a negative real a (Calc takes real odd roots of negative reals).
bool PowerOfPowerHolds(ObjHandle a, ObjHandle k, ObjHandle e);
// a^p * a^q = a^(p+q) for real p and q: always for principal values; where a may be a negative
// real, only where the two sides agree there (Calc takes real odd roots of negative reals).
bool SameBaseMergeHolds(ObjHandle a, double p, double q);
// a^e * b^e = (a*b)^e: e an integer, or a and b known non-negative with e real.
bool ProductOfPowersHolds(ObjHandle a, ObjHandle b, ObjHandle e);

}  // namespace zv
