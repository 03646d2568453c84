// The Big Expand question: whether to go ahead with an expansion or a formula that may give a
// large result. Each asking operation keeps a remembered answer (0 = ask each time); answers
// given while a step computes are recorded for its replay.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// The remembered answers, one per asking operation, kept until the program ends.
extern uint8_t gBigExpandAnswerExpand;
extern uint8_t gBigExpandAnswerCubic;
extern uint8_t gBigExpandAnswerQuartic;
extern uint8_t gBigExpandAnswerPartialFracs;

// Asks about obj (borrowed; shown by the dialog) unless replaying or an answer is remembered:
// kBigExpandNo, kBigExpandYes or kBigExpandNumerically (offered only with allowNumeric).
int AskBigExpand(ObjHandle obj, uint8_t& rememberedAnswer, bool allowNumeric);
// Whether AskBigExpand would show the dialog.
bool WouldAskBigExpand(uint8_t rememberedAnswer);
// The expression of the question being asked, for the dialog's expression view; null between
// questions.
ObjHandle BigExpandQuestionObj();

// The answers recorded while the current step computes: 2-bit codes above a sentinel bit.
constexpr uint16_t kNoRecordedAnswers = 0x4000;
uint16_t RecordedBigExpandAnswers();
void SetRecordedBigExpandAnswers(uint16_t word);
// While replaying, answers come from the recorded word instead of the user.
void SetBigExpandReplaying(bool replaying);

}  // namespace zv
