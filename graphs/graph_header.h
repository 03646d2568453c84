// A graph's header lines, shown under its box while the graph's header flag is set (the header
// corner button toggles it): one line per range ("-3...3 = left...right" with the graph's
// pop-up choices beside it), a rule, then the graph's own propositions (plots, declarations,
// comments) as an outline, each in its sentence form.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// Shows or hides the graph's header lines: the graph is laid out again and drawn anew (its
// header button shows the state).
void SetGraphHeaderShown(ObjHandle graph, bool shown);

// The animated graph's animation line ("Animate this graph for ... at ..."), in a framed zone
// of its own between the graph's box and the header lines: laid out from height (the bottom of
// the box plus the gap) and growing width and height; drawn from top (in the graph's
// coordinates), returning the top of what follows it.
void MeasureAnimationLine(ObjHandle graph, int32_t& width, int32_t& height);
int32_t DrawAnimationLine(ObjHandle graph, int32_t top);

// Lays the header lines out below the graph's box, growing width and height (measured from the
// graph's top-left; height enters as the bottom of what is above the lines). Unhides the range
// children and the propositions it shows.
void MeasureGraphHeader(ObjHandle graph, int32_t& width, int32_t& height);
// Draws them at the layout's draw box: a framed zone from top (in the graph's coordinates) to
// the bottom of the graph's layout box.
void DrawGraphHeader(ObjHandle graph, int32_t top);

}  // namespace zv
