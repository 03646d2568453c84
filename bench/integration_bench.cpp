// The numeric-integration battery through Calc: time per integral, with the integrand
// evaluations it took and its error against the known value as counters, so that a change to
// the method is measured on both.
#include <benchmark/benchmark.h>

#include <cmath>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/numeric_integration.h"
#include "numeric/value_stack.h"
#include "shell/app/application.h"
#include "tests/numeric/integral_battery.h"
#include "tests/numeric/text_names.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

void IntegrateCase(benchmark::State& state, const char* text, double expected) {
  test::ScriptedHost host;
  StartEngineModules(false);
  test::DeclareBuiltinFunctionNames();
  ObjHandle integral = test::ParseForCalc(text);
  double value = 0;
  uint64_t evaluations = 0;
  for (auto _ : state) {
    uint64_t before = IntegrandEvaluationCount();
    int failure = RunGuarded([&] {
      BeginCalc(kCalcWithDefinitions);
      Calc(integral);
      value = PopReal();
      EndCalc();
    });
    evaluations = IntegrandEvaluationCount() - before;
    if (failure != 0) state.SkipWithError("the integral failed");
  }
  state.counters["evaluations"] = static_cast<double>(evaluations);
  state.counters["value"] = value;
  state.counters["error"] = std::isnan(expected) ? 0 : std::fabs(value - expected);
  DisposeObj(integral);
  ClearKnowledge();
  test::ResetTestNames();
  StopEngineModules();
}

const bool kRegistered = [] {
  for (const test::IntegralCase& c : test::kIntegralBattery)
    benchmark::RegisterBenchmark(c.text, IntegrateCase, c.text, c.expected)
        ->Unit(benchmark::kMicrosecond);
  for (const test::HardIntegralCase& c : test::kHardIntegrals)
    benchmark::RegisterBenchmark(c.text, IntegrateCase, c.text, c.expected)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace zv
