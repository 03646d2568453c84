// Animating a graph over one variable. The graph's three animation children give the range
// "variable = a...b", the step and the frame count; while the animation runs, the idle pass
// shows frame after frame at the graph's Animation Speed. The variable's value is a working
// statement "variable = value" at the top of the graph, which every plot of the graph sees and
// which stays when the animation stops. Each frame is drawn once into an offscreen image kept in
// the frame list, and replayed from there; the shown frame becomes the graph's cached picture, so
// that only paint draws it. A frame to be drawn is first announced: the graph shows a banner
// ("Generating this frame...") until the next idle pass draws it. A click in the running graph
// stops it (the frames stay for the next start); Stop Animating ends it. Save Animation renders
// every frame for a movie file. Frames are kept within a memory budget; past it the user is
// told (788) and the rest are drawn each time they are shown.
#pragma once

#include <vector>

#include "core/objects.h"
#include "graphs/animation_control.h"

namespace zv {

class BitmapPort;
class oGr;

constexpr int kErrAnimateHow = 787;
constexpr int kErrAnimationMemory = 788;
constexpr int kErrNoAnimationFrames = 789;
constexpr int kErrEmptyAnimationRange = 782;
constexpr int kErrAnimationFrameCount = 783;

// Graph > Start Animating: the current graph animates over the selected variable (or the one
// its range names already); 787 when there is none.
void StartAnimatingCommand();
// Graph > Stop Animating: ends the animation (a beep when there is none).
void StopAnimatingCommand();
// Starts or resumes the graph's animation at the frame it showed last; a failure clears the
// animation, redraws the graph and is raised again.
void StartGraphAnimation(ObjHandle graph);
// The idle step while a graph animates: the frame that is due, when one is.
void PlayAnimationStep();
// A press at point (view coordinates, the layout port the window's) anywhere in the notebook:
// stops spinning and animation; true when it lay in the graph whose animation it stopped (the
// press goes no further).
bool StopMotionAtClick(ZonePoint point);
// A click that did not move in graph: an animated graph starts (or resumes) its animation.
void GraphClickedInPlace(ObjHandle graph);

// For Save Animation: the running graph, else the one with frames, else the current graph when
// it is animated (787 for none); its animation prepared and every frame drawn (789 without
// one, 788 when the frames do not fit in the memory set aside for them). The frames stay in the
// animation's list; the animation then plays.
std::vector<BitmapPort*> RenderAllAnimationFrames(ObjHandle current);
// The frame duration of the graph's Animation Speed, in ticks of 1/60 second.
int FrameTicks(ObjHandle graph);

}  // namespace zv
