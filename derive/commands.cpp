#include "derive/commands.h"

#include "algebra/simp.h"
#include "algebra/taylor.h"
#include "derive/calculus_commands.h"
#include "derive/computations.h"
#include "derive/isolate.h"
#include "derive/selection_apply.h"
#include "numeric/calculate.h"

namespace zv {

void SimplifyCommand() { ApplyToSelection(SimplifyStep, kComputationSimplify); }

void CalculateCommand() { ApplyToSelection(CalculateStep, kComputationCalculate); }

bool ApplyComputationCommand(int id) {
  if (id == kComputationTaylor) {
    TaylorCommand();
    return true;
  }
  if (id == kComputationIsolate) {
    IsolateCommand();
    return true;
  }
  if (id == kComputationMoveOver) {
    MoveOverCommand();
    return true;
  }
  StepFunction step = RegisteredStep(id);
  if (step == nullptr) return false;
  ApplyToSelection(step, id);
  return true;
}

}  // namespace zv
