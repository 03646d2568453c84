// Structural comparison of expressions: exact equality (reals equal within a relative 1e-13),
// and numeric equality, where an integer also equals a real of the same value and the empty
// slot equals itself.
#pragma once

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

OpTable<bool(ObjHandle, ObjHandle)>& EquivOps();

bool ExprEqual(ObjHandle a, ObjHandle b);
bool ExprEqualNumeric(ObjHandle a, ObjHandle b);

// Replaces, in place, every subexpression of e equal to old by a copy of replacement; returns e,
// or a copy of replacement (e disposed) when e itself equals old.
ObjHandle ReplaceAll(ObjHandle e, ObjHandle old, ObjHandle replacement);

}  // namespace zv
