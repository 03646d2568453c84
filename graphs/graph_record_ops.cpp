#include "graphs/graph_record_ops.h"

#include "graphs/graph_animation.h"

namespace zv {

ObjHandle gAnimatingGraph;
ObjHandle gSpinningGraph;

namespace {

void GraphFreed(ObjHandle graph) {
  StopGraphMotion();
  DropAnimationFrames(graph);
}

}  // namespace

void InstallGraphMotionHook() { SetGraphFreedHook(GraphFreed); }

void StopGraphMotion() {
  gSpinningGraph = kNoObj;
  StopAnimation();
}

}  // namespace zv
