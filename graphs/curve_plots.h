// Curve plots ('L'): a point expression drawn along its range, as a line of the plot's style and
// colour. The line breaks wherever the samples are invalid.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "graphs/curve_sampling.h"
#include "ports/colours.h"

namespace zv {

class oGr;

// "Linestyle" values.
enum LineStyle : int {
  kLineNormal = 1,
  kLineHeavy = 2,
  kLineDotted = 3,
  kLineDashed = 4,
  kLineMinorGrid = 7,
  kLineExtraHeavy = 8,
  kLinePointsOnly = 9,
};

// A new curve plot of point over range (both taken over): a normal black line. Its samples are
// made when it is first drawn.
ObjHandle NewCurvePlot(ObjHandle point, ObjHandle range);

// Opens a line of the style on the port (an unknown style stops the program, "gStartCurve").
void StartCurve(oGr& port, const RGBColour& colour, int style);
// Draws through the samples, lifting the pen at invalid ones; whether any was invalid.
bool DrawSampledCurve(oGr& port, const SampledCurve& curve);
// The 2D pass entry of a curve plot.
void DrawCurvePlot(oGr& port, ObjHandle plot);

}  // namespace zv
