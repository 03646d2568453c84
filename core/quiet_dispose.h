// Freeing a tree where an interrupt must not stop part-way: in destructors and while a
// bookkeeping structure is being emptied. Defined with the walk, in core/dup_dispose.cpp.
#pragma once

#include "core/objects.h"

namespace zv {

// DisposeObj with the interrupt poll held off, so it always finishes and never raises.
void DisposeObjQuietly(ObjHandle obj) noexcept;

}  // namespace zv
