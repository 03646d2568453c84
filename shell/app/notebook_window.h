// A notebook window: the panorama that shows one notebook view, takes its keys and blinks its
// caret; and the view services that tie the notebook core's views to these windows.
#pragma once

#include <string>

#include "core/selection.h"
#include "core/view_services.h"
#include "ports/pane_widget.h"
#include "ports/panorama_widget.h"
#include "shell/ui/keyboard.h"
#include "view/layout/relayout.h"

namespace zv {

class NotebookView;

class NotebookWidget : public PanoramaWidget, public KeyFocus {
 public:
  // Opens a window for `view` (owned from now on) titled with its path's file name.
  explicit NotebookWidget(NotebookView* view);
  ~NotebookWidget() override;

  NotebookView* view() const { return view_; }
  PaneWidget* pane() const { return pane_; }

  // Lays the notebook out again and sizes the panorama to it.
  void layOut();
  // Sizes the panorama to the notebook as laid out, when its size changed.
  void fitPanorama();
  // The panorama, then the printer's page-width marks over it and the bands beside it.
  void draw() override;
  void drawContent(const Zone& visible) override;
  // Scrolling moves the window's pixels, and with them the page-width marks that stand at the
  // edges of the visible area (and any strip already waiting to be drawn): the window is drawn
  // again whole.
  void drawXorOverlay(int phase) override;
  void becomeActive() override;
  void resignActive() override;
  void blinkCaret() override;
  // A click selects (and a drag a range) with the view's Click operation; the notebook is laid
  // out again afterwards, unless the window was closed meanwhile.
  void click(ZonePoint point) override;
  // A right click opens the context menu of what is under the pointer; the chosen item's command
  // acts on the selection, and the notebook is laid out again.
  void rightClick(ZonePoint point) override;
  // The view's hover help, with the Control key as of the last message.
  void hoverAt(ZonePoint point, int& cursorKind, int& helpId, Zone& zone) override;
  // Closing asks about unsaved changes; Cancel keeps the window.
  bool canClose() override;
  // Puts the window at the rectangle its view's file recorded, kept whole in the notebook area
  // at a usable size; a window without a recorded rectangle keeps its place. A maximised window
  // goes there when it is restored.
  void placeAsRecorded();
  // Where the window stands when not maximised, and the scroll state, for the notebook's file.
  bool placement(WindowPlacement& out) const;
  // Scrolls to the place the notebook's file recorded, once its window first shows it whole;
  // nothing for a notebook that recorded none or was shown before.
  void showRecordedScroll();
  // Takes the pane window's title from the view's path.
  void retitle();
  // Shows the notebook's file name as the window's title, marked with " *" while the notebook has
  // unsaved changes (the main window shows it beside its own while the notebook is maximised).
  void showTitle();
  // Asks that the window scroll to show `entry` (null: the view's selection) once the message
  // being handled is done; revealRequested does it.
  void requestReveal(const SelEntry* entry);
  // Lays the notebook out and scrolls as little as shows what was asked (an object freed
  // meanwhile gives way to the selection); nothing when nothing was asked.
  void revealRequested();

  bool Key(int code) override;
  bool DeadKey(int character, int count) override;

 private:
  // Gives up the key focus when this window has it.
  void LoseKeyFocus();

  NotebookView* view_;
  PaneWidget* pane_ = nullptr;
  bool revealAsked_ = false;
  SelEntry reveal_{};  // what to show; a null object: the selection
  std::string shownTitle_;
};

// The notebook window of a view, or null.
NotebookWidget* WidgetOfView(const NotebookView* view);
// The widget of the front notebook window, or null.
NotebookWidget* FrontNotebookWidget();
// Lays out the front notebook window after a command chosen from a menu, as after a key: a
// command that grew the notebook (a graph made under an equation) gets the room it needs.
void LayOutFrontNotebook();
// Runs a command chosen outside the notebook's own window (a menu item, a context menu, a
// toolbar or palette button) and lays the front notebook out, so that what it made is painted,
// and a new graph queued for the idle pass, without waiting for another event.
void RunCommandAndLayOut(int code);
// Lays out and measures with the front view's window (a view of the current document when none is
// in front), making the window first when the view has none yet.
void UseFrontViewPort();
// Lays out, repaints and reveals what the engine reported changed, measured in the front view.
void ApplyChangesInFront();
// Invalidates the zone (all when null) of the view's window, or of the front one without a view.
void InvalidateViewPane(NotebookView* view, const Zone* zone);
int NotebookWindowCount();
// Brings every notebook window's title up to date with its file name and changed mark; the idle
// pass calls it.
void ShowNotebookTitles();
// Scrolls each notebook window to what a command asked it to show; the main loop calls it after
// each message it handles (as it brings the highlights up to date).
void RevealRequestedSelections();
// What the engine reported so far, on the screen now, as the main loop shows what a command
// changed: the change pass (rows laid out, areas invalidated, the selection brought into view,
// the scrolling area fitted to the notebook), the highlights brought up to date, and every window
// waiting to be painted painted. For what stays on the screen while no message is dispatched: a
// lesson's pause, a question the engine asks in the middle of a command.
void ShowChangesNow();
// Every window waiting to be painted is painted, each paint validating its window.
void PaintWaitingWindows();
// The notebook window whose client area shows the screen point (the topmost one), or null.
NotebookWidget* NotebookWidgetAt(int screenX, int screenY);

}  // namespace zv
