// The answers given to the Big Expand question while a step is computed are recorded with the
// step (2 bits each, above a sentinel bit in gRecordedAnswers, derive/step_nodes.h), so that a
// recompute replays them without asking. The question itself is algebra/questions.h; it reaches
// these through the engine services.
#pragma once

#include <cstdint>

namespace zv {

// While replaying: the next recorded answer (true). Otherwise false.
bool ReplayedBigExpandAnswer(int& answer);
// Notes an answer the user gave for the step being computed (at most seven are kept).
void NoteBigExpandAnswer(int answer);

}  // namespace zv
