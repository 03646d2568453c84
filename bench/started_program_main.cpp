// The main function of the benchmarks that start the program: once the benchmarks have run, the
// program is shut down before main returns, while the toolkit it runs on is still whole.
#include <benchmark/benchmark.h>

#include "bench/started_program.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  zv::bench::ShutDownTheStartedProgram();
  benchmark::Shutdown();
  return 0;
}
