#include "derive/selection_apply.h"

#include "base/errors.h"

namespace zv {

// The selection, conclusions and step records this needs are not part of the program yet.
void ApplyToSelection(StepFunction, int) { FailUnimplemented(); }

}  // namespace zv
