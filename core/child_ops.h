// Reading, setting, taking, inserting and deleting the child slots of a record, keeping each
// child's parent and index fields right.
#pragma once

#include "core/dup_dispose.h"
#include "core/objects.h"

namespace zv {

// The child in slot i, detached: its parent becomes null (its index is kept) and the slot empty.
ObjHandle TakeChild(ObjHandle obj, int i);
inline ObjHandle TakeChild0(ObjHandle obj) { return TakeChild(obj, 0); }
inline ObjHandle TakeChild1(ObjHandle obj) { return TakeChild(obj, 1); }
inline ObjHandle TakeChild2(ObjHandle obj) { return TakeChild(obj, 2); }
inline ObjHandle TakeChild3(ObjHandle obj) { return TakeChild(obj, 3); }
inline ObjHandle TakeChild4(ObjHandle obj) { return TakeChild(obj, 4); }

// Frees the slot's occupant, then links child (detached, or null) into slot i.
void SetChild(ObjHandle obj, int i, ObjHandle child);
inline void SetChild0(ObjHandle obj, ObjHandle child) { SetChild(obj, 0, child); }
inline void SetChild1(ObjHandle obj, ObjHandle child) { SetChild(obj, 1, child); }
inline void SetChild2(ObjHandle obj, ObjHandle child) { SetChild(obj, 2, child); }
inline void SetChild3(ObjHandle obj, ObjHandle child) { SetChild(obj, 3, child); }
inline void SetChild4(ObjHandle obj, ObjHandle child) { SetChild(obj, 4, child); }

// Inserts child at slot i (0 <= i <= count), moving the later children up; the record grows with
// slack in proportion to its length (half for 'M', a quarter for 'T', an eighth otherwise).
void InsertChild(ObjHandle obj, int i, ObjHandle child);
// Takes child i (0 <= i < count) out and moves the later ones down. The record keeps its size.
ObjHandle RemoveChild(ObjHandle obj, int i);
// Frees the children of slots a .. b - 1 (clamped to the slots; a > b deletes nothing) and moves
// the later ones down. The record keeps its size.
void DeleteChildRange(ObjHandle obj, int a, int b);
// A copy of children a .. b - 1 (clamped): null when empty, a copy of the child for one, else a
// new node of obj's type holding copies.
ObjHandle CopyChildRange(ObjHandle obj, int a, int b);

// These need old/obj to have a parent ("SwapInParent", "ReplaceInParent", "DetachFromParent").
// Puts replacement into old's slot and returns old, detached and intact.
ObjHandle SwapInParent(ObjHandle old, ObjHandle replacement);
// Puts replacement into old's slot and frees old.
void ReplaceInParent(ObjHandle old, ObjHandle replacement);
// Takes obj out of its parent's slot.
ObjHandle DetachFromParent(ObjHandle obj);

// The simplest equivalent of a detached node: an empty '+' is 0, an empty '*' is 1, a one-term
// '+' or '*' its term, '-' over '-' the inner operand, '(' its content, repeated until none
// applies. The removed wrappers are freed.
ObjHandle UnwrapTrivial(ObjHandle node);
// UnwrapTrivial with the interrupt poll held off: it never raises, so a node handed to it is
// never lost.
ObjHandle UnwrapQuietly(ObjHandle node);

}  // namespace zv
