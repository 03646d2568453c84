// Tag plots ('Y'): the comment that follows a tag in its graph, drawn inside the graph at the tag
// point, aligned to it by the tag's "Alignment", with an optional stem: a straight line from the
// tag point to a target point. The comment stays a proposition of the graph; the tag only places
// it.
#pragma once

#include "core/objects.h"

namespace zv {

class oGr;

constexpr int kErrTagNeedsComment = 792;

// "Alignment" values: row * 10 + column, row 1 top to 3 bottom, column 1 left to 3 right.
constexpr int kAlignTopLeft = 11;
constexpr int kAlignCentre = 22;
constexpr int kAlignBottomRight = 33;
// "Stem" values.
constexpr int kNoStem = 0;
constexpr int kWithStem = 1;

// A new tag at point with its stem's target (both taken over): centred, no stem, in the default
// plot colour.
ObjHandle NewTagPlot(ObjHandle point, ObjHandle target);

// The comment the tag places: the proposition right after it, a comment one outline level
// deeper (792 otherwise, showing the tag).
ObjHandle GetTextComment1(ObjHandle plot);

// The pass entry of a tag: its stem, then its comment over it. Nothing is drawn when the tag
// point lies outside the graph; a stem is drawn only when both of its ends lie inside.
void DrawTagPlotPass(oGr& port, ObjHandle plot);

}  // namespace zv
