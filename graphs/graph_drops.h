// The selection dragged onto a graph: a comment row becomes a tag where it is dropped, an
// equation row a plot of the graph's kind.
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// Whether the graph whose layout box is `layoutBox` takes the selection at point (view
// coordinates): a comment row or an equation statement from outside the graph, dropped inside
// the graph's box (which goes to target); with commit, the tag or plot is added.
bool DropIntoGraph(ObjHandle graph, ZonePoint point, const Zone& layoutBox, bool commit,
                   Zone& target);

}  // namespace zv
