#include "algebra/computation_steps.h"

#include "algebra/collect.h"
#include "algebra/commute_step.h"
#include "algebra/expand.h"
#include "algebra/rules.h"
#include "algebra/taylor.h"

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
    default:
      return nullptr;
  }
}

}  // namespace zv
