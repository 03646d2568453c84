/*
 * Takes selected parts out, puts results back in the parent's slot, and sets the current selection
 * aside.
 */
#include "derive/selected_parts.h"

#include "core/child_ops.h"
#include "core/sel_parts.h"
#include "core/change_report.h"

namespace zv {

ObjHandle ExtractPart(ObjHandle obj, const SelRange& range, bool checked) {
  return ExtractSelPart(SelEntry{obj, range}, checked);
}

ObjHandle ReplacePart(ObjHandle obj, const SelRange& range, ObjHandle result) {
  ObjHandle parent = ParentOf(obj);
  // Parent and index are read first, since TakeChild detaches obj from the slot they describe.
  int index = IndexInParent(obj);
  ObjHandle placed = ReplaceSelPart(TakeChild(parent, index), range, result);
  SetChild(parent, index, placed);
  Changes().Relayout(placed);
  // May differ from obj, so callers go on with this handle.
  return placed;
}

Selection SaveSelectionAround(ObjHandle conclusion) {
  Selection saved;
  if (Selection* current = CurrentSelection()) {
    for (int i = 0, n = SelectionCount(*current); i < n; ++i)
      if (OwningProp(current->entries[i].obj) == conclusion)
        current->entries[i] = {conclusion, kRangeWhole};
  }
  TakeSelection(saved);
  return saved;
}

}  // namespace zv
