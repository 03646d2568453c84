/*
 * Checks the integer and fraction helpers at the edges of int32_t. A fraction is brought to lowest
 * terms with its sign on the numerator, and a zero denominator is an accepted value rather than an
 * error. Operations whose result may not fit return false, so the tables pair an expected flag
 * with an expected value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/constructors.h"
#include "core/rationals.h"

namespace zv {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The result is 64 bits wide because the divisor of kMin and kMin is 2^31, one more than int32_t
// holds.
TEST(RationalsTest, Gcd) {
  struct Case {
    int32_t a, b;
    int64_t gcd;
  } cases[] = {{12, -18, 6}, {5, 0, 0}, {0, -7, 7}, {0, 0, 0}, {-9, -6, 3},
               {kMin, kMin, 2147483648LL}, {kMin, 6, 2}, {kMax, kMin, 1},
               {48, 180, 12}, {-96, 1 << 20, 32}, {kMax, kMax, kMax}, {7, 1, 1}, {1 << 30, kMin, 1 << 30}};
  for (const Case& c : cases) EXPECT_EQ(Gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

TEST(RationalsTest, Normalize) {
  struct Case {
    Rational in;
    bool ok;
    Rational out;
  } cases[] = {
      {{3, -6}, true, {-1, 2}},   {{-5, 0}, true, {-1, 0}}, {{7, 0}, true, {1, 0}},
      {{0, 0}, true, {0, 0}},     {{0, -4}, true, {0, 1}},  {{kMin, kMin}, true, {1, 1}},
      {{kMin, -1}, false, {kMin, -1}},  // 2147483648 does not fit: reported, r kept
  };
  for (const Case& c : cases) {
    Rational r = c.in;
    EXPECT_EQ(NormalizeRational(r), c.ok) << c.in.num << "/" << c.in.den;
    EXPECT_EQ(r, c.out) << c.in.num << "/" << c.in.den;
  }
}

TEST(RationalsTest, MakeRationalMovesTheSign) {
  Rational r;
  // The denominator comes first: -4 and 6 mean 6/-4, which becomes -6/4, with the sign moved but
  // nothing reduced.
  EXPECT_TRUE(MakeRational(-4, 6, r));
  EXPECT_EQ(r, (Rational{-6, 4}));
  EXPECT_EQ(IntToRational(-3), (Rational{-3, 1}));
  EXPECT_FALSE(MakeRational(kMin, 1, r));
  EXPECT_FALSE(MakeRational(-1, kMin, r));
}

TEST(RationalsTest, ArithmeticReportsOverflow) {
  using Op = bool (*)(int32_t, int32_t, int32_t, int32_t, Rational&);
  // 1/65536 + 1/65536 is refused although 1/32768 would fit, since the product of the denominators
  // is 2^32. Dividing by 0/5 succeeds and gives 1/0.
  struct Case {
    Op op;
    int32_t a, b, c, d;
    bool ok;
    Rational result;
  } cases[] = {
      {AddRationals, 1, 2, 1, 3, true, {5, 6}},
      {AddRationals, 1, 2, -1, 2, true, {0, 1}},
      {AddRationals, kMax, 1, 1, 1, false, {}},
      {AddRationals, 1, 65536, 1, 65536, false, {}},  // 65536 * 65536
      {SubRationals, 1, 2, 1, 3, true, {1, 6}},
      {SubRationals, 0, 1, kMin, 1, false, {}},
      {MulRationals, 2, 3, 9, -4, true, {-3, 2}},
      {MulRationals, kMax, 1, 2, 1, false, {}},
      {DivRationals, 2, 3, 4, 9, true, {3, 2}},
      {DivRationals, 1, 2, 0, 5, true, {1, 0}},
      {DivRationals, kMin, 1, -1, 1, false, {}},
  };
  for (const Case& c : cases) {
    Rational r{};
    EXPECT_EQ(c.op(c.a, c.b, c.c, c.d, r), c.ok) << c.a << "/" << c.b << " " << c.c << "/" << c.d;
    if (c.ok) {
      EXPECT_EQ(r, c.result) << c.a << "/" << c.b << " " << c.c << "/" << c.d;
    }
  }
}

TEST(RationalsTest, IntegerHelpers) {
  EXPECT_EQ(AbsInt(kMin), kMin);
  EXPECT_EQ(AbsInt(-5), 5);
  EXPECT_EQ(AbsIntB(kMax), kMax);
  EXPECT_EQ(MinInt(kMin, kMax), kMin);
  EXPECT_EQ(MaxIntB(-1, -2), -1);
  int32_t out;
  EXPECT_FALSE(CheckedNeg(kMin, out));
  // 46341 * 46340 is 2147441940 and fits with either sign; 46341 squared is 2147488281, above the
  // limit of 2147483647.
  EXPECT_TRUE(CheckedMul(-46341, 46340, out));
  EXPECT_FALSE(CheckedMul(46341, 46341, out));
}

}  // namespace
}  // namespace zv
