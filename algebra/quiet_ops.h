// Record steps that never poll for the interrupt, for building and rebuilding expressions: a
// poll that raised between two steps would leave a record made by the first without an owner.
#pragma once

#include "core/objects.h"

namespace zv {

// A deep copy.
ObjHandle QuietCopy(ObjHandle obj);
// Puts child into slot i, the slot's previous occupant freed.
void SetChildQuietly(ObjHandle obj, int i, ObjHandle child);

}  // namespace zv
