#include "derive/computations.h"

#include <array>

#include "algebra/multiply_by_one.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "numeric/calculate.h"

namespace zv {
namespace {

std::array<StepFunction, kMaxComputationId + 1> gSteps = {};

}  // namespace

void RegisterComputation(int id, StepFunction step) {
  if (id < 1 || id > kMaxComputationId) AssertionFailure("RegisterComputation");
  gSteps[static_cast<size_t>(id)] = step;
}

StepFunction ComputationStep(int32_t id) {
  if (id < 1 || id > kMaxComputationId) return nullptr;
  return gSteps[static_cast<size_t>(id)];
}

void RegisterBuiltinComputations() {
  RegisterComputation(kComputationSimplify, SimplifyStep);
  RegisterComputation(kComputationCalculate, CalculateStep);
  RegisterComputation(kComputationMultiplyByOne, MultiplyByOneStep);
}

}  // namespace zv
