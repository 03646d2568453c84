/*
 * Maintains the list of selected objects that commands act on, adding, toggling off, saving,
 * restoring and pruning entries. The list has no stored length: it ends at the first null object,
 * so each change must keep that terminator in place. Functions that take no list work on the
 * current notebook's selection pointer, which SetCurrentSelection can redirect. Freed entries are
 * dropped before parent chains are walked, because the walk reads the records themselves.
 */
#include "core/selection.h"

#include <algorithm>

#include "base/errors.h"
#include "core/current_document.h"
#include "core/outline_rows.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {

// Removes entry i, moving the later ones (and the terminator) down one slot.
void RemoveEntry(Selection& selection, int i) {
  int n = SelectionCount(selection);
  // The last pass copies entry n, the terminator, into slot n - 1; with 250 entries that is index
  // 250, the last slot of the array.
  for (int j = i; j < n; ++j) selection.entries[j] = selection.entries[j + 1];
}

Selection& CurrentOrStop(const char* tag) {
  Selection* selection = CurrentSelection();
  // The dereference below relies on AssertionFailure not returning.
  if (selection == nullptr) AssertionFailure(tag);
  return *selection;
}

// Changing the notebook's own selection ends the comment being edited; a selection of its own
// that a reading works in (formula text typed aside) leaves it edited.
void CommitEditorSessionOf(const Selection* selection) {
  const Selection* own = CurrentDocSelection();
  // Without the null test, a missing current selection would match a missing document selection
  // and end the session.
  if (own != nullptr && selection == own) View().CommitEditorSession();
}

bool IsHiddenOrUnder(ObjHandle obj) {
  for (; obj; obj = ParentOf(obj))
    if (Hdr(obj).flags & kObjHidden) return true;
  return false;
}

}  // namespace

int SelectionCount(const Selection& selection) {
  int n = 0;
  while (n < kMaxSelEntries && selection.entries[n].obj) ++n;
  return n;
}

Selection* CurrentSelection() { return CurrentNotebook().selection; }
void SetCurrentSelection(Selection* selection) { CurrentNotebook().selection = selection; }

void ClearSelection() {
  CommitEditorSessionOf(CurrentSelection());
  if (Selection* current = CurrentSelection()) ClearSelList(*current);
}

bool IsWithin(ObjHandle obj, ObjHandle ancestor) {
  for (; obj; obj = ParentOf(obj))
    if (obj == ancestor) return true;
  return false;
}

bool SelCovers(ObjHandle a, ObjHandle b) {
  if (IsWithin(b, a)) return true;
  if (!IsStructuralObj(a)) return false;
  // The second way to cover is by outline: if a stands at index 2 and its block ends at 5,
  // whatever lies in rows 2, 3 and 4 of the same container is covered, though a is no ancestor of
  // it.
  ObjHandle p = OwningProp(b);
  ObjHandle container = ParentOf(a);
  if (!p || !container || ParentOf(p) != container) return false;
  int first = IndexInParent(a);
  int index = IndexInParent(p);
  return index >= first && index < BlockEnd(container, first);
}

SelEntry* Select_Nowin(ObjHandle obj, const SelRange& range) {
  Selection& selection = CurrentOrStop("Select_Nowin");
  if (!obj) return nullptr;
  CommitEditorSessionOf(&selection);
  SelDropFreed();
  int n = SelectionCount(selection);
  for (int i = 0; i < n; ++i) {
    ObjHandle selected = selection.entries[i].obj;
    // Only the first match goes. Selecting a sum while two of its terms are selected removes the
    // first term's entry, leaves the second and does not add the sum.
    if (SelCovers(obj, selected) || SelCovers(selected, obj)) {
      RemoveEntry(selection, i);
      return nullptr;
    }
  }
  // The limit is tested after the search, so a full list can still have entries toggled off. Below
  // it n is at most 249, which leaves slot 250 for the terminator.
  if (n >= kMaxSelEntries) Fail(kErrTooManySelections);
  selection.entries[n] = {obj, range};
  selection.entries[n + 1] = {};
  return &selection.entries[n];
}

