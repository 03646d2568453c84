// Building the built-in integral rules 1 to 700 once, as the table's first fill does, and
// freeing them again.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/dup_dispose.h"
#include "inttable/integral_rules.h"

namespace {

using namespace zv;

constexpr IntegralRuleBuilder kBlocks[] = {
    BuildIntegralRules1To100,   BuildIntegralRules101To200, BuildIntegralRules201To300,
    BuildIntegralRules301To400, BuildIntegralRules401To500, BuildIntegralRules501To600,
    BuildIntegralRules601To700,
};

void BM_BuildRules1To700(benchmark::State& state) {
  std::vector<ObjHandle> rules(700);
  for (auto _ : state) {
    for (int number = 1; number <= 700; ++number)
      rules[number - 1] = kBlocks[(number - 1) / 100](number);
    state.PauseTiming();
    for (ObjHandle rule : rules) DisposeObj(rule);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 700);
}
BENCHMARK(BM_BuildRules1To700)->Unit(benchmark::kMicrosecond);

}  // namespace
