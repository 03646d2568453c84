#include "numeric/ode_solver.h"

#include <memory>

#include "base/interrupt_poll.h"
#include "core/table_record.h"
#include "numeric/compiled_eval.h"
#include "numeric/name_bindings.h"

namespace zv {
namespace {

constexpr OdeRange kInitialOdeRange{0, 6.3, 64, 6.3 / 64, 0};
// The differential equations being solved and the range they are solved over, one set for the
// process.
struct OdeState {
  OdeRange range = kInitialOdeRange;
  std::vector<OdeEquation> equations;
};
OdeState gOde;

enum class Slope { kA, kB };

// What a run evaluates: the right sides in their compiled forms, and the slots of the names it
// binds (the independent variable's, then each equation's dependent variable's).
class OdeSystem {
 public:
  OdeSystem(std::span<OdeEquation> equations, ObjHandle independent) : independent_(independent) {
    for (const OdeEquation& e : equations) {
      rightSides_.push_back(std::make_unique<CompiledExpr>(e.rightSide));
      dependents_.emplace_back(e.dependent);
    }
  }

  // Binds t and every y to its trial value, then evaluates each right side into its slope.
  void EvaluateSlopes(std::span<OdeEquation> equations, double t, Slope slot) {
    independent_.SetReal(t);
    for (size_t i = 0; i < equations.size(); ++i) dependents_[i].SetReal(equations[i].trial);
    for (size_t i = 0; i < equations.size(); ++i) {
      (slot == Slope::kA ? equations[i].slopeA : equations[i].slopeB) = rightSides_[i]->WholeReal();
      PollInterrupt();
    }
  }

 private:
  NameSlot independent_;
  std::vector<NameSlot> dependents_;
  std::vector<std::unique_ptr<CompiledExpr>> rightSides_;
};

void EulerStep(std::span<OdeEquation> equations, double h) {
  for (OdeEquation& e : equations) e.value += h * e.k1;
}

void RungeKuttaStep(std::span<OdeEquation> equations, OdeSystem& system, double t, double h) {
  double half = h / 2, sixth = h / 6;
  for (OdeEquation& e : equations) e.trial = e.value + half * e.k1;
  system.EvaluateSlopes(equations, t + half, Slope::kA);
  for (OdeEquation& e : equations) e.trial = e.value + half * e.slopeA;
  system.EvaluateSlopes(equations, t + half, Slope::kB);
  for (OdeEquation& e : equations) {
    e.trial = e.value + h * e.slopeB;
    e.slopeB += e.slopeA;
  }
  system.EvaluateSlopes(equations, t + h, Slope::kA);
  for (OdeEquation& e : equations) e.value += (e.k1 + e.slopeA + 2 * e.slopeB) * sixth;
}

}  // namespace

OdeRange& CurrentOdeRange() { return gOde.range; }

void InitOdeRange() { gOde.range = kInitialOdeRange; }

std::vector<OdeEquation>& OdeEquations() { return gOde.equations; }

void IntegrateOde(std::span<OdeEquation> equations, ObjHandle independent, OdeMethod method,
                  OdeRange& range) {
  double h = range.increment;
  range.stored = 0;
  OdeSystem system(equations, independent);
  for (;;) {
    int32_t k = range.stored;
    // From the index each time, so that no rounding accumulates.
    double t = k * h + range.start;
    for (OdeEquation& e : equations) TableCells(e.table)[k] = e.value;
    range.stored = k + 1;
    if (range.stored >= range.points) return;
    for (OdeEquation& e : equations) e.trial = e.value;
    system.EvaluateSlopes(equations, t, Slope::kA);
    for (OdeEquation& e : equations) e.k1 = e.slopeA;
    if (method == kOdeEuler) EulerStep(equations, h);
    else RungeKuttaStep(equations, system, t, h);
  }
}

}  // namespace zv
