// Step nodes as computations record them: the words, the settings, the Big Expand answers and
// the summary shown beside a conclusion.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "algebra/questions.h"
#include "derive/big_expand.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

using StepRecordsTest = DeriveTest;

// Derive records two steps, the copy with the single word 0 and then the computation. The second
// half builds a step by hand to show the words for a whole expression: the code '=' * 256 + 2 =
// 0x3D02, a -1 that ends the path, and two 0xFFFF for no run.
TEST_F(StepRecordsTest, WholeExpressionStepAndCopyStep) {
  ObjHandle a = Assume("y=x+x");
  ObjHandle c = Derive(a, 1);
  ASSERT_EQ(StepCount(c), 2);
  EXPECT_EQ(StepsOf(c)->op, kStepCopyRelation);
  EXPECT_EQ(StepsOf(c)->words, (std::vector<int32_t>{0}));
  ObjHandle b = Assume("y=x");
  txconc(b, kNoObj);
  RememberSelPath(b, ChildAt(b, 0), -1);
  RecordStep(1, b);
  EXPECT_EQ(StepsOf(b)->words, (std::vector<int32_t>{'=' * 256 + 2, -1, 0xFFFF, 0xFFFF}));
  // Recording takes the remembered words away, otherwise they would end up in the next step too.
  EXPECT_TRUE(RememberedWords().empty());
}

// Names are joined by blanks. Up to the blank after "Taylor Series" the text has 40 characters, so
// the 6 of "Expand" do not fit; dots take their place and the final step is not looked at.
TEST_F(StepRecordsTest, SummaryStopsBeforeFortyFiveCharacters) {
  ObjHandle c = Assume("y=x");
  txconc(c, kNoObj);
  for (int op : {1, 2, 1024 + 11, 1021, 39, 12, 2, 1}) AppendStep(c, NewStepNode(op, 0, 0, nullptr, 0));
  // Codes without a name add only the blank; the last "Expand" would reach 46 characters.
  EXPECT_EQ(StepSummary(c), "Simplify Expand Commute   Taylor Series ...");
}

// Answers collect in gRecordedAnswers, two bits each from the lowest up, until RecordStep moves
// them into the new step. The second step was recorded without a question, hence its 0.
TEST_F(StepRecordsTest, AnswersOfTheBigExpandQuestionAreRecordedInOrder) {
  ObjHandle c = Assume("y=x");
  txconc(c, kNoObj);
  uint8_t remembered = 0;
  host.AnswerNextBigExpand(kBigExpandYes);
  host.AnswerNextBigExpand(kBigExpandNumerically);
  EXPECT_EQ(AskBigExpand(ChildAt(c, 0), remembered, true), kBigExpandYes);
  EXPECT_EQ(AskBigExpand(ChildAt(c, 0), remembered, true), kBigExpandNumerically);
  RecordStep(2, c);
  EXPECT_EQ(StepsOf(c)->answers, kBigExpandYes | (kBigExpandNumerically << 2));
  RecordStep(2, c);
  EXPECT_EQ(StepsOf(c)->next->answers, 0);
  EXPECT_EQ(gRecordedAnswers, kNoRecordedAnswers);
}

// In a replay each question takes the next two bits of the record, lowest first, instead of
// opening the dialog. The expression can be kNoObj here, as it is not shown to anyone.
TEST_F(StepRecordsTest, ReplayAnswersFromTheRecordAndNeverAsks) {
  gReplaying = true;
  gRecordedAnswers = kBigExpandNumerically | (kBigExpandYes << 2);
  uint8_t remembered = 0;
  EXPECT_FALSE(WouldAskBigExpand(remembered));
  EXPECT_EQ(AskBigExpand(kNoObj, remembered, true), kBigExpandNumerically);
  EXPECT_EQ(AskBigExpand(kNoObj, remembered, true), kBigExpandYes);
  // Both globals were set by hand and would change the questions of later tests.
  gReplaying = false;
  gRecordedAnswers = kNoRecordedAnswers;
  EXPECT_TRUE(host.dialogsShown.empty());
}

