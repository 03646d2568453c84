// The evaluation plots share: the graph point of a point expression (a 2-vector, a 3-vector in a
// 3D graph, or in 2D FromPolar of a 2-vector (r, angle)) at the current values of the plot's
// variables, each component through its compiled form, and the variable of a range specification
// "variable = a...b".
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/objects.h"
#include "graphs/graph_coords.h"

namespace zv {

class CompiledExpr;
class NameSlot;

// The point a point expression stands for: a variable defined as a vector (F = (t, t^2, t^3))
// stands for that vector, anything else for itself.
ObjHandle DefinedPoint(ObjHandle point);

class PointEvaluator {
 public:
  explicit PointEvaluator(ObjHandle point);
  ~PointEvaluator();
  PointEvaluator(const PointEvaluator&) = delete;
  PointEvaluator& operator=(const PointEvaluator&) = delete;

  // The graph point: invalid where a component fails or is not finite. The user's interrupt is
  // raised on.
  FixedPoint Evaluate();
  // The graph points at the values `at` of `variable` (the other variables as they are bound),
  // each as Evaluate gives it: the components' programs run along the values, and a value where
  // one stops is evaluated whole.
  void EvaluateAlong(NameSlot& variable, std::span<const double> at, std::span<FixedPoint> out);

  // A plot no point of which could be evaluated raises the failure of its first point, with the
  // point expression.
  void FailWhenNowhereDefined(ObjHandle point) const;

 private:
  // The point of the components' values (polar ones turned into x and y), or invalid after the
  // first component's failure.
  FixedPoint Place(int failure, double x, double y, double z);

  std::unique_ptr<CompiledExpr> x_, y_, z_;
  std::vector<double> values_[3];
  std::vector<int> failures_[3];
  int firstFailure_ = 0;
  bool defined_ = false;
  bool polar_ = false;
};

// A real value of a compiled expression at the current bindings: NaN where it fails (the user's
// interrupt is raised on).
double RealOrNaN(CompiledExpr& expr);
// RealOrNaN at each of the values `at` bound to `variable`, and, when `failures` is not empty,
// the failure of each (0 for none): the program along the values, a whole calculation where it
// stops.
void RealsAlong(CompiledExpr& expr, NameSlot& variable, std::span<const double> at, std::span<double> values,
                std::span<int> failures = {});

// A value child: v, or v = lo...hi fixing the span its values are measured against.
struct ValueWithSpan {
  ObjHandle value, low, high;  // low and high null without a span
};
ValueWithSpan SplitValueSpan(ObjHandle child);

// The variable of a range "variable = ..." (656 for any other form).
ObjHandle RangeVariable(ObjHandle range);

}  // namespace zv
