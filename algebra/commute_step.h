// Reordering terms: moving a run of children of a sum, product or dot product to another place
// when every factor moved commutes with those it passes, and the Commute computation, which
// reverses such a list.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationCommute = 11;
constexpr int kErrCannotCommute = 732;
constexpr int kErrFactorsDontCommute = 733;
constexpr int kErrSelectionGone = 746;

// Moves children [start, end) to stand before the child that had index target (target may be
// the child count: to the end).
void MoveRange(ObjHandle list, int start, int end, int target);
// Whether that move is allowed: not onto itself; in a product or dot product every moved factor
// commutes with each it passes, and the last factor stays an operator exactly when it was one.
bool CanMoveRange(ObjHandle list, int start, int end, int target);
// The Commute computation on one object: a sum, product or dot product reversed (732 for any
// other expression, 733 when its factors do not all commute). Consumes and returns e.
ObjHandle CommuteStep(ObjHandle e);
// The replay of a recorded move of children [start, end) of list to target: 746 when the list is
// no longer a sum, product or dot product or the place is gone, 733 when the move is no longer
// allowed.
void ReplayCommuteMove(ObjHandle list, int start, int end, int target);

}  // namespace zv
