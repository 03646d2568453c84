// Contour plots ('O'): level lines of a function of the two range variables over the plot's mesh,
// labelled with their values. The levels are round steps spread over the values found (or over
// the span f = lo...hi the function child fixes), as densely as the plot's spacing asks.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "graphs/contour_tracing.h"

namespace zv {

class oGr;

// "Contour Spacing" values.
constexpr int kSpacingZeroOnly = 1;
constexpr int kSpacingNormal = 4;

struct ContourLevels {
  double base = 0, step = 0, top = 0;
};

// The levels of values between minimum and maximum at the spacing (the "at zero only" spacing puts
// one level at zero inside the data).
ContourLevels ChooseContourLevels(double minimum, double maximum, int spacing);
// The level code of a value: 0xFFFF when it is not finite or lies more than 16 steps outside the
// levels.
uint16_t ContourLevelCode(double value, const ContourLevels& levels);

// Evaluates the plot's mesh (positions and level codes), the levels kept in the mesh's header;
// the digits of the labels.
int ComputeContourGrid(ObjHandle plot);
// The level lines through cell (i, j) of a computed contour grid, appended to `segments`.
void TraceContourGridCell(ObjHandle grid, int i, int j, std::vector<ContourSegment>& segments);
// The lines in the contour ink.
void DrawContourSegments(oGr& port, const std::vector<ContourSegment>& segments);
// The 2D pass entry of a contour plot.
void DrawContourPlot(oGr& port, ObjHandle plot);

}  // namespace zv
