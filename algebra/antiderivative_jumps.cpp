#include "algebra/antiderivative_jumps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "algebra/equiv.h"
#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "algebra/uncalculate.h"
#include "base/float_values.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/builtin_ids.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr size_t kMaxPoles = 1000;

// The real value of e with x replaced by t; NaN where it has none.
double ValueWith(ObjHandle e, ObjHandle x, double t) {
  OwnedObj number(NewReal(t));
  OwnedObj copy(ReplaceAll(QuietCopy(e), x, number.get()));
  Complex value{};
  if (!TryCalcComplex(copy.get(), value) || !(std::fabs(value.im) <= 1e-12 * std::fabs(value.re)))
    return NotANumber;
  return value.re;
}

// The tangent calls of e (the pole at π/2 of each period) and its cotangent calls (at 0): each
// argument with the offset of its poles.
struct PeriodicCall {
  ObjHandle argument;
  double poleOffset;
};

void CollectTangents(ObjHandle e, std::vector<PeriodicCall>& calls) {
  if (IsType(e, ';')) {
    int id = GetBuiltinId(ChildAt(e, 0));
    if (id == kBuiltinTan) calls.push_back({ChildAt(e, 1), std::numbers::pi / 2});
    if (id == kBuiltinCot) calls.push_back({ChildAt(e, 1), 0});
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ChildAt(e, i)) CollectTangents(ChildAt(e, i), calls);
}

// The exact form of a sum of steps: the steps of arctan(k·tan(u)) forms are multiples of pi by
// the forms' coefficients, surds like 2/sqrt(3) or 3/sqrt(2), whose squares are fractions.
ObjHandle ExactMultipleOfPi(double total) {
  if (ObjHandle form = UnCalcNumber(total, false)) return form;
  double c = total / std::numbers::pi;
  OwnedObj coefficient(UnCalcNumber(c, false));
  bool negate = false;
  if (!coefficient) {
    OwnedObj square(ContinuedFractionForm(c * c));
    if (!square) return kNoObj;
    coefficient.reset(SqrtOfExpr(square.release()));
    negate = c < 0;
  }
  OwnedObj pi(NameForBuiltin(kBuiltinPi));
  OwnedObj multiple(NewProduct(coefficient.release(), pi.release()));
  return negate ? NewNegation(multiple.release()) : multiple.release();
}

// The argument of a call as slope·x + offset; false when it is not linear in x.
struct LinearArgument {
  double slope, offset;
};
bool ReadLinear(const PeriodicCall& call, ObjHandle x, LinearArgument& linear) {
  double at0 = ValueWith(call.argument, x, 0), at1 = ValueWith(call.argument, x, 1),
         at2 = ValueWith(call.argument, x, 2);
  linear = {at1 - at0, at0};
  return std::isfinite(linear.slope) &&
         std::fabs(at2 - at0 - 2 * linear.slope) <= 1e-12 * (1 + std::fabs(at2));
}

