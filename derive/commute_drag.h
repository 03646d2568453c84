// Commuting by dragging: a selected run of terms of a sum, product or dot product dragged to
// another gap of its list. The statement is copied into a conclusion, the run is moved there in
// the copy when every factor it passes commutes with it, and the move is recorded as a step of
// its own that recompute replays.
#pragma once

#include <cstdint>

#include "algebra/commute_step.h"
#include "core/objects.h"

namespace zv {

constexpr int32_t kStepCommuteMove = 1024 + kComputationCommute;

// The run a drag would move: children [start, end) of list, which is the selected object, its
// parent or its grandparent (depth 0, 1 or 2).
struct CommuteRun {
  ObjHandle list = kNoObj;
  int start = 0;
  int end = 0;
  int depth = 0;
};
// The run of the selection's one entry: a run of children of such a list (the whole list counts
// as one child of its parent list), or a single term (with a negation around it). False when the
// selection is not one.
bool FindCommuteRun(CommuteRun& run);
// Whether the run may move to gap target (0 .. child count) of its list.
bool CanCommuteRunTo(const CommuteRun& run, int target);
// Carries out the move on a copy of the statement; the moved run is selected at its new place.
void CommuteTerms(const CommuteRun& run, int target);

// Registers (and withdraws) the replay of recorded moves.
void RegisterCommuteMoveReplay();
void WithdrawCommuteMoveReplay();

}  // namespace zv
