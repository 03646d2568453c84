// The commutativity class of an expression (the classes are in core/commute_classes.h).
#pragma once

#include "core/commute_classes.h"
#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

OpTable<int(ObjHandle)>& CommuteOps();
int Commute(ObjHandle expr);
// Whether a and b may change places in a product.
bool DoTwoCommute(ObjHandle a, ObjHandle b);
// The variable a summation ranges over (its specification's variable), or null.
ObjHandle RangeSpecVariable(ObjHandle summation);

}  // namespace zv
