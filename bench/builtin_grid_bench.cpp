// The built-in functions on the grid of 30-digit references, one benchmark per function: the
// time per evaluation through Calc, and as counters the worst error against the references
// (relative), the number of cases beyond the function's tolerance and the number whose result
// the reference does not allow (an undefined value where there is a number, or the reverse):
// both are faults, and apart from them the known limitations the README lists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/dup_dispose.h"
#include "numeric/knowledge.h"
#include "shell/app/application.h"
#include "tests/numeric/builtin_grid.h"
#include "tests/numeric/text_names.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

void GridOfOneFunction(benchmark::State& state, const std::vector<test::GridCase>& cases) {
  test::ScriptedHost host;
  StartEngineModules(false);
  test::DeclareGridFunctionNames();
  std::vector<ObjHandle> exprs;
  for (const test::GridCase& c : cases) exprs.push_back(test::ParseForCalc(c.text));
  const double tolerance = test::GridTolerance(cases.front().group);
  double worst = 0;
  int beyond = 0, disallowed = 0, known = 0;
  for (auto _ : state) {
    worst = 0;
    beyond = disallowed = known = 0;
    for (size_t k = 0; k < cases.size(); ++k) {
      int failure = 0;
      const Complex value = test::EvaluateGridExpr(exprs[k], &failure);
      const double error = test::GridError(cases[k], value);
      if (std::isfinite(error)) {
        worst = std::max(worst, error);
        if (error > tolerance) ++beyond;
      } else if (test::IsKnownLimitation(cases[k]) && std::isnan(value.re)) {
        ++known;
      } else {
        ++disallowed;
      }
    }
  }
  const double count = static_cast<double>(cases.size());
  state.counters["cases"] = count;
  state.counters["worst_relative"] = worst;
  state.counters["beyond_tolerance"] = beyond;
  state.counters["not_allowed"] = disallowed;
  state.counters["known_limitations"] = known;
  state.counters["time_per_eval"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  for (ObjHandle expr : exprs) DisposeObj(expr);
  ClearKnowledge();
  test::ResetTestNames();
  StopEngineModules();
}

const bool kRegistered = [] {
  // The cases by function, in the order the data file first names each.
  static std::map<std::string, std::vector<test::GridCase>> byGroup;
  std::vector<std::string> order;
  for (const test::GridCase& c : test::LoadBuiltinGrid()) {
    if (byGroup[c.group].empty()) order.push_back(c.group);
    byGroup[c.group].push_back(c);
  }
  for (const std::string& group : order)
    benchmark::RegisterBenchmark(group.c_str(), GridOfOneFunction, byGroup[group])
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace zv
