// Dependency test: whether an expression depends on a variable. Without a variable, whether it
// is free of every variable (a constant expression).
#pragma once

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

OpTable<bool(ObjHandle, ObjHandle)>& FreeOfOps();

// Leaves expr as it is: an undeclared name is answered for as the declaration it would be bound
// to; one without a declaration is free, and marks the declarations changed so that the next
// encoding rebuilds the knowledge tables.
bool IsFreeOf(ObjHandle expr, ObjHandle variable);

}  // namespace zv
