#include "core/child_slots.h"

#include <algorithm>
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

void ShiftChildSlots(ObjHandle obj, int first, int end, int by) {
  if (first >= end || by == 0) return;
  // The ends of both ranges are looked up as words of the block (checked in debug builds);
  // moving children frees and grows nothing, so the block stays where it is meanwhile.
  int low = std::min(first, first + by), high = std::max(end, end + by) - 1;
  (void)Slot(obj, high);
  ObjSlot* slots = &Slot(obj, low) - low;
  auto move = [slots, by](int from) {
    ObjHandle child = std::exchange(slots[from].handle, kNoObj);
    ObjSlot& slot = slots[from + by];
    if (slot.handle) AssertionFailure("SetChild");
    slot.handle = child;
    if (child) Hdr(child).indexInParent = from + by;
  };
  if (by > 0) {
    for (int from = end - 1; from >= first; --from) move(from);
  } else {
    for (int from = first; from < end; ++from) move(from);
  }
}

}  // namespace zv
