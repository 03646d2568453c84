// The "~s" record: every field of every step survives writing and reading, old versions read
// with their defaults, and malformed records raise 617 without crashing or allocating from a
// count the data does not back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/input_streams.h"
#include "core/printable_numbers.h"
#include "core/statement_record.h"
#include "base/memory.h"
#include "core/streams.h"
#include "derive/conclusions.h"
#include "derive/step_history.h"
#include "derive/step_nodes.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

// Steps are attached to conclusions made by hand, so records can be written and read without
// running any computation.
class StepHistoryTest : public DeriveTest {
 protected:
  // Passing kNoObj makes a conclusion without a source and with an empty step list.
  ObjHandle NewConclusion() {
    ObjHandle c = Assume("y=x");
    txconc(c, kNoObj);
    return c;
  }

  // detach hands the buffer over to the caller, so it is copied by its length and then released
  // with FreePtr.
  std::string Written(ObjHandle c) {
    oOMemoryStream out(64);
    WriteStepHistory(out, c);
    size_t length;
    char* data = out.detach(length);
    std::string text(data, length);
    FreePtr(data);
    return text;
  }

  // An error raised while reading comes back as its id; 0 means that the record was accepted.
  int Read(ObjHandle c, const std::string& text, int version) {
    oIMemoryStream in(text.data(), text.size());
    return RunGuarded([&] { ReadStepHistory(c, in, version); });
  }
};

// Joins numbers in the encoding of the record. The encoder returns the length it wrote, and that
// length decides how much of the buffer is appended.
std::string Numbers(std::initializer_list<int32_t> values) {
  std::string text;
  for (int32_t value : values) {
    char digits[kMaxCompactIntLength];
    text.append(digits, static_cast<size_t>(EncodeCompactInt(value, digits)));
  }
  return text;
}

TEST_F(StepHistoryTest, RoundTripKeepsEveryField) {
  ObjHandle c = NewConclusion();
  StepNode* first = NewStepNode(1023, 1, 0, nullptr, 0);
  first->words = {0};
  StepNode* second = NewStepNode(39, 0, 1, nullptr, 0);
  // The words include both ends of the 32-bit range. The lowest is written as a subtraction
  // because 2147483648 does not fit an int.
  second->words = {0x3D02, 1, 0x2B02, -1, 0xFFFF, 0xFFFF, -2147483647 - 1, 2147483647};
  // Answers take two bits each, the first one lowest: 0x9 holds 1 and then 2.
  second->answers = 0x9;
  second->flag = 1;
  AppendStep(c, first);
  AppendStep(c, second);
  Slot(c, kStatementErrorWord).int32 = 594;
  SetStatementFlag(c, kStatementDirty, true);
  std::string text = Written(c);

  ObjHandle back = NewConclusion();
  ASSERT_EQ(Read(back, text, kCurrentStepVersion), 0);
  ASSERT_EQ(StepCount(back), 2);
  // The step counts were found equal above, so b cannot run out before a.
  for (const StepNode *a = StepsOf(c), *b = StepsOf(back); a; a = a->next, b = b->next) {
    EXPECT_EQ(a->op, b->op);
    EXPECT_EQ(a->autoSimplify, b->autoSimplify);
    EXPECT_EQ(a->autoCasing, b->autoCasing);
    EXPECT_EQ(a->answers, b->answers);
    EXPECT_EQ(a->flag, b->flag);
    EXPECT_EQ(a->words, b->words);
  }
  // The record keeps the fact that there was an error but not which one: 594 comes back as the
  // general saved-with-error id.
  EXPECT_EQ(StatementError(back), kErrSavedWithError);
  EXPECT_TRUE(StatementFlags(back) & kStatementDirty);
}

TEST_F(StepHistoryTest, OlderVersionsReadWithTheirDefaults) {
  // Version 160: no autoCasing or answers; 161: no flag.
  ObjHandle c160 = NewConclusion();
  // Read as operation 1, two words, autoSimplify 1 and the words 7 and 8. The numbers after the
  // mark add no step.
  ASSERT_EQ(Read(c160, Numbers({1, 2, 1, 7, 8}) + "}\n" + Numbers({-2, 0, -1}), 160), 0);
  ASSERT_EQ(StepCount(c160), 1);
  // 0x5555 is the two-bit answer 1 repeated eight times.
  EXPECT_EQ(StepsOf(c160)->answers, 0x5555);
  EXPECT_EQ(StepsOf(c160)->autoCasing, 0);
  EXPECT_EQ(StepsOf(c160)->words, (std::vector<int32_t>{7, 8}));

  ObjHandle c161 = NewConclusion();
  // Version 161 has autoCasing 1 and answers 2 between autoSimplify and the three words.
  ASSERT_EQ(Read(c161, Numbers({1, 3, 1, 1, 2, 5, 6, 7}) + "}\n" + Numbers({-1}), 161), 0);
  EXPECT_EQ(StepsOf(c161)->flag, 0);
  EXPECT_EQ(StepsOf(c161)->answers, 2);
  EXPECT_EQ(StepsOf(c161)->words, (std::vector<int32_t>{5, 6, 7}));
}

