// Evaluating a plotted expression, sin(x)·x^2 + sqrt(1 + x^2), at 1,000,000 points the way a
// graph does (x bound to each point, CalcReal), next to the same formula compiled as plain C++.
// The ratio of the two times is the interpreter's overhead per point.
#include <benchmark/benchmark.h>

#include <cmath>

#include "algebra/engine_startup.h"
#include "base/errors.h"
#include "numeric/calc.h"
#include "numeric/name_bindings.h"
#include "numeric/value_stack.h"
#include "tests/numeric/expr_builders.h"

namespace zv {
namespace {

constexpr int kPoints = 1000000;
constexpr double kStart = -5.0;
constexpr double kStep = 10.0 / kPoints;

void InterpretedFormula(benchmark::State& state) {
  StartEngine(false);
  {
    test::ExprBuilder builder;
    ObjHandle x = builder.Declare("x");
    ObjHandle expr = test::Sum({test::Prod({test::Fn("sin", test::V(x)),
                                            NewPower(test::V(x), test::I(2))}),
                                NewSqrt(test::Sum({test::I(1), NewPower(test::V(x), test::I(2))}))});
    ObjHandle variable = test::V(x);
    ErrorFrame frame;
    for (auto _ : state) {
      double total = 0;
      for (int k = 0; k < kPoints; ++k) {
        SetNameReal(variable, kStart + k * kStep);
        total += CalcReal(expr);
      }
      benchmark::DoNotOptimize(total);
    }
    DisposeObj(expr);
    DisposeObj(variable);
  }
  StopEngine();
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(InterpretedFormula)->Unit(benchmark::kMillisecond);

void CompiledFormula(benchmark::State& state) {
  for (auto _ : state) {
    double total = 0;
    for (int k = 0; k < kPoints; ++k) {
      double x = kStart + k * kStep;
      benchmark::DoNotOptimize(x);
      total += std::sin(x) * x * x + std::sqrt(1 + x * x);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(CompiledFormula)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
