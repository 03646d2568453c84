// The drop handlers of the selection's drag that act on equations: equations dropped onto a part
// of another statement substitute into it, and a part of an equation dropped onto the zones of
// its own equation is isolated or moved over; a comment or an equation dropped into a graph
// becomes a tag or a plot there. Each is asked with commit false while the drag
// moves (true: the point is a target, whose zone goes to `target`) and with commit true on the
// release (true: the drop was made).
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// Selected equations (and nothing else) onto the part of a statement under the point that one
// of them matches by its left side (or else by its right side: substituting back), or onto a
// whole statement holding a match.
bool DropEquationsAt(ZonePoint point, bool commit, Zone* target);
// Switches of the drop handlers for the rest of the run.
struct DropSwitches {
  // Taking a part into an empty slot by pointing; off until the developer mode's F7 turns it on.
  bool applyByPointing = false;
};
DropSwitches& DropSettings();

// A selected part of a statement onto an empty slot of another statement, once apply by pointing
// is on: the slot's statement is copied with the part taken into the slot.
bool DropTakeAt(ZonePoint point, bool commit, Zone* target);
// The selected part of an equation onto a zone of the same equation: before the statement
// (isolate), the other side (move over), or just right of the right side (isolate on the right).
bool DropIsolateAt(ZonePoint point, bool commit, Zone* target);
// A selected run of terms onto another gap of its sum, product or dot product.
bool DropCommuteAt(ZonePoint point, bool commit, Zone* target);
// A selected comment or equation row onto the box of a graph (the graph's own drop, graph_props.h).
bool DropOnGraphs(ZonePoint point, bool commit, Zone* target);

// The first statement (assumption or conclusion) shown under point, searching the theories.
ObjHandle StatementAt(ObjHandle container, ZonePoint point);
// An object's absolute box.
Zone AbsBoxOf(ObjHandle obj);

}  // namespace zv
