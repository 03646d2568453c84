/*
 * Turns a computation id into the function that carries it out, and tells whether automatic
 * simplification is to be off meanwhile. The function is returned, not called, so the caller
 * applies it and must test for null first.
 */
#include "algebra/computation_steps.h"

#include "algebra/collect.h"
#include "algebra/commute_step.h"
#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/rules.h"
#include "algebra/taylor.h"
#include "algebra/uncalculate.h"

namespace zv {

ComputationStep StepOfComputation(int id) {
  switch (id) {
    case kComputationExpand:
      return ExpandStep;
    case kComputationTransform:
      return TransformWithChosenRule;
    case kComputationMiniExpand:
      return MiniExpandStep;
    case kComputationCollect:
      return CollectObj;
    case kComputationCommute:
      return CommuteStep;
    case kComputationTaylor:
      return TaylorApply;
    case kComputationFactor:
      return FactorStep;
    case kComputationUnCalculate:
      return UnCalculateStep;
    case kComputationFactorNice:
      return FactorNiceStep;
    case kComputationFactorRootBase:
      return FactorRootBaseStep;
    case kComputationFactorOverReals:
      return FactorOverRealsStep;
    default:
      return nullptr;
  }
}

// The Nice, Root Base and Over Reals factorings have ids of their own and get false here.
bool ComputationTurnsOffAutoSimplify(int id) { return id == kComputationFactor; }

}  // namespace zv
