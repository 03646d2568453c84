#include "derive/big_expand.h"

#include "derive/recompute.h"
#include "derive/step_nodes.h"

namespace zv {

bool ReplayedBigExpandAnswer(int& answer) {
  if (!gReplaying) return false;
  uint32_t word = static_cast<uint32_t>(gRecordedAnswers);
  answer = static_cast<int>(word & 3);
  // Bits 8 and 9 stay as they were; a word that runs out keeps the last answer.
  word = (word >> 2) | (word & 0x300);
  gRecordedAnswers = word == 0 ? answer : static_cast<int32_t>(word);
  return true;
}

void NoteBigExpandAnswer(int answer) {
  uint32_t word = static_cast<uint32_t>(gRecordedAnswers);
  if ((word & 1) != 0) return;
  gRecordedAnswers =
      static_cast<int32_t>((word >> 2) | (static_cast<uint32_t>(answer & 3) << 13));
}

}  // namespace zv
