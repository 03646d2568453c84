// Opening and saving notebooks of 1,000, 5,000 and 10,000 rows inside the started program under
// the offscreen platform, as File > Open and File > Save do: each row typed back in by the
// reader, the whole notebook encoded by the derivation layer, laid out and painted in its window.
// Opening must grow linearly with the rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/started_program.h"

namespace zv {
namespace {

// A notebook file of `rows` assumptions, each with numbers and brackets to encode.
std::string Notebook(int rows) {
  std::string body;
  for (int i = 0; i < rows; ++i) body += "~A(x^2+3*(x-1)*y-7.5=y)~p0\r\n0 ";
  return bench::TheStartedProgram().WriteNotebook("rows_" + std::to_string(rows), body);
}

void BM_OpenNotebookRows(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  bench::TimeOpening(state, path);
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenNotebookRows)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SaveNotebookRows(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  bench::TimeSaving(state, path);
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveNotebookRows)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zv
