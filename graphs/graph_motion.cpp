/*
 * Ends all graph motion when a graph is freed, even one that was not moving, then drops that
 * graph's animation frames.
 */
#include "graphs/graph_motion.h"

#include "core/graph_records.h"
#include "core/objects.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_record_ops.h"

namespace zv {
namespace {

void GraphFreed(ObjHandle graph) {
  StopGraphMotion();
  DropAnimationFrames(graph);
}

}  // namespace

void InstallGraphMotionHook() { SetGraphFreedHook(GraphFreed); }

void StopGraphMotion() {
  SetSpinningGraph(kNoObj);
  StopAnimation();
}

}  // namespace zv
