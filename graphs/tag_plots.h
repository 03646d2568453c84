// Tag plots ('Y'): the comment that follows a tag in its graph, drawn inside the graph at the tag
// point, aligned to it by the tag's "Alignment", with an optional stem: a straight line from the
// tag point to a target point. The comment stays a proposition of the graph; the tag only places
// it.
#pragma once

#include <vector>

#include "core/objects.h"
#include "graphs/graph_coords.h"

namespace zv {

class oGr;

constexpr int kErrTagNeedsComment = 792;

// "Alignment" values: row * 10 + column, row 1 top to 3 bottom, column 1 left to 3 right.
constexpr int kAlignTopLeft = 11;
constexpr int kAlignCentre = 22;
constexpr int kAlignBottomRight = 33;
// "Stem" values.
constexpr int kNoStem = 0;
constexpr int kWithStem = 1;

// A new tag at point with its stem's target (both taken over): centred, no stem, in the default
// plot colour.
ObjHandle NewTagPlot(ObjHandle point, ObjHandle target);

// The comment the tag places: the proposition right after it, a comment one outline level
// deeper (792 otherwise, showing the tag).
ObjHandle GetTextComment1(ObjHandle plot);

// The tag's samples in the current graph: sample 0 is the tag point; with a stem, samples 1 to
// 2^n - 1 (n the graph's resolution exponent) run in a straight line to the stem's target, all
// of them invalid when either end is.
std::vector<FixedPoint> ComputeTagPlot(ObjHandle plot);
// Sample i of the tag: for i > 0 the stem's segment from sample i - 1 to sample i, drawn when both
// are valid; for i = 0 the comment at the tag point (nothing when that is invalid). A 3D graph
// draws these by depth among its other primitives.
void DrawTagPlot(oGr& port, ObjHandle plot, const std::vector<FixedPoint>& samples, int i);
// The pass entry of a tag: its stem, then its comment over it.
void DrawTagPlotPass(oGr& port, ObjHandle plot);

}  // namespace zv
