// Axis plots ('X'): an axis path drawn like a curve, tick marks with numeric labels at round
// values, and the axis label expression half a step after the first tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/zone.h"
#include "core/objects.h"
#include "graphs/curve_sampling.h"
#include "ports/colours.h"

namespace zv {

class oGr;

// How an axis's ticks step: linearly; on a logarithmic axis by whole decades, linearly in value
// space (a span under a decade) or through a table of mantissas within each decade.
enum class TickMode { kLinear, kDecades, kLogValues, kMantissas };

// The ticks of an axis over a...b: the first and last tick and the step (its sign that of b - a).
// An automatic step (0) is the rounding step of a third of the span and leaves out ticks lying
// on an end; an explicit step keeps ticks within a thousandth of a step of either end.
struct AxisTicks {
  double first = 0, last = 0, step = 0;
  int count = 0;  // how many ticks
  TickMode mode = TickMode::kLinear;
  // Mantissa ticks: the first tick's index in the table, the table's mantissas per decade (it
  // holds one more, 10), and the decade of the start. A negative step runs down the table.
  int firstIndex = 0, perDecade = 0, decade = 0;
  const double* mantissas = nullptr;
  // The ends the labels' digits are measured against: the first and last tick, for mantissa
  // ticks the span's exponents.
  double labelStart = 0, labelEnd = 0;
  // Tick k's value (on a logarithmic axis, in value space, not as an exponent).
  double Value(int k) const;
  // Where the axis name stands: half a step after the first tick.
  double NameValue() const;
  // The digits of the labels.
  int LabelPrecision() const;
  bool Logarithmic() const { return mode != TickMode::kLinear; }
};
AxisTicks AxisTickSpacing(double a, double b, double explicitStep);
// The ticks of a logarithmic axis over the decimal exponents a...b (b below a runs down); the
// step, automatic (0) or explicit, is measured in decades: from a decade up whole decades, from a
// tenth of a decade the mantissas 1 2 5, 1 1.5 2 3 4 5 6 8 or 1 1.2 ... 9 within each decade,
// below that linear steps in value space. Whole decades and value steps leave out ticks on the
// ends; mantissa ticks keep one on the start and leave out one on the far end.
AxisTicks LogAxisTickSpacing(double a, double b, double explicitStep);

// The variable of an axis or family range "variable = a...b" or "log variable = a...b" (a
// logarithmic range, its ends decimal exponents); 656 for any other form.
ObjHandle AxisRangeVariable(ObjHandle range, bool& logarithmic);

// The digits of the labels for ticks of the step over start...end.
int AxisLabelPrecision(double step, double start, double end);
// A tick's label text: "%-1.*g" with the integer and fraction digits grouped in threes; an
// exponent is returned apart (empty when none), to be drawn raised after "x10".
std::string AxisTickText(double value, int precision, std::string& exponent);
// Groups the digits in threes from the decimal point: 12345.6789 -> "12 345.678 9".
std::string GroupDigits(const std::string& text);

// The boxes of the labels a drawing has put down so far: a label that would cover one of them
// is left out (the axes of a 3D graph meet at a corner, where their end labels and names fall
// together).
using LabelBoxes = std::vector<Zone>;

// A number label drawn on a white box at (x, y), aligned as hx and vy say (-1 after the anchor,
// 0 centred, 1 before it), with an exponent raised after "x10"; left out when `taken` holds a
// box it would cover, else its box is added there.
void AxisTickLabel(oGr& port, double value, int32_t x, int32_t y, int hx, int vy, int precision,
                   LabelBoxes* taken = nullptr);

// Where a tick stands on the axis path: the pixel, the normal (about 4 pixels long) and, in 3D,
// the depth.
struct TickPlace {
  int32_t x = 0, y = 0;
  int32_t nx = 0, ny = 0;
  int32_t depth = 0;
};

// An axis plot in the current graph with its path sampled and its ticks chosen, to be drawn a
// part at a time: the path, each tick with its label, the name (raises 656 for a range that is not
// "variable = a...b").
class AxisDecorations {
 public:
  static constexpr int kAxisName = -1;
  explicit AxisDecorations(ObjHandle plot);
  const SampledCurve& Path() const { return path_; }
  const RGBColour& Colour() const { return colour_; }
  int TickCount() const { return ticks_.count; }
  // Where tick k (or kAxisName) stands; false when the path does not pass it.
  bool Place(int k, TickPlace& at) const;
  void DrawPath(oGr& port) const;
  // The tick with its label, and the name; with `taken`, a label or name that would cover one
  // drawn before is left out.
  void DrawTick(oGr& port, int k, LabelBoxes* taken = nullptr) const;
  void DrawName(LabelBoxes* taken = nullptr) const;

 private:
  ObjHandle plot_;
  ObjHandle variable_;
  SampledCurve path_;
  double a_ = 0, b_ = 0;
  AxisTicks ticks_;
  int precision_ = 0;
  RGBColour colour_;
  bool otherSide_ = false;
};

// The 2D pass entry of an axis plot.
void DrawAxisPlot(oGr& port, ObjHandle plot);

}  // namespace zv
