// The question long computations ask before they expand something big: go ahead, not this
// time, or do it numerically. Answers given while a step is computed are recorded with the
// step, so that a recompute replays them without asking; a remembered answer ("Don't Ask
// Again") is given without asking until the program ends.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kBigExpandNo = 0;
constexpr int kBigExpandYes = 1;
constexpr int kBigExpandNumerically = 2;

// The answer for obj: the recorded one while replaying, else the remembered byte when it is not
// 0, else the user's (the remembered byte takes it when "Don't Ask Again" was checked). With no
// one to ask, the computation fails with 594 (stored in the conclusion on a recompute).
int AskBigExpand(ObjHandle obj, uint8_t& rememberedAnswer, bool allowNumeric);
// Whether AskBigExpand would ask the user.
bool WouldAskBigExpand(uint8_t rememberedAnswer);
// The expression of the question being asked (for the dialog's view); null between questions.
ObjHandle BigExpandObject();

}  // namespace zv
