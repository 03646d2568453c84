/*
 * Checks the conversion between real values and number text in both directions. Values are
 * formatted under the current display digits, text is parsed back, and records are retyped in
 * place between integer, real and text. The last part follows a selection when the shown text of a
 * real is replaced by a longer one. In the tables \x90 is the exponent mark, \xB0 is infinity and
 * ? is not-a-number.
 */
#include <cmath>
#include <string>

#include "base/float_values.h"
#include "core/child_ops.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::Describe;
using test::ObjectTest;

class NumberTextTest : public ObjectTest {
 protected:
  // The digit count is global state that outlives a test, so it goes back to 15 here; otherwise a
  // later test would format with the count left by an earlier one.
  void TearDown() override {
    SetDisplayDigits(15);
    ObjectTest::TearDown();
  }
  // FormatReal writes terminated text into the caller's buffer, which must hold kNumberBufferSize
  // characters. The returned string copies it before the local buffer goes away.
  static std::string Format(double x, bool keepE, int mode) {
    char buffer[kNumberBufferSize];
    FormatReal(x, buffer, keepE, mode);
    return buffer;
  }
};

// Mode 0 rounds to the display digits, so 2/3 at 6 digits gives 0.666667. Mode 1 writes up to 17
// significant digits, which turns 0.1 into 0.10000000000000001, while mode 2 gives 0.1. keepE
// selects a plain e instead of the \x90 mark.
TEST_F(NumberTextTest, FormatRealModesAndExponentMark) {
  // A hex escape takes in every hex digit after it, so the mark and the digits that follow must be
  // separate literals.
  struct Case {
    double x;
    bool keepE;
    int mode;
    int digits;
    const char* text;
  } cases[] = {
      {1e20, false, 1, 15, "1\x90" "20"},
      {1.5e-7, true, 1, 15, "1.4999999999999999e-7"},
      {1.5e-7, false, 2, 15, "1.5\x90-7"},
      {1e100, true, 2, 15, "1e100"},
      {0.1, false, 1, 15, "0.10000000000000001"},
      {0.1, false, 2, 15, "0.1"},
      {2.0 / 3.0, false, 0, 6, "0.666667"},
      {-1234567.0, false, 0, 3, "-1.23\x90" "6"},
      {99.9999999999999, false, 0, 15, "100"},  // 15 digits all nines: 14 digits
      {99.9999999999999, false, 0, 14, "100"},
      {99.9999999999999, false, 1, 15, "99.999999999999901"},
      // Nines that are the number itself are written as they are, never rounded up.
      {999999999999999.0, true, 1, 15, "999999999999999"},
      {NotANumber, false, 1, 15, "?"},
      {PlusInfinity, false, 0, 15, "\xB0"},
      {MinusInfinity, false, 2, 15, "-\xB0"},
  };
  for (const Case& c : cases) {
    SetDisplayDigits(c.digits);
    EXPECT_EQ(Format(c.x, c.keepE, c.mode), c.text) << c.x << " mode " << c.mode;
  }
}

// A mark without digits after it is ignored, text without a number reads as 0, overflow gives a
// signed infinity and underflow gives 0. For the 40-digit text the expected value consists of its
// first 31 digits.
TEST_F(NumberTextTest, ParseNumberText) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {".5", 0.5},          {"12e", 12},         {"12e-", 12},       {"12\x90", 12},
      {"abc", 0},           {"", 0},             {"1.5\x90" "3", 1500}, {"2\x90-2", 0.02},
      {"+7", 7},            {"1e999", PlusInfinity}, {"-1e999", MinusInfinity}, {"1e-999", 0},
      {"\xB0", PlusInfinity}, {"-\xB0", MinusInfinity},
      {"1234567890123456789012345678901234567890", 1234567890123456789012345678901.0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberText(c.text), c.value) << c.text;
  // Not-a-number is unequal even to itself, so this case cannot go through the EXPECT_EQ of the
  // table.
  EXPECT_TRUE(IsNaNValue(ParseNumberText("?")));
}

TEST_F(NumberTextTest, FormattedRealsReadBack) {
  // Seventeen significant digits identify a double exactly, so the comparison needs no tolerance.
  for (double x : {0.1, 1e-300, 123456.789, 6.02214076e23, 2.0 / 3.0}) {
    EXPECT_EQ(ParseNumberText(Format(x, false, 1).c_str()), x) << x;
  }
}

