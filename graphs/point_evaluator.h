// The evaluation plots share: the graph point of a point expression (a 2-vector, a 3-vector in a
// 3D graph, or in 2D FromPolar of a 2-vector (r, angle)) at the current values of the plot's
// variables, each component through its compiled form, and the variable of a range specification
// "variable = a...b".
#pragma once

#include <memory>

#include "core/objects.h"
#include "graphs/graph_coords.h"

namespace zv {

class CompiledExpr;

class PointEvaluator {
 public:
  explicit PointEvaluator(ObjHandle point);
  ~PointEvaluator();
  PointEvaluator(const PointEvaluator&) = delete;
  PointEvaluator& operator=(const PointEvaluator&) = delete;

  // The graph point: invalid where a component fails or is not finite. The user's interrupt is
  // raised on.
  FixedPoint Evaluate();

  // A plot no point of which could be evaluated raises the failure of its first point, with the
  // point expression.
  void FailWhenNowhereDefined(ObjHandle point) const;

 private:
  std::unique_ptr<CompiledExpr> x_, y_, z_;
  int firstFailure_ = 0;
  bool defined_ = false;
  bool polar_ = false;
};

// A real value of a compiled expression at the current bindings: NaN where it fails (the user's
// interrupt is raised on).
double RealOrNaN(CompiledExpr& expr);

// A value child: v, or v = lo...hi fixing the span its values are measured against.
struct ValueWithSpan {
  ObjHandle value, low, high;  // low and high null without a span
};
ValueWithSpan SplitValueSpan(ObjHandle child);

// The variable of a range "variable = ..." (656 for any other form).
ObjHandle RangeVariable(ObjHandle range);

}  // namespace zv
