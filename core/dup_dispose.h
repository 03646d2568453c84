// Copying and freeing record trees through the Dup and Dispose operation tables.
//
// The tables come from the dup and dispose columns of the record-type table
// (core/record_types.def), whose handlers are built on the steps below (a graph copies its own
// block, a plot its data). A layer above that owns more of a record kind wraps its handler at
// start-up (derive: a conclusion's steps).
#pragma once

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

using DupHandler = ObjHandle (*)(ObjHandle);
using DisposeHandler = void (*)(ObjHandle);
OpTable<ObjHandle(ObjHandle)>& DupOps();
OpTable<void(ObjHandle)>& DisposeOps();

// A deep copy; the copy's size-valid and drawn flags are cleared. Null or a type below 32 stops
// the program ("DupObj"). A copy cut short by a failure (an interrupt) is freed before the
// failure goes on. Copy and free keep their own work lists, so deep trees do not deepen the stack.
ObjHandle DupObj(ObjHandle obj);
// Frees obj and everything it owns; null does nothing. An interrupt raised on the way is raised
// again once the whole tree is freed, so a free never leaves records behind.
void DisposeObj(ObjHandle obj);
// Polls for an interrupt, then frees obj unless it still has a parent; null does nothing.
void DisposeIfDetached(ObjHandle obj);

// Handler steps for the owners of record kinds.
// A byte copy of the whole block, detached (the index is kept). Polls for an interrupt.
ObjHandle DupFlat(ObjHandle obj);
// DupFlat, then each child slot from FirstChildIndex holds a copy of the source's child.
ObjHandle DupDeep(ObjHandle obj);
// DupDeep for theories: the copy's word 0 (its knowledge table) is cleared to be built afresh.
ObjHandle DupContainer(ObjHandle obj);
// Frees every slot 0 .. count - 1 and the record.
void DisposeDeep(ObjHandle obj);
// Drops the cached picture (when the type has one), frees the child slots from FirstChildIndex
// and the record.
void DisposeProp(ObjHandle obj);
// A theory: forgets it as the current theory when it is, then DisposeProp.
void DisposeContainer(ObjHandle obj);

// The picture cache installs how a record's cached image is dropped when the record is freed.
using PictureUncacher = void (*)(ObjHandle);
void SetPictureUncacher(PictureUncacher uncacher);

}  // namespace zv
