/*
 * Decides where an answer comes from, in a fixed order: the recorded word while replaying, then
 * the operation's remembered answer, then the host's dialog, whose answers alone are added to the
 * word.
 */
#include "algebra/big_expand.h"

#include "core/host.h"

namespace zv {
namespace {

uint16_t gRecordedAnswers = kNoRecordedAnswers;
bool gReplaying = false;
ObjHandle gQuestionObj;

// Takes the two low bits. Once the word runs down to 0, the answer just taken is put back, so
// later questions repeat it.
int ReplayedAnswer() {
  int answer = gRecordedAnswers & 3;
  gRecordedAnswers = static_cast<uint16_t>((gRecordedAnswers >> 2) | (gRecordedAnswers & 0x300));
  if (gRecordedAnswers == 0) gRecordedAnswers = static_cast<uint16_t>(answer);
  return answer;
}

}  // namespace

uint8_t gBigExpandAnswerExpand = 0;
uint8_t gBigExpandAnswerCubic = 0;
uint8_t gBigExpandAnswerQuartic = 0;
uint8_t gBigExpandAnswerPartialFracs = 0;

bool WouldAskBigExpand(uint8_t rememberedAnswer) { return !gReplaying && rememberedAnswer == 0; }

int AskBigExpand(ObjHandle obj, uint8_t& rememberedAnswer, bool allowNumeric) {
  if (gReplaying) return ReplayedAnswer();
  if (rememberedAnswer != 0) return rememberedAnswer;
  CurrentHost().Beep();
  bool dontAskAgain = false;
  gQuestionObj = obj;
  int answer = CurrentHost().AskBigExpand(allowNumeric, dontAskAgain);
  gQuestionObj = kNoObj;
  if (answer != kBigExpandYes && (answer != kBigExpandNumerically || !allowNumeric)) {
    answer = kBigExpandNo;
  }
  // From kNoRecordedAnswers the sentinel starts at bit 14 and moves down two bits per answer;
  // after seven it reaches bit 0 and further answers are not recorded.
  if ((gRecordedAnswers & 1) == 0) {
    gRecordedAnswers = static_cast<uint16_t>((gRecordedAnswers >> 2) | (answer << 13));
  }
  if (dontAskAgain) rememberedAnswer = static_cast<uint8_t>(answer);
  return answer;
}

ObjHandle BigExpandQuestionObj() { return gQuestionObj; }
uint16_t RecordedBigExpandAnswers() { return gRecordedAnswers; }
void SetRecordedBigExpandAnswers(uint16_t word) { gRecordedAnswers = word; }
void SetBigExpandReplaying(bool replaying) { gReplaying = replaying; }

}  // namespace zv
