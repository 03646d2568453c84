// The motion state of graphs (the graph being animated, the 3D graph being spun), which a freed
// graph must leave (graphs/graph_motion.h stops both). Copying and freeing graph and plot records
// is the core's (core/graph_records.h).
#pragma once

#include "core/graph_records.h"
#include "core/objects.h"

namespace zv {

// The graph being animated and the 3D graph being spun (null when none).
extern ObjHandle gAnimatingGraph;
extern ObjHandle gSpinningGraph;

// Makes graph (null: none) the spinning 3D graph; the graph that spun before loses its spin
// speeds, which the notebook file keeps only for a graph that spins.
void SetSpinningGraph(ObjHandle graph);

}  // namespace zv
