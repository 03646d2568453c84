#include "derive/compute_scope.h"

#include "numeric/contingencies.h"
#include "algebra/simp.h"
#include "core/current_objects.h"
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

ObjHandle RunStep(int32_t op, ObjHandle part) {
  StepFunction step = ComputationStep(op);
  if (step == nullptr) return part;
  ClearContingencies();
  ObjHandle result = step(part);
  TakeEvaluationContingencies(ComputingProp());
  return result;
}

bool EngineAutoSimplify() { return AutoSimplifyOn(); }
void SetEngineAutoSimplify(bool on) { SetAutoSimplify(on); }

}  // namespace zv
