// Running a computation on the selected parts of the current notebook: each selected part is
// copied into a new conclusion and the step function computes on the copy.
#pragma once

#include "core/objects.h"

namespace zv {

// A step function: takes a copy of a selected part and returns its replacement.
using StepFunction = ObjHandle (*)(ObjHandle);

// Applies `step` to the current selection as computation `computationId`.
void ApplyToSelection(StepFunction step, int computationId);

}  // namespace zv