SelEntry* SelectRange(ObjHandle obj, int32_t start, int32_t end) {
  return Select_Nowin(obj, RunRange(start, end));
}

void Unselect_nowin(ObjHandle obj) {
  Selection& selection = CurrentOrStop("Unselect_nowin");
  SelDropFreed();
  for (int i = 0, n = SelectionCount(selection); i < n; ++i) {
    // The test looks downwards only: an entry for an ancestor of obj stays selected.
    if (IsWithin(selection.entries[i].obj, obj)) {
      RemoveEntry(selection, i);
      return;
    }
  }
}

void TakeSelection(Selection& saved) {
  if (const Selection* current = CurrentSelection()) {
    // The entries and their terminator: nothing reads past the terminator.
    const int count = SelectionCount(*current);
    // Entries are copied without a liveness test; SetSelection does the filtering, since records
    // may be freed between the two calls.
    std::copy(current->entries, current->entries + count + 1, saved.entries);
  } else {
    ClearSelList(saved);
  }
  ClearSelection();
}

void SetSelection(const Selection& saved) {
  // The current list is emptied before `saved` is read, so `saved` must be a separate list.
  ClearSelection();
  Selection* current = CurrentSelection();
  if (current == nullptr) return;
  int n = 0;
  for (int i = 0, count = SelectionCount(saved); i < count; ++i)
    if (IsLiveEntry(saved.entries[i])) current->entries[n++] = saved.entries[i];
  current->entries[n] = {};
}

void SelDropHidden() {
  Selection* current = CurrentSelection();
  if (current == nullptr) return;
  SelDropFreed();
  int i = 0;
  while (i < SelectionCount(*current)) {
    ObjHandle obj = current->entries[i].obj;
    Changes().Relayout(obj);
    // The flags are read after the relayout, so a change it makes to them counts. The index stays
    // put on a removal because the next entry has moved into slot i.
    if (IsHiddenOrUnder(obj)) {
      RemoveEntry(*current, i);
    } else {
      ++i;
    }
  }
}

void SelDropFreed() {
  Selection* current = CurrentSelection();
  if (current == nullptr) return;
  int i = 0;
  while (i < SelectionCount(*current)) {
    if (IsLiveEntry(current->entries[i])) {
      ++i;
    } else {
      RemoveEntry(*current, i);
    }
  }
}

void ClearSelList(Selection& list) {
  // Lists are read up to their first empty entry, so emptying the used entries empties the list
  // (a whole list is 251 entries, and the typing engine empties the selection at every key).
  const int count = SelectionCount(list);
  // One slot more than the count is filled, so the terminator's range is reset too.
  std::fill(list.entries, list.entries + count + 1, SelEntry{});
}

// This setter and the two below write one entry without checking for overlap or placing a
// terminator; a caller building a list must leave an empty entry after the last one.
void SetSelEntry(SelEntry& entry, ObjHandle obj, const SelRange& range) {
  entry.obj = obj;
  entry.range = range;
}

void SetSelEntryRun(SelEntry& entry, ObjHandle obj, int32_t start, int32_t end) {
  entry.obj = obj;
  entry.range = RunRange(start, end);
}

void SetSelEntryCells(SelEntry& entry, ObjHandle obj, int32_t firstRow, int32_t firstCol,
                      int32_t endRow, int32_t endCol) {
  entry.obj = obj;
  entry.range = BlockRange(firstRow, firstCol, endRow, endCol);
}

bool IsLiveEntry(const SelEntry& entry) { return IsLiveHandle(entry.obj); }

ObjHandle GetSelProp(const SelEntry& entry) {
  // Liveness is not tested here, so the entry must be known to be live.
  ObjHandle prop = OwningProp(entry.obj);
  if (!prop) AssertionFailure("GetSelProp detached");
  return prop;
}

}  // namespace zv
