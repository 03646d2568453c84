/*
 * Samples a plot's direction expression over its ranges and draws the results as line arrows.
 * ComputeVectorField works in two passes, because the common scale is known only after the
 * histogram has seen the components of all the points. The arrows it returns hold directions as
 * bytes, where 128 is zero and 0 marks a value that could not be computed; DrawArrow skips the
 * latter. Computing and drawing both read the current graph's coordinates, so these must already
 * be set up for the plot's graph.
 */
#include "graphs/vector_field_plots.h"

#include <algorithm>
#include <array>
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
#include "graphs/plot_colour.h"
#include "graphs/point_evaluator.h"
#include "graphs/scatter_ranges.h"
#include "numeric/calc.h"
#include "numeric/compiled_eval.h"
#include "ports/port.h"

namespace zv {
namespace {

constexpr int kTwoArms = 0x02, kUnitArms = 0x04;
constexpr int kWithArrowhead = 1;

constexpr int32_t kArrowPerspective = 0xC000;

// The directions along a row of base points, 2-vectors (3-vectors in a 3D graph): one written out
// is evaluated through the compiled form of each component in one run along the row, any other
// expression as a whole at each point. NaN where it fails.
class DirectionEvaluator {
 public:
  DirectionEvaluator(ObjHandle direction, bool is3D) : direction_(direction), is3D_(is3D) {
    int rows = 0, columns = 0;
    if (TypeOf(direction) == 'm') GetDimensions(direction, rows, columns);
    // Only a matrix with exactly as many entries as the graph has dimensions is compiled, be it a
    // row or a column; otherwise parts_ stays empty and EvaluateRow takes the slower path.
    if (rows * columns == (is3D ? 3 : 2))
      for (int k = 0; k < rows * columns; ++k)
        parts_[k] = std::make_unique<CompiledExpr>(ChildAt(direction, k));
  }
  void EvaluateRow(const ScatterRow& row, std::vector<std::array<double, 3>>& out) {
    out.assign(row.values.size(), {0, 0, 0});
    if (parts_[0]) {
      for (int k = 0; k < (is3D_ ? 3 : 2); ++k) {
        column_.resize(row.values.size());
        RealsOfRow(*parts_[k], row, column_);
        for (size_t i = 0; i < out.size(); ++i) out[i][static_cast<size_t>(k)] = column_[i];
      }
      return;
    }
    for (size_t i = 0; i < out.size(); ++i) {
      // The whole-expression path reads the variable through its slot, so the slot must hold this
      // point's value before Evaluate runs.
      if (row.slot != nullptr) row.slot->SetReal(row.values[i]);
      Evaluate(out[i]);
    }
  }

 private:
  void Evaluate(std::array<double, 3>& v) {
    const int failure = RunGuarded([&] {
      is3D_ ? Calc3Vector(direction_, v[0], v[1], v[2]) : Calc2Vector(direction_, v[0], v[1]);
    });
    // An interrupt by the user is passed on and not turned into NaN, or a long plot could not be
    // stopped.
    if (failure == kErrUserInterrupt) Fail(failure);
    if (failure != 0) v[0] = v[1] = v[2] = std::numeric_limits<double>::quiet_NaN();
  }

