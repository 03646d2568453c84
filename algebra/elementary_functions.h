// The built-in functions as the algebra sees them: their inverses.
#pragma once

#include "core/objects.h"

namespace zv {

// The inverse of built-in function f applied to argument (10^x for log), or null when f has no
// known inverse (nothing is consumed then).
ObjHandle ApplyInverseFunction(ObjHandle f, ObjHandle argument);
// f(finv(y)) becomes y; any other call is returned as it is. Consumes call.
ObjHandle CancelInverseCall(ObjHandle call);

}  // namespace zv
