// The notebook views' services in the program's windows: what the engine and the view ask of
// the shell (a view brought to the front, relaid out, shown a selection; the name palette
// following the front notebook) answered with the notebook windows and the palette.
#pragma once

#include "core/selection.h"
#include "view/layout/relayout.h"

namespace zv {

// The notebook view's services with windows: a view without a window gets one when it comes
// to the front, invalidation reaches its pane, and its window is the layout port.
class ShellViewServices : public NotebookViewServices {
 public:
  void UseViewPort(NotebookView* view) override;
  void OpenBegins() override;
  void OpenStopped() override;
  void OpenEnds() override;
  // Relayout measures with the front view's window, which is made first when the view has none
  // yet (a notebook being read).
  void ReLayoutObj(ObjHandle obj) override;
  void ResizeAll(NotebookDoc* doc) override;
  void ActivateView(NotebookView* view) override;
  void RebuildNamePalette() override;
  void ShowStatusText(int stringId) override;
  void BringViewToFront(NotebookView* view) override;
  void RenameViewWindow(NotebookView* view) override;
  // The window rectangle a notebook's file recorded: the view keeps it, and its window (made now
  // or later) stands there, kept on screen.
  void PlaceNewView(NotebookView* view, int32_t top, int32_t left, int32_t bottom,
                    int32_t right) override;
  // The view's window as the notebook's file records it; false when it has none.
  bool GetWindowPlacement(NotebookView* view, WindowPlacement& placement) override;
  // A command a macro's replay sends runs as if chosen: through the command table.
  bool RouteCommand(int code) override;
  // Bringing a selection into view: the current view's window (else the front one) is asked to
  // show it once the message is handled.
  void ShowSelectionInViews(ObjHandle obj, const SelRange& range) override;
  void ScrollViewsToSelection(ObjHandle obj, const SelRange& range) override;
  void ShowSelection() override;
  void ShowForQuestion(bool on) override;
  // The edited comment: Undo and Redo of its typing, ending its edit (journalled as one step)
  // and a reset journal's forgetting of its changes so far.
  bool StepEditorTyping(bool undo) override;
  bool CommitEditorSession() override;
  void DiscardEditorSession() override;

 private:
  int hiddenByCommand_ = 0;  // the highlight's hiding kept aside while a question is up
};
// Installs the services and the pane invalidator (once).
void InstallShellViewServices();

}  // namespace zv
