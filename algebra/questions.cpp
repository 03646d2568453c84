#include "algebra/questions.h"

#include "base/host.h"
#include "core/engine_services.h"

namespace zv {
namespace {

// The questions for the process: the expression the question being asked is about, and the
// answers remembered for the command.
struct QuestionState {
  ObjHandle pendingExpr;
  BigExpandAnswers remembered;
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

bool WouldAskBigExpand(uint8_t remembered) { return remembered == 0 && !Engine().ReplayingStep(); }

int AskBigExpand(ObjHandle obj, uint8_t& remembered, bool allowNumeric) {
  int replayed = 0;
  if (Engine().ReplayedBigExpandAnswer(replayed)) return replayed;
  if (remembered != 0) return remembered & ~kRememberedMark;
  CurrentHost().Beep();
  PendingQuestion pending(obj);
  bool dontAskAgain = false;
  int answer = CurrentHost().RunBigExpandDialog(allowNumeric, dontAskAgain);
  if (answer < kBigExpandNo || answer > kBigExpandNumerically ||
      (answer == kBigExpandNumerically && !allowNumeric))
    answer = kBigExpandNo;
  if (dontAskAgain) remembered = static_cast<uint8_t>(answer | kRememberedMark);
  Engine().NoteBigExpandAnswer(answer);
  return answer;
}

}  // namespace zv
