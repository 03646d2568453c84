// The motion state of graphs (the graph being animated, the 3D graph being spun), which a freed
// graph must leave. Copying and freeing graph and plot records is the core's
// (core/graph_records.h).
#pragma once

#include "core/graph_records.h"
#include "core/objects.h"

namespace zv {

// Makes freeing a graph stop spinning and animation; called at start-up.
void InstallGraphMotionHook();

// The graph being animated and the 3D graph being spun (null when none).
extern ObjHandle gAnimatingGraph;
extern ObjHandle gSpinningGraph;
// Stops spinning and animation.
void StopGraphMotion();
// Discards the animation frames when they belong to graph, the animation going on with new ones
// (graphs/graph_animation.cpp).
void DropAnimationFrames(ObjHandle graph);

}  // namespace zv
