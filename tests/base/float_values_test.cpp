/*
 * Checks how NaN, infinities and finite doubles are classified, and that stepping moves to a
 * neighbouring double.
 */
#include "base/float_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

TEST(FloatValues, ClassificationOfTheConstants) {
  EXPECT_TRUE(IsNaNValue(NotANumber));
  EXPECT_FALSE(IsInfiniteValue(NotANumber));
  EXPECT_TRUE(IsInfiniteValue(PlusInfinity));
  EXPECT_TRUE(IsInfiniteValue(MinusInfinity));
  EXPECT_TRUE(IsNotFinite(MinusInfinity));
  EXPECT_TRUE(IsNotFinite(std::nan("")));
  EXPECT_FALSE(IsNotFinite(1e308));
  EXPECT_FALSE(IsNaNValue(PlusInfinity));
}

TEST(FloatValues, NextDoubleSteps) {
  double x = 1.0;
  NextDoubleUp(x);
  // The next double above 1 is 1 + 2^-52.
  EXPECT_EQ(x, 1.0000000000000002);
  NextDoubleDown(x);
  EXPECT_EQ(x, 1.0);
  double big = 1e300;  // x + 1 == x here, yet the step still moves
  NextDoubleUp(big);
  EXPECT_GT(big, 1e300);
  // Infinity and NaN have no neighbour to step to; both become the smallest positive normal
  // double.
  for (double odd : {PlusInfinity, NotANumber}) {
    double y = odd;
    NextDoubleDown(y);
    EXPECT_EQ(y, 2.2250738585072014e-308);
  }
}

}  // namespace
}  // namespace zv
