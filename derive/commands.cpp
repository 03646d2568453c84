/*
 * Carries a command, or a computation id, to the current selection. Ids that need choices or
 * checks of their own go to a dedicated command, and the others are looked up among the registered
 * step functions and run through ApplyToSelection, which also gets the id. Simplify, Calculate and
 * Row Reduce can be called directly as well.
 */
#include "derive/commands.h"

#include "algebra/computation_steps.h"
#include "algebra/matrix_algebra.h"
#include "algebra/simp.h"
#include "algebra/taylor.h"
#include "core/child_ops.h"
#include "core/selection.h"
#include "derive/apply_command.h"
#include "derive/calculus_commands.h"
#include "derive/computations.h"
#include "derive/isolate.h"
#include "derive/rule_commands.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "derive/substitute.h"
#include "numeric/calculate.h"

namespace zv {

void SimplifyCommand() { ApplyToSelection(SimplifyStep, kComputationSimplify); }

void CalculateCommand() { ApplyToSelection(CalculateStep, kComputationCalculate); }

void RowReduceCommand() {
  Selection* selection = CurrentSelection();
  if (!selection || !selection->entries[0].obj) return;
  ObjHandle obj = selection->entries[0].obj;
  // One pair of parentheses is looked through, for this check only: the step still works on the
  // selection as it stands.
  if (TypeOf(obj) == '(') obj = ChildAt(obj, 0);
  if (TypeOf(obj) != 'm') return;
  ApplyToSelection(RowReduceStep, kComputationRowReduce);
}

// True means the id was routed, not that something changed: Row Reduce returns true even when the
// selection holds no matrix.
bool ApplyComputationCommand(int id) {
  switch (id) {
    case kComputationTaylor:
      TaylorCommand();
      return true;
    case kComputationRowReduce:
      RowReduceCommand();
      return true;
    case kComputationTransform:
      TransformCommand();
      return true;
    case kComputationApply:
      ApplyCommand();
      return true;
    case kComputationSubstitute:
      SubstituteCommand();
      return true;
    case kComputationIsolate:
      IsolateCommand();
      return true;
    case kComputationMoveOver:
      MoveOverCommand();
      return true;
    default:
      break;
  }
  // Row Reduce has a registered step too, but the switch catches its id first, so the matrix check
  // is not bypassed here.
  StepFunction step = RegisteredStep(id);
  if (step == nullptr) return false;
  ApplyToSelection(step, id);
  return true;
}

}  // namespace zv
