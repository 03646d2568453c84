// The undo journal: the changes of each editing step, so that Undo reverses the last step and
// Redo makes it again, several steps deep in each notebook. Editing code resets the journal at
// the start of a step (which closes the step before) and journals each change before making it
// (an insertion right after it).
//
// An entry is a replaced child (with a copy of the old one), a deleted proposition (with a copy)
// or an inserted proposition (no copy). Each entry names its container by its path of slot
// indices from the notebook root, never by handle, so an entry cannot outlive the record it
// refers to; the journal owns every copy it holds. Performing an entry turns it into its
// opposite, so an undone step can be redone. A step is performed only on the notebook as the
// step left it (its fingerprint: every proposition's place and expression); a notebook changed
// behind the journal's back has its history forgotten instead of replayed onto wrong places.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

class NotebookDoc;

constexpr int kUndoCapacity = 251;  // the 251st entry marks a full journal
constexpr size_t kUndoLevels = 100;  // steps each notebook keeps for Undo
constexpr int kErrUndoIncomplete = 804;

enum class UndoKind : uint8_t { kChildReplaced = 2, kPropDeleted = 3, kPropInserted = 4 };

// Starts a new step: the step recorded so far joins its notebook's history, and any
// comment-editing session is dropped uncommitted. The first call readies the journal;
// journalling before it stops the program.
void UndoReset();
// Journals the child in (container, index) before it is replaced. A failure while copying
// (an interrupt) resets the journal instead of raising.
void UndoSave(ObjHandle container, int index);
void UndoResetAndSave(ObjHandle obj);
// UndoSave while the step has room for one more entry; past that the slot is not journalled
// and the step is marked incomplete, so that Undo warns as for a full journal (804).
void UndoSaveIfRoom(ObjHandle container, int index);
// Journals `before` (taken over): what stood in (container, index) before an edit that changed
// the child in place and has just ended. The step being recorded takes it, unless that step
// already holds the slot's earlier content (it replaced or inserted that child): then the edit
// joins that entry and `before` is freed.
void UndoSaveEdited(ObjHandle container, int index, ObjHandle before);
// Whether the step being recorded holds the earlier content of (container, index).
bool UndoStepHolds(ObjHandle container, int index);
// Makes `redone` (taken over) the next step Redo takes: it goes into (container, index) in place
// of the child, whose copy it is with other contents that the notebook's fingerprint does not
// see (a comment's text). This is a change taken back before the journal saw it made: the typing
// that an Undo took back in a comment whose editing has just ended. The step being recorded is
// closed first.
void UndoSaveRedo(ObjHandle container, int index, ObjHandle redone);
// Journals prop, just inserted; and prop, about to be deleted.
void UndoSavePropIns(ObjHandle prop);
void UndoSavePropDel(ObjHandle prop);
// Before obj is replaced as a whole: the first replaced-child entry inside obj becomes an entry
// for obj itself, holding a copy of obj with the saved child in its slot.
void UndoUpdateSaved(ObjHandle obj);
// Undoes the current notebook's last step, or redoes its last undone one; false when there was
// none to perform (or the notebook no longer matches it: then its history is forgotten).
bool UndoPerform();
bool RedoPerform();
bool CanUndo();
bool CanRedo();
// Puts back the changes of the step being recorded (a command that failed part-way) and forgets
// the step; the history before it stays.
void UndoRollBack();
// Forgets the step being recorded and the current notebook's history: for a change the journal
// could not record.
void UndoForgetHistory() noexcept;

// For tests and the commands that show Undo's state.
int UndoEntryCount();
UndoKind UndoEntryKind(int i);
NotebookDoc* UndoOwner();
// The steps of the current notebook that Undo can reach.
int UndoDepth();
// Forgets the step and the history of `doc` (the document is going away).
void UndoForgetDocument(NotebookDoc* doc) noexcept;

}  // namespace zv
