/*
 * Draws an axis as a sampled curve with tick marks, numbers and a name. The AxisDecorations
 * constructor reads the plot's range, chooses the tick spacing and fetches the curve; the spacing
 * is kept as a rule in AxisTicks, which works out a tick's value from its index. Place turns that
 * value into a screen point, a normal and a depth by interpolating between curve samples, and the
 * drawing methods build on it. Labels may share a list of taken boxes, in which case one that
 * would cover an earlier label is left out.
 */
#include "graphs/axis_plots.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/curve_plots.h"
#include "graphs/curve_sampling.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/graph_ranges.h"
#include "graphs/label_room.h"
#include "graphs/plot_colour.h"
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
// AxisLabelPrecision adds 2 after this cap, so at most 17 significant digits are asked for.
constexpr int kMaxLabelDigits = 15;
constexpr int kMaxTicks = 1000;
// A label smaller than this fraction of the axis length is shown as 0.
constexpr double kLabelZero = 0.00001;
// Beyond this decimal exponent a double holds no value of a logarithmic axis.
constexpr double kMaxExponent = 400;

// Where the path passes a value of the range a...b, interpolated between its samples (on a
// logarithmic axis by the logarithms of the values).
bool TickPosition(const SampledCurve& path, double a, double b, double value, bool logarithmic,
                  TickPlace& at) {
  if (b == a) return false;
  const double uf = std::floor((value - a) / (b - a) * kLastParameter + 0.5);
  // Checked while still a double, so that a value far outside the range never reaches the integer
  // cast.
  if (uf < 0 || uf > kLastParameter) return false;
  const auto u = static_cast<int32_t>(uf);
  const auto& s = path.samples;
  // Finds the first sample beyond u, so that samples i - 1 and i enclose the tick.
  size_t i = 0;
  while (i < s.size() && s[i].parameter <= u) ++i;
  if (i == s.size()) {
    // With no sample beyond u, the tick is kept only if it falls exactly on the last sample;
    // otherwise the path ends before it.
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
  // The normal is the segment's direction turned by a right angle and scaled so that its larger
  // component is 4: dx = 100, dy = 0 gives (0, 4). Samples that share one screen point give (0,
  // 0).
  at.nx = -dy * 4 / length;
  at.ny = dx * 4 / length;
  // Each end is weighted by the distance to the other one: with sW = 25 and tW = 75 the point
  // takes three quarters of the earlier sample and one quarter of the later.
  int64_t sW = u - s[i - 1].parameter, tW = s[i].parameter - u;
  // Here a and b are values, not exponents. A tick at 10 between samples at 1 and 100 gets the
  // weights 10000 and 10000 and stands halfway, where linear weights would put it close to the
  // first sample.
  if (logarithmic) {
    const double low = a + s[i - 1].parameter * (b - a) / kLastParameter;
    const double high = a + s[i].parameter * (b - a) / kLastParameter;
    sW = static_cast<int64_t>(std::trunc(std::log10(value / low) * 10000));
    tW = static_cast<int64_t>(std::trunc(std::log10(high / value) * 10000));
    // On a falling axis the ratios drop below 1 and their logarithms are negative, so both signs
    // are turned.
    if (sW < 0) {
      sW = -sW;
      tW = -tW;
    }
  }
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
  // With width 20 the left edge is x for hx = -1, x - 10 for 0 and x - 20 for 1.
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

namespace {

// Whether the box is free of the labels taken (always without a list), taking it when it is.
bool TakeLabelBox(const Zone& box, LabelBoxes* taken) {
  if (taken == nullptr) return true;
  for (const Zone& other : *taken) {
    Zone common;
    // A refused box is not recorded, so it does not block later labels.
    if (SectZone(box, other, common)) return false;
  }
  taken->push_back(box);
  return true;
}

}  // namespace

// Measures the number and its raised exponent, aligns one box for both and moves it into the label
// room, then claims it. The claim comes before the erasing, so a label that is left out does not
// touch the picture.
void AxisTickLabel(oGr& port, double value, int32_t x, int32_t y, int hx, int vy, int precision,
                   LabelBoxes* taken) {
  std::string exponent;
  const std::string text = AxisTickText(value, precision, exponent);
  const Zone run = PlaceRun(text, 0, 0);
  const Zone raised = exponent.empty() ? Zone{} : PlaceRun(exponent, 0, 0);
  const int32_t width = (run.right - run.left) + (raised.right - raised.left) + 2;
  // A level size of 12 gives a height of 11, or 14 with an exponent, whose baseline stands 3
  // higher than the number's.
  const int32_t height = Layout().levelSize[kLabelLevel] * 3 / 4 + 2 + (exponent.empty() ? 0 : 3);
  const Zone box = KeptInLabelRoom(AlignBoxAt(width, height, x, y, hx, vy));
  if (!TakeLabelBox(box, taken)) return;
  port.eraseZone(box);
  const Zone at = PlaceRun(text, box.left + 1, box.bottom - 1);
  DrawRun(kLabelLevel, kTextFontSet, text.c_str(), at);
  if (!exponent.empty()) {
    const Zone up = PlaceRun(exponent, at.right, box.bottom - 4);
    DrawRun(kLabelLevel, kTextFontSet, exponent.c_str(), up);
  }
}

namespace {

// The label expression laid out at size level 0 and drawn aligned at (x, y), unless it would
// cover a label taken.
void DrawAxisName(ObjHandle label, int32_t x, int32_t y, int hx, int vy, LabelBoxes* taken) {
  // Sizing and moving are done on a copy, which leaves the plot's own label expression as it was.
  OwnedObj copy(DupObj(label));
  SizeAtLevel(copy.get(), kNormalLevel);
  GetAbsBox(copy.get());
  const Zone size = Layout().drawBox;
  const Zone box =
      KeptInLabelRoom(AlignBoxAt(size.right - size.left, size.bottom - size.top, x, y, hx, vy));
  if (!TakeLabelBox(box, taken)) return;
  OffsetObjBox(copy.get(), box.left - size.left, box.top - size.top);
  Layout().drawPort->eraseZone(box);
  DrawAtOrigin(copy.get());
}

void DrawTickMark(oGr& port, const TickPlace& t, const RGBColour& colour) {
  const int32_t p = CurrentGraphMetrics().gap;
  // The line width is about a quarter of the gap but never under 1: a gap of 8 gives 2, a gap of 3
  // gives 1.
  port.startDeluxeLine(std::max(1, std::max<int32_t>(1, p / 2) / 2), colour, kSolidPattern, kCopyMode);
  port.moveTo(t.x + t.nx, t.y + t.ny);
  port.line(-2 * p * t.nx, -2 * p * t.ny);
  port.endLine();
}

// The mantissas of each decade, coarse to fine; each table ends with the next decade's 1.
constexpr double kMantissas0[] = {1, 2, 5, 10};
constexpr double kMantissas1[] = {1, 1.5, 2, 3, 4, 5, 6, 8, 10};
constexpr double kMantissas2[] = {1, 1.2, 1.4, 1.6, 1.8, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 7, 8, 9, 10};

// Ticks from first to last by step. Spacings too fine to count give the most ticks an axis
// draws, so that a grid of them is refused as too many lines.
void CountTicks(AxisTicks& t) {
  // Makes up for rounding in the quotient: from 0 to 0.3 by 0.1 it comes out just below 3, and the
  // floor would lose the last tick. The tolerance takes the step's sign, so it also lengthens a
  // falling span.
  const double tolerance =
      (std::fabs(t.last) + std::fabs(t.first)) * 1e-14 * (t.step < 0 ? -1 : 1);
  const double n = std::floor((t.last - t.first + tolerance) / t.step);
  // A negative n means that last lies before first, so no tick fits between the ends.
  if (n < 0)
    t.count = 0;
  else
    t.count = n < kMaxTicks ? static_cast<int>(n) + 1 : kMaxTicks;
  t.labelStart = t.first;
  t.labelEnd = t.last;
}

// The first index of a table holding a mantissa at least f (the last, 10, at most).
int MantissaAtLeast(const double* table, int perDecade, double f) {
  // The factor lets a table entry match an f that rounding has pushed slightly above it, instead
  // of skipping to the next entry.
  int i = 0;
  while (i < perDecade && table[i] < f * (1 - 1e-12)) ++i;
  return i;
}

// The last index of a table holding a mantissa at most f (its first, 1, at least).
int MantissaAtMost(const double* table, int perDecade, double f) {
  int i = perDecade;
  while (i > 0 && table[i] > f * (1 + 1e-12)) --i;
  return i;
}

// Mantissa ticks over the exponents a...b with the decade step h (0.1 <= |h| < 1): indexes
// counted through the decades from the start's mantissa, up the table or down it.
void MantissaTicks(AxisTicks& t, double a, double b, double h) {
  const double size = std::fabs(h);
  t.mode = TickMode::kMantissas;
  t.mantissas = size > 0.3162 ? kMantissas0 : size > 0.1414 ? kMantissas1 : kMantissas2;
  // One less than the table's length, since the closing 10 is the next decade's 1.
  t.perDecade = size > 0.3162 ? 3 : size > 0.1414 ? 8 : 16;
  t.step = h;
  t.labelStart = a;
  t.labelEnd = b;
  t.decade = static_cast<int>(std::floor(a));
  // For a = 0.5, b = 2.2 and h = 0.5, decade is 0 and decades is 2. The start 3.16 gives index 2
  // and the end 1.58 gives index 1, so count is 1 + 2 * 3 - 2 = 5: the ticks 5, 10, 20, 50 and
  // 100. The first index at or past the end is not counted.
  const double decades = std::floor(b - t.decade);
  const double f = std::pow(10.0, a - t.decade), g = std::pow(10.0, b - t.decade - decades);
  double count = 0;
  if (h > 0) {
    t.firstIndex = MantissaAtLeast(t.mantissas, t.perDecade, f);
    count = MantissaAtLeast(t.mantissas, t.perDecade, g) + decades * t.perDecade - t.firstIndex;
  } else {
    t.firstIndex = MantissaAtMost(t.mantissas, t.perDecade, f);
    count = t.firstIndex - MantissaAtMost(t.mantissas, t.perDecade, g) - decades * t.perDecade;
  }
  t.count = count < 0 ? 0 : static_cast<int>(std::min<double>(count, kMaxTicks));
}

}  // namespace

double AxisTicks::Value(int k) const {
  switch (mode) {
    case TickMode::kDecades:
      return std::pow(10.0, first + step * k);
    case TickMode::kMantissas: {
      const int n = firstIndex + (step < 0 ? -k : k);
      // Division rounded down, because C++ rounds towards zero. With 3 per decade, n = -1 must
      // give -1, which leaves table index 2, the 5 of the decade below.
      const int above = n >= 0 ? n / perDecade : -((perDecade - 1 - n) / perDecade);
      return std::pow(10.0, decade + above) * mantissas[n - above * perDecade];
    }
    default:
      return first + step * k;
  }
}

// Gives a value between the first two ticks for the name to stand at. Decades are halved in the
// exponent: ticks at 1 and 10 put it at about 3.16.
double AxisTicks::NameValue() const {
  switch (mode) {
    case TickMode::kDecades:
      return std::pow(10.0, first + step / 2);
    case TickMode::kMantissas:
      return (Value(0) + Value(1)) / 2;
    default:
      return first + step / 2;
  }
}

int AxisTicks::LabelPrecision() const { return AxisLabelPrecision(step, labelStart, labelEnd); }

// Takes the ends as exponents of 10 and chooses by the step's size: whole decades from 1 up,
// mantissa tables from 0.1, and even steps between values below that.
AxisTicks LogAxisTickSpacing(double a, double b, double explicitStep) {
  AxisTicks t;
  // The comparisons are written negated so that a NaN end is turned away too.
  if (a == b || !(std::fabs(a) <= kMaxExponent) || !(std::fabs(b) <= kMaxExponent)) return t;
  double h = explicitStep == 0 ? RoundingStepBelow((b - a) / 3) : std::fabs(explicitStep);
  if (h == 0 || !std::isfinite(h)) return t;
  if (b < a) h = -h;
  const double size = std::fabs(h);
  if (size >= 1) {
    t.mode = TickMode::kDecades;
    t.step = h;
    // The margin of 0.01 leaves out ticks on the ends: exponents 0 to 3 with h = 1 give first 1
    // and last 2, the ticks 10 and 100.
    t.first = std::ceil(a / h + 0.01) * h;
    t.last = std::floor(b / h - 0.01) * h;
    CountTicks(t);
    return t;
  }
  if (size >= 0.1) {
    MantissaTicks(t, a, b, h);
    return t;
  }
  // Under a tenth of a decade: linear steps in value space.
  t.mode = TickMode::kLogValues;
  const double low = std::pow(10.0, a), high = std::pow(10.0, b);
  // The step is what size decades amount to in the axis's middle: for a = 0, b = 0.2 and size 0.05
  // it is 1.259 * 0.122, about 0.154 before rounding.
  double h2 = RoundingStepBelow(std::pow(10.0, (a + b) / 2) * (std::pow(10.0, size) - 1));
  if (h2 == 0 || !std::isfinite(h2)) return t;
  if (b < a) h2 = -h2;
  t.step = h2;
  t.first = std::ceil(low / h2 + 0.01) * h2;
  t.last = std::floor(high / h2 - 0.01) * h2;
  CountTicks(t);
  return t;
}

// Accepts a plain variable or the built-in log of one on the left of the range, and tells the two
// apart through logarithmic. Only the left side is checked here; the caller must check the right.
ObjHandle AxisRangeVariable(ObjHandle range, bool& logarithmic) {
  logarithmic = false;
  if (!range || TypeOf(range) != '=') FailWithObj(kErrRangeSpecForm, range);
  ObjHandle left = ChildAt(range, 0);
  if (IsVariable(left)) return left;
  if (TypeOf(left) == ';' && ChildCount(left) == 2 && GetBuiltinId(ChildAt(left, 0)) == kBuiltinLog &&
      IsVariable(ChildAt(left, 1))) {
    logarithmic = true;
    return ChildAt(left, 1);
  }
  FailWithObj(kErrRangeSpecForm, range);
}

AxisTicks AxisTickSpacing(double a, double b, double explicitStep) {
  AxisTicks t;
  if (a == b) return t;
  double h = explicitStep == 0 ? RoundingStepBelow((b - a) / 3) : std::fabs(explicitStep);
  if (b < a) h = -h;
  if (h == 0 || !std::isfinite(h)) return t;
  // A chosen step leaves out ticks on the ends, an explicit one keeps them: from 0 to 3 with h = 1
  // the first gives 1 and 2, the second 0 to 3.
  const double margin = explicitStep == 0 ? 0.001 : -0.001;
  t.first = std::ceil(a / h + margin) * h;
  t.last = std::floor(b / h - margin) * h;
  t.step = h;
  CountTicks(t);
  return t;
}

// Gives more digits the finer the step is beside the ends. Step 0.001 from 1 to 1.002 has q near
// 0.0005 and e = -10, so 77 * 11 >> 8 = 3 and the result is 5. When both ends are 0, e stays 3 and
// the clamp leads to 3 digits.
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
    // Groups are counted from the right end of the whole part, so 1234567 becomes 1 234 567.
    if (i > begin && (end - i) % 3 == 0) out += ' ';
    out += text[i];
  }
  size_t i = end;
  if (i < text.size() && text[i] == '.') {
    out += '.';
    int run = 0;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // Fraction digits are grouped from the point on, and the space waits for a further digit:
      // .12345 becomes .123 45, while .123 gets no trailing space.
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

// Returns the number's text and passes the exponent separately, to be drawn raised. With precision
// 3, 1500000 is printed as 1.5e+06 and split into 1.5x10 and +06.
std::string AxisTickText(double value, int precision, std::string& exponent) {
  exponent.clear();
  if (std::isinf(value)) return "\xB0";
  if (std::isnan(value)) return "?";
  if (std::fabs(value) < std::numeric_limits<double>::min()) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%-1.*g", precision, value);
  std::string text = GroupDigits(buffer);
  // Searched after the grouping, since the added spaces shift the position of the e.
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  exponent = text.substr(e + 1);
  return text.substr(0, e) + "x10";
}

AxisDecorations::AxisDecorations(ObjHandle plot) : plot_(plot) {
  ObjHandle range = ChildAt(plot, 2);
  bool logarithmic = false;
  variable_ = AxisRangeVariable(range, logarithmic);
  // Must come before the ends are read, as AxisRangeVariable has not looked at the right side.
  if (TypeOf(ChildAt(range, 1)) != ':') FailWithObj(kErrRangeSpecForm, range);
  ObjHandle bounds = ChildAt(range, 1);
  a_ = CalcReal(ChildAt(bounds, 0));
  b_ = CalcReal(ChildAt(bounds, 1));
  if (!std::isfinite(a_) || !std::isfinite(b_)) FailWithObj(kErrUnusableValue, range);
  if (!logarithmic) {
    path_ = CachedCurve(plot, 1, 2);
    ticks_ = AxisTickSpacing(a_, b_, 0);
  } else {
    // The path runs over the values 10^a...10^b; the ticks stand at values.
    ticks_ = LogAxisTickSpacing(a_, b_, 0);
    // Replaced only after the spacing was worked out from the exponents; from here on a_ and b_
    // are values, as TickPosition expects.
    a_ = std::pow(10.0, a_);
    b_ = std::pow(10.0, b_);
    OwnedObj low(NumberRecord(a_)), high(NumberRecord(b_));
    OwnedObj ends(NewRange(low.release(), high.release()));
    OwnedObj variable(DupObj(variable_));
    OwnedObj over(NewEquation(variable.release(), ends.release()));
    path_ = CachedCurveOver(plot, ChildAt(plot, 1), over.get());
  }
  precision_ = ticks_.LabelPrecision();
  const PlotFields& f = PlotOf(plot);
  colour_ = PlotColour(f.colour.value);
  otherSide_ = f.choice[0].value == kOtherSide;
}

bool AxisDecorations::Place(int k, TickPlace& at) const {
  // The name needs the first tick's spacing to find its place, so an axis without ticks has no
  // name.
  if (k == kAxisName)
    return ticks_.count > 0 &&
           TickPosition(path_, a_, b_, ticks_.NameValue(), ticks_.Logarithmic(), at);
  return TickPosition(path_, a_, b_, ticks_.Value(k), ticks_.Logarithmic(), at);
}

void AxisDecorations::DrawPath(oGr& port) const {
  StartCurve(port, colour_, kLineNormal);
  DrawSampledCurve(port, path_);
  port.endLine();
}

void AxisDecorations::DrawTick(oGr& port, int k, LabelBoxes* taken) const {
  TickPlace at;
  if (!Place(k, at)) return;
  ObjHandle label = ChildAt(plot_, 3);
  NameBindingScope binding(variable_);
  // The label is an expression evaluated with the axis variable set to the tick's value: a label
  // x/2 at the tick 4 shows 2.
  SetNameReal(variable_, ticks_.Value(k));
  double shown = CalcReal(label);
  // Hides rounding residue near 0: on an axis from 0 to 10, anything under 0.0001 shows as 0. A
  // logarithmic axis is exempt, because tiny values are real ticks there.
  if (!ticks_.Logarithmic() && std::fabs(shown) / std::fabs(b_ - a_) < kLabelZero) shown = 0;
  DrawTickMark(port, at, colour_);
  const int32_t p = CurrentGraphMetrics().gap;
  const int32_t nx = otherSide_ ? -at.nx : at.nx, ny = otherSide_ ? -at.ny : at.ny;
  // Dividing a normal's component by 3 turns 3 and 4 into 1 and less into 0, which picks the
  // alignment. For the normal (0, 4) the box is centred across and starts below its anchor, so it
  // grows away from the path.
  AxisTickLabel(port, shown, at.x + 2 * p * nx, at.y + 2 * p * ny, -nx / 3, -ny / 3, precision_,
                taken);
}

void AxisDecorations::DrawName(LabelBoxes* taken) const {
  TickPlace at;
  if (!Place(kAxisName, at)) return;
  const int32_t nx = otherSide_ ? -at.nx : at.nx, ny = otherSide_ ? -at.ny : at.ny;
  DrawAxisName(ChildAt(plot_, 3), at.x + 2 * nx, at.y + 2 * ny, -nx / 3, -ny / 3, taken);
}

// The path is drawn first, so that each label's erased box clears the curve behind its text.
void DrawAxisPlot(oGr& port, ObjHandle plot) {
  const AxisDecorations axis(plot);
  axis.DrawPath(port);
  for (int k = 0; k < axis.TickCount(); ++k) axis.DrawTick(port, k);
  axis.DrawName();
}

}  // namespace zv
