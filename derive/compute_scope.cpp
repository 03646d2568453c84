#include "derive/compute_scope.h"

#include "numeric/contingencies.h"
#include "algebra/simp.h"
#include "core/current_objects.h"
#include "core/quiet_dispose.h"
#include "derive/computations.h"
#include "derive/contingency_lists.h"

namespace zv {

ComputeScope::ComputeScope(ObjHandle prop) {
  SetComputingProp(prop);
  SetCurrentTheory(OwningContainer(prop));
}

ComputeScope::~ComputeScope() {
  SetCurrentTheory(kNoObj);
  SetComputingProp(kNoObj);
}

namespace {

// Step functions take their part over; one that neither consumed it nor returned it in the
// result (or gave up part-way) leaves it detached, and it is freed here.
void FreeLeftover(ObjHandle part, ObjHandle result) noexcept {
  if (part != result && IsLiveHandle(part) && !ParentOf(part)) DisposeObjQuietly(part);
}

}  // namespace

ObjHandle RunStepFunction(StepFunction step, ObjHandle part) {
  ClearContingencies();
  ObjHandle result;
  try {
    result = step(part);
  } catch (...) {
    FreeLeftover(part, kNoObj);
    throw;
  }
  FreeLeftover(part, result);
  TakeEvaluationContingencies(ComputingProp());
  return result;
}

ObjHandle RunStep(int32_t op, ObjHandle part) {
  StepFunction step = RegisteredStep(op);
  return step ? RunStepFunction(step, part) : part;
}

bool EngineAutoSimplify() { return AutoSimplifyOn(); }
void SetEngineAutoSimplify(bool on) { SetAutoSimplify(on); }

}  // namespace zv
