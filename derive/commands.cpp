#include "derive/commands.h"

#include "derive/selection_apply.h"
#include "numeric/calculate.h"

namespace zv {

void CalculateCommand() { ApplyToSelection(CalculateStep, kComputationCalculate); }

}  // namespace zv
