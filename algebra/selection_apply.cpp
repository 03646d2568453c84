#include "algebra/selection_apply.h"

#include "core/errors.h"

namespace zv {

// The selection, conclusions and step records this needs are not part of the program yet.
void ApplyToSelection(StepFunction, int) { FailUnimplemented(); }

}  // namespace zv
