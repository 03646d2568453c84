/*
 * Turns range specifications into numbered rows of points and evaluates expressions along them.
 * CountScatterPoints has to run before IterateScatterPoints, since it sets the step and the counts
 * that the iteration relies on. Outer ranges are walked recursively with their variables bound,
 * while the innermost one is handed over as a whole row of values with its slot.
 */
#include "graphs/scatter_ranges.h"

#include <cmath>

#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "graphs/point_evaluator.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/range_iter.h"

namespace zv {
namespace {

// The ends of "v = a...b" (656 for any other form).
void RangeEnds(ObjHandle spec, double& start, double& end) {
  if (!spec || TypeOf(spec) != '=' || !IsVariable(ChildAt(spec, 0)) ||
      TypeOf(ChildAt(spec, 1)) != ':')
    FailWithObj(kErrRangeSpecForm, spec);
  start = CalcRealWithin(ChildAt(ChildAt(spec, 1), 0));
  end = CalcRealWithin(ChildAt(ChildAt(spec, 1), 1));
}

}  // namespace

ScatterRanges::ScatterRanges(ObjHandle ranges) {
  if (!ranges || TypeOf(ranges) == '?') return;
  if (TypeOf(ranges) == '*' || TypeOf(ranges) == 'm') {
    for (int i = FirstChildIndex(ranges); i < ChildCount(ranges); ++i)
      specs_.push_back(ChildAt(ranges, i));
  } else {
    specs_.push_back(ranges);
  }
}

ScatterRanges::~ScatterRanges() = default;

double ScatterRanges::AverageRangeWidth() const {
  if (specs_.empty()) return 1;
  double sum = 0;
  for (ObjHandle spec : specs_) {
    double start = 0, end = 0;
    RangeEnds(spec, start, end);
    sum += std::fabs(end - start);
  }
  return sum / static_cast<double>(specs_.size());
}

// The number of multiples of the step inside range d.
int ScatterRanges::RangeValues(size_t d) {
  double start = 0, end = 0;
  RangeEnds(specs_[d], start, end);
  // With step 1, 0.5...3.2 gives first = 1, last = 3 and so 3 values.
  const double first = std::ceil(start / step_) * step_, last = std::floor(end / step_) * step_;
  // Written as a negation so that a NaN end also counts as no values, like a range that runs
  // downwards.
  if (!(last >= first)) return 0;
  // The small addend keeps a quotient such as 2.9999999999 from losing the last value.
  const double n = std::floor((last - first) / step_ + 1e-9) + 1;
  return n > 1e9 ? 1000000000 : static_cast<int>(n);
}

int ScatterRanges::CountScatterPoints(double step) {
  step_ = step > 0 && std::isfinite(step) ? step : 1;
  counts_.clear();
  // The product is taken as a double so that it cannot overflow an int; without ranges it stays 1,
  // the single point.
  double total = 1;
  for (size_t d = 0; d < specs_.size(); ++d) {
    counts_.push_back(RangeValues(d));
    total *= counts_.back();
  }
  return total > 1e7 ? 10000000 : static_cast<int>(total);
}

void ScatterRanges::IterateScatterLevel(size_t d, int& k,
                                        const std::function<void(const ScatterRow&)>& row) {
  double start = 0, end = 0;
  RangeEnds(specs_[d], start, end);
  const double first = std::ceil(start / step_) * step_;
  // The ends are evaluated again here because they may depend on outer variables, now bound;
  // another count would shift the index of each later point.
  if (RangeValues(d) != counts_[d]) FailWithObj(kErrRangeCountChanged, specs_[d]);
  ObjHandle variable = ChildAt(specs_[d], 0);
  if (d + 1 == specs_.size()) {
    PollInterrupt();
    values_.resize(static_cast<size_t>(counts_[d]));
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = first + step_ * static_cast<double>(i);
    NameSlot slot(variable);
    NameBindingScope binding(variable);
    // The values lie in a buffer that the next row overwrites, so the callback must not keep the
    // span. With counts 2 and 3 the rows start at k = 0 and 3.
    row(ScatterRow{k, &slot, values_});
    k += counts_[d];
    return;
  }
  RangeIter iter;
  iter.InitBounds(variable, first, first + step_ * (counts_[d] - 1), step_,
                  kStepByIncrement + kSkipDeclaredBounds);
  for (iter.Reset(); !iter.Done(); iter.Next()) {
    PollInterrupt();
    IterateScatterLevel(d + 1, k, row);
  }
}

void ScatterRanges::IterateScatterPoints(const std::function<void(const ScatterRow&)>& row) {
  // One empty range leaves no points at all, so nothing is bound or evaluated.
  for (int count : counts_)
    if (count <= 0) return;
  if (specs_.empty()) {
    // The dummy value only gives the span a length of 1, so that callers size their buffers for
    // one point; the null slot tells them not to read it.
    const double none = 0;
    row(ScatterRow{0, nullptr, std::span<const double>(&none, 1)});
    return;
  }
  int k = 0;
  IterateScatterLevel(0, k, row);
}

// The output needs room for as many points as the row has values.
void EvaluateRow(PointEvaluator& point, const ScatterRow& row, std::span<FixedPoint> out) {
  if (row.slot == nullptr) {
    out[0] = point.Evaluate();
    return;
  }
  point.EvaluateAlong(*row.slot, row.values, out);
}

void RealsOfRow(CompiledExpr& expr, const ScatterRow& row, std::span<double> out) {
  if (row.slot == nullptr) {
    out[0] = RealOrNaN(expr);
    return;
  }
  RealsAlong(expr, *row.slot, row.values, out);
}

}  // namespace zv
