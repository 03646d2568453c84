// The current document: which notebook commands and computations work on. A view makes its
// document current when it activates; work outside a view event sets and clears it around
// itself. The current root is CurrentRoot() and the current selection CurrentSelection().
#pragma once

#include <cstdint>

namespace zv {

class NotebookDoc;
class NotebookView;
struct NotebookSettings;

extern NotebookDoc* gCurDoc;
extern NotebookSettings* gCurSettings;
// Copies of the current document's "Auto Simplify" and "Auto Casing", which computations may
// switch for a while.
extern uint8_t gAutoSimplifyOn;
extern uint8_t gAutoCasingOn;
// The view being worked in and the one before it; the front notebook window.
extern NotebookView* gCurView;
extern NotebookView* gPrevView;
extern NotebookView* gFrontView;
// Set by every change to a notebook; the command router reads and clears it after a command.
extern bool gNotebookChanged;

// Makes doc current: its root, selection, settings and the two option copies.
void SetCurrentNotebook(NotebookDoc* doc);
void ClearCurrentNotebook();
// Marks the current document modified and counts one edit; sets gNotebookChanged in any case.
void MarkNotebookChanged();
// Adds n to the current document's edit count and restarts its idle clock (n = 0 only restarts
// the clock: every click, key and activation).
void CountEdits(int n);

}  // namespace zv
