#include "numeric/step_jumps.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/work_budget.h"
#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "numeric/builtin_ids.h"
#include "numeric/compiled_eval.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The samples taken across a piece; between two of them a call's value is followed by halving.
constexpr int kSamples = 256;
// How close to the ends of a piece the first and last samples lie, as a share of its width.
constexpr double kEndMargin = 0x1p-40;

// Levels agree when they are equal or both undefined.
bool SameLevel(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// A step call: its argument, and where its value changes: at the integers (floor, ceiling), at
// the halves (round), or at 0 only (the unit step).
struct StepJumps::Call {
  std::unique_ptr<CompiledExpr> argument;
  double shift = 0;
  bool atZeroOnly = false;
};

StepJumps::StepJumps(ObjHandle integrand, NameSlot& variable) : variable_(variable) {
  std::vector<ObjHandle> pending{integrand};
  while (!pending.empty()) {
    ObjHandle node = pending.back();
    pending.pop_back();
    if (!node || TypeOf(node) == 'j') continue;
    if (TypeOf(node) == ';' && ChildCount(node) == 2) {
      ObjHandle head = ChildAt(node, 0);
      const int id = TypeOf(head) == 'v' || TypeOf(head) == '\'' ? GetBuiltinId(head) : 0;
      if (id == kBuiltinFloor || id == kBuiltinCeiling || id == kBuiltinRound ||
          id == kBuiltinUnitStep) {
        Call call;
        call.argument = std::make_unique<CompiledExpr>(ChildAt(node, 1));
        call.shift = id == kBuiltinRound ? 0.5 : 0;
        call.atZeroOnly = id == kBuiltinUnitStep;
        calls_.push_back(std::move(call));
      }
    }
    for (int i = FirstChildIndex(node), count = ChildCount(node); i < count; ++i)
      pending.push_back(ChildAt(node, i));
  }
}

StepJumps::~StepJumps() = default;

// Which of the call's flat pieces u (x, or 1/x in reciprocal mode) lies on: undefined where its
// argument is, or fails. The user's interrupt goes on; any other failure leaves the value stack
// and the alert as they were.
double StepJumps::LevelAt(const Call& call, double u) {
  double g = NotANumber;
  const size_t stack = SaveStackPointer();
  const ObjHandle alert = AlertObj();
  const int failure = RunGuarded([&] {
    NameSlotBinding binding(variable_, reciprocal_ ? 1 / u : u);
    g = call.argument->Real();
  });
  if (EndsComputation(failure)) Fail(failure);
  if (failure != 0) {
    RestoreStackPointer(stack);
    SetAlertObj(alert);
    return NotANumber;
  }
  if (std::isnan(g)) return NotANumber;
  if (call.atZeroOnly) return g >= 0 ? 1 : 0;
  return std::floor(g + call.shift);
}

// Halves [lo, hi] until each change of level lies between two neighbouring doubles.
bool StepJumps::Locate(const Call& call, double lo, double levelLo, double hi, double levelHi,
                       size_t limit, std::vector<double>& jumps) {
  if (SameLevel(levelLo, levelHi)) return true;
  const double mid = lo + (hi - lo) / 2;
  if (!(mid > lo && mid < hi)) {
    jumps.push_back(hi);
    return jumps.size() <= limit;
  }
  const double levelMid = LevelAt(call, mid);
  return Locate(call, lo, levelLo, mid, levelMid, limit, jumps) &&
         Locate(call, mid, levelMid, hi, levelHi, limit, jumps);
}

bool StepJumps::Find(double a, double b, bool reciprocal, size_t limit,
                     std::vector<double>& jumps) {
  jumps.clear();
  reciprocal_ = reciprocal;
  const double width = b - a;
  for (const Call& call : calls_) {
    double previous = a + width * kEndMargin;
    double level = LevelAt(call, previous);
    for (int k = 1; k <= kSamples; ++k) {
      const double x = k == kSamples ? b - width * kEndMargin : a + width * k / kSamples;
      const double next = LevelAt(call, x);
      if (!Locate(call, previous, level, x, next, limit, jumps)) return false;
      previous = x;
      level = next;
    }
  }
  std::sort(jumps.begin(), jumps.end());
  jumps.erase(std::unique(jumps.begin(), jumps.end()), jumps.end());
  return true;
}

}  // namespace zv
