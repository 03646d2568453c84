// Find Graph Root: in the current 2D graph, the root of a curve plot (where its function crosses
// zero within the curve's range) or the crossing of the zero contours of two contour plots over
// the same ranges, found numerically and written after the graph as a case theory of two
// assumptions. The user is expected to have zoomed in on the crossing.
#pragma once

#include <functional>

#include "core/objects.h"

namespace zv {

constexpr int kErrNoSimpleRoot = 762;
constexpr int kErrRootNotFound = 763;
constexpr int kErrNoDoubleRoot = 764;
// A graph command with no graph to work on.
constexpr int kErrNoGraphNearby = 834;

// The graph a graph command works on: the selected one (or the one holding the selection, or the
// next after it), else the notebook's first graph; null when there is none.
ObjHandle FindCurrentGraph();

// A bracketed search for a zero of f on [a, b] from the first guess x: false position, every
// fourth step pulled a tenth toward the middle of the bracket. False when the interval is too
// small or a guess or its value leaves the first bracket; else the end of the final bracket with
// the smaller value.
bool SecantRootSearch(double a, double x, double b, const std::function<double(double)>& f, double& root,
                      double& value);

// The menu command (762, 763, 764 raised as the Part's alerts).
void FindGraphRoot();

}  // namespace zv
