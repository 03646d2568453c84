// Opening and saving a notebook of assumptions (each typed back in by the reader) inside the
// started program under the offscreen platform, as File > Open does: the engine's modules with
// the derivation layer (which re-encodes what is read), the notebook's window, its layout and its
// first painted frame. The process's peak resident memory after the runs is a counter (kB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "bench/started_program.h"

namespace zv {
namespace {

// A notebook file of `rows` assumptions; its path.
std::string Notebook(int rows) {
  std::string body;
  for (int i = 0; i < rows; ++i) body += "~A(x^2+3*x*y-7=y)~p0\r\n0 ";
  return bench::TheStartedProgram().WriteNotebook("notebook_" + std::to_string(rows), body);
}

void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
}

void BM_OpenNotebook(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  bench::TimeOpening(state, path);
  std::remove(path.c_str());
  PeakMemory(state);
}
BENCHMARK(BM_OpenNotebook)->Arg(2000)->Arg(10000)->ArgName("rows")->Unit(benchmark::kMillisecond);

void BM_SaveNotebook(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  bench::TimeSaving(state, path);
  std::remove(path.c_str());
  PeakMemory(state);
}
BENCHMARK(BM_SaveNotebook)->Arg(10000)->ArgName("rows")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
