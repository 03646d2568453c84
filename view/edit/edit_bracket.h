// The edit bracket around every structural change: BeginEdit before an object or its parent
// changes (the journal keeps what it was), AfterEdit when it has changed (dependants are told,
// the change is shown). Editing a part of a conclusion first turns the edited copy into a new
// assumption, so that derived statements are never changed by hand.
#pragma once

#include "base/file_errors.h"
#include "core/objects.h"
#include "core/selection.h"

namespace zv {

constexpr int kErrJournalFull = 804;

void BeginEdit(ObjHandle obj);
void AfterEdit(ObjHandle obj);
// When obj lies inside a conclusion (and is not the conclusion itself nor an empty slot, and no
// Apply is in progress): a copy of the conclusion goes right after it as an assumption holding
// the objects being edited, and the conclusion keeps the duplicate.
void ConvertEditedConclusion(ObjHandle obj);
// Journals the slot of a proposition just inserted, or about to be deleted, when the command
// journals its edits.
void JournalPropInserted(ObjHandle prop);
void JournalPropDeleted(ObjHandle prop);

// Puts replacement (detached; taken over) in obj's place inside the bracket; obj is freed.
// An object without a parent raises 617.
void ReplaceObj(ObjHandle obj, ObjHandle replacement);
// The parent of obj; 617 when it has none (a detached expression cannot be edited in place).
ObjHandle EditableParent(ObjHandle obj);

// A new assumption holding a selected '?' after the proposition `after` (with none: after the
// first selected proposition, else at the end of the notebook); journalled whenever the journal
// is open, so that a failed paste or command takes the new row back too.
void NewMathStatement(ObjHandle after);

// Selects (obj, range) in the current selection.
void SelectWith(ObjHandle obj, const SelRange& range);
// Selects the entry again as it was.
void Reselect(const SelEntry& entry);
// A beep through the host.
void EditBeep();

}  // namespace zv
