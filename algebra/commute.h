// The commutativity class of an expression (the classes are in core/commute_classes.h).
#pragma once

#include "core/commute_classes.h"
#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

OpTable<int(ObjHandle)>& CommuteOps();
int Commute(ObjHandle expr);

}  // namespace zv
