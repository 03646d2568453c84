#include "core/child_slots.h"

#include <utility>

#include "base/errors.h"
#include "core/declaration_index.h"

namespace zv {

ObjHandle ExchangeChild(ObjHandle obj, int i, ObjHandle child) {
  NoteChildrenChanging(obj);
  // The occupant is out before child is checked, so a stop leaves neither linked twice.
  ObjSlot& slot = Slot(obj, i);
  ObjHandle old = slot.handle;
  slot.handle = kNoObj;
  if (old) Hdr(old).parent = kNoObj;
  if (child) {
    ObjHeader& header = Hdr(child);
    if (header.parent) AssertionFailure("SetChild");
    header.parent = obj;
    header.indexInParent = i;
  }
  slot.handle = child;
  return old;
}

void MoveChildSlot(ObjHandle obj, int from, int to) {
  ObjHandle child = std::exchange(Slot(obj, from).handle, kNoObj);
  ObjSlot& slot = Slot(obj, to);
  if (slot.handle) AssertionFailure("SetChild");
  slot.handle = child;
  if (child) Hdr(child).indexInParent = to;
}

}  // namespace zv
