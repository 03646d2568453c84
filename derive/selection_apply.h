// Running a computation on the selected parts of the current notebook. The selected statements
// are copied into new conclusions (derive/selected_copies.h); the step function computes on a
// copy of each selected part, the step is recorded in the conclusion, and the result replaces
// the part and is selected. Copies that came out equal to their sources are withdrawn again.
#pragma once

#include "core/objects.h"
#include "core/selection.h"
#include "derive/computations.h"

namespace zv {

constexpr int kErrNothingSelected = 721;
constexpr int kErrOnlyEmptySlot = 722;
constexpr int kErrCaretOnly = 723;

// Applies `step` to the current selection as computation `id`. Failures are raised after the
// untouched copies are withdrawn.
void ApplyToSelection(StepFunction step, int id);

}  // namespace zv
