#include "derive/commands.h"

#include "algebra/simp.h"
#include "derive/computations.h"
#include "derive/isolate.h"
#include "derive/selection_apply.h"
#include "numeric/calculate.h"

namespace zv {

void SimplifyCommand() { ApplyToSelection(SimplifyStep, kComputationSimplify); }

void CalculateCommand() { ApplyToSelection(CalculateStep, kComputationCalculate); }

bool ApplyComputationCommand(int id) {
  if (id == kComputationIsolate) return IsolateCommand(), true;
  if (id == kComputationMoveOver) return MoveOverCommand(), true;
  StepFunction step = RegisteredStep(id);
  if (step == nullptr) return false;
  ApplyToSelection(step, id);
  return true;
}

}  // namespace zv
