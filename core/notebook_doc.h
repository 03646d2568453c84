// A notebook in memory: the root theory with every proposition, the selection, the settings,
// the author fields, the modified and locked state, the autosave counters, the queues of
// pending recomputation and graph work, and up to four views. The document lives until its last
// view is detached.
#pragma once

#include <cstdint>

#include "core/notebook_settings.h"
#include "core/obj_list.h"
#include "core/objects.h"
#include "core/selection.h"

namespace zv {

class NotebookView;

constexpr int kMaxViewsPerDoc = 4;
constexpr int kErrTooManyViews = 817;
constexpr int kAuthorFieldSize = 32;

class NotebookDoc {
 public:
  // Settings copied from the current document when there is one, else the defaults.
  NotebookDoc();
  virtual ~NotebookDoc();
  NotebookDoc(const NotebookDoc&) = delete;
  NotebookDoc& operator=(const NotebookDoc&) = delete;

  // Adds a view; a fifth raises 817.
  void attachView(NotebookView* view);
  // Makes view the current view and this the current document.
  virtual void activateView(NotebookView* view);
  // Leaves the current view: highlight off, graph motion stopped, no current document.
  virtual void deactivateView(NotebookView* view);

  NotebookDoc* next = nullptr;  // the document list
  NotebookView* views[kMaxViewsPerDoc] = {};
  int viewCount = 0;
  ObjHandle root;
  Selection selection;
  NotebookSettings settings;
  char authorName[kAuthorFieldSize] = {};
  char authorAddress[kAuthorFieldSize] = {};
  uint8_t modified = 0;
  uint8_t locked = 0;
  uint32_t lockKey = 0;
  uint32_t idleTicks = 0;
  uint32_t editCount = 0;
  ObjList recomputeQueue;
  ObjList graphRedrawList;
  ObjHandle spinToResume;
  // The graph read as the running animation, started by the first idle pass after opening.
  ObjHandle animationToResume;
  // The graph whose animation runs (the notebook writer marks it so).
  ObjHandle animatingGraph;
};

// Every open document, most recent first.
NotebookDoc* DocList();

// Clears the size-valid and drawn flags of every object of doc.
void ClearLayoutFlagsOf(NotebookDoc* doc);

// After a change of fonts, sizes, display or the names' meanings: every record of doc loses its
// size, and the view is asked to measure the notebook again and repaint it.
void MeasureAllAgain(NotebookDoc* doc);

// Detaches view from doc; the last view's detachment deletes the document. A view that is not
// attached stops the program ("divorce").
void divorce(NotebookDoc* doc, NotebookView* view);

}  // namespace zv
