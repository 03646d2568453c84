/*
 * Surrounds tree changes with journal entries beforehand and notices to the engine and view
 * afterwards. Flags in Router() steer it: while a notebook is being read neither half records or
 * announces anything, an open journal takes entries until it is full or given up, and userEditing
 * chooses between immediate layout and merely marking sizes as stale. Both halves also move edits
 * out of conclusions, so callers need not check for them.
 */
#include "view/edit/edit_bracket.h"

#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "view/edit/router_state.h"
#include "view/edit/statement_edits.h"
#include "view/layout/graph_props.h"

namespace zv {
namespace {

// Whether one more journal entry fits; a full journal fails the user's command (804) and, for
// a command that journals only to be reversible, gives up the reversal.
bool JournalHasRoom() {
  RouterState& r = Router();
  if (!r.journalOpen || r.journalLost) return false;
  if (UndoEntryCount() < kUndoCapacity - 1) return true;
  if (r.userEditing) Fail(kErrJournalFull);
  // Stays set, so the later edits that come through here are not journalled either.
  r.journalLost = true;
  return false;
}

void JournalSlot(ObjHandle container, int index) {
  if (JournalHasRoom()) UndoSave(container, index);
}

}  // namespace

void ConvertEditedConclusion(ObjHandle obj) {
  if (!obj || TypeOf(obj) == '?') return;
  ObjHandle prop = OwningProp(obj);
  if (!prop || prop == obj || TypeOf(prop) != 'C' || Engine().ApplyInProgress()) return;
  ObjHandle container = ParentOf(prop);
  if (!container) return;
  JournalSlot(prop, 0);
  OwnedObj copy(NewAssumption(DupObj(ChildAt(prop, 0))));
  // The two expressions are swapped, so the objects being edited move into the assumption and
  // pointers to them stay valid. A second call for the same object then finds an assumption around
  // it and does nothing.
  ObjHandle edited = TakeChild(prop, 0);
  SetChild(prop, 0, TakeChild(copy.get(), 0));
  SetChild(copy.get(), 0, edited);
  Hdr(copy.get()).outlineLevel = Hdr(prop).outlineLevel;
  ObjHandle assumption = copy.get();
  InsertChild(container, IndexInParent(prop) + 1, copy.release());
  JournalPropInserted(assumption);
  InvalSizeUp(ChildAt(prop, 0));
  MarkNotebookChanged();
}

void BeginEdit(ObjHandle obj) {
  if (Router().readingNotebook || !obj) return;
  ConvertEditedConclusion(obj);
  // The parent is read after the conversion, which may have put obj under a new proposition; the
  // slot journalled is the one about to change.
  if (ObjHandle parent = ParentOf(obj)) JournalSlot(parent, IndexInParent(obj));
}

namespace {

// An edit inside a graph (its ranges, its animation line) may change what the graph derives
// from it.
void TellEnclosingGraph(ObjHandle obj) {
  // The search starts at the parent and stops at the nearest graph, so outer graphs are not told,
  // nor is obj itself as a graph.
  GraphBodies* bodies = InstalledGraphBodies();
  if (!bodies) return;
  for (ObjHandle up = ParentOf(obj); up; up = ParentOf(up))
    if (IsGraph(up)) return bodies->childEdited(up, obj);
}

}  // namespace

void AfterEdit(ObjHandle obj) {
  if (Router().readingNotebook) {
    PollInterrupt();
    return;
  }
  if (Router().userEditing) {
    // obj may be a replacement that BeginEdit has not seen. When a '?' in a conclusion is filled,
    // the first call skips the slot, and this one converts the conclusion.
    BeginEdit(obj);
    NoteStatementEdited(obj);
    Engine().PropositionChanged(obj);
    View().ReLayoutObj(obj);
    TellEnclosingGraph(obj);
  } else {
    // A key typed into many parts at once fills a conclusion's slot here, not in BeginEdit.
    ConvertEditedConclusion(obj);
    Engine().PropositionChanged(obj);
    InvalSizeUp(obj);
    PollInterrupt();
  }
}

void JournalPropInserted(ObjHandle prop) {
  if (JournalHasRoom()) UndoSavePropIns(prop);
}

void JournalPropDeleted(ObjHandle prop) {
  if (JournalHasRoom()) UndoSavePropDel(prop);
}

ObjHandle EditableParent(ObjHandle obj) {
  ObjHandle parent = ParentOf(obj);
  if (!parent) Fail(kErrDataError);
  return parent;
}

void ReplaceObj(ObjHandle obj, ObjHandle replacement) {
  // Holds the replacement until the tree takes it, since both the parent check and the journalling
  // in BeginEdit can fail first.
  OwnedObj owned(replacement);
  EditableParent(obj);
  BeginEdit(obj);
  ReplaceInParent(obj, owned.release());
  AfterEdit(replacement);
}

void NewMathStatement(ObjHandle after) {
  ObjHandle slot = NewQuestion();
  InsertPropAfter(NewAssumption(slot), after);
  // InsertPropAfter has taken the assumption, so it is found again through its slot.
  ObjHandle prop = ParentOf(slot);
  JournalPropInserted(prop);
  SelectWith(slot, kRangeWhole);
  AfterEdit(slot);
  if (Router().userEditing && gCurDoc) View().InvalAllPanes(gCurDoc);
  MarkNotebookChanged();
}

void SelectWith(ObjHandle obj, const SelRange& range) {
  // A null object leaves the current selection as it is, which Reselect relies on for an entry
  // without one.
  if (obj) Select_Nowin(obj, range);
}

void Reselect(const SelEntry& entry) { SelectWith(entry.obj, entry.range); }

void EditBeep() { CurrentHost().Beep(); }

}  // namespace zv