// Up to nine digits become an integer. Ten become a real, even where the value, such as
// 1234567890, would fit in 32 bits.
TEST_F(NumberTextTest, ConvertNumberTextByShape) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {{"123456789", "i123456789"}, {"1234567890", "r1234567890"},
               {"2.5", "r2.5"},             {"1\x90" "3", "r1000"},
               {"?", "n?"},                 {"\xB0", "n\xB0"}};
  for (const Case& c : cases) {
    ObjHandle obj = NewNumberText(c.text);
    ConvertNumberText(obj);
    EXPECT_EQ(Describe(obj), c.result) << c.text;
    DisposeObj(obj);
  }
}

TEST_F(NumberTextTest, IntegersAndRealsBecomeText) {
  ObjHandle n = NewInt(2147483647);
  EXPECT_EQ(IntToNumberText(n), 'n');
  EXPECT_EQ(Describe(n), "n2147483647");
  // The record must also have the size of a text record after the change, not just the new type
  // letter.
  EXPECT_EQ(GetHandleSize(n), kObjHeaderSize + kObjTextSize);
  DisposeObj(n);

  ObjHandle r = NewReal(0.1);
  EXPECT_EQ(RealToNumberText(r, nullptr), 'n');
  EXPECT_EQ(Describe(r), "n0.1");
  DisposeObj(r);
}

TEST_F(NumberTextTest, RealToNumberTextCarriesASelectedRunOver) {
  // Shown with 6 digits "3.14159"; the new text has 14: "3.1415926535898".
  SetDisplayDigits(6);
  ObjHandle r = NewReal(3.14159265358979);
  // A character range packs its start in the high 16 bits and its end in the low 16. The end, 7,
  // is the length of the shown text, so it has to become 15, the length of the new text.
  int32_t range = (2 << 16) | 7;  // "14159", through the end of the shown text
  RealToNumberText(r, &range);
  EXPECT_EQ(Describe(r), "n3.1415926535898");
  EXPECT_EQ(range >> 16, 2);
  EXPECT_EQ(range & 0xFFFF, 15);
  DisposeObj(r);

  // Shown with an exponent, new text without one: the mark and "0000" are added.
  SetDisplayDigits(2);
  ObjHandle big = NewReal(123456.5);
  int32_t whole = -1;
  RealToNumberText(big, &whole);
  EXPECT_EQ(Describe(big), "n123456.5\x90" "0000");
  EXPECT_EQ(whole, -1);  // not a character range: untouched
  DisposeObj(big);
}

// In the first row offset 5 is one short of the shown length 6, so it maps to 9 - 1 = 8. A mark or
// point position of -1 means there is none.
TEST_F(NumberTextTest, RemapTextOffset) {
  struct Case {
    int offset, shownMark, shownLength, newLength, shownDot, newDot, result;
  } cases[] = {
      {5, 3, 6, 9, 1, 1, 8},    // past the mark: same distance from the end
      {6, -1, 6, 9, 1, 1, 9},   // at the end
      {3, -1, 6, 9, 1, 1, 3},   // past both points: left one, right again
      {3, -1, 6, 9, 1, 4, 2},   // past the shown point, before the new one
      {3, -1, 6, 9, -1, 1, 4},  // past the new point only
      {1, -1, 6, 9, 1, 1, 1},   // before both
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemapTextOffset(c.offset, c.shownMark, c.shownLength, c.newLength, c.shownDot,
                              c.newDot),
              c.result);
}

// The nines test skips the sign, the point and the exponent: the 5 in 9.99e5 does not count.
TEST_F(NumberTextTest, TextTests) {
  EXPECT_TRUE(IsAllNines("9.99e5"));
  EXPECT_TRUE(IsAllNines("-99.9"));
  EXPECT_FALSE(IsAllNines("9.98"));
  EXPECT_TRUE(IsShortIntegerText("123456789"));
  EXPECT_FALSE(IsShortIntegerText("1234567890"));
  EXPECT_FALSE(IsShortIntegerText("12.5"));
  EXPECT_FALSE(IsShortIntegerText(""));
}

}  // namespace
}  // namespace zv
