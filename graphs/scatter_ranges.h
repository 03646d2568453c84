// The points of scatter and vector-field plots: one range "v = a...b", a product or a matrix of
// ranges (nested, the first outermost) or none ('?': one point). Each range runs over the multiples
// of a step that lie inside it, its variable bound to each in turn; the innermost range's values
// come a row at a time, so that a row's points are evaluated in one run.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "core/objects.h"

namespace zv {

class CompiledExpr;
class NameSlot;
class PointEvaluator;
struct FixedPoint;

constexpr int kErrRangeCountChanged = 657;

// A row of points: the index of its first point, and the values of the innermost range's variable
// with the slot that binds it (the outer variables bound for the whole row); without ranges no
// slot and one point.
struct ScatterRow {
  int first = 0;
  NameSlot* slot = nullptr;
  std::span<const double> values;
};
// The graph points of a row's points, and the real values of an expression at them (NaN where it
// fails).
void EvaluateRow(PointEvaluator& point, const ScatterRow& row, std::span<FixedPoint> out);
void RealsOfRow(CompiledExpr& expr, const ScatterRow& row, std::span<double> out);

class ScatterRanges {
 public:
  explicit ScatterRanges(ObjHandle ranges);
  ~ScatterRanges();
  ScatterRanges(const ScatterRanges&) = delete;
  ScatterRanges& operator=(const ScatterRanges&) = delete;

  int ScatterRangeCount() const { return static_cast<int>(specs_.size()); }
  // The mean of |b - a| over the ranges; 1 without any.
  double AverageRangeWidth() const;
  // The number of points with the step: the product of each range's count of multiples.
  int CountScatterPoints(double step);
  // Calls row() for the rows of points 0 ... count - 1 in order (657 when a range gives another
  // count than when counted). The innermost variable's binding is cleared after each row.
  void IterateScatterPoints(const std::function<void(const ScatterRow&)>& row);

 private:
  int RangeValues(size_t d);
  void IterateScatterLevel(size_t d, int& k, const std::function<void(const ScatterRow&)>& row);

  std::vector<ObjHandle> specs_;
  std::vector<int> counts_;
  std::vector<double> values_;
  double step_ = 1;
};

}  // namespace zv
