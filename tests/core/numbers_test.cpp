/*
 * Checks how numbers are built as object trees and how their values are read back. The
 * constructors pick the shape: an integer or real atom for the magnitude, a negation around it for
 * a negative value, and a sum or product with 'i for complex values. The value getters and the
 * predicates then work on these trees. Results are compared as the prefix text that Describe
 * produces.
 */
#include <cmath>
#include <limits>

#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::Describe;
using test::ObjectTest;

using NumbersTest = ObjectTest;

// 2.0000000000000004 is the next double above 2 and becomes the integer 2. A whole number whose
// magnitude exceeds 2147483647 stays a real, so -2147483648 is a negated real while 2147483647 is
// an integer. Negative zero loses its sign, and 1e-300 is not taken for zero.
TEST_F(NumbersTest, NewRealSnapsNearIntegersOnly) {
  struct Case {
    double x;
    const char* result;
  } cases[] = {
      {2.0000000000000004, "i2"},
      {2.5, "r2.5"},
      {-3.0, "-(i3)"},
      {0.0, "i0"},
      {-0.0, "i0"},
      {1e10, "r10000000000"},
      {-2147483648.0, "-(r2147483648)"},
      {2147483647.0, "i2147483647"},
      {1e-300, "r1e-300"},
      {-0.25, "-(r0.25)"},
      {PlusInfinity, "'\xA5"},
      {MinusInfinity, "-('\xA5)"},
      {NotANumber, "?"},
  };
  for (const Case& c : cases) {
    ObjHandle obj = NewReal(c.x);
    EXPECT_EQ(Describe(obj), c.result) << c.x;
    DisposeObj(obj);
  }
}

// The magnitude of the smallest int32_t, 2147483648, does not fit in an int32_t, so that one case
// needs a real under the negation.
TEST_F(NumbersTest, NewIntKeepsMagnitudesNonNegative) {
  struct Case {
    int32_t n;
    const char* result;
  } cases[] = {{0, "i0"},
               {7, "i7"},
               {-7, "-(i7)"},
               {std::numeric_limits<int32_t>::max(), "i2147483647"},
               {std::numeric_limits<int32_t>::min(), "-(r2147483648)"}};
  for (const Case& c : cases) {
    ObjHandle obj = NewInt(c.n);
    EXPECT_EQ(Describe(obj), c.result) << c.n;
    DisposeObj(obj);
  }
}

// A part of 1e-20 beside 3 or -1.5 is dropped just like a zero part. With both parts zero the
// result is still a number, i0. The sign of an imaginary part goes on the factor, inside the
// product.
TEST_F(NumbersTest, NewComplexDropsNegligibleParts) {
  struct Case {
    double re, im;
    const char* result;
  } cases[] = {{0, 2, "*(i2,'i)"},
               {3, 1e-20, "i3"},
               {0, 0, "i0"},
               {1e-20, -1.5, "*(-(r1.5),'i)"},
               {1, 2, "+(i1,*(i2,'i))"}};
  for (const Case& c : cases) {
    ObjHandle obj = NewComplex(c.re, c.im);
    EXPECT_EQ(Describe(obj), c.result) << c.re << " " << c.im;
    DisposeObj(obj);
  }
}

TEST_F(NumbersTest, AtomConstructors) {
  // The two arrays run in parallel, so an entry added to one needs its counterpart at the same
  // place in the other. The long name is cut to 31 characters.
  ObjHandle atoms[] = {NewZero(),     NewOne(),          NewMinusOne(),
                       NewTwo(),      NewThree(),        NewQuestion(),
                       NewWildcard('k'), NewName("a very long name that will be cut here"),
                       NewNumberText("1.5\x90" "3")};
  // The hex escape ends before the 3: a literal of its own.
  const std::string numberText = std::string("n1.5\x90") + "3";
  // The last entry points into numberText, which therefore has to stay alive and unchanged until
  // the loop ends.
  const char* expected[] = {"i0", "i1", "-(i1)", "i2", "i3", "?", "`k",
                            "'a very long name that will be c", numberText.c_str()};
  for (size_t i = 0; i < std::size(atoms); ++i) {
    EXPECT_EQ(Describe(atoms[i]), expected[i]);
    DisposeObj(atoms[i]);
  }
}

