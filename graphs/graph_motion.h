// Stopping the motion of graphs: the animation and the spinning 3D graph stop together, and a
// graph that is freed leaves both.
#pragma once

namespace zv {

// Makes freeing a graph stop spinning and animation; called at start-up.
void InstallGraphMotionHook();

// Stops spinning and animation.
void StopGraphMotion();

}  // namespace zv
