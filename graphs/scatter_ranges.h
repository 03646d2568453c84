// The points of scatter and vector-field plots: one range "v = a...b", a product or a matrix of
// ranges (nested, the first outermost) or none ('?': one point). Each range runs over the multiples
// of a step that lie inside it, its variable bound to each in turn.
#pragma once

#include <functional>
#include <vector>

#include "core/objects.h"

namespace zv {

constexpr int kErrRangeCountChanged = 657;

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
  // Calls point(k) for k = 0 ... count - 1 with the variables bound to the k-th point (657 when a
  // range gives another count than when counted).
  void IterateScatterPoints(const std::function<void(int)>& point);

 private:
  int RangeValues(size_t d);
  void IterateScatterLevel(size_t d, int& k, const std::function<void(int)>& point);

  std::vector<ObjHandle> specs_;
  std::vector<int> counts_;
  double step_ = 1;
};

}  // namespace zv
