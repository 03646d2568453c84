#include "derive/selected_parts.h"

#include "core/child_ops.h"
#include "core/dup_dispose.h"
#include "core/view_services.h"

namespace zv {

ObjHandle ExtractPart(ObjHandle obj, int32_t code, bool) {
  if (code == -3 || code == -4) return kNoObj;
  return DupObj(obj);
}

ObjHandle ReplacePart(ObjHandle obj, int32_t, ObjHandle result) {
  ObjHandle parent = ParentOf(obj);
  int index = IndexInParent(obj);
  SetChild(parent, index, result);
  View().ReLayoutObj(result);
  return result;
}

SavedSelection SaveSelectionAround(ObjHandle conclusion) {
  SavedSelection saved;
  Selection* current = CurrentSelection();
  if (current == nullptr) return saved;
  saved.present = true;
  saved.entries = *current;
  for (SelEntry& entry : saved.entries.entries) {
    if (!entry.obj) break;
    if (OwningProp(entry.obj) == conclusion) entry = {conclusion, kRangeWhole};
  }
  ClearSelection();
  return saved;
}

void RestoreSelection(const SavedSelection& saved) {
  if (saved.present && CurrentSelection() != nullptr) *CurrentSelection() = saved.entries;
}

}  // namespace zv
