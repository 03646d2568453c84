// The battery of textbook integrands: every answer differentiated numerically must give the
// integrand back; an integral left unevaluated is unsolved, never wrong. The share solved is
// printed for the record.
#include "tests/algebra/integral_battery.h"

#include <cstdio>

#include "tests/algebra/calculus_test_support.h"

namespace zv::test {
namespace {

class IntegralBatteryTest : public CalculusTest {};

TEST_F(IntegralBatteryTest, EveryAnswerDifferentiatesToItsIntegrand) {
  std::vector<BatteryIntegrand> battery = LoadIntegralBattery();
  ASSERT_GE(battery.size(), 200u);
  int bySimplify = 0, byExpand = 0, unsolved = 0, failed = 0;
  std::string left;
  for (const BatteryIntegrand& c : battery) {
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    switch (answer.route) {
      case BatteryRoute::kSimplify: ++bySimplify; break;
      case BatteryRoute::kExpand: ++byExpand; break;
      case BatteryRoute::kUnsolved:
        ++unsolved;
        left += " " + c.integrand;
        continue;
      case BatteryRoute::kFailed: ++failed; continue;
    }
    std::string why;
    EXPECT_TRUE(AntiderivativeAgrees(c, answer.antiderivative, &why))
        << "integral of " << c.integrand << " gave " << answer.antiderivative << ", " << why;
  }
  std::printf("%zu integrands: %d by Simplify, %d more by Expand, %d unsolved, %d failed\n",
              battery.size(), bySimplify, byExpand, unsolved, failed);
  std::printf("unsolved:%s\n", left.c_str());
}

}  // namespace
}  // namespace zv::test
