// Adding plots to a graph that is already there: the graph commands' Add actions. The graph is
// the one at or around the selection, else the notebook's first graph; the new plot shows the
// selected equation over the graph's own axis variables and follows the plots already there in
// line style and colour (curves) or lighting (surfaces).
#pragma once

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
};

// The one entry of the graph commands: a new graph of the kind at the selection, or an Add
// action on the nearest graph (whose plots decide the kind). With no notebook it does nothing;
// no graph to add to raises 834. An equation whose variables are not the graph's axis variables
// is refused with 838 to 841 (shown, not raised). Actions other than these three are not made.
void NewGraph(int action, GraphKind kind);

}  // namespace zv
