#include "core/selection.h"

#include "base/errors.h"

namespace zv {
namespace {

Selection* gCurSel = nullptr;

}  // namespace

int SelectionCount(const Selection& selection) {
  int n = 0;
  while (n < kMaxSelEntries && selection.entries[n].obj) ++n;
  return n;
}

Selection* CurrentSelection() { return gCurSel; }
void SetCurrentSelection(Selection* selection) { gCurSel = selection; }

void ClearSelection() {
  if (gCurSel) *gCurSel = Selection{};
}

bool IsWithin(ObjHandle obj, ObjHandle ancestor) {
  for (; obj; obj = ParentOf(obj))
    if (obj == ancestor) return true;
  return false;
}

void Select_Nowin(ObjHandle obj, RangeCode range) {
  if (gCurSel == nullptr) AssertionFailure("Select_Nowin");
  SelEntry* entries = gCurSel->entries;
  int n = SelectionCount(*gCurSel);
  for (int i = 0; i < n; ++i) {
    if (IsWithin(obj, entries[i].obj) || IsWithin(entries[i].obj, obj)) {
      for (int j = i; j < n; ++j) entries[j] = entries[j + 1];
      return;
    }
  }
  if (n >= kMaxSelEntries) Fail(kErrTooManySelections);
  entries[n] = {obj, range};
  entries[n + 1] = {};
}

ObjHandle GetSelProp(const SelEntry& entry) {
  ObjHandle prop = OwningProp(entry.obj);
  if (!prop) AssertionFailure("GetSelProp detached");
  return prop;
}

}  // namespace zv
