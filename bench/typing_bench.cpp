// Typing a 2,000-character expression into the started program under the offscreen platform,
// each character a key press and release sent to the notebook window, which handles it, lays the
// notebook out and paints it as it does for a person, in a notebook of none or 500 assumptions:
// the time per key.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/started_program.h"
#include "core/notebook_view.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using bench::StartedProgram;
using bench::TheStartedProgram;

constexpr int kAssumptions = 500;
constexpr size_t kExpressionKeys = 2000;

// ab+cd*ef-gh^2+... : names, sums, products, differences and powers.
std::string Keys() {
  const std::string pattern = "ab+cd*ef-gh^2+";
  std::string keys;
  while (keys.size() < kExpressionKeys) keys += pattern;
  keys.resize(kExpressionKeys);
  if (keys.back() == '+' || keys.back() == '*' || keys.back() == '-' || keys.back() == '^')
    keys.back() = 'z';
  return keys;
}

// A notebook of `assumptions` rows y=(k*x+1)/(x-k), then an empty statement, where the caret
// stands when it is opened.
std::string Notebook(int assumptions) {
  std::string rows;
  for (int k = 1; k <= assumptions; ++k) {
    const std::string n = std::to_string(k);
    rows += "~A(y=(" + n + "*x+1)/(x-" + n + "))~p0\r\n0 ";
  }
  rows += "~A(?)~p0\r\n0 ";
  return TheStartedProgram().WriteNotebook("typing_" + std::to_string(assumptions), rows);
}

void BM_TypeExpression(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  const std::string keys = Keys();
  NotebookView* view = StartedProgram::OpenAndPaint(path);
  for (auto _ : state) {
    test::TypeText(keys.c_str());
    state.PauseTiming();
    StartedProgram::Close(view);
    view = StartedProgram::OpenAndPaint(path);
    state.ResumeTiming();
  }
  StartedProgram::Close(view);
  std::remove(path.c_str());
  state.counters["us_per_key"] = benchmark::Counter(
      static_cast<double>(keys.size()) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// With none and with 500 assumptions: how much the notebook's size shows in the time per key.
BENCHMARK(BM_TypeExpression)
    ->Arg(0)
    ->Arg(kAssumptions)
    ->ArgName("assumptions")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace zv
