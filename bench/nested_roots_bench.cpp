// Simplify of roots nested n deep (sqrt(sqrt(...(x+1)...)+1) and cube roots), so that the
// growth of the cost with the depth shows; it must stay polynomial (quadratic at worst).
#include <benchmark/benchmark.h>

#include <string>

#include "algebra/simp.h"
#include "base/errors.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

std::string NestedSquareRoots(int depth) {
  std::string text = "x";
  for (int k = 0; k < depth; ++k) text = "sqrt(" + text + "+1)";
  return text;
}

std::string NestedCubeRoots(int depth) {
  std::string text = "x";
  for (int k = 0; k < depth; ++k) text = "root(" + text + ",3)";
  return text;
}

template <std::string (*Make)(int)>
void BM_SimplifyNested(benchmark::State& state) {
  test::ScriptedHost host;
  StartEngineModules(false);
  SetAutoSimplify(true);
  std::string text = Make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    ObjHandle e = test::Parse(text);
    state.ResumeTiming();
    RunGuarded([&] { e = AutoSimplify(e); });
    state.PauseTiming();
    DisposeObj(e);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  StopEngineModules();
}

BENCHMARK(BM_SimplifyNested<NestedSquareRoots>)
    ->RangeMultiplier(2)->Range(5, 40)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimplifyNested<NestedCubeRoots>)
    ->RangeMultiplier(2)->Range(5, 40)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