TEST_F(NumbersTest, ValuesOfNumbers) {
  // 1.5 with exponent 2 is 150, and the negation around it makes -150.
  ObjHandle negText = NewNegation(NewNumberText("1.5\x90" "2"));
  ObjHandle bigText = NewNumberText("9\x90" "20");
  // The two negations cancel out, leaving 2147483648, one more than an int32_t holds, so the
  // integer value stops at 2147483647.
  ObjHandle minText = NewNegation(NewNegation(NewNumberText("2147483648")));
  ObjHandle infinity = NewInfinity();
  EXPECT_EQ(GetRealValue(negText), -150.0);
  EXPECT_EQ(GetIntValue(negText), -150);
  EXPECT_EQ(GetIntValue(bigText), std::numeric_limits<int32_t>::max());  // saturated
  EXPECT_EQ(GetIntValue(minText), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(GetRealValue(infinity), PlusInfinity);
  for (ObjHandle obj : {negText, bigText, minText, infinity}) DisposeObj(obj);
}

TEST_F(NumbersTest, ValueOfANonConstantRaises651ShowingIt) {
  ObjHandle name = NewName("x");
  EXPECT_EQ(RunGuarded([&] { GetRealValue(name); }), kErrNotAConstant);
  // The alert refers to the very handle that was passed in, not to a copy of it.
  EXPECT_EQ(AlertObj(), name);
  EXPECT_EQ(RunGuarded([&] { GetIntValue(name); }), kErrNotAConstant);
  // The alert still refers to name, so it is cleared before that record is disposed of.
  SetAlertObj(kNoObj);
  DisposeObj(name);
}

TEST_F(NumbersTest, NumberTests) {
  // The flags follow the order of the checks in the loop. -1 is a signed integer but not an
  // integer atom, since its root is a negation; the text 42 is the reverse. Zero is recognized
  // through two negations, and a quotient counts as a numeric fraction only when both sides are
  // numbers.
  struct Case {
    ObjHandle obj;
    bool one, minusOne, two, zero, integerAtom, signedInt, signedReal, fraction;
  } cases[] = {
      {NewInt(1), true, false, false, false, true, true, false, true},
      {NewReal(1.5), false, false, false, false, false, false, true, true},
      {NewInt(-1), false, true, false, false, false, true, false, true},
      {NewNegation(NewNegation(NewInt(0))), false, false, false, true, false, false, false, true},
      {NewNumberText("42"), false, false, false, false, true, false, false, true},
      {NewQuotient(NewInt(2), NewNegation(NewReal(2.5))), false, false, false, false, false, false,
       false, true},
      {NewQuotient(NewInt(2), NewName("x")), false, false, false, false, false, false, false,
       false},
      {NewInt(2), false, false, true, false, true, true, false, true},
  };
  for (const Case& c : cases) {
    // The rows have no names, so a failure is reported together with the tree it concerns.
    SCOPED_TRACE(Describe(c.obj));
    EXPECT_EQ(IsOne(c.obj), c.one);
    EXPECT_EQ(IsMinusOne(c.obj), c.minusOne);
    EXPECT_EQ(IsTwo(c.obj), c.two);
    EXPECT_EQ(IsZero(c.obj), c.zero);
    EXPECT_EQ(IsIntegerAtom(c.obj), c.integerAtom);
    EXPECT_EQ(IsSignedInt(c.obj), c.signedInt);
    EXPECT_EQ(IsSignedReal(c.obj), c.signedReal);
    EXPECT_EQ(IsNumericFraction(c.obj), c.fraction);
    DisposeObj(c.obj);
  }
}

// In C++ converting a double that is not-a-number or out of range to an integer is undefined. Such
// input must therefore give 0 or the nearest limit, while values in range are cut toward zero, as
// -2.9 is to -2.
TEST_F(NumbersTest, SaturatedIntHasNoUndefinedConversions) {
  EXPECT_EQ(SaturatedInt(1e300), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SaturatedInt(-1e300), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(SaturatedInt(NotANumber), 0);
  EXPECT_EQ(SaturatedInt(-2.9), -2);
}

}  // namespace
}  // namespace zv
