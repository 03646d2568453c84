// The propositions a computation's result depends on. Evaluation records every definition,
// table and matrix it reads, so that the conclusion computed from them is recomputed when one
// of them changes.
#pragma once

#include <vector>

#include "core/objects.h"

namespace zv {

// Records the proposition holding obj (obj itself when it lies in none), once.
void AddContingency(ObjHandle obj);
// The proposition AddContingency records for obj; and recording one found so, once (compiled
// evaluation finds them when it translates an expression).
ObjHandle ContingencyOf(ObjHandle obj);
void AddContingencyProp(ObjHandle prop);
// What was recorded since the last ClearContingencies.
const std::vector<ObjHandle>& RecordedContingencies();
void ClearContingencies();

}  // namespace zv
