#include <gtest/gtest.h>
#include <cstdio>
#include "tests/core/object_test_support.h"
#include "tests/inttable/rule_check.h"
namespace zv::test {
namespace {
constexpr IntegralRuleBuilder kBlocks[] = {
    BuildIntegralRules701To800,   BuildIntegralRules801To900,   BuildIntegralRules901To1000,
    BuildIntegralRules1001To1100, BuildIntegralRules1101To1200, BuildIntegralRules1201To1300,
    BuildIntegralRules1301To1400,
};
class Probe : public ObjectTest {};
TEST_F(Probe, All) {
  for (int block = 0; block < 7; ++block)
    for (const RowCheck& row : CheckRulesByDifferentiation(kBlocks[block], 701 + 100 * block, 800 + 100 * block, {}, 20261214u))
      if (!row.failure.empty()) std::printf("FAIL %d row %d: %s\n", row.number, row.row, row.failure.c_str());
}
}  // namespace
}  // namespace zv::test
