// Controlling a graph's animation from below the drawing: the check the drawing makes before it
// draws an animated graph, the banner over a frame that waits to be drawn, and stopping or
// ending the animation. Playing it (graphs/graph_animation.h) renders its frames through the
// drawing.
#pragma once

#include "core/objects.h"
#include "graphs/animation_frames.h"

namespace zv {

class oGr;

// The assumption "variable = value" at the top of the graph that gives the animated variable
// its value for every plot of the graph (any variable's when `variable` is null); null for none.
ObjHandle FindAnimatedVarStatement(ObjHandle graph, ObjHandle variable);
// The graph's range, step and frame-count children.
int AnimationChildIndex(ObjHandle graph);
// Before an animated graph is drawn: its range must read "variable = a...b" (656, showing the
// range, otherwise); a range whose left side is no variable ends the graph's animation (fails
// a frame of the running one).
void CheckAnimationSpec(ObjHandle graph);
// Paint over the running graph's picture (its coordinates set up on the port): while a frame
// waits to be drawn, the banner that says so.
void DrawAnnouncedFrameBanner(oGr& port, ObjHandle graph);
// Stops the running animation, keeping its frames.
void StopAnimation();
// Stops the graph's animation, drops its frames and makes it an ordinary graph again.
void EndGraphAnimation(ObjHandle graph);

}  // namespace zv
