#include "numeric/ode_solver.h"

#include "base/interrupt_poll.h"
#include "core/table_record.h"
#include "numeric/calc.h"
#include "numeric/name_bindings.h"

namespace zv {
namespace {

constexpr OdeRange kInitialOdeRange{0, 6.3, 64, 6.3 / 64, 0};
OdeRange gOdeRange = kInitialOdeRange;
std::vector<OdeEquation> gOdeEquations;

enum class Slope { kA, kB };

// Binds t and every y to its trial value, then evaluates each right side into its slope.
void EvaluateSlopes(std::span<OdeEquation> equations, ObjHandle independent, double t, Slope slot) {
  SetNameReal(independent, t);
  for (OdeEquation& e : equations) SetNameReal(e.dependent, e.trial);
  for (OdeEquation& e : equations) {
    (slot == Slope::kA ? e.slopeA : e.slopeB) = CalcReal(e.rightSide);
    PollInterrupt();
  }
}

void EulerStep(std::span<OdeEquation> equations, double h) {
  for (OdeEquation& e : equations) e.value += h * e.k1;
}

void RungeKuttaStep(std::span<OdeEquation> equations, ObjHandle independent, double t, double h) {
  double half = h / 2, sixth = h / 6;
  for (OdeEquation& e : equations) e.trial = e.value + half * e.k1;
  EvaluateSlopes(equations, independent, t + half, Slope::kA);
  for (OdeEquation& e : equations) e.trial = e.value + half * e.slopeA;
  EvaluateSlopes(equations, independent, t + half, Slope::kB);
  for (OdeEquation& e : equations) {
    e.trial = e.value + h * e.slopeB;
    e.slopeB += e.slopeA;
  }
  EvaluateSlopes(equations, independent, t + h, Slope::kA);
  for (OdeEquation& e : equations) e.value += (e.k1 + e.slopeA + 2 * e.slopeB) * sixth;
}

}  // namespace

OdeRange& CurrentOdeRange() { return gOdeRange; }

void InitOdeRange() { gOdeRange = kInitialOdeRange; }

std::vector<OdeEquation>& OdeEquations() { return gOdeEquations; }

void IntegrateOde(std::span<OdeEquation> equations, ObjHandle independent, OdeMethod method,
                  OdeRange& range) {
  double h = range.increment;
  range.stored = 0;
  for (;;) {
    int32_t k = range.stored;
    // From the index each time, so that no rounding accumulates.
    double t = k * h + range.start;
    for (OdeEquation& e : equations) TableCells(e.table)[k] = e.value;
    range.stored = k + 1;
    if (range.stored >= range.points) return;
    for (OdeEquation& e : equations) e.trial = e.value;
    EvaluateSlopes(equations, independent, t, Slope::kA);
    for (OdeEquation& e : equations) e.k1 = e.slopeA;
    if (method == kOdeEuler) EulerStep(equations, h);
    else RungeKuttaStep(equations, independent, t, h);
  }
}

}  // namespace zv
