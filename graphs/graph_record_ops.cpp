#include "graphs/graph_record_ops.h"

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
  gAnimatingGraph = kNoObj;
}

void DropAnimationFrames(ObjHandle graph) {
  if (gAnimatingGraph == graph) gAnimatingGraph = kNoObj;
}

}  // namespace zv
