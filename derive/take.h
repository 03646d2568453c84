// Take: a selected part of one statement put into an empty slot '?' of another. The slot's
// statement is copied into a new conclusion that depends on the part's statement, the copy's
// slot is filled with a computing copy of the part, and the step is recorded so that the
// conclusion takes the part again when its source changes.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/selection.h"

namespace zv {

constexpr int kComputationTake = 17;
constexpr int32_t kStepTakeByPointing = 1024 + kComputationTake;

// The part a take would carry: the selection's one entry when it is a part of an assumption or
// conclusion (not a proposition, an empty slot or a caret). False otherwise.
bool FindTakeSource(SelEntry& source);
// Whether obj is an empty slot of an assumption or conclusion other than the source's.
bool IsTakeSlot(ObjHandle obj, const SelEntry& source);
// Carries out the take of source into slot; the new conclusion is selected.
void TakeIntoSlot(const SelEntry& source, ObjHandle slot);

// Registers (and withdraws) the replay of recorded takes with the recompute engine.
void RegisterTakeReplay();
void WithdrawTakeReplay();

}  // namespace zv
