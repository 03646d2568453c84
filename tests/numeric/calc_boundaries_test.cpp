// Evaluation at the ends of the integer range: subscripts and exponents of -2^31 and 2^31 - 1
// give the undefined value or a real, never a wrapped integer.
#include <cmath>

#include "text_calc_fixture.h"

namespace zv::test {
namespace {

using CalcBoundariesTest = TextCalcTest;

TEST_F(CalcBoundariesTest, SubscriptsAtTheEndsOfTheRangeAreOutside) {
  for (const char* text : {"[1,2;3,4]_(-2147483647-1)", "[1,2;3,4]_[-2147483647-1,1]",
                           "[1,2;3,4]_[1,-2147483647-1]", "[1,2,3]_(-2147483647-1)",
                           "[1,2,3]_2147483647", "[1,2;3,4]_[2147483647,2147483647]"})
    EXPECT_TRUE(std::isnan(RealOf(text))) << text;
  EXPECT_EQ(RealOf("[1,2;3,4]_[2,1]"), 3);
}

TEST_F(CalcBoundariesTest, IntegerPowersAtTheEndsOfTheRange) {
  EXPECT_EQ(RealOf("1^2147483647"), 1);
  EXPECT_EQ(RealOf("(-1)^(-2147483647-1)"), 1);
  EXPECT_EQ(RealOf("(-1)^2147483647"), -1);
  EXPECT_EQ(RealOf("2^31"), 2147483648.0);
  EXPECT_EQ(RealOf("(-2)^31"), -2147483648.0);
  EXPECT_EQ(RealOf("(-2147483647-1)*(-1)"), 2147483648.0);
  EXPECT_EQ(RealOf("2147483647+1"), 2147483648.0);
  EXPECT_EQ(RealOf("-(-2147483647-1)"), 2147483648.0);
}

}  // namespace
}  // namespace zv::test
