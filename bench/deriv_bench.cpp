// Deriv of a 1,000-term sum of products and of a 30-deep composition of elementary functions,
// differentiated once without simplification (the derivative operator over x).
#include <benchmark/benchmark.h>

#include <string>

#include "algebra/deriv.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"
#include "shell/app/application.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

// k·x^(k mod 7 + 1)·cos(x)·y for k = 1 .. n.
std::string SumOfProducts(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) {
    if (k > 1) text += "+";
    // The exponent cycles through 1 to 7: k = 6 gives 6*x^7*cos(x)*y and k = 7 gives
    // 7*x^1*cos(x)*y.
    text += std::to_string(k) + "*x^" + std::to_string(k % 7 + 1) + "*cos(x)*y";
  }
  return text;
}

// sin(cos(exp(sin(cos(exp(... x ...)))))) n deep.
std::string Composition(int n) {
  static const char* const kFunctions[] = {"sin", "cos", "exp"};
  std::string text = "x";
  // Each pass wraps the text so far, so k = 0 gives the innermost sin(x); at n = 30 the outermost
  // is k = 29, 29 % 3 = 2, exp.
  for (int k = 0; k < n; ++k) text = std::string(kFunctions[k % 3]) + "(" + text + ")";
  return text;
}

template <std::string (*Text)(int)>
void BM_Deriv(benchmark::State& state) {
  test::ScriptedHost host;
  StartEngineModules(false);
  SetAutoSimplify(true);
  test::DeclareTestName("sin", kKindFunction, kBuiltinSin);
  test::DeclareTestName("cos", kKindFunction, kBuiltinCos);
  test::DeclareTestName("exp", kKindFunction, kBuiltinExp);
  for (const char* name : {"x", "y"})
    DeclareKnowledge(test::DeclareTestName(name, kKindVariable), kClassVariable);
  ObjHandle input = test::Parse(Text(static_cast<int>(state.range(0))));
  ObjHandle op = test::Parse("pd(x)");
  int nodes = 0;
  for (auto _ : state) {
    ObjHandle result = kNoObj;
    // Deriv is handed fresh copies, so `op` and `input` last for every iteration and are disposed
    // once after the loop; the copying counts in the measured time.
    int failure = RunGuarded([&] { result = Deriv(NewProduct(DupObj(op), DupObj(input))); });
    state.PauseTiming();
    if (failure != 0) {
      state.SkipWithError(("failed with " + std::to_string(failure)).c_str());
      // Leaving by break rather than return still runs the teardown below the loop.
      break;
    }
    // Reset each time, so the counter reports the size of one result, not a sum over iterations.
    nodes = 0;
    WalkTree(result, [&](ObjHandle) { ++nodes; }, [](ObjHandle) {});
    DisposeObj(result);
    state.ResumeTiming();
  }
  state.counters["result_nodes"] = nodes;
  DisposeObj(input);
  DisposeObj(op);
  ClearKnowledge();
  test::ResetTestNames();
  // The engine is stopped while `host`, declared first, still exists.
  StopEngineModules();
}

BENCHMARK(BM_Deriv<SumOfProducts>)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deriv<Composition>)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
