// Moving a record's children in and out of their slots, keeping each child's parent and index
// fields right, without freeing anything: the copy and free walks link and unlink children
// through this, and SetChild and TakeChild (core/child_ops.h) are built on it.
#pragma once

#include "core/objects.h"

namespace zv {

// Puts child (detached, or null) into slot i and returns the slot's former occupant, detached
// (its parent null, its index kept). Stops the program ("SetChild") when child has a parent.
ObjHandle ExchangeChild(ObjHandle obj, int i, ObjHandle child);
// Moves the occupants of slots [first, end) (null ones too) by `by` slots into empty slots of the
// same record, each index following its child, and leaves the slots they leave empty; the
// occupants move one after another from the side the shift goes to, so a range may overlap
// where it lands. Stops the program ("SetChild") when a slot landed on is occupied. The caller
// notes the change of the record's children (NoteChildrenChanging).
void ShiftChildSlots(ObjHandle obj, int first, int end, int by);

}  // namespace zv
