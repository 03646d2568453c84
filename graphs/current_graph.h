// The graph that the last graph command made or added plots to. Later commands (the lessons'
// "select the graph" steps) find it here; it is not cleared when that graph is deleted or its
// notebook closed, so it is read through CurGraphOfFrontNotebook.
#pragma once

#include "core/objects.h"

namespace zv {

// The graph commands' context.
struct GraphCommandContext {
  ObjHandle curGraph;  // the last graph a graph command made or added to; may be stale
};
GraphCommandContext& GraphCommands();

// The remembered graph while it is still a graph of the front notebook, else null.
ObjHandle CurGraphOfFrontNotebook();

}  // namespace zv
