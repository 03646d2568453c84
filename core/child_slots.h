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
// range may overlap where it lands. Stops the program ("SetChild"), nothing moved, when a slot
// landed on outside the range is occupied. The caller notes the change of the record's children
// (NoteChildrenChanging).
void ShiftChildSlots(ObjHandle obj, int first, int end, int by);
// Takes the occupant of child slot i out (detached, as ExchangeChild leaves it) and moves the
// children after it down one slot, the record one child shorter; notes the change.
ObjHandle CloseChildSlot(ObjHandle obj, int i);
// Makes the record one child longer (its block already holds the slot) with the children from
// slot i on moved up one, and puts child (detached, or null) into slot i; notes the change.
// Stops the program ("SetChild") when child has a parent, slot i then left empty.
void OpenChildSlot(ObjHandle obj, int i, ObjHandle child);

}  // namespace zv
