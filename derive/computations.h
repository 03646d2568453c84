// The computations a step can record, by id: the step function each runs on a selected part,
// which is also what a recompute replays. Computations register themselves at start-up; an id
// without a step function leaves the recorded part unchanged on replay.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// Simplify (1) and Calculate (4) are named where their steps live (algebra/simp.h,
// numeric/calculate.h).
constexpr int kMaxComputationId = 39;

// A step function: takes a copy of a selected part (owned) and returns its replacement (it may
// return the same handle, changed in place).
using StepFunction = ObjHandle (*)(ObjHandle);

// Registers (or, with null, withdraws) the step function of computation id (1 to 39).
void RegisterComputation(int id, StepFunction step);
// The step function of an id; null for ids outside 1 to 39 and those without one.
StepFunction RegisteredStep(int32_t id);

// The computations of the libraries below this one: Simplify, Expand, MiniExpand, Collect,
// Calculate, Commute, Multiply By One.
void RegisterBuiltinComputations();

}  // namespace zv
