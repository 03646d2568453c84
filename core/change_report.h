// What the engine changed, reported for the view. The engine changes records and says so here;
// it never lays out, scrolls or paints. The view takes the report in its own pass (after a
// command, before any layout or paint, and when the event queue empties), lays out what changed,
// repaints what moved, unfolds what must show and scrolls to the selection.
//
// Sizes are invalidated at once, so that a layout without a view (tools and tests) measures the
// changed records again; the requests themselves are kept only while a view listens.
#pragma once

#include <vector>

#include "core/objects.h"
#include "core/sel_range.h"

namespace zv {

class NotebookDoc;

// The requests of one batch for one document (the one current when they were made; null when
// none was), in the order the view applies them: records unfolded, every record measured again,
// changed records laid out, areas repainted, the selection shown.
struct ChangeSet {
  NotebookDoc* doc = nullptr;
  std::vector<ObjHandle> exposed;  // shown: their folded ancestors unfolded
  bool resizeAll = false;          // every record measured again, every view repainted
  std::vector<ObjHandle> relaid;   // measured again; what moved is repainted
  std::vector<ObjHandle> repainted;  // same size, painted again
  bool repaintAll = false;           // every view painted again
  bool showSelection = false;        // the current selection scrolled into view
  ObjHandle revealObj;               // or this part of a record (when set)
  SelRange revealRange{};
  bool namesChanged = false;         // the name palette lists the declared names again
  bool retitled = false;             // the document's windows take its new name
  int statusText = 0;                // a string (its number) the status line shows, when not 0
};

class ChangeReport {
 public:
  // A record's content or size changed.
  void Relayout(ObjHandle obj);
  // A record keeps its size but looks different.
  void Repaint(ObjHandle obj);
  // A record must be shown: its folded ancestors are unfolded.
  void Expose(ObjHandle obj);
  // Every record of doc is to be measured again (MeasureAllAgain in core/notebook_doc.h clears
  // their sizes and reports this).
  void ResizeAll(NotebookDoc* doc);
  // Every view of doc is painted again.
  void RepaintAll(NotebookDoc* doc);
  // The selection, or a part of a record, is to be scrolled into view.
  void ShowSelection();
  void Reveal(ObjHandle obj, const SelRange& range);
  // Names were declared or removed.
  void NamesChanged();
  // The document's path changed (Save As).
  void Retitled(NotebookDoc* doc);
  // The status line says what a command did (the number of a string), where the notebook itself
  // shows nothing of it.
  void SayStatus(int stringId);

  // While deferred (counted), changed records only lose their sizes: a caller that changes many
  // records at once (opening re-encodes every number) lays the notebook out once at its end.
  void Defer(bool on) { deferred_ += on ? 1 : -1; }
  bool Deferred() const { return deferred_ > 0; }

  // The view listens from its installation on, until the view services are taken away; either
  // drops what was reported before.
  void Listen(bool on);
  bool HasPending() const { return !sets_.empty(); }
  // The requests so far, one set per document, leaving the report empty.
  std::vector<ChangeSet> Take();
  // The view's pass over the report never nests: false while one runs.
  bool StartPass();
  void EndPass() { passRunning_ = false; }

 private:
  // The set of the current document's requests; null when no view listens.
  ChangeSet* Pending();
  ChangeSet* Pending(NotebookDoc* doc);

  std::vector<ChangeSet> sets_;
  int deferred_ = 0;
  bool listening_ = false;
  bool passRunning_ = false;
};

// Clears the size-valid flag of obj and its ancestors up to and including its proposition.
void InvalSizeUp(ObjHandle obj);

// The program's one change report.
ChangeReport& Changes();

// Changes deferred for the lifetime of the object.
class DeferredRelayout {
 public:
  DeferredRelayout() { Changes().Defer(true); }
  ~DeferredRelayout() { Changes().Defer(false); }
  DeferredRelayout(const DeferredRelayout&) = delete;
  DeferredRelayout& operator=(const DeferredRelayout&) = delete;
};

}  // namespace zv
