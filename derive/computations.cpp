#include "derive/computations.h"

#include <array>

#include "algebra/computation_steps.h"
#include "algebra/matrix_algebra.h"
#include "algebra/multiply_by_one.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "derive/step_nodes.h"
#include "numeric/calculate.h"

namespace zv {
namespace {

std::array<StepFunction, kMaxComputationId + 1> gSteps = {};

}  // namespace

void RegisterComputation(int id, StepFunction step) {
  if (id < 1 || id > kMaxComputationId) AssertionFailure("RegisterComputation");
  gSteps[static_cast<size_t>(id)] = step;
}

StepFunction RegisteredStep(int32_t id) {
  if (id < 1 || id > kMaxComputationId) return nullptr;
  return gSteps[static_cast<size_t>(id)];
}

void RegisterBuiltinComputations() {
  // Expand, MiniExpand, Collect and Commute come with the algebra; Transform replays with the
  // rule it recorded, which its own replay will read.
  for (int id : {2, 5, 6, 11})
    if (StepFunction step = StepOfComputation(id)) RegisterComputation(id, step);
  RegisterComputation(kComputationSimplify, SimplifyStep);
  RegisterComputation(kComputationCalculate, CalculateStep);
  RegisterComputation(kComputationMultiplyByOne, MultiplyByOneStep);
  RegisterComputation(kComputationRowReduce, RowReduceStep);
}

}  // namespace zv
