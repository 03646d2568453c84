// Linearity test: whether an expression is of degree at most one in a variable, with
// coefficients free of it.
#pragma once

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kErrNameNotDeclared = 680;

OpTable<bool(ObjHandle, ObjHandle)>& LinearOps();

// Leaves expr as it is, as IsFreeOf does; 680 showing the name for an undeclared name without a
// declaration (the declarations are marked changed first).
bool IsLinearIn(ObjHandle expr, ObjHandle variable);

}  // namespace zv
