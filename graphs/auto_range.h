// Fitting a graph's ranges to its first data plot: the plot's point is evaluated at up to 30
// parameter values (a grid of the ranges' ends and middles, then a fixed pseudo-random sequence),
// and each axis gets the span of what was found, a lone outlier near a pole pulled in, rounded
// outwards and a span of nothing widened.
#pragma once

#include <vector>

#include "core/objects.h"

namespace zv {

constexpr int kAutoRangeSamples = 30;

// Sets the graph's axis ranges from its first data plot (a curve, surface, density, contour or
// scatter plot, case theories searched too); a graph without one keeps its ranges. A failure is
// shown with its alert and leaves the ranges written so far, except the user's interrupt and a
// spent budget, which are raised on to stop the command.
void AutoRangeGraph(ObjHandle graph);

// The next value in [0, 1) of the sequence the samples are spread by.
double AutoRangeRandom(double x);
// The range of one axis's samples (reordered): -3...3 without any; one value v spans 0 and v;
// otherwise the smallest to the largest, a lone extreme beyond twice the next (of six samples or
// more) pulled in to the harmonic mean of the three outermost, then widened when degenerate.
void AutoRangeAxis(std::vector<double>& v, double& low, double& high);
// A span of nothing (or next to nothing beside its size) grows by half its size on each side
// (by 1 when both ends are 0); ends left at the largest double come back to -3 and 3.
void WidenDegenerateRange(double& low, double& high);

}  // namespace zv
