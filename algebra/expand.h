// Expand: multiplying out products of sums and integer powers of sums.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationExpand = 2;

// The expansion of e (consumed).
ObjHandle ExpandObj(ObjHandle e);
// The Expand computation on one object: ExpandObj, then AutoSimplify.
ObjHandle ExpandStep(ObjHandle e);

}  // namespace zv
