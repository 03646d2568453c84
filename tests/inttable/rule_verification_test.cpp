// Every rule of 1 to 700 verified by differentiation.
#include <gtest/gtest.h>

#include "tests/core/object_test_support.h"
#include "tests/inttable/rule_check.h"

namespace zv::test {
namespace {

constexpr IntegralRuleBuilder kBlocks[] = {
    BuildIntegralRules1To100,   BuildIntegralRules101To200, BuildIntegralRules201To300,
    BuildIntegralRules301To400, BuildIntegralRules401To500, BuildIntegralRules501To600,
    BuildIntegralRules601To700,
};

class RuleVerification : public ObjectTest {};

TEST_F(RuleVerification, EveryRuleDifferentiatesToItsIntegrand) {
  int failures = 0;
  for (int block = 0; block < 7; ++block) {
    for (const RowCheck& row : CheckRulesByDifferentiation(kBlocks[block], 100 * block + 1,
                                                           100 * block + 100, {}, 20261214u)) {
      if (row.failure.empty()) continue;
      ++failures;
      ADD_FAILURE() << "rule " << row.number << " row " << row.row << ": " << row.failure;
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace zv::test
