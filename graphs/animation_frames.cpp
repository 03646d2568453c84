/*
 * Holds the one animation state that its callers share, and empties the frame list on request.
 */
#include "graphs/animation_frames.h"

#include "graphs/graph_record_ops.h"
#include "ports/bitmap_port.h"

namespace zv {

AnimationState& Animation() {
  static AnimationState state;
  return state;
}

void ResetFrameList(ObjHandle graph) {
  AnimationState& a = Animation();
  a.frames.clear();
  a.room = 0;
  a.lapped = false;
  a.frameGraph = graph;
}

void DropAnimationFrames(ObjHandle graph) {
  AnimationState& a = Animation();
  if (a.frameGraph == graph || gAnimatingGraph == graph) {
    // A running graph stays the owner of its emptied list; a stopped one gives it up.
    ResetFrameList(gAnimatingGraph == graph ? graph : kNoObj);
    a.index = 0;
  }
  a.stopClick = kNoObj;
}

}  // namespace zv
