// Invalidation and relayout after an edit: the size cache is cleared on the changed object and
// its ancestors, the notebook laid out again (only what lost its cache is measured), and only
// the area whose pixels change is invalidated in the panes.
#pragma once

#include <cstddef>

#include "base/zone.h"
#include "core/objects.h"
#include "view/layout/layout_services.h"

namespace zv {

class NotebookDoc;
class NotebookView;
class oGr;

constexpr int kMaxRelayoutChain = 30;

// Where invalidated areas go: the window layer installs the function that invalidates a zone
// (null: all) of a view's pane; a null view means the current pane.
using PaneInvalidator = void (*)(NotebookView* view, const Zone* zone);
void SetPaneInvalidator(PaneInvalidator invalidator);
void InvalidatePane(NotebookView* view, const Zone* zone);
// Where feedback drawn while the program is busy goes (the progress of a slow graph): the window
// layer installs the function that gives a view's window as a port in the notebook's
// coordinates; null for a view without a window, and for every view while none is installed.
using PanePortSource = oGr* (*)(NotebookView* view);
void SetPanePortSource(PanePortSource source);
oGr* PanePort(NotebookView* view);

// Invalidates obj's box in every view of the current document; a change under a name
// declaration re-sizes the whole notebook.
void InvalObj(ObjHandle obj);
// Re-lays out a changed object and up to 30 ancestors (deeper: the whole notebook) and
// invalidates what moved: a row that only grew wider to the right edge of the pane, one that
// grew taller down to the pane's bottom.
void ReLayoutObj(ObjHandle obj);
// The same for several changed objects, measured once together.
void ReLayoutObjs(const ObjHandle* objs, size_t count);
// Invalidates row from its child at index to its right edge.
void InvalFromChild(ObjHandle row, int index);
// Invalidates the row at index of container, or everything from it down to the pane's bottom.
void InvalRowsBelow(ObjHandle container, int index, bool onlyThisRow);
void InvalAllPanes(NotebookDoc* doc);
// Clears the size and drawn flags of every object of doc and repaints every view.
void ResizeAll(NotebookDoc* doc);
void ClearLayoutFlags(ObjHandle obj);

// The view's services with the notebook's rows and relayout: what the program installs.
class NotebookViewServices : public LayoutServices {
 public:
  void ReLayoutObj(ObjHandle obj) override;
  // Takes the engine's reported changes before a document is laid out.
  void SizeObj(ObjHandle obj) override;
  void InvalObj(ObjHandle obj) override;
  void InvalAllPanes(NotebookDoc* doc) override;
  void ResizeAll(NotebookDoc* doc) override;
  // The notebook reader's typing: the byte through the Key step, reading (view/edit).
  bool TypeNotebookKey(int byte) override;
  bool RouteCommand(int code) override;
  // The table's pending cell edit, stored (view/edit).
  void CommitTableEdit(ObjHandle table) override;
  // Through the graph bodies the graphs installed.
  void StopGraphMotion() override;
};
// Registers the row handlers and installs the services (once).
void InstallNotebookViewServices();

}  // namespace zv
