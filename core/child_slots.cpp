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

namespace {

// The payload words of obj from `low` to `high` (inclusive) as one array indexed by slot; in debug
// builds both ends are checked words of the block. Moving children frees and grows nothing, so
// the block stays where it is meanwhile.
ObjSlot* SlotArray(ObjHandle obj, int low, int high) {
  (void)Slot(obj, high);
  return &Slot(obj, low) - low;
}

// Copies slot `from` into slot `to`, its child (if any) taking `to` as its index.
void MoveSlot(ObjSlot* slots, int from, int to) {
  slots[to] = slots[from];
  if (ObjHandle child = slots[to].handle) Hdr(child).indexInParent = to;
}

}  // namespace

void ShiftChildSlots(ObjHandle obj, int first, int end, int by) {
  if (first >= end || by == 0) return;
  int low = std::min(first, first + by), high = std::max(end, end + by) - 1;
  ObjSlot* slots = SlotArray(obj, low, high);
  // The slots landed on outside the range itself must be empty; then the range moves in one pass
  // from the side it goes to, and the slots it leaves are emptied.
  int landFirst = by > 0 ? std::max(first + by, end) : first + by;
  int landEnd = by > 0 ? end + by : std::min(end + by, first);
  for (int k = landFirst; k < landEnd; ++k)
    if (slots[k].handle) AssertionFailure("SetChild");
  if (by > 0) {
    for (int from = end - 1; from >= first; --from) MoveSlot(slots, from, from + by);
  } else {
    for (int from = first; from < end; ++from) MoveSlot(slots, from, from + by);
  }
  int leftFirst = by > 0 ? first : std::max(end + by, first);
  int leftEnd = by > 0 ? std::min(first + by, end) : end;
  for (int k = leftFirst; k < leftEnd; ++k) slots[k].bits = 0;
}

ObjHandle CloseChildSlot(ObjHandle obj, int i) {
  NoteChildrenChanging(obj);
  ObjHeader& header = Hdr(obj);
  int count = header.childCount;
  ObjSlot* slots = SlotArray(obj, i, count - 1);
  ObjHandle taken = slots[i].handle;
  if (taken) Hdr(taken).parent = kNoObj;
  for (int k = i; k < count - 1; ++k) MoveSlot(slots, k + 1, k);
  slots[count - 1].bits = 0;
  header.childCount = count - 1;
  return taken;
}

void OpenChildSlot(ObjHandle obj, int i, ObjHandle child) {
  NoteChildrenChanging(obj);
  ObjHeader& header = Hdr(obj);
  int n = header.childCount;
  ObjSlot* slots = SlotArray(obj, i, n);
  header.childCount = n + 1;
  for (int k = n; k > i; --k) MoveSlot(slots, k - 1, k);
  slots[i].bits = 0;
  if (child) {
    ObjHeader& h = Hdr(child);
    if (h.parent) AssertionFailure("SetChild");
    h.parent = obj;
    h.indexInParent = i;
  }
  slots[i].handle = child;
}

}  // namespace zv