// How near a pole must be to a limit to be at it.
double LimitMargin(double a, double b) {
  return 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Adds the poles of one call strictly between a and b; false when the argument is not linear in
// x or there are too many. A pole at a limit is not inside: the antiderivative's value there is
// its value from inside the interval (see ValueFromInside).
bool AddPoles(const PeriodicCall& call, ObjHandle x, double a, double b,
              std::vector<double>& poles) {
  LinearArgument linear{};
  if (!ReadLinear(call, x, linear)) return false;
  if (linear.slope == 0) return true;
  double ua = linear.slope * a + linear.offset, ub = linear.slope * b + linear.offset;
  double first = std::ceil((std::min(ua, ub) - call.poleOffset) / std::numbers::pi);
  double last = std::floor((std::max(ua, ub) - call.poleOffset) / std::numbers::pi);
  if (last - first + 1 > static_cast<double>(kMaxPoles)) return false;
  double margin = LimitMargin(a, b);
  for (double k = first; k <= last; ++k) {
    double p = (call.poleOffset + k * std::numbers::pi - linear.offset) / linear.slope;
    if (p > a + margin && p < b - margin) poles.push_back(p);
  }
  return poles.size() <= kMaxPoles;
}

// Whether one call has a pole at t; also when its argument is not linear in x, which cannot be
// told.
bool PoleAt(const PeriodicCall& call, ObjHandle x, double t) {
  LinearArgument linear{};
  if (!ReadLinear(call, x, linear)) return true;
  if (linear.slope == 0) return false;
  double turns = (linear.slope * t + linear.offset - call.poleOffset) / std::numbers::pi;
  double nearest = std::round(turns) * std::numbers::pi + call.poleOffset;
  return std::fabs((nearest - linear.offset) / linear.slope - t) <= LimitMargin(t, t);
}

bool HoldsPoleAt(ObjHandle e, ObjHandle x, double t) {
  std::vector<PeriodicCall> calls;
  CollectTangents(e, calls);
  return std::any_of(calls.begin(), calls.end(),
                     [&](const PeriodicCall& call) { return PoleAt(call, x, t); });
}

// The limit of arctan(w) as x reaches t from the side `side` (+1 from above, -1 from below), where
// w holds a tangent with a pole at t: ±π/2 where w runs off to ±infinity as 1/(x - t) does (its
// value doubles as the distance halves); null otherwise.
ObjHandle ArcTanRunningOff(ObjHandle w, ObjHandle x, double t, double side) {
  double h = 1e-7 * std::max(1.0, std::fabs(t));
  double near = ValueWith(w, x, t + side * h / 2), far = ValueWith(w, x, t + side * h);
  if (!std::isfinite(near) || !std::isfinite(far) || !(std::fabs(far) > 1e4)) return kNoObj;
  if (!(std::fabs(near / far - 2) < 0.01)) return kNoObj;
  return ExactMultipleOfPi(std::copysign(std::numbers::pi / 2, far));
}

// Replaces in e (which stays owned by its parent or the caller) each arctangent whose argument
// runs off to infinity at t by its limit there; false when a child cannot be replaced.
bool ReplaceArcTansAt(ObjHandle e, ObjHandle x, double t, double side) {
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    ObjHandle child = ChildAt(e, i);
    if (!child) continue;
    if (IsType(child, ';') && GetBuiltinId(ChildAt(child, 0)) == kBuiltinArcTan &&
        HoldsPoleAt(ChildAt(child, 1), x, t)) {
      OwnedObj limit(ArcTanRunningOff(ChildAt(child, 1), x, t, side));
      if (!limit) return false;
      OwnedObj replaced(TakeChild(e, i));
      SetChild(e, i, limit.release());
    } else if (!ReplaceArcTansAt(child, x, t, side)) {
      return false;
    }
  }
  return true;
}

}  // namespace

ObjHandle StepsBackInside(ObjHandle antiderivative, ObjHandle x, double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b) || !(a < b)) return kNoObj;
  std::vector<PeriodicCall> calls;
  CollectTangents(antiderivative, calls);
  std::vector<double> poles;
  for (const PeriodicCall& call : calls)
    if (!AddPoles(call, x, a, b, poles)) return kNoObj;
  if (poles.empty()) return kNoObj;
  std::sort(poles.begin(), poles.end());
  poles.erase(std::unique(poles.begin(), poles.end(),
                          [](double p, double q) {
                            return std::fabs(p - q) <= 1e-12 * (1 + std::fabs(p));
                          }),
              poles.end());
  double total = 0;
  for (size_t i = 0; i < poles.size(); ++i) {
    double p = poles[i];
    // Closer to the pole than to its neighbours or the limits.
    double room =
        std::min(p - (i > 0 ? poles[i - 1] : a), (i + 1 < poles.size() ? poles[i + 1] : b) - p);
    double h = std::min(1e-5, room / 4);
    // The symmetric step F(p + h) − F(p − h) is the jump plus a term in h and one in h³;
    // twice the step at h/2 less the step at h leaves the jump and the h³ term.
    double wide = ValueWith(antiderivative, x, p + h) - ValueWith(antiderivative, x, p - h);
    double narrow =
        ValueWith(antiderivative, x, p + h / 2) - ValueWith(antiderivative, x, p - h / 2);
    double jump = 2 * narrow - wide;
    if (!std::isfinite(jump)) return kNoObj;
    total -= jump;
  }
  if (!(std::fabs(total) > 1e-12)) return kNoObj;
  return ExactMultipleOfPi(total);
}

ObjHandle ValueFromInside(ObjHandle antiderivative, ObjHandle x, ObjHandle limit, double t,
                          double side) {
  if (!HoldsPoleAt(antiderivative, x, t)) return ReplaceAll(QuietCopy(antiderivative), x, limit);
  // Wrapped, so that the antiderivative itself may be an arctangent that is replaced.
  OwnedObj wrapper(NewNary('+', 1));
  SetChild0(wrapper.get(), QuietCopy(antiderivative));
  if (!ReplaceArcTansAt(wrapper.get(), x, t, side) || HoldsPoleAt(wrapper.get(), x, t))
    return kNoObj;
  return ReplaceAll(TakeChild0(wrapper.get()), x, limit);
}

}  // namespace zv