  ObjHandle direction_;
  bool is3D_;
  std::unique_ptr<CompiledExpr> parts_[3];
  std::vector<double> column_;
};

// The length unit arms are scaled to: in 3D the longest of several sums of the components,
// halved.
int32_t ArmLength(int32_t a, int32_t b, int32_t c, bool is3D) {
  a = std::abs(a);
  b = std::abs(b);
  c = std::abs(c);
  // Approximates the Euclidean length in integers: a = b = 100 gives 200 * 11 / 16 = 137, where
  // the true length is about 141.
  const int32_t flat = std::max({a, b, (a + b) * 11 / 16});
  if (!is3D) return flat;
  return std::max({flat, c, (a + c) * 11 / 16, (c + b) * 11 / 16, (a + b + c) * 37 / 64}) / 2;
}

void DrawArrow(oGr& port, const Arrow& arrow, const ArrowStyle& style) {
  const GraphCoords& coords = CurrentGraphCoords();
  int32_t x = 0, y = 0;
  // A zero byte means no value, unlike 128, which is a true zero component. c counts only in 3D.
  if (!ProjectToScreen(arrow.base, x, y) || arrow.a == 0 || arrow.b == 0 ||
      (coords.is3D && arrow.c == 0))
    return;
  int32_t a = arrow.a - 128, b = arrow.b - 128, c = arrow.c - 128;
  if ((style.arms & kUnitArms) != 0) {
    // The length is 0 for a zero direction, and in 3D also when the longest sum is 1, since
    // halving drops it; such arms keep their size and the division by zero is avoided.
    if (const int32_t length = ArmLength(a, b, c, coords.is3D); length != 0) {
      a = a * 64 / length;
      b = b * 64 / length;
      c = c * 64 / length;
    }
  }
  const int32_t unit = CurrentGraphMetrics().unit;
  // The product is formed in 64 bits before shifting. A positive shift shortens the arm, a
  // negative one lengthens it.
  auto scaled = [&](int64_t v) {
    return static_cast<int32_t>(style.shift >= 0 ? (v * unit) >> style.shift
                                                 : (v * unit) << -style.shift);
  };
  int32_t dx = 0, dy = 0;
  if (coords.is3D) {
    // The direction turned by the view and shrunk by the perspective at the base point.
    FixedPoint d;
    d.x = static_cast<Fixed412>(a);
    d.y = static_cast<Fixed412>(b);
    d.z = static_cast<Fixed412>(c);
    const int64_t divisor = PerspectiveDivisor(PointDepth(arrow.base));
    if (divisor == 0) return;
    dx = HalfRound(scaled(FixedDot(coords.viewFixed[0], d) * kArrowPerspective / divisor));
    dy = HalfRound(scaled(FixedDot(coords.viewFixed[1], d) * kArrowPerspective / divisor));
  } else {
    dx = HalfRound(scaled(a));
    // Screen y runs downwards, so b changes sign here; in 3D the view's second row already points
    // down.
    dy = -HalfRound(scaled(b));
  }
  const int arms = style.arms;
  const bool head = style.head;
  if ((arms & kTwoArms) != 0) {
    // With two arms the line is centred on the base and twice as long; in both styles the pen ends
    // at the tip, where the arrowhead starts.
    port.moveTo(x - dx, y - dy);
    port.line(2 * dx, 2 * dy);
  } else {
    port.moveTo(x, y);
    port.line(dx, dy);
  }
  if (!head) return;
  // Each barb goes half an arm back and a quarter to the side. With dx = 8, dy = 0 the pen moves
  // by (-4, 2), draws (4, -2) to the tip and then (-4, -2).
  const int32_t hx = HalfRound(dx), hy = HalfRound(dy), qx = HalfRound(hx), qy = HalfRound(hy);
  port.move(-hx - qy, qx - hy);
  port.line(hx + qy, hy - qx);
  port.line(qy - hx, -hy - qx);
}

}  // namespace

std::vector<Arrow> ComputeVectorField(ObjHandle plot) {
  ScatterRanges ranges(ChildAt(plot, 3));
  const int density = std::clamp(PlotOf(plot).choice[2].value, 1, 5);
  // With two ranges this is their average width; each further density level halves the step
  // derived from it.
  const double width = ranges.ScatterRangeCount() * ranges.AverageRangeWidth() / 2;
  const int count = ranges.CountScatterPoints(std::ldexp(width, -density));
  const bool is3D = CurrentGraphCoords().is3D;
  std::vector<Arrow> arrows(static_cast<size_t>(count));
  std::vector<std::array<double, 3>> directions(arrows.size());
  PointEvaluator base(ChildAt(plot, 1));
  DirectionEvaluator direction(ChildAt(plot, 2), is3D);
  MagnitudeHistogram histogram;
  std::vector<FixedPoint> bases;
  std::vector<std::array<double, 3>> row;
  ranges.IterateScatterPoints([&](const ScatterRow& points) {
    const auto first = static_cast<size_t>(points.first);
    // The arrays are sized from the count taken beforehand, so a row that would run past their end
    // is left out.
    if (first + points.values.size() > arrows.size()) return;
    bases.resize(points.values.size());
    EvaluateRow(base, points, bases);
    direction.EvaluateRow(points, row);
    for (size_t i = 0; i < row.size(); ++i) {
      arrows[first + i].base = bases[i];
      for (size_t m = 0; m < (is3D ? 3u : 2u); ++m) histogram.Record(row[i][m]);
      directions[first + i] = row[i];
    }
  });
  const double scale = histogram.Scale(count);
  for (size_t i = 0; i < arrows.size(); ++i) {
    arrows[i].a = QuantiseComponent(directions[i][0] / scale);
    arrows[i].b = QuantiseComponent(directions[i][1] / scale);
    arrows[i].c = QuantiseComponent(directions[i][2] / scale);
  }
  return arrows;
}

// The shift comes to 5 - size + density, so one more density level halves the arrows along with
// the step, and one more size level doubles them.
ArrowStyle ArrowStyleOf(ObjHandle plot) {
  const PlotFields& f = PlotOf(plot);
  return ArrowStyle{f.choice[0].value, f.choice[1].value == kWithArrowhead,
                    8 - (f.choice[3].value - std::clamp(f.choice[2].value, 1, 5) + 3)};
}

void DrawVectorArrow(oGr& port, ObjHandle plot, const Arrow& arrow) {
  StartCurve(port, PlotColour(PlotOf(plot).colour.value), kLineNormal);
  DrawArrow(port, arrow, ArrowStyleOf(plot));
  port.endLine();
}

uint8_t QuantiseComponent(double v) {
  if (!std::isfinite(v)) return 0;
  if (v < -1) return 1;
  if (v > 1) return 255;
  // Truncation towards zero keeps opposite directions symmetric about 128: 0.5 gives 191 and -0.5
  // gives 65.
  return static_cast<uint8_t>(std::trunc(v * 127) + 128);
}

void MagnitudeHistogram::Record(double x) {
  // The negated comparison also rejects NaN. Zeros and tiny values are left out so that they
  // cannot pull the scale down.
  if (!(std::fabs(x) >= 1e-100) || !std::isfinite(x)) return;
  int e = 0;
  std::frexp(x, &e);
  for (int i = 0; i < size_; ++i) {
    if (entries_[i].exponent == e) {
      ++entries_[i].count;
      return;
    }
    if (entries_[i].exponent < e) {
      // Entries stay sorted by falling exponent; when all five are in use, the shift drops the
      // smallest.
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
  // Hands out one recorded component at a time, largest exponent first, and repeats the last
  // exponent once the entries run out.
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
  // The constant is ln 2, so this is 2 to the mean exponent. With 32 points k is 2: exponents 5,
  // 3, 3, 3 skip 5 and 3, average 3 and 3, and give 8.
  return std::exp(sum * 0.693147180559945 / averaged);
}

void DrawVectorFieldPlot(oGr& port, ObjHandle plot) {
  // All evaluation comes before the curve is started, so an interrupt there leaves no curve open
  // on the port.
  const std::vector<Arrow> arrows = ComputeVectorField(plot);
  const ArrowStyle style = ArrowStyleOf(plot);
  StartCurve(port, PlotColour(PlotOf(plot).colour.value), kLineNormal);
  for (const Arrow& arrow : arrows) DrawArrow(port, arrow, style);
  port.endLine();
}

}  // namespace zv