TEST_F(StepHistoryTest, OldPathsWithoutTypeCodesAreWidened) {
  // count 4: 2 * 4 - 1 words; indexes up to the first negative, then the range words.
  ObjHandle c = NewConclusion();
  ASSERT_EQ(Read(c, Numbers({1, 4, 1, 0, 0, 1, -1, 65535, 65535}) + "}\n" + Numbers({-1}), 161), 0);
  // Each index gains a leading -1 in place of the unknown type code: 1 becomes -1, 1 and the
  // closing -1 becomes -1, -1. The two range words follow unchanged, and a 0 fills up to seven
  // words.
  EXPECT_EQ(StepsOf(c)->words, (std::vector<int32_t>{-1, 1, -1, -1, 65535, 65535, 0}));
}

// A current record holds operation, count, autoSimplify, autoCasing, answers, the counted words
// and the flag. Each case breaks one part of this. The large counts must be refused by comparing
// them with the data present, before any memory is reserved for them.
TEST_F(StepHistoryTest, MalformedRecordsRaise617) {
  const std::string end = Numbers({-1});
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no end mark", Numbers({1, 0, 1, 0, 0, 0}) + "}\n"},
      {"count past the data", Numbers({1, 5, 1, 0, 0, 1, 2}) + "}\n" + end},
      {"count 255 with three words", Numbers({1, 255, 1, 0, 0, 1, 2, 3}) + "}\n" + end},
      {"count 256 truncated", Numbers({1, 256, 1, 0, 0}) + "}\n" + end},
      {"count 2^31-1", Numbers({1, 2147483647, 1, 0, 0}) + "}\n" + end},
      {"negative count", Numbers({1, -5, 1, 0, 0}) + "}\n" + end},
      {"setting out of range", Numbers({1, 0, 300, 0, 0, 0}) + "}\n" + end},
      {"missing flag", Numbers({1, 1, 1, 0, 0, 9}) + "}\n" + end},
      {"truncated number", std::string("d")},
      {"line end inside a step", Numbers({1, 2, 1, 0, 0, 1}) + "\n" + end},
  };
  for (const Case& c : cases) {
    // A new conclusion for each case keeps steps from a failed read out of the next one.
    ObjHandle conclusion = NewConclusion();
    EXPECT_EQ(Read(conclusion, c.text, kCurrentStepVersion), kErrDataError) << c.what;
  }
}

// Old records need the same bound, the more so as doubling 2147483647 would overflow. A count of 0
// is valid, though, and gives a step without words.
TEST_F(StepHistoryTest, OldFormatCountsAreBounded) {
  ObjHandle c = NewConclusion();
  EXPECT_EQ(Read(c, Numbers({1, 2147483647, 1}) + "}\n" + Numbers({-1}), 160), kErrDataError);
  ObjHandle d = NewConclusion();
  EXPECT_EQ(Read(d, Numbers({1, 0, 1}) + "}\n" + Numbers({-1}), 160), 0);
  EXPECT_EQ(StepCount(d), 1);
}

TEST_F(StepHistoryTest, RandomAndTruncatedRecordsNeverCrash) {
  ObjHandle c = NewConclusion();
  StepNode* node = NewStepNode(1, 1, 1, nullptr, 0);
  node->words = {0x3D02, 1, 0x2B02, -1, 0xFFFF, 0xFFFF};
  AppendStep(c, node);
  AppendStep(c, NewStepNode(256, 0, 0, nullptr, 0));
  std::string valid = Written(c);
  // The fixed seed makes every run try the same texts, so a failure can be repeated.
  std::mt19937 random(20261214);
  const std::string alphabet = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`bcdef}\n";
  for (int round = 0; round < 400; ++round) {
    // The + 1 lets the cut fall at the very end, which leaves the record whole.
    std::string text = valid.substr(0, random() % (valid.size() + 1));
    // Even rounds only cut the record short; odd rounds also replace about one character in eight.
    if (round % 2) {
      for (char& ch : text)
        if (random() % 8 == 0) ch = alphabet[random() % alphabet.size()];
    }
    for (int version : {160, 161, 162}) {
      ObjHandle target = NewConclusion();
      int failure = Read(target, text, version);
      // Damage may happen to leave a readable record, so success is allowed; any other error id is
      // not.
      EXPECT_TRUE(failure == 0 || failure == kErrDataError) << failure;
    }
  }
}

}  // namespace
}  // namespace zv::test
