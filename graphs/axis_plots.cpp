#include "graphs/axis_plots.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/alert_obj.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "core/dup_dispose.h"
#include "graphs/curve_plots.h"
#include "graphs/curve_sampling.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/rounding_step.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/range_iter.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"

namespace zv {
namespace {

constexpr int kOtherSide = 2;
constexpr int kLabelLevel = 2;
constexpr int kMaxLabelDigits = 15;
constexpr int kMaxTicks = 1000;
constexpr double kLabelZero = 0.00001;

// Where the path passes a value of the range a...b, interpolated between its samples.
bool TickPosition(const SampledCurve& path, double a, double b, double value, TickPlace& at) {
  if (b == a) return false;
  const double uf = std::floor((value - a) / (b - a) * kLastParameter + 0.5);
  if (uf < 0 || uf > kLastParameter) return false;
  const auto u = static_cast<int32_t>(uf);
  const auto& s = path.samples;
  size_t i = 0;
  while (i < s.size() && s[i].parameter <= u) ++i;
  if (i == s.size()) {
    if (i < 2 || s[i - 1].parameter != u) return false;
    --i;  // the tick stands on the last sample
  }
  if (i == 0) return false;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!ProjectToScreen(FixedPoint{s[i - 1].flags, s[i - 1].x, s[i - 1].y, s[i - 1].z}, x0, y0) ||
      !ProjectToScreen(FixedPoint{s[i].flags, s[i].x, s[i].y, s[i].z}, x1, y1))
    return false;
  const int32_t dx = x1 - x0, dy = y1 - y0;
  const int32_t length = std::max({std::abs(dx), std::abs(dy), 1});
  at.nx = -dy * 4 / length;
  at.ny = dx * 4 / length;
  const int64_t sW = u - s[i - 1].parameter, tW = s[i].parameter - u;
  const int64_t total = std::max<int64_t>(1, sW + tW);
  at.x = static_cast<int32_t>((x0 * tW + x1 * sW) / total);
  at.y = static_cast<int32_t>((y0 * tW + y1 * sW) / total);
  const int64_t d0 = PointDepth(FixedPoint{s[i - 1].flags, s[i - 1].x, s[i - 1].y, s[i - 1].z});
  const int64_t d1 = PointDepth(FixedPoint{s[i].flags, s[i].x, s[i].y, s[i].z});
  at.depth = static_cast<int32_t>((d0 * tW + d1 * sW) / total);
  return true;
}

// Places a box of the size at (x, y): alignment -1 after the anchor, 0 centred, 1 before it.
Zone AlignBoxAt(int32_t width, int32_t height, int32_t x, int32_t y, int hx, int vy) {
  Zone box;
  box.left = x - width * (hx + 1) / 2;
  box.top = y - height * (vy + 1) / 2;
  box.right = box.left + width;
  box.bottom = box.top + height;
  return box;
}

// A text run at level 2 with its left at x and its baseline at y. The box's baseline and axis are
// offsets from its top, so only its edges move.
Zone PlaceRun(const std::string& text, int32_t x, int32_t baseline) {
  Zone run{};
  SizeTextBox(kLabelLevel, kTextFontSet, text.c_str(), run);
  OffsetZone(run, x - run.left, baseline - (run.top + run.baseline));
  return run;
}

}  // namespace

void AxisTickLabel(oGr& port, double value, int32_t x, int32_t y, int hx, int vy, int precision) {
  std::string exponent;
  const std::string text = AxisTickText(value, precision, exponent);
  const Zone run = PlaceRun(text, 0, 0);
  const Zone raised = exponent.empty() ? Zone{} : PlaceRun(exponent, 0, 0);
  const int32_t width = (run.right - run.left) + (raised.right - raised.left) + 2;
  const int32_t height = Layout().levelSize[kLabelLevel] * 3 / 4 + 2 + (exponent.empty() ? 0 : 3);
  const Zone box = AlignBoxAt(width, height, x, y, hx, vy);
  port.eraseZone(box);
  const Zone at = PlaceRun(text, box.left + 1, box.bottom - 1);
  DrawRun(kLabelLevel, kTextFontSet, text.c_str(), at);
  if (!exponent.empty()) {
    const Zone up = PlaceRun(exponent, at.right, box.bottom - 4);
    DrawRun(kLabelLevel, kTextFontSet, exponent.c_str(), up);
  }
}

namespace {

// The label expression laid out at size level 0 and drawn aligned at (x, y).
void DrawAxisName(ObjHandle label, int32_t x, int32_t y, int hx, int vy) {
  OwnedObj copy(DupObj(label));
  SizeAtLevel(copy.get(), kNormalLevel);
  GetAbsBox(copy.get());
  const Zone size = Layout().drawBox;
  const Zone box = AlignBoxAt(size.right - size.left, size.bottom - size.top, x, y, hx, vy);
  OffsetObjBox(copy.get(), box.left - size.left, box.top - size.top);
  Layout().drawPort->eraseZone(box);
  DrawAtOrigin(copy.get());
}

void DrawTickMark(oGr& port, const TickPlace& t, const RGBColour& colour) {
  const int32_t p = CurrentGraphMetrics().gap;
  port.startDeluxeLine(std::max(1, std::max<int32_t>(1, p / 2) / 2), colour, kSolidPattern, kCopyMode);
  port.moveTo(t.x + t.nx, t.y + t.ny);
  port.line(-2 * p * t.nx, -2 * p * t.ny);
  port.endLine();
}

}  // namespace

