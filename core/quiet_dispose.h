// Freeing a tree where an interrupt must not stop part-way: in destructors and while a
// bookkeeping structure is being emptied.
#pragma once

#include "core/objects.h"

namespace zv {

// DisposeObj with the interrupt poll held off, so it always finishes and never raises.
void DisposeObjQuietly(ObjHandle obj) noexcept;
// UnwrapTrivial with the interrupt poll held off: it never raises, so a node handed to it is
// never lost.
ObjHandle UnwrapQuietly(ObjHandle node);

}  // namespace zv
