// Moving a record's children in and out of their slots, keeping each child's parent and index
// fields right, without freeing anything: the copy and free walks link and unlink children
// through this, and SetChild and TakeChild (core/child_ops.h) are built on it.
#pragma once

#include "core/objects.h"

namespace zv {

// Puts child (detached, or null) into slot i and returns the slot's former occupant, detached
// (its parent null, its index kept). Stops the program ("SetChild") when child has a parent.
ObjHandle ExchangeChild(ObjHandle obj, int i, ObjHandle child);
// Moves the occupant of slot `from` (or null) into the empty slot `to` of the same record, its
// index following it, and leaves `from` empty. Stops the program ("SetChild") when `to` is
// occupied. The caller notes the change of the record's children (NoteChildrenChanging).
void MoveChildSlot(ObjHandle obj, int from, int to);

}  // namespace zv
