// Adding plots to a graph that is already there: the graph commands' Add actions. The graph is
// the one at or around the selection, else the notebook's first graph; the new plot shows the
// selected equation (or table) over the graph's own axis variables and follows the plots already
// there in line style and colour (curves), lighting (surfaces) or marker (scatter plots). With
// the notebook's "with blank slots" setting on, new plots are made of empty slots to fill in.
#pragma once

#include <cstdint>
#include <functional>

#include "core/objects.h"
#include "graphs/graph_contents.h"
#include "graphs/graph_kinds.h"

namespace zv {

constexpr int kErrNoAxisVariables2D = 838;
constexpr int kErrNoAxisVariables3D = 839;
constexpr int kErrNoIndependent = 840;
constexpr int kErrNoDependent = 841;

// The graph commands' actions.
enum GraphAction : int {
  kActionNewGraph = 2,
  kActionAddCurve = 3,
  kActionAddSurface = 4,
  kActionAddContour = 5,
  kActionAddScatter = 6,
  kActionAddAxes = 7,
  kActionAddGridLines = 8,
  kActionAddVectorField = 9,
  kActionAddTitleTag = 10,
  kActionAddImplicit = 95,
};

// The one entry of the graph commands: a new graph of the kind at the selection, or an Add
// action on the nearest graph. With no notebook it does nothing; no graph to add to raises 834.
// An equation whose variables are not the graph's axis variables is refused with 838 to 841
// (shown, not raised); Add Implicit Plot without an equation raises 835, Add Scatter Plot
// without a table or matrix 837. Grid lines are added to plane graphs only (a space graph's are
// not drawn yet).
void NewGraph(int action, GraphKind kind);

// The selected equation dropped into the graph: the action's plot of it, refused as the Add
// actions refuse; with stepStarted the addition joins the undo step the drop has begun.
void AddDroppedEquation(ObjHandle graph, int action, bool stepStarted);
// A plot that build makes (null when it refuses, having said why) over the graph's contents, with
// the graph as the current theory, appended to the graph as one undo step; the selected
// statements are switched on first.
void AddBuiltPlot(ObjHandle graph, const std::function<ObjHandle(const GraphContents&)>& build);

// The colour of the graph's next plot after `plots` others of its kind, in the order black, red,
// blue, green, orange, purple, brown, cyan, light orange, yellow, and again.
uint32_t NextPlotColour(int plots);
// The line style and colour of a graph's next curve after `curves` others: normal, heavy,
// dotted, dashed in turn, in the colour above.
void StyleAsNextCurve(ObjHandle curve, int curves);

}  // namespace zv
