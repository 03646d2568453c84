// Whether part of a product may be taken out on its own: a D-linear operator (a factor of
// commutativity class 4, such as a derivative or an undeclared name) acts on the factors after
// it, so a run that holds one must reach every factor it acts on.
#pragma once

#include "core/objects.h"

namespace zv {

// True for anything but a product, for a run that reaches the product's end, and for a run
// whose operators leave every factor after the run alone. start and end are clamped.
bool CheckDLinearRange(ObjHandle product, int start, int end);
// Whether the operator op leaves x alone.
bool UnaffectedByOperator(ObjHandle op, ObjHandle x);
// Whether x does not depend on the variable v.
bool UnaffectedByVariable(ObjHandle v, ObjHandle x);

}  // namespace zv
