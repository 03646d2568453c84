// Expand of large polynomial products: the Fateman product f·(f + 1) with f = (1 + x + y + z)^n
// and with f = (1 + x + y + z + t)^n (four variables: n = 13 is the largest under the sum's
// 32,000 terms), (x + y)^199 and (1 + x + y + z)^n. Reports the number of terms of the result
// and its relative error at a point against the value of the input there (coefficients beyond
// the 32-bit integers are reals).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <string>

#include "algebra/expand.h"
#include "algebra/questions.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "bench/fateman_products.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "numeric/value_stack.h"
#include "shell/app/application.h"
#include "tests/support/expr_eval.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

using bench::Fateman;
using bench::FourVariableFateman;
std::string PowerOfFour(int n) { return "(1+x+y+z)^" + std::to_string(n); }
std::string PowerOfTwo(int n) { return "(x+y)^" + std::to_string(n); }

std::complex<double> ValueAtPoint(ObjHandle e) {
  return test::EvalExpr(e, [](const std::string& name) {
    double value = name == "x" ? 0.1 : name == "y" ? 0.2 : name == "z" ? 0.3 : 0.4;
    return std::complex<double>(value, 0);
  });
}

template <std::string (*Text)(int)>
void BM_Expand(benchmark::State& state) {
  test::ScriptedHost host;
  StartEngineModules(false);
  SetAutoSimplify(true);
  host.AnswerNextBigExpand(1, true);  // "Yes, go ahead", don't ask again
  std::string text = Text(static_cast<int>(state.range(0)));
  ObjHandle input = test::Parse(text);
  int terms = 0;
  double relativeError = 0;
  for (auto _ : state) {
    ObjHandle e = DupObj(input);
    int failure = RunGuarded([&] { e = ExpandStep(e); });
    state.PauseTiming();
    if (failure != 0) {
      state.SkipWithError(("failed with " + std::to_string(failure)).c_str());
      break;
    }
    terms = ChildCount(e);
    std::complex<double> want = ValueAtPoint(input), got = ValueAtPoint(e);
    relativeError = std::abs(got - want) / std::abs(want);
    DisposeObj(e);
    state.ResumeTiming();
  }
  state.counters["terms"] = terms;
  state.counters["rel_error"] = relativeError;
  DisposeObj(input);
  test::ResetTestNames();
  StopEngineModules();
  RememberedBigExpandAnswers().expand = 0;
}

BENCHMARK(BM_Expand<Fateman>)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand<FourVariableFateman>)->Arg(5)->Arg(10)->Arg(13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand<PowerOfTwo>)->Arg(199)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand<PowerOfFour>)->Arg(35)->Arg(36)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
