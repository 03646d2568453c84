// The steps of the graphing macros that name what a graph shows: an equation's sides become
// y_n = left and y_(n+1) = right, a relation becomes GrabExp_n (or GrabExp_(n+1)) = relation. The
// subscript n comes from the notebook's macro name counter; each step records the subscript it
// used, so a recompute keeps the name while the grabbed side follows its source.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationGrabLeftSide = 32;
constexpr int kComputationGrabRightSide = 33;
constexpr int kComputationGrabExpression = 34;
constexpr int kComputationGrabExpression2 = 35;
// The counter's values stay within what the notebook file keeps; past it the names start again.
constexpr int kMaxMacroNameIndex = 1023;

// Takes the next subscript n from the current notebook's macro name counter and advances the
// counter by `names` (2 for macros that grab two things, else 1). The grab steps that follow use
// n and n + 1.
int TakeMacroNameIndex(int names);

// Runs one grab step (an id above) on the selection: declares its name (y or GrabExp) as a
// variable in the selection's theory when it is not one yet, then makes the conclusion.
void GrabSelection(int id);

// Registers the grab steps and their replays, and withdraws them.
void RegisterGrabSteps();
void WithdrawGrabSteps();

}  // namespace zv
