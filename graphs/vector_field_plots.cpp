#include "graphs/vector_field_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/graph_records.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/point_evaluator.h"
#include "graphs/scatter_ranges.h"
#include "numeric/calc.h"
#include "numeric/compiled_eval.h"
#include "ports/port.h"

namespace zv {
namespace {

constexpr int kTwoArms = 0x02, kUnitArms = 0x04;
constexpr int kWithArrowhead = 1;

// One arrow: where it starts and its direction as components over the common scale.
struct Arrow {
  FixedPoint base;
  uint8_t a = 0, b = 0;
};

// The direction at the current bindings: a 2-vector written out is evaluated through the compiled
// form of each component, any other expression as a whole. NaN where it fails.
class DirectionEvaluator {
 public:
  explicit DirectionEvaluator(ObjHandle direction) : direction_(direction) {
    int rows = 0, columns = 0;
    if (TypeOf(direction) == 'm') GetDimensions(direction, rows, columns);
    if (rows * columns == 2) {
      a_ = std::make_unique<CompiledExpr>(ChildAt(direction, 0));
      b_ = std::make_unique<CompiledExpr>(ChildAt(direction, 1));
    }
  }
  void Evaluate(double& a, double& b) {
    if (a_) {
      a = RealOrNaN(*a_);
      b = RealOrNaN(*b_);
      return;
    }
    const int failure = RunGuarded([&] { Calc2Vector(direction_, a, b); });
    if (failure == kErrUserInterrupt) Fail(failure);
    if (failure != 0) a = b = std::numeric_limits<double>::quiet_NaN();
  }

 private:
  ObjHandle direction_;
  std::unique_ptr<CompiledExpr> a_, b_;
};

std::vector<Arrow> ComputeVectorField(ObjHandle plot) {
  ScatterRanges ranges(ChildAt(plot, 3));
  const int density = std::clamp(PlotOf(plot).choice[2].value, 1, 5);
  const double width = ranges.ScatterRangeCount() * ranges.AverageRangeWidth() / 2;
  const int count = ranges.CountScatterPoints(std::ldexp(width, -density));
  std::vector<Arrow> arrows(static_cast<size_t>(count));
  std::vector<double> as(arrows.size()), bs(arrows.size());
  PointEvaluator base(ChildAt(plot, 1));
  DirectionEvaluator direction(ChildAt(plot, 2));
  MagnitudeHistogram histogram;
  ranges.IterateScatterPoints([&](int k) {
    const auto i = static_cast<size_t>(k);
    if (i >= arrows.size()) return;
    arrows[i].base = base.Evaluate();
    direction.Evaluate(as[i], bs[i]);
    histogram.Record(as[i]);
    histogram.Record(bs[i]);
  });
  const double scale = histogram.Scale(count);
  for (size_t i = 0; i < arrows.size(); ++i) {
    arrows[i].a = QuantiseComponent(as[i] / scale);
    arrows[i].b = QuantiseComponent(bs[i] / scale);
  }
  return arrows;
}

void DrawArrow(oGr& port, const Arrow& arrow, int arms, bool head, int shift) {
  int32_t x = 0, y = 0;
  if (!ProjectToScreen(arrow.base, x, y) || arrow.a == 0 || arrow.b == 0) return;
  int32_t a = arrow.a - 128, b = arrow.b - 128;
  if ((arms & kUnitArms) != 0) {
    const int32_t length =
        std::max({std::abs(a), std::abs(b), (std::abs(a) + std::abs(b)) * 11 / 16});
    if (length != 0) {
      a = a * 64 / length;
      b = b * 64 / length;
    }
  }
  const int32_t unit = CurrentGraphMetrics().unit;
  auto scaled = [&](int32_t c) { return shift >= 0 ? (c * unit) >> shift : (c * unit) << -shift; };
  const int32_t dx = HalfRound(scaled(a)), dy = -HalfRound(scaled(b));
  if ((arms & kTwoArms) != 0) {
    port.moveTo(x - dx, y - dy);
    port.line(2 * dx, 2 * dy);
  } else {
    port.moveTo(x, y);
    port.line(dx, dy);
  }
  if (!head) return;
  const int32_t hx = HalfRound(dx), hy = HalfRound(dy), qx = HalfRound(hx), qy = HalfRound(hy);
  port.move(-hx - qy, qx - hy);
  port.line(hx + qy, hy - qx);
  port.line(qy - hx, -hy - qx);
}

}  // namespace

uint8_t QuantiseComponent(double v) {
  if (!std::isfinite(v)) return 0;
  if (v < -1) return 1;
  if (v > 1) return 255;
  return static_cast<uint8_t>(std::trunc(v * 127) + 128);
}

void MagnitudeHistogram::Record(double x) {
  if (!(std::fabs(x) >= 1e-100) || !std::isfinite(x)) return;
  int e = 0;
  std::frexp(x, &e);
  for (int i = 0; i < size_; ++i) {
    if (entries_[i].exponent == e) {
      ++entries_[i].count;
      return;
    }
    if (entries_[i].exponent < e) {
      for (int j = std::min(size_, 4); j > i; --j) entries_[j] = entries_[j - 1];
      entries_[i] = {e, 1};
      size_ = std::min(size_ + 1, 5);
      return;
    }
  }
  if (size_ < 5) entries_[size_++] = {e, 1};
}

double MagnitudeHistogram::Scale(int pointCount) const {
  if (size_ == 0) return 1;
  const int k = std::min(3, pointCount / 16);
  int at = 0, used = 0;
  auto take = [&]() -> int {
    while (at < size_ && used >= entries_[at].count) {
      ++at;
      used = 0;
    }
    if (at >= size_) return entries_[size_ - 1].exponent;
    ++used;
    return entries_[at].exponent;
  };
  for (int i = 0; i < k; ++i) take();
  // Fewer than 16 points skip none and take the largest exponent alone.
  const int averaged = std::max(k, 1);
  double sum = 0;
  for (int i = 0; i < averaged; ++i) sum += take();
  return std::exp(sum * 0.693147180559945 / averaged);
}

void DrawVectorFieldPlot(oGr& port, ObjHandle plot) {
  const std::vector<Arrow> arrows = ComputeVectorField(plot);
  const PlotFields& f = PlotOf(plot);
  const int shift = 8 - (f.choice[3].value - std::clamp(f.choice[2].value, 1, 5) + 3);
  StartCurve(port, PlotColour(f.colour.value), kLineNormal);
  for (const Arrow& arrow : arrows)
    DrawArrow(port, arrow, f.choice[0].value, f.choice[1].value == kWithArrowhead, shift);
  port.endLine();
}

}  // namespace zv
