// The variable of integration of an integrand: the x of its differential factor d·x.
#pragma once

#include "core/objects.h"

namespace zv {

// A product of more than one factor ending in d and a variable gives that variable. An integral
// is not looked into; any other expression is searched child by child from the last to the
// first, and the first variable found is returned. Null when there is none.
ObjHandle FindIntegrationVar(ObjHandle expr);

}  // namespace zv
