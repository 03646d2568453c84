#include "core/child_slots.h"

#include <algorithm>
#include <cstring>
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

// Each child in slots [first, end) takes its slot as its index.
void FixIndices(ObjSlot* slots, int first, int end) {
  for (int k = first; k < end; ++k)
    if (ObjHandle child = slots[k].handle) Hdr(child).indexInParent = k;
}

}  // namespace

void ShiftChildSlots(ObjHandle obj, int first, int end, int by) {
  if (first >= end || by == 0) return;
  int low = std::min(first, first + by), high = std::max(end, end + by) - 1;
  ObjSlot* slots = SlotArray(obj, low, high);
  // The slots landed on outside the range itself must be empty; then the range moves at once and
  // the slots it leaves are emptied.
  int landFirst = by > 0 ? std::max(first + by, end) : first + by;
  int landEnd = by > 0 ? end + by : std::min(end + by, first);
  for (int k = landFirst; k < landEnd; ++k)
    if (slots[k].handle) AssertionFailure("SetChild");
  std::memmove(slots + first + by, slots + first, static_cast<size_t>(end - first) * sizeof(ObjSlot));
  int leftFirst = by > 0 ? first : std::max(end + by, first);
  int leftEnd = by > 0 ? std::min(first + by, end) : end;
  for (int k = leftFirst; k < leftEnd; ++k) slots[k].bits = 0;
  FixIndices(slots, first + by, end + by);
}

ObjHandle CloseChildSlot(ObjHandle obj, int i) {
  NoteChildrenChanging(obj);
  ObjHeader& header = Hdr(obj);
  int count = header.childCount;
  ObjSlot* slots = SlotArray(obj, i, count - 1);
  ObjHandle taken = slots[i].handle;
  if (taken) Hdr(taken).parent = kNoObj;
  std::memmove(slots + i, slots + i + 1, static_cast<size_t>(count - 1 - i) * sizeof(ObjSlot));
  slots[count - 1].bits = 0;
  header.childCount = count - 1;
  FixIndices(slots, i, count - 1);
  return taken;
}

void OpenChildSlot(ObjHandle obj, int i, ObjHandle child) {
  NoteChildrenChanging(obj);
  ObjHeader& header = Hdr(obj);
  int n = header.childCount;
  ObjSlot* slots = SlotArray(obj, i, n);
  header.childCount = n + 1;
  std::memmove(slots + i + 1, slots + i, static_cast<size_t>(n - i) * sizeof(ObjSlot));
  slots[i].bits = 0;
  FixIndices(slots, i + 1, n + 1);
  if (child) {
    ObjHeader& h = Hdr(child);
    if (h.parent) AssertionFailure("SetChild");
    h.parent = obj;
    h.indexInParent = i;
  }
  slots[i].handle = child;
}

}  // namespace zv
