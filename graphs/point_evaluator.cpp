#include "graphs/point_evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "numeric/builtin_ids.h"
#include "numeric/compiled_eval.h"
#include "numeric/knowledge.h"
#include "numeric/range_iter.h"

namespace zv {
namespace {

// The points left to whole calculations after two runs of the program stopped at their first point.
constexpr size_t kPointsAfterStop = 16;

// The value at the current bindings and its failure (NaN for one); the user's interrupt is
// raised on.
double RealOrFailure(CompiledExpr& expr, int& failure) {
  double value = 0;
  failure = RunGuarded([&] { value = expr.WholeReal(); });
  if (failure == kErrUserInterrupt) Fail(failure);
  return failure != 0 ? std::numeric_limits<double>::quiet_NaN() : value;
}

// The vector v of a point FromPolar(v) in a 2D graph, FromCylindrical(v) or FromSpherical(v) in
// a 3D graph, with the conversion's built-in id; null for any other point.
ObjHandle CoordinateArgument(ObjHandle point, bool is3D, int& conversion) {
  if (TypeOf(point) != ';') return kNoObj;
  conversion = GetBuiltinId(ChildAt(point, 0));
  const bool converted = is3D ? conversion == kBuiltinFromCylindrical || conversion == kBuiltinFromSpherical
                              : conversion == kBuiltinFromPolar;
  if (!converted) return kNoObj;
  ObjHandle v = ChildAt(point, 1);
  while (TypeOf(v) == '(') v = ChildAt(v, 0);
  return TypeOf(v) == 'm' ? v : kNoObj;
}

// Polar (r, angle), cylindrical (r, angle, z) and spherical (rho, angle from the z axis, angle
// round it) coordinates as x, y and z; anything else as it is.
void ToCartesian(int conversion, double& x, double& y, double& z) {
  const double r = x, a = y, c = z;
  switch (conversion) {
    case kBuiltinFromPolar:
    case kBuiltinFromCylindrical:
      x = r * std::cos(a);
      y = r * std::sin(a);
      break;
    case kBuiltinFromSpherical:
      x = r * std::sin(a) * std::cos(c);
      y = r * std::sin(a) * std::sin(c);
      z = r * std::cos(a);
      break;
    default: break;
  }
}

}  // namespace

ObjHandle DefinedPoint(ObjHandle point) {
  if (!IsVariable(point)) return point;
  ObjHandle value = FactsOfName(point).definition;
  while (value && TypeOf(value) == '(') value = ChildAt(value, 0);
  return value && TypeOf(value) == 'm' ? value : point;
}

PointEvaluator::PointEvaluator(ObjHandle point) {
  point = DefinedPoint(point);
  const bool is3D = CurrentGraphCoords().is3D;
  int conversion = 0;
  if (ObjHandle v = CoordinateArgument(point, is3D, conversion)) {
    point = v;
    conversion_ = conversion;
  }
  int rows = 0, columns = 0;
  if (TypeOf(point) == 'm') GetDimensions(point, rows, columns);
  if (rows * columns < (is3D ? 3 : 2)) FailWithObj(kErrRangeSpecForm, point);
  x_ = std::make_unique<CompiledExpr>(ChildAt(point, 0));
  y_ = std::make_unique<CompiledExpr>(ChildAt(point, 1));
  if (is3D) z_ = std::make_unique<CompiledExpr>(ChildAt(point, 2));
}

PointEvaluator::~PointEvaluator() = default;

FixedPoint PointEvaluator::Evaluate() {
  double x = 0, y = 0, z = 0;
  const int failure = RunGuarded([&] {
    x = x_->WholeReal();
    y = y_->WholeReal();
    if (z_) z = z_->WholeReal();
  });
  if (failure == kErrUserInterrupt) Fail(failure);
  return Place(failure, x, y, z);
}

void PointEvaluator::EvaluateAlong(NameSlot& variable, std::span<const double> at, std::span<FixedPoint> out) {
  CompiledExpr* const components[3] = {x_.get(), y_.get(), z_.get()};
  for (int k = 0; k < 3; ++k) {
    values_[k].assign(at.size(), 0.0);
    failures_[k].assign(at.size(), 0);
    if (components[k] != nullptr) RealsAlong(*components[k], variable, at, values_[k], failures_[k]);
  }
  for (size_t m = 0; m < at.size(); ++m) {
    int failure = 0;
    for (int k = 0; k < 3 && failure == 0; ++k) failure = failures_[k][m];
    out[m] = Place(failure, values_[0][m], values_[1][m], values_[2][m]);
  }
}

FixedPoint PointEvaluator::Place(int failure, double x, double y, double z) {
  ToCartesian(conversion_, x, y, z);
  if (failure != 0 && firstFailure_ == 0) firstFailure_ = failure;
  FixedPoint p;
  if (failure != 0 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    p.flags = kPointComputed | kPointInvalid;
  } else {
    GraphToFixedPoint(x, y, z, p);
    defined_ = true;
  }
  return p;
}

void PointEvaluator::FailWhenNowhereDefined(ObjHandle point) const {
  if (!defined_ && firstFailure_ != 0) FailWithObj(firstFailure_, point);
}

double RealOrNaN(CompiledExpr& expr) {
  int failure = 0;
  return RealOrFailure(expr, failure);
}

void RealsAlong(CompiledExpr& expr, NameSlot& variable, std::span<const double> at, std::span<double> values,
                std::span<int> failures) {
  size_t done = 0;
  bool stoppedAtOnce = false;
  while (done < at.size()) {
    const size_t ran = expr.ProgramReals(variable, at.subspan(done), values.subspan(done));
    if (!failures.empty()) std::fill_n(failures.begin() + static_cast<std::ptrdiff_t>(done), ran, 0);
    done += ran;
    // Two runs in a row that stop at once (a program with parts Calc evaluates, or a variable at
    // whole numbers) leave the next points to whole calculations before the program is tried
    // again; a single point the program does not take is evaluated alone.
    const size_t whole = ran == 0 && stoppedAtOnce ? kPointsAfterStop : 1;
    stoppedAtOnce = ran == 0;
    for (const size_t end = std::min(at.size(), done + whole); done < end; ++done) {
      variable.SetReal(at[done]);
      int failure = 0;
      values[done] = RealOrFailure(expr, failure);
      if (!failures.empty()) failures[done] = failure;
    }
  }
}

ValueWithSpan SplitValueSpan(ObjHandle child) {
  ValueWithSpan v{child, kNoObj, kNoObj};
  if (child && TypeOf(child) == '=') {
    v.value = ChildAt(child, 0);
    ObjHandle right = ChildAt(child, 1);
    if (right && TypeOf(right) == ':') {
      v.low = ChildAt(right, 0);
      v.high = ChildAt(right, 1);
    }
  }
  return v;
}

ObjHandle RangeVariable(ObjHandle range) {
  if (!range || TypeOf(range) != '=' || !IsVariable(ChildAt(range, 0))) FailWithObj(kErrRangeSpecForm, range);
  return ChildAt(range, 0);
}

}  // namespace zv
