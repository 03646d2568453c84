// The per-object step of each computation this library provides, by computation id, for the
// commands of the derivation layer to apply to the selection (and to replay): Expand 2,
// Transform 3, MiniExpand 5, Collect 6, Commute 11, Taylor Series 12 (its choice for the step
// record from LastTaylorChoice, its replay TaylorStep, both in algebra/taylor.h).
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationTransform = 3;

using ComputationStep = ObjHandle (*)(ObjHandle);

// The step of computation id, or null for an id that is not one of these.
ComputationStep StepOfComputation(int id);

}  // namespace zv
