#include "algebra/questions.h"

#include "base/host.h"
#include "core/engine_services.h"

namespace zv {
namespace {

// The questions for the process: the expression the question being asked is about, the answers
// remembered until the program ends, and the command being run: how many rounds are open and
// the answer its first question got (kNoRoundAnswer before it).
constexpr int kNoRoundAnswer = -1;
struct QuestionState {
  ObjHandle pendingExpr;
  BigExpandAnswers remembered;
  int roundDepth = 0;
  int roundAnswer = kNoRoundAnswer;
};
QuestionState gQuestions;
// Marks a remembered answer, so that a remembered No (0) is told apart from "ask".
constexpr uint8_t kRememberedMark = 0x80;

}  // namespace

BigExpandAnswers& RememberedBigExpandAnswers() { return gQuestions.remembered; }

ObjHandle PendingQuestionExpr() { return gQuestions.pendingExpr; }

PendingQuestion::PendingQuestion(ObjHandle expr) : saved_(gQuestions.pendingExpr) {
  gQuestions.pendingExpr = expr;
}
PendingQuestion::~PendingQuestion() { gQuestions.pendingExpr = saved_; }

bool WouldAskBigExpand(uint8_t remembered) {
  return remembered == 0 && gQuestions.roundAnswer == kNoRoundAnswer && !Engine().ReplayingStep();
}

namespace {

// An answer the question where it is put can take: "do it Numerically" only where it is offered.
int Allowed(int answer, bool allowNumeric) {
  if (answer < kBigExpandNo || answer > kBigExpandNumerically ||
      (answer == kBigExpandNumerically && !allowNumeric))
    return kBigExpandNo;
  return answer;
}

int AskTheUser(ObjHandle obj, uint8_t& remembered, bool allowNumeric) {
  CurrentHost().Beep();
  PendingQuestion pending(obj);
  bool dontAskAgain = false;
  const int answer =
      Allowed(CurrentHost().RunBigExpandDialog(allowNumeric, dontAskAgain), allowNumeric);
  if (dontAskAgain) remembered = static_cast<uint8_t>(answer | kRememberedMark);
  if (gQuestions.roundDepth > 0) gQuestions.roundAnswer = answer;
  return answer;
}

}  // namespace

int AskBigExpand(ObjHandle obj, uint8_t& remembered, bool allowNumeric) {
  int replayed = 0;
  if (Engine().ReplayedBigExpandAnswer(replayed)) return replayed;
  // A remembered answer, and the one the command's first question got, are recorded for the step
  // like an answer given now, so that its recompute replays them.
  const int answer = remembered != 0 ? remembered & ~kRememberedMark
                     : gQuestions.roundAnswer != kNoRoundAnswer
                         ? Allowed(gQuestions.roundAnswer, allowNumeric)
                         : AskTheUser(obj, remembered, allowNumeric);
  Engine().NoteBigExpandAnswer(answer);
  return answer;
}

BigExpandQuestionRound::BigExpandQuestionRound() { ++gQuestions.roundDepth; }
BigExpandQuestionRound::~BigExpandQuestionRound() {
  if (--gQuestions.roundDepth == 0) gQuestions.roundAnswer = kNoRoundAnswer;
}

}  // namespace zv
