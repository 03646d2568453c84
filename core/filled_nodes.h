// Records for a maker of many records at once (a long sum of new terms) that writes every byte of
// each as it makes it: nodes whose slots are written as they are filled in order, never zeroed
// first, and copies of leaves that leave the polling to the maker.
#pragma once

#include "core/objects.h"

namespace zv {

// NewObj with the payload left unwritten, for a maker that writes every payload byte before
// anything reads it: nothing is zeroed only to be written.
ObjHandle NewObjUnzeroed(ObjType type, size_t payloadBytes);
// A node of `type` with room for `capacity` children and none yet (child count 0), filled in order
// by AppendNewChild; its slots are not zeroed, since each is written as it is counted in. Freed
// before it is full, it frees the children counted in so far. More than 32,000 raise 654.
ObjHandle NewNodeToFill(ObjType type, int capacity);
// Links child (new and detached) into the next slot of a node from NewNodeToFill and counts it
// in; the node must have room for it ("AppendNewChild").
void AppendNewChild(ObjHandle node, ObjHandle child);
// A byte copy of a record without child slots (a leaf), detached and with the layout marks cleared
// as DupObj leaves a copy; unlike DupObj it does not poll, for a maker that polls itself.
ObjHandle CopyLeafRecord(ObjHandle leaf);

}  // namespace zv
