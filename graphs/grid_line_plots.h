// Grid-lines plots ('R'): a family of curves, one of the point expression along its range for each
// value of a family variable, the values chosen as an axis chooses its ticks. Each line keeps its
// sampled curve in the plot's cache between draws; lines at major values (every tenth step) are
// drawn stronger than the others.
#pragma once

#include <functional>

#include "core/child_ops.h"
#include "core/graph_records.h"
#include "core/objects.h"
#include "graphs/axis_plots.h"
#include "graphs/curve_sampling.h"
#include "ports/colours.h"

namespace zv {

class oGr;

// A grid-lines plot record ('R') read by the names of its parts.
class GridPlotRec {
 public:
  explicit GridPlotRec(ObjHandle plot) : plot_(plot) {}
  // One line's point expression, of the line variable and the family variable.
  ObjHandle Point() const { return ChildAt(plot_, 1); }
  // The range of the line variable.
  ObjHandle Range() const { return ChildAt(plot_, 2); }
  // "variable = a...b" or "log variable = a...b": the family values.
  ObjHandle Family() const { return ChildAt(plot_, 3); }
  // The step between family values; 0 chooses it.
  ObjHandle Separation() const { return ChildAt(plot_, 4); }
  GridCurveCache Cache() const { return GridCurveCache(plot_); }
  ObjHandle Record() const { return plot_; }

 private:
  ObjHandle plot_;
};

// A new grid-lines plot of point along range, one line for each value of family at the separation
// (0: chosen automatically); all four taken over. The default plot colour.
ObjHandle NewGridPlot(ObjHandle point, ObjHandle range, ObjHandle family, ObjHandle separation);

// Whether the family value lies on a major line: a multiple of ten steps; on a logarithmic
// family of whole decades a multiple of ten steps of decades, on a finer one a power of ten.
bool IsMajorGridValue(double value, const AxisTicks& ticks);

// Every cached line becomes fresh (30 samples, sampled anew at its next draw): the graph reset
// its plots.
void ResetGridCache(ObjHandle plot);
// After the graph's resolution changed by `change` steps: every cached line is resampled as a
// curve plot's samples are (ResampleCurveSamples).
void ResampleGridCache(ObjHandle plot, int change);

// One line of a grid-lines plot: its curve, and the colour and style it is drawn in (a paler or
// minor line away from the major values).
struct GridLine {
  SampledCurve curve;
  RGBColour colour;
  int style;
};
// Calls line for each line of the plot's family (785 for a family of more than 501 values), each
// from its slot of the cache; slots beyond the family are freed.
void ForEachGridLine(ObjHandle plot, const std::function<void(const GridLine&)>& line);
// The 2D pass entry of a grid-lines plot: its lines drawn in turn.
void DrawGridPlot(oGr& port, ObjHandle plot);

}  // namespace zv
