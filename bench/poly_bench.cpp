// Polynomial factoring and numeric roots: factoring the multiplied-out product of ten random
// linear factors, and all roots of a degree-50 polynomial with the largest residual left.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/poly_roots.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "numeric/value_stack.h"
#include "shell/app/application.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

// Times factoring and root finding on random polynomials drawn from fixed seeds, so that repeated
// runs see the same sequence. Each benchmark holds an Engine for its whole length: the host member
// is constructed before the modules start and destroyed after they stop, and the test names are
// reset while the modules still run. Inputs are built and results checked with the timer paused.
struct Engine {
  Engine() { StartEngineModules(false); }
  ~Engine() {
    test::ResetTestNames();
    StopEngineModules();
  }
  test::ScriptedHost host;
};

// (x - r1) * ... * (x - r10) with distinct integer roots in -20..20, multiplied out.
ObjHandle ExpandedProduct(std::mt19937& rng) {
  std::vector<int> roots;
  while (roots.size() < 10) {
    int r = static_cast<int>(rng() % 41) - 20;
    if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
  }
  std::string text;
  // Roots 3 and -5 give (x-(3))*(x-(-5)); the inner parentheses keep a negative root's sign apart
  // from the subtraction.
  for (int r : roots) text += (text.empty() ? "(x-(" : "*(x-(") + std::to_string(r) + "))";
  // On for parsing and expansion only, and off again before the timed factoring.
  SetAutoSimplify(true);
  ObjHandle e = ExpandStep(test::Parse(text));
  SetAutoSimplify(false);
  return e;
}

// Anything but a product, a null handle included, counts as one factor.
int CountFactors(ObjHandle f) { return f && TypeOf(f) == '*' ? ChildCount(f) : 1; }

void BM_FactorTenLinearFactors(benchmark::State& state) {
  Engine engine;
  std::mt19937 rng(2024);
  double factors = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ObjHandle e = ExpandedProduct(rng);
    state.ResumeTiming();
    ObjHandle f = kNoObj;
    RunGuarded([&] { f = FactorStep(e); });
    state.PauseTiming();
    factors += CountFactors(f);
    ++runs;
    DisposeObj(f);
    state.ResumeTiming();
  }
  state.counters["factors"] = factors / std::max(runs, 1);
}

void BM_RootsOfDegree50(benchmark::State& state) {
  Engine engine;
  std::mt19937 rng(50);
  std::uniform_real_distribution<double> coefficient(-1, 1);
  const int degree = 50;
  double worst = 0, polished = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Complex> a(degree + 1), roots(degree);
    for (Complex& c : a) c = {coefficient(rng), 0};
    // A leading coefficient of 1 keeps the degree at exactly 50.
    a.back().re = 1;
    state.ResumeTiming();
    bool all = PolyRootsWithDeflation(a.data(), degree, roots.data());
    state.PauseTiming();
    polished += all;
    ++runs;
    for (Complex x : roots) {
      Complex b = a[degree];
      double scale = ComplexAbs(b);
      // Horner's rule gives the value b, and the same recurrence on absolute values gives the
      // scale that makes the residual relative. For x^2-2 at 1.5, b goes 1, 1.5, 0.25 and scale 1,
      // 1.5, 4.25, so the residual is about 0.059.
      for (int j = degree - 1; j >= 0; --j) {
        b = ComplexAdd(ComplexMul(x, b), a[j]);
        scale = scale * ComplexAbs(x) + ComplexAbs(a[j]);
      }
      worst = std::max(worst, ComplexAbs(b) / scale);
    }
    state.ResumeTiming();
  }
  state.counters["max_residual"] = worst;
  state.counters["all_polished"] = polished / std::max(runs, 1);
}

BENCHMARK(BM_FactorTenLinearFactors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RootsOfDegree50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
