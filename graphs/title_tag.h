// Graph > Add Title Tag: asks for the title's text ("Tag Text") and adds to the current graph a
// tag at the middle of its top edge, stemmed toward its lower left corner, with the text as the
// comment it places. A comment dropped into a graph becomes a tag there.
#pragma once

#include "core/objects.h"

namespace zv {

// The command (834 when the notebook has no graph; nothing is added on Cancel). With the
// notebook's "with blank slots" setting on, the tag's point and target are empty slots and no
// title is asked for.
void AddTitleTag();

// A comment dropped into a graph: a tag at the fractions fx (from the left) and fy (from the
// bottom) of the graph's ranges (in 3D, fy rises along both south...north and bottom...top), its
// target the lower left corner, placing a copy of the comment.
void AddDroppedCommentTag(ObjHandle graph, ObjHandle comment, double fx, double fy);

}  // namespace zv
