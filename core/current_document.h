// The current document: which notebook commands and computations work on. A view makes its
// document current when it activates; work outside a view event sets and clears it around
// itself. The current root is CurrentRoot() and the current selection CurrentSelection().
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

class NotebookDoc;
class NotebookView;
struct NotebookSettings;
struct Selection;

// Everything that follows from which document is current, in one place.
struct CurrentNotebookState {
  NotebookDoc* doc = nullptr;
  NotebookSettings* settings = nullptr;  // the document's
  ObjHandle root;                        // the document's main theory (CurrentRoot)
  Selection* selection = nullptr;        // the document's selection (CurrentSelection)
  // The theory a computation runs in (CurrentTheory); null outside one.
  ObjHandle theory;
  // Copies of the document's "Auto Simplify" and "Auto Casing", which computations may switch
  // for a while.
  uint8_t autoSimplifyOn = 1;  // as a new notebook has it
  uint8_t autoCasingOn = 0;
  // The view being worked in and the one before it; the front notebook window.
  NotebookView* view = nullptr;
  NotebookView* prevView = nullptr;
  NotebookView* frontView = nullptr;
  // Set by every change to a notebook; the command router reads and clears it after a command.
  bool notebookChanged = false;
};
CurrentNotebookState& CurrentNotebook();

// The fields above by the names the program gives them.
extern NotebookDoc*& gCurDoc;
extern NotebookSettings*& gCurSettings;
extern uint8_t& gAutoSimplifyOn;
extern uint8_t& gAutoCasingOn;
extern NotebookView*& gCurView;
extern NotebookView*& gPrevView;
extern NotebookView*& gFrontView;
extern bool& gNotebookChanged;

// The main theory at the root of doc.
ObjHandle RootOfDoc(const NotebookDoc& doc);
// The current document's own selection (null without a current document): the one commands
// change, even while CurrentSelection() names a selection that a reading types into aside.
Selection* CurrentDocSelection();

// Makes doc current: its root, selection, settings and the two option copies.
void SetCurrentNotebook(NotebookDoc* doc);
void ClearCurrentNotebook();
// Marks the current document modified and counts one edit; sets gNotebookChanged in any case.
void MarkNotebookChanged();
// Adds n to the current document's edit count and restarts its idle clock (n = 0 only restarts
// the clock: every click, key and activation).
void CountEdits(int n);

}  // namespace zv
