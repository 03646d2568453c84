/*
 * Keeps the current notebook, the list of open documents and each document's tie to its views. A
 * new document builds its root and goes to the head of the list; its destructor makes the journal
 * and the current state let go before the root is disposed of. Making a document current switches
 * the selection, root and settings together, and clearing it drops them together.
 */
#include "core/notebook_doc.h"

#include "base/errors.h"
#include "core/container_records.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/engine_services.h"
#include "core/quiet_dispose.h"
#include "core/undo_journal.h"
#include "core/view_services.h"

namespace zv {

namespace {

CurrentNotebookState gCurrent;
NotebookDoc* gDocList = nullptr;

}  // namespace

CurrentNotebookState& CurrentNotebook() { return gCurrent; }

// These are references into gCurrent, so writing one changes what CurrentNotebook() returns.
NotebookDoc*& gCurDoc = gCurrent.doc;
NotebookSettings*& gCurSettings = gCurrent.settings;
uint8_t& gAutoSimplifyOn = gCurrent.autoSimplifyOn;
uint8_t& gAutoCasingOn = gCurrent.autoCasingOn;
NotebookView*& gCurView = gCurrent.view;
NotebookView*& gPrevView = gCurrent.prevView;
NotebookView*& gFrontView = gCurrent.frontView;
bool& gNotebookChanged = gCurrent.notebookChanged;

void SetCurrentNotebook(NotebookDoc* doc) {
  if (doc == nullptr) {
    ClearCurrentNotebook();
    return;
  }
  gCurDoc = doc;
  SetCurrentSelection(&doc->selection);
  SetCurrentRoot(doc->root);
  gCurSettings = &doc->settings;
  // Unlike the settings pointer, these two flags are copies: a later change to doc->settings
  // reaches them only when set here again.
  gAutoSimplifyOn = doc->settings.autoSimplify;
  gAutoCasingOn = doc->settings.autoCasing;
}

ObjHandle RootOfDoc(const NotebookDoc& doc) { return doc.root; }

Selection* CurrentDocSelection() { return gCurDoc ? &gCurDoc->selection : nullptr; }

void ClearCurrentNotebook() {
  gCurDoc = nullptr;
  SetCurrentSelection(nullptr);
  SetCurrentRoot(kNoObj);
  gCurSettings = nullptr;
}

void MarkNotebookChanged() {
  if (gCurDoc) {
    gCurDoc->modified = 1;
    CountEdits(1);
  }
  gNotebookChanged = true;
}

// Autosave compares editCount times idleTicks with a threshold, so an edit raises one factor and
// zeroes the other, which puts the save off until ticks pass again.
void CountEdits(int n) {
  if (gCurDoc == nullptr) return;
  gCurDoc->editCount += static_cast<uint32_t>(n);
  gCurDoc->idleTicks = 0;
}

NotebookDoc::NotebookDoc() {
  if (gCurSettings)
    settings = *gCurSettings;
  else
    DefaultNotebookSettings(settings);
  root = NewMainTheory(this);
  next = gDocList;
  gDocList = this;
}

NotebookDoc::~NotebookDoc() {
  NoRaiseScope noRaise;
  Engine().ClearTheory();
  // Nothing may keep pointing into the freed notebook: the journal, the current document.
  UndoForgetDocument(this);
  if (gCurDoc == this) ClearCurrentNotebook();
  DisposeObjQuietly(root);
  for (NotebookDoc** link = &gDocList; *link; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      break;
    }
  }
}

void NotebookDoc::attachView(NotebookView* view) {
  if (viewCount >= kMaxViewsPerDoc) Fail(kErrTooManyViews);
  views[viewCount++] = view;
}

void NotebookDoc::activateView(NotebookView* view) {
  gPrevView = gCurView;
  gCurView = view;
  SetCurrentNotebook(this);
  View().ActivateView(view);
}

void NotebookDoc::deactivateView(NotebookView* /*view*/) {
  View().StopGraphMotion();
  ClearCurrentNotebook();
  gCurView = nullptr;
}

NotebookDoc* DocList() { return gDocList; }

void ClearLayoutFlagsOf(NotebookDoc* doc) {
  if (doc == nullptr) return;
  constexpr auto kLayoutFlags = static_cast<uint8_t>(kObjSizeValid | kObjDrawn);
  WalkTree(
      doc->root, [](ObjHandle obj) { Hdr(obj).flags &= static_cast<uint8_t>(~kLayoutFlags); },
      [](ObjHandle) {});
}

void MeasureAllAgain(NotebookDoc* doc) {
  ClearLayoutFlagsOf(doc);
  Changes().ResizeAll(doc);
}

void divorce(NotebookDoc* doc, NotebookView* view) {
  int i = 0;
  while (i < doc->viewCount && doc->views[i] != view) ++i;
  if (i == doc->viewCount) AssertionFailure("divorce");
  // With views a, b, c and b leaving, c moves to slot 1 and slot 2 is cleared; attachView relies
  // on the used slots having no gaps.
  for (; i + 1 < doc->viewCount; ++i) doc->views[i] = doc->views[i + 1];
  doc->views[--doc->viewCount] = nullptr;
  // After the last view goes, doc is dangling and the caller must not touch it.
  if (doc->viewCount == 0) delete doc;
}

}  // namespace zv
