#include "core/dup_dispose.h"

#include <cstring>

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/current_objects.h"
#include "core/quiet_dispose.h"
#include "core/statement_record.h"

namespace zv {
namespace {

// A conclusion as the notebook core makes it (the reader): its own contingency list block.
// The algebra engine installs its handlers, which also own the step list.
ObjHandle DupConclusion(ObjHandle obj);
void DisposeConclusion(ObjHandle obj);

constexpr OpTable<ObjHandle(ObjHandle)> MakeDupOps() {
  OpTable<ObjHandle(ObjHandle)> table("UnDup");
  table.Register(kLeafTypes, DupFlat);
  table.Register(kOperatorTypes, DupDeep);
  table.Register("ABHINV", DupDeep);
  table.Register('Q', DupDeep);  // a comment without contents; comments install their own
  table.Register('C', DupConclusion);
  table.Register("MT", DupContainer);
  return table;
}

constexpr OpTable<void(ObjHandle)> MakeDisposeOps() {
  OpTable<void(ObjHandle)> table("UnDispose");
  table.Register(kLeafTypes, DisposeDeep);
  table.Register(kOperatorTypes, DisposeDeep);
  table.Register('N', DisposeDeep);
  table.Register("ABHIV", DisposeProp);
  table.Register('Q', DisposeProp);
  table.Register('C', DisposeConclusion);
  table.Register("MT", DisposeContainer);
  return table;
}

constinit OpTable<ObjHandle(ObjHandle)> gDupOps = MakeDupOps();
constinit OpTable<void(ObjHandle)> gDisposeOps = MakeDisposeOps();
PictureUncacher gUncachePicture = nullptr;

ObjHandle DupConclusion(ObjHandle obj) {
  ObjHandle copy = DupDeep(obj);
  ObjHandle list = Slot(copy, kStatementContingencyWord).handle;
  if (!list) return copy;
  // The copy must not share the source's block; allocating may move the copy's record.
  Slot(copy, kStatementContingencyWord).handle = kNoObj;
  try {
    HandToHand(list);
  } catch (...) {
    DisposeObjQuietly(copy);
    throw;
  }
  Slot(copy, kStatementContingencyWord).handle = list;
  return copy;
}

void DisposeConclusion(ObjHandle obj) {
  ObjSlot& list = Slot(obj, kStatementContingencyWord);
  if (list.handle) DisposeHandle(list.handle);
  list.handle = kNoObj;
  DisposeProp(obj);
}

// Fills the copy's child slots with copies of the source's children. The slots are emptied
// first, so a failure part-way leaves a copy that owns only what it copied, and frees it.
void CopyChildren(ObjHandle source, ObjHandle copy) {
  int first = FirstChildIndex(source), count = ChildCount(source);
  for (int i = first; i < count; ++i) Slot(copy, i).handle = kNoObj;
  try {
    for (int i = first; i < count; ++i)
      if (ObjHandle child = ChildAt(source, i)) SetChild(copy, i, DupObj(child));
  } catch (...) {
    DisposeObj(copy);
    throw;
  }
}

void DisposeSlots(ObjHandle obj, int first) {
  for (int i = first, count = ChildCount(obj); i < count; ++i) DisposeObj(TakeChild(obj, i));
}

}  // namespace

OpTable<ObjHandle(ObjHandle)>& DupOps() { return gDupOps; }
OpTable<void(ObjHandle)>& DisposeOps() { return gDisposeOps; }
void SetPictureUncacher(PictureUncacher uncacher) { gUncachePicture = uncacher; }

ObjHandle DupObj(ObjHandle obj) {
  if (!obj || static_cast<unsigned char>(TypeOf(obj)) < kFirstObjType) AssertionFailure("DupObj");
  ObjHandle copy = gDupOps(obj);
  Hdr(copy).flags &= static_cast<uint8_t>(~(kObjSizeValid | kObjDrawn));
  return copy;
}

void DisposeObj(ObjHandle obj) {
  if (obj) gDisposeOps(obj);
}

void DisposeIfDetached(ObjHandle obj) {
  if (!obj) return;
  PollInterrupt();
  if (!ParentOf(obj)) DisposeObj(obj);
}

ObjHandle DupFlat(ObjHandle obj) {
  PollInterrupt();
  size_t size = GetHandleSize(obj);
  ObjHandle copy = AllocObjHandle(size);
  std::memcpy(HandleBlock(copy), HandleBlock(obj), size);
  Hdr(copy).parent = kNoObj;
  return copy;
}

ObjHandle DupDeep(ObjHandle obj) {
  ObjHandle copy = DupFlat(obj);
  CopyChildren(obj, copy);
  return copy;
}

ObjHandle DupContainer(ObjHandle obj) {
  ObjHandle copy = DupFlat(obj);
  Slot(copy, 0).bits = 0;
  CopyChildren(obj, copy);
  return copy;
}

void DisposeDeep(ObjHandle obj) {
  int count = ChildCount(obj);
  DisposeSlots(obj, 0);
  DisposeHandle(obj);
  if (count > 1) PollInterrupt();
}

void DisposeProp(ObjHandle obj) {
  if (gUncachePicture && HasCachedPicture(obj)) gUncachePicture(obj);
  DisposeSlots(obj, FirstChildIndex(obj));
  DisposeHandle(obj);
}

void DisposeContainer(ObjHandle obj) {
  if (obj == CurrentTheory()) SetCurrentTheory(kNoObj);
  DisposeProp(obj);
}

}  // namespace zv
