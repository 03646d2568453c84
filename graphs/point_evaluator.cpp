#include "graphs/point_evaluator.h"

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

// The 2-vector v of a point FromPolar(v), or null for any other point.
ObjHandle PolarArgument(ObjHandle point) {
  if (TypeOf(point) != ';' || GetBuiltinId(ChildAt(point, 0)) != kBuiltinFromPolar) return kNoObj;
  ObjHandle v = ChildAt(point, 1);
  while (TypeOf(v) == '(') v = ChildAt(v, 0);
  return TypeOf(v) == 'm' ? v : kNoObj;
}

}  // namespace

PointEvaluator::PointEvaluator(ObjHandle point) {
  if (ObjHandle polar = PolarArgument(point); polar && !CurrentGraphCoords().is3D) {
    point = polar;
    polar_ = true;
  }
  int rows = 0, columns = 0;
  if (TypeOf(point) == 'm') GetDimensions(point, rows, columns);
  const bool is3D = CurrentGraphCoords().is3D;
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
  if (polar_) {
    const double r = x, angle = y;
    x = r * std::cos(angle);
    y = r * std::sin(angle);
  }
  if (failure == kErrUserInterrupt) Fail(failure);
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
  double value = 0;
  const int failure = RunGuarded([&] { value = expr.WholeReal(); });
  if (failure == kErrUserInterrupt) Fail(failure);
  return failure != 0 ? std::numeric_limits<double>::quiet_NaN() : value;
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
