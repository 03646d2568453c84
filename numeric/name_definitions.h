// The expression a name stands for where Calc evaluates its definition.
#pragma once

#include "core/objects.h"

namespace zv {

// The right side of the name's definition when Calc evaluates it for the name (mode 1): neither a
// numeric binding nor a table takes its place. Null otherwise.
ObjHandle DefiningExpression(ObjHandle name);

}  // namespace zv
