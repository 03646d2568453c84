// Opening notebooks of 1,000 to 10,000 graphs inside the started program under the offscreen
// platform, as File > Open does: each a statement and its graph, a curve with its cached samples
// (about 530 bytes of notebook text a graph: 10,000 graphs make 5.3 MB), read, encoded, laid out
// and painted in its window. Opening must grow linearly with the graphs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/started_program.h"

namespace zv {
namespace {

// One statement and the graph of it, with the samples its curve was last drawn from.
std::string GraphRow(int i) {
  std::string row = "~A(y=x^2+" + std::to_string(i % 97) + ")~p0\r\n0 ";
  row += "~G20 10 220 310\r\n0 1 5 4 10\r\n(x=-3...3):(?):(?):(?):(?)";
  row += "~L1 16711680 ? (x^2+" + std::to_string(i % 97) + "):(?)~p0\r\n0 ";
  row += "~gc-1 28 ? 0 1 2 3\r\n";
  for (int k = 1; k < 28; ++k)
    row += std::to_string(k * 25) + " " + std::to_string(k * 7) + " " + std::to_string(k * 9) +
           " " + std::to_string(k * 11) + "\r\n";
  row += "~t~p0\r\n0 ";
  return row;
}

std::string Notebook(int graphs) {
  std::string body;
  for (int i = 0; i < graphs; ++i) body += GraphRow(i);
  return bench::TheStartedProgram().WriteNotebook("graphs_" + std::to_string(graphs), body);
}

void BM_OpenNotebookGraphs(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  bench::TimeOpening(state, path);
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenNotebookGraphs)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->ArgName("graphs")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zv
