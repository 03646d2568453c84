// The questions long computations ask the user through the host, and the expression the
// question's dialog shows (its expression pane reads it while the dialog is up).
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kBigExpandDialog = 4111;
constexpr int kBigExpandNo = 0;
constexpr int kBigExpandYes = 1;
constexpr int kBigExpandNumerically = 2;

// The remembered answers of the Big Expand question, one per operation that asks it (0: ask).
// "Don't Ask Again" keeps an answer here until the program ends; they are never saved.
struct BigExpandAnswers {
  uint8_t expand = 0;            // integer powers written out (BigExpandAnswerExpand)
  uint8_t cubic = 0;             // the cubic formula in factoring
  uint8_t quartic = 0;           // the quartic formula in factoring
  uint8_t partialFractions = 0;  // partial fractions of a big denominator
};
BigExpandAnswers& RememberedBigExpandAnswers();

// "Big Expand?" about obj: while a conclusion is recomputed, the answer its step recorded
// (nobody is asked); else a remembered answer (not 0) is given without asking, and so is the
// answer the first question of the command being run got; otherwise the dialog asks, and its
// "Don't Ask Again" box stores the answer in `remembered` until the program ends. Every answer
// but a replayed one is noted for the step being computed.
int AskBigExpand(ObjHandle obj, uint8_t& remembered, bool allowNumeric);

// Whether AskBigExpand would show the dialog: not while a conclusion is recomputed (the step's
// recorded answer is given), not with a remembered answer, and not after the command's first
// question.
bool WouldAskBigExpand(uint8_t remembered);

// Held around one command: the first answer to "Big Expand?" stands for the rest of the command
// (a "do it Numerically" as No where a question does not offer it), without asking again. Rounds
// nest; the outermost one ends the answer.
class BigExpandQuestionRound {
 public:
  BigExpandQuestionRound();
  ~BigExpandQuestionRound();
  BigExpandQuestionRound(const BigExpandQuestionRound&) = delete;
  BigExpandQuestionRound& operator=(const BigExpandQuestionRound&) = delete;
};

// The expression the open question shows (not owned), or null.
ObjHandle PendingQuestionExpr();

// Makes expr the one the question shows for its lifetime.
class PendingQuestion {
 public:
  explicit PendingQuestion(ObjHandle expr);
  ~PendingQuestion();
  PendingQuestion(const PendingQuestion&) = delete;
  PendingQuestion& operator=(const PendingQuestion&) = delete;

 private:
  ObjHandle saved_;
};

}  // namespace zv
