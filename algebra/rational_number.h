// A rational number as an expression, for the forms that turn a double back into exact terms.
#pragma once

#include <cstdint>

#include "core/constructors.h"
#include "core/numbers.h"
#include "core/objects.h"

namespace zv {

// The integer p when q is 1, else the quotient p/q.
inline ObjHandle NewRationalNumber(int32_t p, int32_t q) {
  return q == 1 ? NewInt(p) : NewQuotient(NewInt(p), NewInt(q));
}

}  // namespace zv
