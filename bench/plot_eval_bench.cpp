// Evaluating a plotted expression, sin(x)·x^2 + sqrt(1 + x^2), at 1,000,000 points the way a
// graph does (x bound to each point, a whole calculation per point): by the tree walk (CalcReal),
// by the expression's compiled form point by point and in runs of points, and as the same formula
// compiled as plain C++. Each but the last reports its time per point over the C++ loop's as
// `vs_cpp`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "base/errors.h"
#include "numeric/calc.h"
#include "numeric/compiled_eval.h"
#include "numeric/name_bindings.h"
#include "numeric/value_stack.h"
#include "shell/app/application.h"
#include "tests/numeric/expr_builders.h"

namespace zv {
namespace {

constexpr int kPoints = 1000000;
constexpr double kStart = -5.0;
constexpr double kStep = 10.0 / kPoints;

double CppLoop() {
  double total = 0;
  for (int k = 0; k < kPoints; ++k) {
    double x = kStart + k * kStep;
    benchmark::DoNotOptimize(x);
    total += std::sin(x) * x * x + std::sqrt(1 + x * x);
  }
  return total;
}

// Seconds per run of the C++ loop: the best of a few runs.
double CppSeconds() {
  static const double seconds = [] {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
      auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(CppLoop());
      std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      best = std::min(best, elapsed.count());
    }
    return best;
  }();
  return seconds;
}

// The plotted formula, x and its variable, made and freed around a benchmark.
template <class Body>
void WithFormula(Body&& body) {
  StartEngineModules(false);
  {
    test::ExprBuilder builder;
    ObjHandle x = builder.Declare("x");
    ObjHandle expr = test::Sum({test::Prod({test::Fn("sin", test::V(x)),
                                            NewPower(test::V(x), test::I(2))}),
                                NewSqrt(test::Sum({test::I(1), NewPower(test::V(x), test::I(2))}))});
    ObjHandle variable = test::V(x);
    ErrorFrame frame;
    body(expr, variable);
    DisposeObj(expr);
    DisposeObj(variable);
  }
  StopEngineModules();
}

void ReportAgainstCpp(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["vs_cpp"] = benchmark::Counter(
      CppSeconds(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void InterpretedFormula(benchmark::State& state) {
  WithFormula([&](ObjHandle expr, ObjHandle variable) {
    for (auto _ : state) {
      double total = 0;
      for (int k = 0; k < kPoints; ++k) {
        SetNameReal(variable, kStart + k * kStep);
        total += CalcReal(expr);
      }
      benchmark::DoNotOptimize(total);
    }
  });
  ReportAgainstCpp(state);
}
BENCHMARK(InterpretedFormula)->Unit(benchmark::kMillisecond);

void CompiledForm(benchmark::State& state) {
  WithFormula([&](ObjHandle expr, ObjHandle variable) {
    CompiledExpr compiled(expr);
    NameSlot slot(variable);
    for (auto _ : state) {
      double total = 0;
      for (int k = 0; k < kPoints; ++k) {
        slot.SetReal(kStart + k * kStep);
        total += compiled.WholeReal();
      }
      benchmark::DoNotOptimize(total);
    }
    if (compiled.calcRuns() != 0) state.SkipWithError("points were left to Calc");
  });
  ReportAgainstCpp(state);
}
BENCHMARK(CompiledForm)->Unit(benchmark::kMillisecond);

// The points made and evaluated in runs, as a plot samples a row of points.
void CompiledFormInRuns(benchmark::State& state) {
  WithFormula([&](ObjHandle expr, ObjHandle variable) {
    CompiledExpr compiled(expr);
    NameSlot slot(variable);
    constexpr int kRun = 1024;
    std::array<double, kRun> points, values;
    for (auto _ : state) {
      double total = 0;
      for (int first = 0; first < kPoints; first += kRun) {
        for (int k = 0; k < kRun; ++k) points[k] = kStart + (first + k) * kStep;
        for (size_t done = 0; done < points.size();) {
          done += compiled.ProgramReals(slot, std::span(points).subspan(done),
                                        std::span(values).subspan(done));
          if (done == points.size()) break;
          slot.SetReal(points[done]);
          values[done++] = compiled.WholeReal();
        }
        for (double v : values) total += v;
      }
      benchmark::DoNotOptimize(total);
    }
    if (compiled.calcRuns() != 0) state.SkipWithError("points were left to Calc");
  });
  ReportAgainstCpp(state);
}
BENCHMARK(CompiledFormInRuns)->Unit(benchmark::kMillisecond);

void CompiledFormula(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CppLoop());
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(CompiledFormula)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
