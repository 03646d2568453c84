// The user's transformation rules. A rule record holds a left side, a right side and the
// computation it serves (Simplify 1, Expand 2, Transform 3).
#pragma once

#include "core/objects.h"

namespace zv {

// The first rule of the computation whose left side matches expr gives the result (its other
// side instantiated); without a match expr itself. Consumes expr.
ObjHandle ApplyUserRules(ObjHandle expr, int computation);

}  // namespace zv