AxisTicks AxisTickSpacing(double a, double b, double explicitStep) {
  AxisTicks t;
  if (a == b) return t;
  double h = explicitStep == 0 ? RoundingStepBelow((b - a) / 3) : std::fabs(explicitStep);
  if (b < a) h = -h;
  if (h == 0 || !std::isfinite(h)) return t;
  const double margin = explicitStep == 0 ? 0.001 : -0.001;
  t.first = std::ceil(a / h + margin) * h;
  t.last = std::floor(b / h - margin) * h;
  t.step = h;
  const double tolerance = (std::fabs(t.last) + std::fabs(t.first)) * 1e-14 * (h < 0 ? -1 : 1);
  const double n = std::floor((t.last - t.first + tolerance) / h);
  t.count = n < 0 ? 0 : static_cast<int>(std::min<double>(n + 1, kMaxTicks));
  return t;
}

int AxisLabelPrecision(double step, double start, double end) {
  const double q = std::fabs(step) / (std::fabs(start) + std::fabs(end));
  int e = 3;
  if (q != 0 && std::isfinite(q)) std::frexp(q, &e);
  const int digits = std::clamp((77 * (1 - e)) >> 8, 1, kMaxLabelDigits);
  return digits + 2;
}

std::string GroupDigits(const std::string& text) {
  size_t end = text.find_first_of(".eE");
  if (end == std::string::npos) end = text.size();
  size_t begin = 0;
  while (begin < end && (text[begin] == '-' || text[begin] == '+')) ++begin;
  std::string out = text.substr(0, begin);
  for (size_t i = begin; i < end; ++i) {
    if (i > begin && (end - i) % 3 == 0) out += ' ';
    out += text[i];
  }
  size_t i = end;
  if (i < text.size() && text[i] == '.') {
    out += '.';
    int run = 0;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      if (run == 3) {
        out += ' ';
        run = 0;
      }
      out += text[i];
      ++run;
    }
  }
  out += text.substr(i);
  return out;
}

std::string AxisTickText(double value, int precision, std::string& exponent) {
  exponent.clear();
  if (std::isinf(value)) return "\xB0";
  if (std::isnan(value)) return "?";
  if (std::fabs(value) < std::numeric_limits<double>::min()) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%-1.*g", precision, value);
  std::string text = GroupDigits(buffer);
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  exponent = text.substr(e + 1);
  return text.substr(0, e) + "x10";
}

AxisDecorations::AxisDecorations(ObjHandle plot) : plot_(plot) {
  ObjHandle range = ChildAt(plot, 2);
  if (!range || TypeOf(range) != '=' || !IsVariable(ChildAt(range, 0)) || TypeOf(ChildAt(range, 1)) != ':')
    FailWithObj(kErrRangeSpecForm, range);
  path_ = CachedCurve(plot, 1, 2);
  ObjHandle bounds = ChildAt(range, 1);
  a_ = CalcReal(ChildAt(bounds, 0));
  b_ = CalcReal(ChildAt(bounds, 1));
  if (!std::isfinite(a_) || !std::isfinite(b_)) FailWithObj(kErrUnusableValue, range);
  ticks_ = AxisTickSpacing(a_, b_, 0);
  precision_ = AxisLabelPrecision(ticks_.step, a_, b_);
  const PlotFields& f = PlotOf(plot);
  colour_ = PlotColour(f.colour.value);
  otherSide_ = f.choice[0].value == kOtherSide;
}

bool AxisDecorations::Place(int k, TickPlace& at) const {
  if (k == kAxisName) return ticks_.count > 0 && TickPosition(path_, a_, b_, ticks_.first + ticks_.step / 2, at);
  return TickPosition(path_, a_, b_, ticks_.Value(k), at);
}

void AxisDecorations::DrawPath(oGr& port) const {
  StartCurve(port, colour_, kLineNormal);
  DrawSampledCurve(port, path_);
  port.endLine();
}

void AxisDecorations::DrawTick(oGr& port, int k) const {
  TickPlace at;
  if (!Place(k, at)) return;
  ObjHandle range = ChildAt(plot_, 2), label = ChildAt(plot_, 3);
  ObjHandle variable = ChildAt(range, 0);
  NameBindingScope binding(variable);
  SetNameReal(variable, ticks_.Value(k));
  double shown = CalcReal(label);
  if (std::fabs(shown) / std::fabs(b_ - a_) < kLabelZero) shown = 0;
  DrawTickMark(port, at, colour_);
  const int32_t p = CurrentGraphMetrics().gap;
  const int32_t nx = otherSide_ ? -at.nx : at.nx, ny = otherSide_ ? -at.ny : at.ny;
  AxisTickLabel(port, shown, at.x + 2 * p * nx, at.y + 2 * p * ny, -nx / 3, -ny / 3, precision_);
}

void AxisDecorations::DrawName() const {
  TickPlace at;
  if (!Place(kAxisName, at)) return;
  const int32_t nx = otherSide_ ? -at.nx : at.nx, ny = otherSide_ ? -at.ny : at.ny;
  DrawAxisName(ChildAt(plot_, 3), at.x + 2 * nx, at.y + 2 * ny, -nx / 3, -ny / 3);
}

void DrawAxisPlot(oGr& port, ObjHandle plot) {
  const AxisDecorations axis(plot);
  axis.DrawPath(port);
  for (int k = 0; k < axis.TickCount(); ++k) axis.DrawTick(port, k);
  axis.DrawName();
}

}  // namespace zv
