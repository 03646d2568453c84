// Building the built-in integral rules 701 to 1355 once, as the table's first fill does, and
// freeing them again.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/dup_dispose.h"
#include "inttable/integral_rules.h"

namespace {

using namespace zv;

// Times the creation of each rule through a table of builders indexed by hundreds counted from
// rule 701, so the entries must stay in ascending order with no gap.
constexpr IntegralRuleBuilder kBlocks[] = {
    BuildIntegralRules701To800,   BuildIntegralRules801To900,   BuildIntegralRules901To1000,
    BuildIntegralRules1001To1100, BuildIntegralRules1101To1200, BuildIntegralRules1201To1300,
    BuildIntegralRules1301To1400,
};

constexpr int kFirst = 701;
constexpr int kLast = 1355;

void BM_BuildRules701To1355(benchmark::State& state) {
  std::vector<ObjHandle> rules(kLast - kFirst + 1);
  for (auto _ : state) {
    // Rule 800 gives 99 / 100 = 0, the first builder; 801 gives 1; 1355 gives 654 / 100 = 6, the
    // last.
    for (int number = kFirst; number <= kLast; ++number)
      rules[number - kFirst] = kBlocks[(number - kFirst) / 100](number);
    // Freeing stays off the clock but must happen in every iteration, since the next one
    // overwrites the handles.
    state.PauseTiming();
    for (ObjHandle rule : rules) DisposeObj(rule);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kLast - kFirst + 1));
}
BENCHMARK(BM_BuildRules701To1355)->Unit(benchmark::kMicrosecond);

}  // namespace
