// What is current while one selected part is computed: the proposition being computed (where
// evaluation's dependencies go) and the theory it lies in. Both are cleared when the scope ends,
// also when a failure unwinds through it.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "derive/computations.h"

namespace zv {

class ComputeScope {
 public:
  explicit ComputeScope(ObjHandle prop);
  ~ComputeScope();
  ComputeScope(const ComputeScope&) = delete;
  ComputeScope& operator=(const ComputeScope&) = delete;
};

// Runs a step function on part (owned) and returns the result. What evaluation read on the way
// becomes a contingency of the proposition being computed; a part the step did not use up is
// freed, also when the step fails.
ObjHandle RunStepFunction(StepFunction step, ObjHandle part);
// Runs the step function of computation `op` on part (owned) and returns the result; an op
// without one returns part unchanged. What evaluation read on the way becomes a contingency of
// the proposition being computed.
ObjHandle RunStep(int32_t op, ObjHandle part);

// The Auto Simplify setting that simplification reads.
bool EngineAutoSimplify();
void SetEngineAutoSimplify(bool on);

}  // namespace zv
