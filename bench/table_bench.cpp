// Tables: the Fourier transform of 2^20 points (the largest), and 10^6 classical Runge-Kutta steps
// of a three-equation system (the Lorenz equations) evaluated through Calc the way the ODE
// Solver does, four evaluations of every right side per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "core/table_record.h"
#include "derive/engine_startup.h"
#include "numeric/fourier.h"
#include "numeric/name_bindings.h"
#include "numeric/ode_solver.h"
#include "tests/numeric/expr_builders.h"

namespace zv {
namespace {

void FourierTransformOfTwoToTheTwenty(benchmark::State& state) {
  constexpr int32_t n = kMaxTransformSize;
  std::vector<double> signal(2 * static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) signal[2 * static_cast<size_t>(k)] = std::sin(0.001 * k) + (k % 7);
  ErrorFrame frame;
  for (auto _ : state) {
    std::vector<double> work = signal;
    FourierTransformData(work, n, 1);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FourierTransformOfTwoToTheTwenty)->Unit(benchmark::kMillisecond);

void RungeKuttaLorenzMillionSteps(benchmark::State& state) {
  constexpr int32_t kSteps = 1000000;
  StartEngine(false);
  {
    using namespace test;
    ExprBuilder builder;
    ObjHandle x = builder.Declare("x"), y = builder.Declare("y"), z = builder.Declare("z");
    ObjHandle t = builder.Declare("t");
    ObjHandle independent = V(t);
    ObjHandle sides[] = {
        Prod({I(10), Sum({V(y), NewNegation(V(x))})}),
        Sum({Prod({V(x), Sum({I(28), NewNegation(V(z))})}), NewNegation(V(y))}),
        Sum({Prod({V(x), V(y)}), NewNegation(Prod({R(8.0 / 3), V(z)}))}),
    };
    ObjHandle names[] = {V(x), V(y), V(z)};
    std::vector<OdeEquation> equations(3);
    OdeRange range{0, 10, kSteps + 1, 1e-5, 0};
    ErrorFrame frame;
    for (auto _ : state) {
      for (int i = 0; i < 3; ++i) {
        equations[i] = OdeEquation{};
        equations[i].dependent = names[i];
        equations[i].rightSide = sides[i];
        equations[i].table = NewRealTable(0, range.increment, range.points, nullptr);
        equations[i].value = 1;
      }
      IntegrateOde(equations, independent, kOdeRungeKutta, range);
      benchmark::DoNotOptimize(TableCells(equations[0].table)[kSteps]);
      for (OdeEquation& e : equations) DisposeObj(e.table);
    }
    for (ObjHandle obj : names) ClearNameValue(obj), DisposeObj(obj);
    for (ObjHandle obj : sides) DisposeObj(obj);
    ClearNameValue(independent);
    DisposeObj(independent);
  }
  StopEngine();
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(RungeKuttaLorenzMillionSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zv
