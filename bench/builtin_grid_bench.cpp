// The built-in functions on the grid of 30-digit references, one benchmark per function: the
// time per evaluation through Calc, and as counters the worst error against the references
// (relative, and in units of the last place of a double), with the number of cases whose result
// the reference does not allow (an undefined value where there is a number, or the reverse).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/dup_dispose.h"
#include "derive/engine_startup.h"
#include "numeric/knowledge.h"
#include "tests/numeric/builtin_grid.h"
#include "tests/numeric/text_names.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;

void GridOfOneFunction(benchmark::State& state, const std::vector<test::GridCase>& cases) {
  test::ScriptedHost host;
  StartEngine(false);
  test::DeclareGridFunctionNames();
  std::vector<ObjHandle> exprs;
  for (const test::GridCase& c : cases) exprs.push_back(test::ParseForCalc(c.text));
  double worst = 0;
  int disallowed = 0;
  for (auto _ : state) {
    worst = 0;
    disallowed = 0;
    for (size_t k = 0; k < cases.size(); ++k) {
      int failure = 0;
      double error = test::GridError(cases[k], test::EvaluateGridExpr(exprs[k], &failure));
      if (!std::isfinite(error)) ++disallowed;
      else worst = std::max(worst, error);
    }
  }
  const double count = static_cast<double>(cases.size());
  state.counters["cases"] = count;
  state.counters["worst_relative"] = worst;
  state.counters["worst_ulps"] = worst / kUnitRoundoff;
  state.counters["not_allowed"] = disallowed;
  state.counters["time_per_eval"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  for (ObjHandle expr : exprs) DisposeObj(expr);
  ClearKnowledge();
  test::ResetTestNames();
  StopEngine();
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
