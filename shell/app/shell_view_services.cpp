/*
 * Connects the engine's view services to the notebook windows. A request that names a view is
 * carried to its widget through WidgetOfView and mostly dropped when there is none, though
 * BringViewToFront creates one. Layout requests choose a view port before the base class does the
 * work. InstallShellViewServices must run before the engine can reach any of this.
 */
#include "shell/app/shell_view_services.h"

#include <new>
#include <string>

#include "base/app_text.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/read_progress.h"
#include "core/view_services.h"
#include "shell/app/app_context.h"
#include "shell/app/command_table.h"
#include "shell/app/comment_services.h"
#include "shell/app/notebook_window.h"
#include "shell/app/open_serving.h"
#include "shell/app/palette_window.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"
#include "view/select/highlight.h"

namespace zv {

void ShellViewServices::ReLayoutObj(ObjHandle obj) {
  UseFrontViewPort();
  NotebookViewServices::ReLayoutObj(obj);
}

void ShellViewServices::ResizeAll(NotebookDoc* doc) {
  UseFrontViewPort();
  NotebookViewServices::ResizeAll(doc);
}

// The math style is set even when the view has no widget, so the view and its document must not be
// null.
void ShellViewServices::UseViewPort(NotebookView* view) {
  if (NotebookWidget* widget = WidgetOfView(view)) UseLayoutPort(widget);
  SetMathStyle(&view->doc->settings);
}

void ShellViewServices::ActivateView(NotebookView* view) {
  UseViewPort(view);
  FollowNotebookNames(view->doc->root);
}

void ShellViewServices::RebuildNamePalette() { zv::RebuildNamePalette(CurrentRoot()); }

void ShellViewServices::ShowStatusText(int stringId) { SetStatusText(AppText(stringId).c_str()); }

void ShellViewServices::BringViewToFront(NotebookView* view) {
  NotebookWidget* widget = WidgetOfView(view);
  if (widget == nullptr) widget = new NotebookWidget(view);
  if (widget->pane()) {
    win::ShowWindow(widget->pane()->window(), win::SW_SHOW);
    widget->pane()->activate();
    // A new window is the MDI client's active child from its creation, before it had a pane to
    // tell: the client says nothing then, and the pane takes the keys, caret and hover itself.
    widget->pane()->becomeActive();
  }
  // Runs with or without a pane, so a widget that has none still becomes active and shows its
  // recorded scroll position.
  widget->becomeActive();
  widget->showRecordedScroll();
}

void ShellViewServices::RenameViewWindow(NotebookView* view) {
  if (NotebookWidget* widget = WidgetOfView(view)) widget->retitle();
}

void ShellViewServices::PlaceNewView(NotebookView* view, int32_t top, int32_t left, int32_t bottom,
                                     int32_t right) {
  // The rectangle is recorded first because placeAsRecorded works from the record; a view without
  // a widget simply keeps it.
  view->windowRect = ViewWindowRect{top, left, bottom, right};
  if (NotebookWidget* widget = WidgetOfView(view)) widget->placeAsRecorded();
}

bool ShellViewServices::GetWindowPlacement(NotebookView* view, WindowPlacement& placement) {
  const NotebookWidget* widget = WidgetOfView(view);
  return widget != nullptr && widget->placement(placement);
}

void ShellViewServices::OpenBegins() { NoteOpenBegins(); }
void ShellViewServices::OpenStopped() { ForgetKeysTypedForTheOpen(); }
void ShellViewServices::OpenEnds() { PaintWhatWaitedForTheOpen(); }

bool ShellViewServices::RouteCommand(int code) {
  RunCommand(code);
  // The answer is true for every code, whatever RunCommand made of it.
  return true;
}

void ShellViewServices::ShowSelectionInViews(ObjHandle obj, const SelRange& range) {
  ScrollViewsToSelection(obj, range);
}

void ShellViewServices::ScrollViewsToSelection(ObjHandle obj, const SelRange& range) {
  // The current view is preferred, and the front view stands in when there is none.
  NotebookView* view = gCurView != nullptr ? gCurView : gFrontView;
  NotebookWidget* widget = WidgetOfView(view);
  if (widget == nullptr) return;
  const SelEntry entry{obj, range};
  // The entry lives only until this method returns, so a reveal carried out later needs its own
  // copy. A null obj asks for a reveal without naming a place, as ShowSelection does.
  widget->requestReveal(obj ? &entry : nullptr);
}

void ShellViewServices::ShowSelection() { ScrollViewsToSelection(ObjHandle{}, SelRange{}); }
void ShellViewServices::ShowForQuestion(bool on) {
  if (gCurView == nullptr) return;
  // Questions do not nest: the command's own hiding is kept aside while one is up.
  ViewHilite& hilite = HiliteOf(gCurView);
  if (on) {
    // With hidden at 1, on keeps 1 aside and sets 0, and off puts 1 back. A second on before the
    // off would store 0 and lose the 1.
    hiddenByCommand_ = hilite.hidden;
    hilite.hidden = 0;
    ShowChangesNow();
  } else {
    hilite.hidden = hiddenByCommand_;
    hiddenByCommand_ = 0;
  }
}

// The flag is turned round, as the comment's function is passed true for redo.
bool ShellViewServices::StepEditorTyping(bool undo) { return StepEditedCommentTyping(!undo); }
bool ShellViewServices::CommitEditorSession() { return CommitEditedComment(); }
void ShellViewServices::DiscardEditorSession() { RestartEditedCommentBaseline(); }

namespace {

// A negative percent ends the progress text. The function is noexcept, so a bad_alloc let out of
// it would end the program.
void ShowReadProgress(int textId, int percent) noexcept {
  if (percent < 0) {
    EndProgressText();
    return;
  }
  try {
    ShowProgressText(AppTextWith(textId, std::to_string(percent)));
  } catch (const std::bad_alloc&) {
    // Out of memory, the status line keeps what it says.
  }
}

}  // namespace

void InstallShellViewServices() {
  // Static, because the pointer handed over below must stay valid after this function returns.
  static ShellViewServices services;
  InstallNotebookViewServices();
  // Comes after the notebook's own installation, so that the shell's object is the one left in
  // place.
  InstallViewServices(&services);
  SetPaneInvalidator(InvalidateViewPane);
  SetPanePortSource([](NotebookView* view) -> oGr* { return WidgetOfView(view); });
  SetReadProgressSink(ShowReadProgress);
}

}  // namespace zv
