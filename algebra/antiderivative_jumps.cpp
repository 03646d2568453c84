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

// Adds the poles of one call strictly between a and b; false when the argument is not linear in
// x, a pole lies at a limit, or there are too many.
bool AddPoles(const PeriodicCall& call, ObjHandle x, double a, double b,
              std::vector<double>& poles) {
  double at0 = ValueWith(call.argument, x, 0), at1 = ValueWith(call.argument, x, 1),
         at2 = ValueWith(call.argument, x, 2);
  double slope = at1 - at0;
  if (!std::isfinite(slope) || !(std::fabs(at2 - at0 - 2 * slope) <= 1e-12 * (1 + std::fabs(at2))))
    return false;
  if (slope == 0) return true;
  double ua = slope * a + at0, ub = slope * b + at0;
  double first = std::ceil((std::min(ua, ub) - call.poleOffset) / std::numbers::pi);
  double last = std::floor((std::max(ua, ub) - call.poleOffset) / std::numbers::pi);
  if (last - first + 1 > static_cast<double>(kMaxPoles)) return false;
  double margin = 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
  for (double k = first; k <= last; ++k) {
    double p = (call.poleOffset + k * std::numbers::pi - at0) / slope;
    if (!(p > a + margin && p < b - margin)) {
      if (p >= a - margin && p <= b + margin) return false;  // a pole at a limit
      continue;
    }
    poles.push_back(p);
  }
  return poles.size() <= kMaxPoles;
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

}  // namespace zv
