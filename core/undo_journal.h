// The undo journal: the changes of the last editing step of the current notebook, so that Undo
// reverses them and a second Undo redoes them. Editing code resets it at the start of a step and
// journals each change before making it (an insertion right after it).
//
// An entry is a replaced child (with a copy of the old one), a deleted proposition (with a copy)
// or an inserted proposition (no copy). Each entry names its container by its path of slot
// indices from the notebook root, never by handle, so an entry cannot outlive the record it
// refers to; the journal owns every copy it holds. Performing an entry turns it into its
// opposite, so Undo and Redo alternate.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

class NotebookDoc;

constexpr int kUndoCapacity = 251;  // the 251st entry marks a full journal
constexpr int kErrUndoIncomplete = 804;

enum class UndoKind : uint8_t { kChildReplaced = 2, kPropDeleted = 3, kPropInserted = 4 };

// Empties the journal (freeing its copies) and drops any comment-editing session uncommitted.
// The first call readies the journal; journalling before it stops the program.
void UndoReset();
// Journals the child in (container, index) before it is replaced. A failure while copying
// (an interrupt) resets the journal instead of raising.
void UndoSave(ObjHandle container, int index);
void UndoResetAndSave(ObjHandle obj);
// Journals prop, just inserted; and prop, about to be deleted.
void UndoSavePropIns(ObjHandle prop);
void UndoSavePropDel(ObjHandle prop);
// Before obj is replaced as a whole: the first replaced-child entry inside obj becomes an entry
// for obj itself, holding a copy of obj with the saved child in its slot.
void UndoUpdateSaved(ObjHandle obj);
// Undoes or redoes the journal; returns the new redo flag (true when the next perform redoes).
bool UndoPerform();

// Turns every bound name in tree back into a plain name.
void UnbindVarsIn(ObjHandle tree);

// For tests and the commands that show Undo's state.
int UndoEntryCount();
UndoKind UndoEntryKind(int i);
NotebookDoc* UndoOwner();
bool UndoRedoFlag();
// Forgets the journal when `doc` owns it (the document is going away).
void UndoForgetDocument(NotebookDoc* doc) noexcept;

}  // namespace zv
