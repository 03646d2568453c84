// The step of a variable in numeric differentiation and integration: its increment evaluated,
// or the default step.
#pragma once

#include "core/objects.h"

namespace zv {

// Pushes the increment of a variable: the right side of its d·x = step equation, evaluated.
// Without one it raises 727, except while a DefaultStepScope is open (numeric integration and
// differentiation): then it pushes 0.0001 × (upper − lower) for a variable with both bounds,
// else 0.0001.
void PushDifferentialStep(ObjHandle name);

}  // namespace zv
