// Tables: the Fourier transform of 2^20 points (the largest); 10^6 classical Runge-Kutta steps
// of a three-equation system (the Lorenz equations) the way the ODE Solver takes them, four
// evaluations of every right side per step; and a table of 10^6 samples of the plotted formula
// sin(x)·x^2 + sqrt(1 + x^2) filled the way Tabulate fills it, beside the same samples taken
// with Calc at every point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "core/table_record.h"
#include "numeric/calc.h"
#include "numeric/fourier.h"
#include "numeric/name_bindings.h"
#include "numeric/ode_solver.h"
#include "numeric/table_samples.h"
#include "numeric/value_stack.h"
#include "shell/app/application.h"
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
  StartEngineModules(false);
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
  StopEngineModules();
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(RungeKuttaLorenzMillionSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int32_t kSamples = 1000000;

// The plotted formula and its variable x, made and freed around a benchmark.
template <class Body>
void WithTabulatedFormula(Body&& body) {
  StartEngineModules(false);
  {
    using namespace test;
    ExprBuilder builder;
    ObjHandle x = builder.Declare("x");
    ObjHandle expr = Sum({Prod({Fn("sin", V(x)), NewPower(V(x), I(2))}),
                          NewSqrt(Sum({I(1), NewPower(V(x), I(2))}))});
    ObjHandle variable = V(x);
    ErrorFrame frame;
    ObjHandle table = NewRealTable(-5, 10.0 / kSamples, kSamples, nullptr);
    body(table, expr, variable);
    DisposeObj(table);
    DisposeObj(expr);
    DisposeObj(variable);
  }
  StopEngineModules();
}

void TabulateMillionSamples(benchmark::State& state) {
  WithTabulatedFormula([&](ObjHandle table, ObjHandle expr, ObjHandle variable) {
    for (auto _ : state) {
      FillTableSamples(table, expr, variable);
      benchmark::DoNotOptimize(TableCells(table)[kSamples - 1]);
    }
  });
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(TabulateMillionSamples)->Unit(benchmark::kMillisecond);

// The same cells with Calc at every point, as Tabulate filled them before the compiled form.
void TabulateMillionSamplesByCalc(benchmark::State& state) {
  WithTabulatedFormula([&](ObjHandle table, ObjHandle expr, ObjHandle variable) {
    for (auto _ : state) {
      NameBindingScope binding(variable);
      BeginCalc(kCalcWithDefinitions);
      double* cells = TableCells(table);
      for (int32_t k = 0; k < kSamples; ++k) {
        SetNameReal(variable, -5 + k * (10.0 / kSamples));
        Calc(expr);
        cells[k] = PopReal();
      }
      EndCalc();
      benchmark::DoNotOptimize(cells[kSamples - 1]);
    }
  });
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(TabulateMillionSamplesByCalc)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
