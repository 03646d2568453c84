#include "derive/computations.h"

#include <array>

#include "algebra/collect.h"
#include "algebra/commute_step.h"
#include "algebra/computation_steps.h"
#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/matrix_algebra.h"
#include "algebra/multiply_by_one.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "derive/step_nodes.h"
#include "numeric/calculate.h"

namespace zv {
namespace {

std::array<StepFunction, kMaxComputationId + 1> gSteps = {};

// Factor runs, and replays, with automatic simplification off: its result must not be
// multiplied out again.
ObjHandle FactorWithoutAutoSimplify(ObjHandle e) {
  ObjHandle result = kNoObj;
  WithAutoSimplifyOff([&] { result = StepOfComputation(kComputationFactor)(e); });
  return result;
}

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
  // Expand, MiniExpand, Collect, Commute, UnCalculate and the Factor variants come with the
  // algebra; Transform replays with the rule it recorded and Taylor Series with its choices,
  // which their own replays read.
  for (int id : {kComputationExpand, kComputationMiniExpand, kComputationCollect,
                 kComputationCommute, kComputationUnCalculate, kComputationFactorNice,
                 kComputationFactorRootBase, kComputationFactorOverReals})
    if (StepFunction step = StepOfComputation(id)) RegisterComputation(id, step);
  RegisterComputation(kComputationFactor, FactorWithoutAutoSimplify);
  RegisterComputation(kComputationSimplify, SimplifyStep);
  RegisterComputation(kComputationCalculate, CalculateStep);
  RegisterComputation(kComputationMultiplyByOne, MultiplyByOneStep);
  RegisterComputation(kComputationRowReduce, RowReduceStep);
}

}  // namespace zv