// A remembered answer is recorded like one given, so that a recompute replays it rather than No.
TEST_F(StepRecordsTest, RememberedAnswersAreRecordedLikeGivenOnes) {
  ObjHandle c = Assume("y=x");
  txconc(c, kNoObj);
  uint8_t remembered = 0;
  EXPECT_TRUE(WouldAskBigExpand(remembered));
  // The second argument asks for the answer to be remembered, which fills the variable passed to
  // AskBigExpand. From then on no dialog opens.
  host.AnswerNextBigExpand(kBigExpandYes, true);
  EXPECT_EQ(AskBigExpand(kNoObj, remembered, false), kBigExpandYes);
  RecordStep(2, c);
  EXPECT_FALSE(WouldAskBigExpand(remembered));
  EXPECT_EQ(AskBigExpand(kNoObj, remembered, false), kBigExpandYes);
  EXPECT_EQ(host.dialogsShown.size(), 1u);
  RecordStep(2, c);
  EXPECT_EQ(StepsOf(c)->answers, kBigExpandYes);
  EXPECT_EQ(StepsOf(c)->next->answers, kBigExpandYes);
}

// Within one command the first answer stands for the rest of it, recorded for each question; a
// standing "do it Numerically" is No where a question does not offer it. The next command asks
// again.
TEST_F(StepRecordsTest, OneCommandAsksOnce) {
  ObjHandle c = Assume("y=x");
  txconc(c, kNoObj);
  uint8_t remembered = 0;
  {
    // The standing answer lasts as long as this object's scope.
    BigExpandQuestionRound round;
    host.AnswerNextBigExpand(kBigExpandNumerically);
    EXPECT_EQ(AskBigExpand(kNoObj, remembered, true), kBigExpandNumerically);
    EXPECT_FALSE(WouldAskBigExpand(remembered));
    {
      // The end of an inner round must not end the outer one: the question after it is still
      // answered without a dialog.
      BigExpandQuestionRound nested;
    }
    EXPECT_EQ(AskBigExpand(kNoObj, remembered, true), kBigExpandNumerically);
    EXPECT_EQ(AskBigExpand(kNoObj, remembered, false), kBigExpandNo);
    EXPECT_EQ(host.dialogsShown.size(), 1u);
    RecordStep(2, c);
  }
  // Three questions make three entries, including the one turned into No, because a replay meets
  // the same three questions again.
  EXPECT_EQ(StepsOf(c)->answers,
            kBigExpandNumerically | (kBigExpandNumerically << 2) | (kBigExpandNo << 4));
  // The standing answer belongs to the round and does not touch the lasting one, so the next
  // question opens the dialog again.
  EXPECT_EQ(remembered, 0);
  EXPECT_TRUE(WouldAskBigExpand(remembered));
  host.AnswerNextBigExpand(kBigExpandYes);
  EXPECT_EQ(AskBigExpand(kNoObj, remembered, false), kBigExpandYes);
  EXPECT_EQ(host.dialogsShown.size(), 2u);
  // No step was recorded after the last answer, so it is cleared here.
  gRecordedAnswers = kNoRecordedAnswers;
}

TEST_F(StepRecordsTest, TheDialogSeesTheExpressionInQuestion) {
  ObjHandle e = Parse("(x+1)^9");
  ObjHandle seen;
  // Runs while the dialog is open, the one time the pending expression is set; afterwards it must
  // be kNoObj again, as the caller may dispose of the expression. No answer was queued, and the
  // question then yields No.
  host.duringDialog = [&](int) { seen = PendingQuestionExpr(); };
  uint8_t remembered = 0;
  EXPECT_EQ(AskBigExpand(e, remembered, false), kBigExpandNo);
  EXPECT_EQ(seen, e);
  EXPECT_EQ(PendingQuestionExpr(), kNoObj);
  gRecordedAnswers = kNoRecordedAnswers;
  DisposeObj(e);
}

// Saving moves the words out and leaves the buffer empty, so other work can remember its own path
// in between. Restoring puts them back.
TEST_F(StepRecordsTest, SavedWordsComeBackOnlyIntoAnEmptyBuffer) {
  RememberWord(5);
  SavedWords saved = SaveRemember();
  EXPECT_TRUE(RememberedWords().empty());
  RestoreRemember(std::move(saved));
  EXPECT_EQ(RememberedWords(), (std::vector<int32_t>{5}));
  ClearRemember();
}

}  // namespace
}  // namespace zv::test
