// Long division and greatest common divisors of coefficient lists in the main variable.
#pragma once

#include "core/objects.h"

namespace zv {

// Consumes num and den; the quotient list (possibly an empty sum) and the remainder (a list, or
// the integer 0 when the division is exact). Without a main variable the quotient is 0 and the
// remainder num.
void PolyDivide(ObjHandle num, ObjHandle den, ObjHandle& quotient, ObjHandle& remainder);
// Whether a remainder of PolyDivide is zero.
bool IsZeroRemainder(ObjHandle remainder);
// A greatest common divisor of two lists (copied, not consumed; not made monic), or null when
// Euclid's algorithm gives none within its limits.
ObjHandle PolyGcd(ObjHandle a, ObjHandle b);

}  // namespace zv
