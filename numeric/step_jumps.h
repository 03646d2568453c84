// Where an integrand's step calls jump. The adaptive panels never look at the ends of a panel,
// so a jump of floor(x) between two nodes goes unseen: both rules agree on a flat piece that is
// not there. An integral over a finite piece is therefore taken between the points where the
// calls of floor, ceiling, round and the unit step in its integrand change value.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/objects.h"
#include "numeric/name_bindings.h"

namespace zv {

class CompiledExpr;

class StepJumps {
 public:
  // The step calls of `integrand` (not those of an integral inside it); `variable` is bound to
  // each point looked at, within the calculation in progress.
  StepJumps(ObjHandle integrand, NameSlot& variable);
  ~StepJumps();
  StepJumps(const StepJumps&) = delete;
  StepJumps& operator=(const StepJumps&) = delete;

  bool any() const { return !calls_.empty(); }

  // The points of (a, b), a < b finite, where a step call changes value, ascending, each within
  // a rounding of the true point; false when there are more than `limit`. A jump and its way
  // back between two of the samples taken across (a, b) are not seen. With `reciprocal`, a and
  // b and the points are values of t = 1/x.
  bool Find(double a, double b, bool reciprocal, size_t limit, std::vector<double>& jumps);

 private:
  struct Call;
  double LevelAt(const Call& call, double u);
  bool Locate(const Call& call, double lo, double levelLo, double hi, double levelHi, size_t limit,
              std::vector<double>& jumps);

  NameSlot& variable_;
  std::vector<Call> calls_;
  bool reciprocal_ = false;
};

}  // namespace zv
