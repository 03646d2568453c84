// The per-object step of each computation this library provides, by computation id, for the
// commands of the derivation layer to apply to the selection (and to replay): Expand 2,
// Transform 3, MiniExpand 5, Collect 6, Factor 7, Commute 11, Taylor Series 12 (its choice for
// the step record from TaylorApplyChoosing, its replay TaylorStep, both in algebra/taylor.h),
// UnCalculate 14, Factor Nice 18, Factor Root Base 19, Factor Over Reals 21.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationTransform = 3;

using ComputationStep = ObjHandle (*)(ObjHandle);

// The step of computation id, or null for an id that is not one of these.
ComputationStep StepOfComputation(int id);
// Whether the command of computation id runs with automatic simplification switched off (the
// Factor command does: its results must not be multiplied out again).
bool ComputationTurnsOffAutoSimplify(int id);

}  // namespace zv
