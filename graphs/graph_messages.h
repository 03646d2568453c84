// Messages drawn inside a graph's box (the graph's coordinates set up on the port), and the clip
// a graph's drawing keeps within the part of the port being redrawn.
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

class BitmapPort;
class oGr;

// The string a stopped animated graph shows: "Click to Animate (click again to stop)".
constexpr int kStrClickToAnimate = 256;

// Clips to the zone within the part of the port being redrawn.
void ClipWithinUpdate(oGr& port, const Zone& zone);
// Takes the clip back to the part of the port being redrawn, as the notebook's drawing has it:
// what is drawn after a graph on a printed page stays out of the page's header band.
void EndGraphClip(oGr& port);
// A message in the text font over the graph being drawn, its box erased: placed 'c' centred in
// the box, 'b' at the bottom left of the projection box, 'l' or 'r' inside the box's top-left or
// top-right corner.
void DrawGraphMessage(oGr& port, const char* text, char placement);
// "Click to Animate" at the bottom left of the graph being drawn.
void DrawClickToAnimate(oGr& port);
// "Click to Animate" at the bottom left of the graph's image (made by RenderGraphImage), as a
// stopped animation shows it.
void MarkClickToAnimate(ObjHandle graph, BitmapPort& image);

}  // namespace zv
