/*
 * Maps a block index to the builder of its hundred rules through a constant table.
 */
#include "inttable/integral_rules.h"

namespace zv {

namespace {

// Order matters: rule n belongs to entry (n - 1) / 100, so 1355 is in entry 13. The header's block
// count must match.
constexpr IntegralRuleBuilder kBlocks[] = {
    BuildIntegralRules1To100,     BuildIntegralRules101To200,   BuildIntegralRules201To300,
    BuildIntegralRules301To400,   BuildIntegralRules401To500,   BuildIntegralRules501To600,
    BuildIntegralRules601To700,   BuildIntegralRules701To800,   BuildIntegralRules801To900,
    BuildIntegralRules901To1000,  BuildIntegralRules1001To1100, BuildIntegralRules1101To1200,
    BuildIntegralRules1201To1300, BuildIntegralRules1301To1400,
};

}  // namespace

IntegralRuleBuilder IntegralRuleBlock(int block) {
  if (block < 0 || block >= kIntegralRuleBlockCount) return nullptr;
  return kBlocks[block];
}

}  // namespace zv
