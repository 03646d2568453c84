// The animation's state and its list of frames, which the graph being changed or freed drops.
// Playing the animation is graphs/graph_animation.h's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/objects.h"

namespace zv {

class BitmapPort;

// The animation of the program (one graph animates at a time); gAnimatingGraph
// (graphs/graph_record_ops.h) is the one running.
struct AnimationState {
  ObjHandle frameGraph;  // the graph whose frames the list holds
  ObjHandle stopClick;   // the graph a click stopped: the next plain click on it only clears this
  ObjHandle variable;    // the animated variable (the left side of the running graph's range)
  double start = 0, step = 0;
  int32_t index = 0;  // the frame shown last
  int32_t count = 0;  // the frames of a round
  int32_t labelDigits = 0;
  std::vector<std::unique_ptr<BitmapPort>> frames;  // empty entries: not drawn yet
  int32_t room = 0;        // the frames the list may hold (0 until the first is drawn)
  uint32_t origin = 0;     // the tick at which frame 0 would have been due
  uint32_t nextDue = 0;    // the tick at which the next frame is due
  bool generated = false;  // the last frame shown was drawn anew
  // The frame the next idle pass draws (-1: none); until then the graph shows the banner.
  int32_t announced = -1;
  bool starting = false;  // no frame shown since the start: a failure to draw one is alerted
  bool lapped = false;    // every frame was shown once since the list was emptied
};
AnimationState& Animation();

// An empty frame list for the graph; its room is found when the first frame is drawn.
void ResetFrameList(ObjHandle graph);
// Discards the animation frames when they belong to graph, the animation going on with new ones.
void DropAnimationFrames(ObjHandle graph);

}  // namespace zv
