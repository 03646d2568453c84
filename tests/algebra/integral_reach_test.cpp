// Integrands of the table's families in another algebraic form than the table's rules
// (tests/fixtures/integral_reach.txt): those marked solved or reached must be answered, and
// every answer is graded by differentiation where the integrand is real and must be exact where
// the integrand is. The share solved per family is printed for the record.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/algebra/calculus_test_support.h"
#include "tests/algebra/integral_battery.h"

namespace zv::test {
namespace {

struct ReachCase {
  std::string family, status, integrand;
};

std::vector<ReachCase> LoadReachCases() {
  std::vector<ReachCase> cases;
  std::ifstream in(ZV_INTEGRAL_REACH);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ReachCase c;
    if (fields >> c.family >> c.status >> c.integrand) cases.push_back(c);
  }
  return cases;
}

// The cases are graded a sixteenth at a time, in tests of their own, so that they run side by
// side.
constexpr int kParts = 16;

class IntegralReachTest : public CalculusTest, public testing::WithParamInterface<int> {};

TEST_P(IntegralReachTest, FamiliesInOtherFormsAreSolvedRight) {
  std::vector<ReachCase> cases = LoadReachCases();
  ASSERT_GE(cases.size(), 100u);
  const size_t begin = cases.size() * static_cast<size_t>(GetParam()) / kParts;
  const size_t end = cases.size() * static_cast<size_t>(GetParam() + 1) / kParts;
  std::map<std::string, std::pair<int, int>> solved;
  for (size_t i = begin; i < end; ++i) {
    const ReachCase& c = cases[i];
    ++solved[c.family].second;
    BatteryAnswer answer = IntegrateForBattery(c.integrand);
    EXPECT_NE(answer.route, BatteryRoute::kFailed) << c.integrand;
    EXPECT_NE(answer.route, BatteryRoute::kOverBudget) << c.integrand << " ran out of its work budget";
    if (answer.antiderivative.empty()) {
      EXPECT_EQ(c.status, "open") << c.integrand << " is left unsolved";
      continue;
    }
    std::string why;
    bool right = AntiderivativeAgreesWhereReal(c.integrand, answer.antiderivative, &why);
    EXPECT_TRUE(right) << c.integrand << " gave " << answer.antiderivative << ", " << why;
    if (right) ++solved[c.family].first;
    // An exact integrand has an exact antiderivative: a decimal in it is a partial fraction
    // whose coefficients were left undetermined.
    if (c.integrand.find('.') == std::string::npos) {
      EXPECT_EQ(answer.antiderivative.find('.'), std::string::npos)
          << c.integrand << " gave " << answer.antiderivative;
    }
  }
  for (const auto& [family, count] : solved)
    std::printf("%s: %d of %d solved\n", family.c_str(), count.first, count.second);
}

INSTANTIATE_TEST_SUITE_P(Parts, IntegralReachTest, testing::Range(0, kParts));

}  // namespace
}  // namespace zv::test
