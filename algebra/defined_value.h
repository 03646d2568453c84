// Whether a rule's instantiated right side has a value: no division by a constant that is 0 in
// a row of a conditional that can be chosen (a row whose own condition admits a zero
// denominator), no conditional none of whose conditions can hold, and simplifying a copy of it
// neither fails nor leaves only the empty slot.
#pragma once

#include "core/objects.h"

namespace zv {

// Not consumed. Only the user interrupt raises.
bool HasDefinedValue(ObjHandle result);

}  // namespace zv
