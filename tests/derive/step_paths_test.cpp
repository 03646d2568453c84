// Recorded paths found again after the expression changed shape: remapped indexes with their
// mismatch score, or 746 once the path cannot be followed; counts from hostile files never trap.
#include <gtest/gtest.h>

#include <vector>

#include "base/errors.h"
#include "derive/conclusions.h"
#include "derive/step_paths.h"
#include "derive/step_words.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

class StepPathsTest : public DeriveTest {
 protected:
  // Decodes words against a conclusion holding text; the failure id (0 when found).
  int Decode(const char* text, const std::vector<int32_t>& words, DecodedSelection& out) {
    ObjHandle c = Assume(text);
    txconc(c, kNoObj);
    return RunGuarded([&] { DecodeStepPath(c, words, 0, out); });
  }
  // The path words of the child `index` of the right side of text.
  std::vector<int32_t> PathToRhsChild(const char* text, int index) {
    ObjHandle a = Assume(text);
    RememberSelPath(a, ChildAt(Rhs(a), index), -1);
    return TakeRemembered();
  }
};

constexpr int32_t Code(char type, int count) { return type * 256 + count; }

TEST_F(StepPathsTest, PathWordsNameEachLevel) {
  EXPECT_EQ(PathToRhsChild("y=a+b", 1),
            (std::vector<int32_t>{Code('=', 2), 1, Code('+', 2), 1, Code('v', 0), -1, 0xFFFF,
                                  0xFFFF}));
}

TEST_F(StepPathsTest, SumThatGainedANumberAtItsEndKeepsTheIndex) {
  std::vector<int32_t> words = PathToRhsChild("y=a+b", 1);
  DecodedSelection out;
  ASSERT_EQ(Decode("y=a+b+3", words, out), 0);
  EXPECT_EQ(Print(out.object), "b");
  EXPECT_EQ(PathMismatch(), 2);
}

TEST_F(StepPathsTest, ProductThatGainedALeadingNumberShiftsTheIndex) {
  std::vector<int32_t> words = PathToRhsChild("y=a*b", 1);
  DecodedSelection out;
  ASSERT_EQ(Decode("y=3*a*b", words, out), 0);
  EXPECT_EQ(Print(out.object), "b");
}

TEST_F(StepPathsTest, PathsThatNoLongerFitGive746) {
  std::vector<int32_t> words = PathToRhsChild("y=a+b", 1);
  DecodedSelection out;
  // Small changes cost a little: the path still ends on the name.
  ASSERT_EQ(Decode("y", words, out), 0);
  EXPECT_EQ(PathMismatch(), 16);
  // A term that is gone: the remapped index falls past the end.
  std::vector<int32_t> third = PathToRhsChild("y=a+b+c", 2);
  EXPECT_EQ(Decode("y=a+b", third, out), kErrSelectionGone);
  std::vector<int32_t> deep{Code('=', 2), 1, Code('^', 2), 1, Code('^', 2), 1, Code('^', 2), 1,
                            Code('^', 2), -1, 0xFFFF, 0xFFFF};
  EXPECT_EQ(Decode("y=a*b*c*d*e", deep, out), kErrSelectionGone);
}

TEST_F(StepPathsTest, HostileCountsAndIndexesNeverTrap) {
  DecodedSelection out;
  struct Case {
    const char* what;
    std::vector<int32_t> words;
  } cases[] = {
      {"count 0", {Code('=', 2), 1, Code('+', 0), 1, Code('v', 0), -1, 0xFFFF, 0xFFFF}},
      {"index 2^31-1", {Code('=', 2), 2147483647, Code('v', 0), -1, 0xFFFF, 0xFFFF}},
      {"negative code", {-5, 1, 0, 0}},
      {"truncated", {Code('=', 2), 1}},
      {"empty", {}},
      {"run past the end", {Code('=', 2), 1, Code('+', 3), -1, 0, 0x7FFF}},
      {"run with count 0", {Code('=', 2), 1, Code('+', 0), -1, 0, 1}},
  };
  for (const Case& c : cases) {
    int failure = Decode("y=a+b+c", c.words, out);
    EXPECT_EQ(failure, kErrSelectionGone) << c.what;
  }
  // A count of 255 for a sum of 3 rescales index 200 to 2 (the last term).
  std::vector<int32_t> rescaled{Code('=', 2), 1, Code('+', 255), 200, Code('v', 0), -1, 0xFFFF,
                                0xFFFF};
  ASSERT_EQ(Decode("y=a+b+c", rescaled, out), 0);
  EXPECT_EQ(Print(out.object), "c");
}

TEST_F(StepPathsTest, RunOfASumIsRescaledToItsNewLength) {
  // The run 1..2 of a sum of 2 terms, now of 4.
  std::vector<int32_t> words{Code('=', 2), 1, Code('+', 2), -1, 1, 2};
  DecodedSelection out;
  ASSERT_EQ(Decode("y=a+b+c+d", words, out), 0);
  EXPECT_EQ(out.range, (2 << 16) | 4);
}

TEST_F(StepPathsTest, CountsAreComparedModulo256) {
  // A sum of 256 terms records its count as 0; the same sum matches without remapping.
  std::string text = "y=a";
  for (int i = 1; i < 256; ++i) text += "+a";
  std::vector<int32_t> words{Code('=', 2), 1, Code('+', 0), -1, 0xFFFF, 0xFFFF};
  DecodedSelection out;
  ASSERT_EQ(Decode(text.c_str(), words, out), 0);
  EXPECT_EQ(PathMismatch(), 0);
}

}  // namespace
}  // namespace zv::test
