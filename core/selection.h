// The notebook selection as data: a list of at most 250 (object, range) entries ended by a null
// object, kept in each document. Entries keep the order they were added in; an object is in the
// list once at most and no entry's object lies inside another's. The view draws and hit-tests
// the list; the core and the derivation layer change it when commands select what they made.
//
// An entry names its object by handle; when the record has been freed since, the handle's
// generation no longer matches its master pointer, so IsLiveEntry tells, without reading the
// freed record.
#pragma once

#include "core/objects.h"
#include "core/sel_range.h"

namespace zv {

constexpr int kMaxSelEntries = 250;
constexpr int kErrTooManySelections = 797;

struct SelEntry {
  ObjHandle obj;
  SelRange range;
};

// 251 slots: the list and room for its terminator. Other code keeps selections of its own in
// this shape (a command's saved selection).
struct Selection {
  SelEntry entries[kMaxSelEntries + 1] = {};
};

int SelectionCount(const Selection& selection);

// The current document's selection (null when no document is current).
Selection* CurrentSelection();
void SetCurrentSelection(Selection* selection);

// Ends comment editing and empties the current selection.
void ClearSelection();
// Adds (obj, range) to the current selection without drawing and returns the entry written.
// Selecting an object that covers a selected one, or is covered by one (SelCovers either way;
// the range plays no part), removes that entry instead and returns null. A 251st entry raises
// 797 and leaves the list as it was. A null object does nothing; with no current selection the
// program stops ("Select_Nowin"). Entries whose records were freed are dropped first, here and
// in Unselect_nowin and SelDropHidden.
SelEntry* Select_Nowin(ObjHandle obj, const SelRange& range);
// Select_Nowin with the run start..end.
SelEntry* SelectRange(ObjHandle obj, int32_t start, int32_t end);
// Removes the first entry whose object is obj or lies inside it ("Unselect_nowin" without a
// current selection).
void Unselect_nowin(ObjHandle obj);
// Copies the current selection into `saved`, then clears it; SetSelection clears it and copies
// `saved` in (entries whose records were freed meanwhile are left out).
void TakeSelection(Selection& saved);
void SetSelection(const Selection& saved);
// Re-lays out each entry's object and removes the entries whose object, or an ancestor of it,
// is hidden inside a collapsed row.
void SelDropHidden();
// Removes the entries whose records have been freed.
void SelDropFreed();

void ClearSelList(Selection& list);
void SetSelEntry(SelEntry& entry, ObjHandle obj, const SelRange& range);
void SetSelEntryRun(SelEntry& entry, ObjHandle obj, int32_t start, int32_t end);
void SetSelEntryCells(SelEntry& entry, ObjHandle obj, int32_t firstRow, int32_t firstCol,
                      int32_t endRow, int32_t endCol);

// Whether the entry's record is still the one it was made for.
bool IsLiveEntry(const SelEntry& entry);

// Whether a covers b: a is b or an ancestor of it, or a is a structural object and the
// proposition holding b is a row of a's outline block (same container, from a's index up to
// BlockEnd).
bool SelCovers(ObjHandle a, ObjHandle b);
// The proposition that holds an entry's object (the nearest structural ancestor, or the object
// itself); an object outside any proposition stops the program ("GetSelProp detached").
ObjHandle GetSelProp(const SelEntry& entry);

// Whether obj is `ancestor` or lies inside it.
bool IsWithin(ObjHandle obj, ObjHandle ancestor);

}  // namespace zv
