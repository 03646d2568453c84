#include "derive/big_expand.h"

#include "base/errors.h"
#include "base/host.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"

namespace zv {
namespace {

ObjHandle gQuestionObj;

// Forgets the question's expression when the question ends, also by a failure.
class QuestionScope {
 public:
  explicit QuestionScope(ObjHandle obj) { gQuestionObj = obj; }
  ~QuestionScope() { gQuestionObj = kNoObj; }
  QuestionScope(const QuestionScope&) = delete;
  QuestionScope& operator=(const QuestionScope&) = delete;
};

int RecordedAnswer() {
  uint32_t word = static_cast<uint32_t>(gRecordedAnswers);
  int answer = static_cast<int>(word & 3);
  word = (word >> 2) | (word & 0x300);
  gRecordedAnswers = word == 0 ? answer : static_cast<int32_t>(word);
  return answer;
}

}  // namespace

int AskBigExpand(ObjHandle obj, uint8_t& rememberedAnswer, bool allowNumeric) {
  if (gReplaying) return RecordedAnswer();
  if (rememberedAnswer != 0) return rememberedAnswer;
  CurrentHost().Beep();
  bool dontAskAgain = false;
  int answer;
  {
    QuestionScope question(obj);
    answer = CurrentHost().AskBigExpand(allowNumeric, dontAskAgain);
  }
  if (answer < kBigExpandNo || answer > kBigExpandNumerically) Fail(kErrUserInterrupt);
  uint32_t word = static_cast<uint32_t>(gRecordedAnswers);
  if ((word & 1) == 0)
    gRecordedAnswers = static_cast<int32_t>((word >> 2) | (static_cast<uint32_t>(answer) << 13));
  if (dontAskAgain) rememberedAnswer = static_cast<uint8_t>(answer);
  return answer;
}

bool WouldAskBigExpand(uint8_t rememberedAnswer) { return !gReplaying && rememberedAnswer == 0; }

ObjHandle BigExpandObject() { return gQuestionObj; }

}  // namespace zv
