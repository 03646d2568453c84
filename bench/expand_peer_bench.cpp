// The Fateman products of expand_bench.cpp, f·(f + 1) with f = (1 + x + y + z)^n and with
// f = (1 + x + y + z + t)^n, brought to expanded normal form by giac (its `normal`, which writes
// the product as one sum of monomials as Expand does), so that the two programs can be compared
// on one machine in one run. Reports the number of terms of the result. Built only where giac's
// library is installed; neither the program nor its tests depend on it.
#include <benchmark/benchmark.h>
#include <giac/config.h>
#include <giac/giac.h>

#include <string>

#include "bench/fateman_products.h"

namespace {

using zv::bench::Fateman;
using zv::bench::FourVariableFateman;

template <std::string (*Text)(int)>
void BM_PeerExpand(benchmark::State& state) {
  giac::context context;
  const giac::gen input(Text(static_cast<int>(state.range(0))), &context);
  size_t terms = 0;
  for (auto _ : state) {
    giac::gen expanded = giac::normal(input, &context);
    state.PauseTiming();
    terms = expanded.type == giac::_SYMB && expanded._SYMBptr->feuille.type == giac::_VECT
                ? expanded._SYMBptr->feuille._VECTptr->size()
                : 1;
    // Freed outside the clock, as expand_bench.cpp frees the project's result.
    expanded = giac::gen();
    state.ResumeTiming();
  }
  state.counters["terms"] = static_cast<double>(terms);
}

BENCHMARK(BM_PeerExpand<Fateman>)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerExpand<FourVariableFateman>)->Arg(5)->Arg(10)->Arg(13)
    ->Unit(benchmark::kMillisecond);

}  // namespace
