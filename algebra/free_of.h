// Dependency test: whether an expression depends on a variable. Without a variable, whether it
// is free of every variable (a constant expression).
#pragma once

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

OpTable<bool(ObjHandle, ObjHandle)>& FreeOfOps();

bool IsFreeOf(ObjHandle expr, ObjHandle variable);
// Set when a test meets a name it cannot bind, so that the next encoding rebuilds the tables.
extern bool gKnowledgeDirty;

}  // namespace zv
