/*
 * Checks the value stack used by calculations: what a push stores, what a pop converts or refuses,
 * and what a failed call leaves behind. An entry is a four-byte header followed by its data, and
 * index 0 is the top one. Calls within a test share one stack, so it is reset where leftover
 * entries would disturb the next check. Refusals come back from FailureOf as error ids, while
 * popping an empty stack ends the process instead.
 */
#include "numeric/value_stack.h"

#include <cmath>
#include <limits>

#include "base/float_values.h"
#include "numeric_fixture.h"

namespace zv::test {
namespace {

using ValueStackTest = NumericTest;

// Sizes are header plus data: 4 + 4 for an int, 4 + 8 for a real, 4 + 16 for a complex, and 4 + 9
// * 8 = 76 for the 3 by 3 real matrix.
TEST_F(ValueStackTest, EntrySizesFollowTheHeaderAndPaddedData) {
  PushInt(1);
  EXPECT_EQ(StackTopSize(), 8u);
  PushReal(1);
  EXPECT_EQ(StackTopSize(), 12u);
  PushComplex(1, 2);
  EXPECT_EQ(StackTopSize(), 20u);
  PushMatrix(kRealElement, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(StackTopSize(), 76u);
  PushMatrix(kIntElement, 1, 3, {1, 2, 3});
  EXPECT_EQ(StackTopSize(), 16u);
  EXPECT_EQ(StackEntryCount(), 5);
  ResetValueStack();
  EXPECT_TRUE(ValueStackIsEmpty());
}

TEST_F(ValueStackTest, PushComplexWithoutImaginaryPartStoresAReal) {
  PushComplex(3, 0);
  EXPECT_EQ(StackTopType(), kRealElement);
  Complex z = PopComplex();
  EXPECT_EQ(z.re, 3);
  EXPECT_EQ(z.im, 0);
  // An undefined imaginary part leaves the undefined real, never the bare real part.
  PushComplex(3, NotANumber);
  EXPECT_EQ(StackTopType(), kRealElement);
  EXPECT_TRUE(std::isnan(PopReal()));
  EXPECT_TRUE(ValueStackIsEmpty());
}

// The limits differ by entry type: a real must lie strictly between -2147483648 and 2147483647 to
// convert, while an int entry holding INT32_MIN comes back unchanged. A complex value gives its
// rounded real part, so 2.6 + 5i yields 3.
TEST_F(ValueStackTest, PopIntRoundsHalvesUpAndRejectsWhatDoesNotFit) {
  struct Case {
    Value value;
    int expected;  // or 0 with `fails`
    bool fails;
  };
  const Case cases[] = {
      {Real(2.5), 3, false},
      {Real(-2.5), -2, false},
      {Real(2147483646.4), 2147483646, false},
      {Real(2147483647.0), 0, true},
      {Real(-2147483647.0), -2147483647, false},
      {Real(-2147483648.0), 0, true},
      {Real(NotANumber), 0, true},
      {Real(PlusInfinity), 0, true},
      {Real(MinusInfinity), 0, true},
      {Real(1e300), 0, true},
      {Cx(2.6, 5), 3, false},
      {Int(INT32_MIN), INT32_MIN, false},
  };
  for (const Case& c : cases) {
    int32_t got = 0;
    Push(c.value);
    int id = FailureOf([&] { got = PopInt(); });
    EXPECT_EQ(id, c.fails ? kErrTooLargeOrStrange : 0) << c.value.re;
    if (!c.fails) {
      EXPECT_EQ(got, c.expected) << c.value.re;
    }
    // A refused pop may leave its entry behind, so each case starts again from an empty stack.
    ResetValueStack();
  }
  PushMatrix(kIntElement, 1, 2, {1, 2});
  EXPECT_EQ(FailureOf([] { PopInt(); }), kErrTooLargeOrStrange);
}

TEST_F(ValueStackTest, PopRealKeepsOnlyNegligibleImaginaryParts) {
  struct Case {
    Value value;
    double expected;
  };
  const Case cases[] = {
      {Cx(1, 1e-18), 1},          {Cx(1, 1e-16), NotANumber}, {Cx(0, 1), NotANumber},
      {Cx(0, 0), 0},              {Cx(NotANumber, 1), NotANumber},
      {Int(-7), -7},              {Real(PlusInfinity), PlusInfinity},
  };
  for (const Case& c : cases) {
    Push(c.value);
    // The tolerance is 0, so values must match exactly; Near also has to accept NaN against an
    // expected NaN.
    EXPECT_TRUE(Near(PopReal(), c.expected, 0)) << c.value.re << " " << c.value.im;
  }
  // Unlike PopInt, which refuses a matrix with an error, PopReal takes it off and answers NaN.
  PushMatrix(kRealElement, 2, 2, {1, 2, 3, 4});
  EXPECT_TRUE(std::isnan(PopReal()));
  EXPECT_TRUE(ValueStackIsEmpty());
  PushValue({'9', 0, 0, 0}, 4, nullptr);
  EXPECT_EQ(FailureOf([] { PopReal(); }), kErrNotNumeric);
}

TEST_F(ValueStackTest, PopVectorsAcceptEitherOrientationAndRejectOtherShapes) {
  double x = 0, y = 0, z = 0;
  PushMatrix(kIntElement, 2, 1, {4, 5});
  Pop2Vector(x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  // The test is made per element: 1e-20 is negligible, so x is 1, while the imaginary part 3 makes
  // only y undefined.
  PushMatrix(kComplexElement, 1, 2, {1, 2}, {1e-20, 3});
  Pop2Vector(x, y);
  EXPECT_EQ(x, 1);
  EXPECT_TRUE(std::isnan(y));
  // An undefined scalar stands for a wholly undefined vector, whereas the ordinary scalar 5 below
  // is an error.
  PushReal(NotANumber);
  Pop2Vector(x, y);
  EXPECT_TRUE(std::isnan(x) && std::isnan(y));

  PushReal(5);
  EXPECT_EQ(FailureOf([&] { Pop2Vector(x, y); }), kErrVectorOf2Expected);
  EXPECT_TRUE(ValueStackIsEmpty());  // the scalar was taken
  PushMatrix(kRealElement, 2, 2, {1, 2, 3, 4});
  EXPECT_EQ(FailureOf([&] { Pop2Vector(x, y); }), kErrVectorOf2Expected);
  EXPECT_EQ(StackEntryCount(), 1);  // a matrix stays
  ResetValueStack();

  PushMatrix(kRealElement, 1, 3, {1, 2, 3});
  Pop3Vector(x, y, z);
  EXPECT_EQ(z, 3);
  Push2Vector(1, 2);
  EXPECT_EQ(FailureOf([&] { Pop3Vector(x, y, z); }), kErrVectorOf3Expected);
}

TEST_F(ValueStackTest, TheBufferHoldsA43By43RealMatrixButNot44By44) {
  std::vector<double> data(44 * 44, 1.0);
  // 43 * 43 * 8 + 4 = 14796 bytes fit; 44 * 44 * 8 + 4 = 15492 do not.
  PushValue({kRealElement, 43, 43, 0}, 43 * 43 * 8, data.data());
  EXPECT_EQ(StackTopSize(), 14796u);
  ResetValueStack();
  // The 7 lies under the refused push to show that a failure neither moves the stack pointer nor
  // damages existing entries.
  PushInt(7);
  size_t before = SaveStackPointer();
  EXPECT_EQ(FailureOf([&] { PushValue({kRealElement, 44, 44, 0}, 44 * 44 * 8, data.data()); }),
            kErrOutOfCalcSpace);
  EXPECT_EQ(SaveStackPointer(), before);
  EXPECT_EQ(PopInt(), 7);
}

TEST_F(ValueStackTest, PushingWithoutABufferRaisesOutOfSpace) {
  FreeValueStack();
  EXPECT_EQ(FailureOf([] { PushInt(1); }), kErrOutOfCalcSpace);
}

TEST_F(ValueStackTest, ReorderingMovesEntriesByteForByte) {
  PushInt(1);
  PushComplex(0, 2);
  // The bytes are copied out before the swap, because the entries differ in size (8 and 20) and
  // both change place.
  std::vector<uint8_t> intBytes(StackEntryAt(1), StackEntryAt(1) + 8);
  std::vector<uint8_t> cxBytes(StackEntryAt(0), StackEntryAt(0) + 20);
  SwapStackTop();
  EXPECT_EQ(std::vector<uint8_t>(StackEntryAt(0), StackEntryAt(0) + 8), intBytes);
  EXPECT_EQ(std::vector<uint8_t>(StackEntryAt(1), StackEntryAt(1) + 20), cxBytes);
  EXPECT_EQ(StackEntryCount(), 2);

  // [1, 2, 3, 4] top last: drop the two under the top one.
  ResetValueStack();
  for (int v : {1, 2, 3, 4}) PushInt(v);
  DropStackValues(1, 2);
  EXPECT_EQ(PopInt(), 4);
  EXPECT_EQ(PopInt(), 1);
  PushInt(5);
  PushReal(6.5);
  // Copies the 5 from under 6.5, giving 5, 6.5, 5; the duplicate then makes 5, 6.5, 5, 5, top
  // last.
  PushSecondEntry();
  DupStackTop();
  EXPECT_EQ(PopInt(), 5);
  EXPECT_EQ(PopInt(), 5);
  EXPECT_EQ(PopReal(), 6.5);
}

TEST_F(ValueStackTest, InspectionSeesTypesAndVectorShapes) {
  PushInt(1);
  PushInt(2);
  EXPECT_TRUE(TopTwoAreInts());
  PushReal(1);
  EXPECT_FALSE(TopTwoAreInts());
  // The top two are now the int 2 and the real 1, so an int counts as a real scalar here.
  EXPECT_TRUE(TopTwoAreRealScalars());
  PushComplex(1, 1);
  EXPECT_FALSE(TopTwoAreRealScalars());
  PushMatrix(kRealElement, 3, 1, {1, 2, 3});
  EXPECT_TRUE(IsStackTop3Vector());
  EXPECT_FALSE(IsStackTop2Vector());
  EXPECT_FALSE(IsStackTopScalar());
  PushValue({kRealElement, 2, 0, 0}, 16, nullptr);  // a single dimension byte
  EXPECT_TRUE(IsStackTop2Vector());
  // A vector has no scalar value, so the entry becomes a real NaN.
  ScalarizeStackTop();
  EXPECT_TRUE(IsStackTopScalar());
  EXPECT_TRUE(std::isnan(PopReal()));
}

TEST_F(ValueStackTest, PoppingAnEmptyStackIsAnInternalError) {
  EXPECT_THROW(PopBytes(), ProcessExit);
  ASSERT_FALSE(host.boxes.empty());
  EXPECT_EQ(host.boxes.back().text, "PopBytes Overflow");
}

TEST_F(ValueStackTest, PushWideIntTurnsValuesBeyond32BitsIntoReals) {
  PushWideInt(INT32_MIN);
  EXPECT_EQ(StackTopType(), kIntElement);
  // Widened before adding, since INT32_MAX + 1 would overflow an int; a double holds the resulting
  // 2147483648 exactly.
  PushWideInt(int64_t{INT32_MAX} + 1);
  EXPECT_EQ(StackTopType(), kRealElement);
  EXPECT_EQ(PopReal(), 2147483648.0);
}

}  // namespace
}  // namespace zv::test
