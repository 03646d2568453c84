// What the notebook core asks of the notebook view, the comment editor and the graphs: layout
// (which invalidates what moved), scrolling, the name palette, the comment-editing session and
// graph motion. Nothing here draws: the engine reports what changed, the view invalidates those
// areas and only a window's paint draws; the selection's highlight follows the selection by
// itself. The view installs its implementation at start-up; the base class is what runs
// without a view (headless tools and tests): nothing is laid out or scrolled. Its defaults that
// work on a document or a view are in core/headless_view_services.cpp, above both.
#pragma once

#include <cstdint>
#include <vector>

#include "base/zone.h"
#include "core/change_report.h"
#include "core/objects.h"
#include "core/sel_range.h"

namespace zv {

class NotebookDoc;
class NotebookView;
class stream;

// Where a notebook window stands: its rectangle and its scroll state (each extent is the
// scrollable part: the virtual area's extent less the view's own).
struct WindowPlacement {
  int32_t top, left, height, width;
  int32_t verticalScroll, scrollableHeight, horizontalScroll, scrollableWidth;
};

// Style bits of fonts by number.
constexpr int kFontStyleBold = 1;
constexpr int kFontStyleItalic = 2;

// The height of a line of text in a font at the screen's text scale, and the height of the
// layout box of the font's size.
struct TextHeights {
  int32_t text = 0;
  int32_t box = 0;
};

enum class JournalStepSettle { kReady, kTypingStepped, kCommentCommitted };

class ViewServices {
 public:
  virtual ~ViewServices() = default;

  // Re-sizes a changed object and its ancestors and invalidates what moved. Without a view
  // the size flags are cleared so that the next layout measures again.
  virtual void ReLayoutObj(ObjHandle obj);
  // While the change report is deferred (DeferredRelayout), ReLayoutObj only marks the object and
  // its ancestors as unmeasured.
  // The Size dispatcher. Without a view an object keeps the box it has.
  virtual void SizeObj(ObjHandle) {}
  // The indent unit of the outline (8 shifted by the port's scale) and the icon display mode
  // of the installed math style.
  virtual int IconSize() { return 8; }
  virtual int IconMode() { return 0; }
  // Measures a declared name at a size level; false when there is nothing to measure with.
  virtual bool MeasureName(ObjHandle, int /*sizeLevel*/, Zone&) { return false; }

  // Bringing a selection into view.
  virtual void ShowSelectionInViews(ObjHandle, const SelRange&) {}
  virtual void ScrollViewsToSelection(ObjHandle, const SelRange&) {}
  virtual void ShowSelection() {}
  // A question about a part of the notebook is up (on: it comes next; off: it was answered), and
  // no message is dispatched until it is answered: what was reported so far, the selection and
  // its scrolling with it, is put on the screen now, the selection highlighted even while the
  // command under way hides the highlight; once answered the highlight is as the command had it.
  // Without a view nothing is shown.
  virtual void ShowForQuestion(bool) {}
  virtual void InvalAllPanes(NotebookDoc*) {}
  // Invalidates obj's box in every view and drops the cached pictures above it.
  virtual void InvalObj(ObjHandle) {}
  // After a change of fonts, sizes or display: every object of the document is measured again
  // and every view repainted. Without a view only the size flags are cleared.
  virtual void ResizeAll(NotebookDoc* doc);
  virtual void RebuildNamePalette() {}
  // The status line shows string stringId.
  virtual void ShowStatusText(int /*stringId*/) {}

  // Document activation: the math style, menu checks and the layout port of a view.
  virtual void ActivateView(NotebookView*) {}

  // Before an undo (or redo) step of the journal: graph motion stops, and the comment being
  // edited takes the step on its typing, or else is committed as a step of its own.
  JournalStepSettle SettleForJournalStep(bool undo);
  // Undo (or Redo) of the typing in the comment being edited: true when it took the step.
  virtual bool StepEditorTyping(bool /*undo*/) { return false; }
  // The comment-editing session: commit it (true when it changed the comment) or drop it.
  virtual bool CommitEditorSession() { return false; }
  virtual void DiscardEditorSession() {}
  // Stops graph spinning and animation.
  virtual void StopGraphMotion() {}

  // Types one byte of notebook text into the current selection as the user's key would, as the
  // notebook reader does (nothing journalled, the reading flags set). The headless base has no
  // typing and returns false.
  virtual bool TypeNotebookKey(int /*byte*/) { return false; }
  // Sends a command code through the command router, as a key of the user would (the replay of
  // an Apply types its recorded keys this way). The headless base has no router and returns
  // false.
  virtual bool RouteCommand(int /*code*/) { return false; }
  // Stores what was typed into a table's cell editor before the table's values are written.
  // The headless base has no cell editing.
  virtual void CommitTableEdit(ObjHandle /*table*/) {}

  // Notebook windows: bringing one to the front (the base makes the view the front one), placing
  // a new one at a file's window rectangle, and renaming its title and Window menu item after
  // its path changed.
  virtual void BringViewToFront(NotebookView* view);
  virtual void PlaceNewView(NotebookView*, int32_t /*top*/, int32_t /*left*/, int32_t /*bottom*/,
                            int32_t /*right*/) {}
  virtual void RenameViewWindow(NotebookView*) {}
  // An open begins reading into a view's window; one that was stopped or failed closes it (the
  // keys typed meanwhile for the notebook it would have opened go with it); an open ends either
  // way (its window, if it stands, is painted whole).
  virtual void OpenBegins() {}
  virtual void OpenStopped() {}
  virtual void OpenEnds() {}

  // The window of a notebook view; false when the view has no window.
  virtual bool GetWindowPlacement(NotebookView*, WindowPlacement&) { return false; }
  // The layout metrics of the layout port: its unit and the width of rules (fraction bars).
  virtual int LayoutUnit() { return 16; }
  virtual int RuleWidth() { return 1; }
  // Makes the view's port the layout port and installs its document's math style.
  virtual void UseViewPort(NotebookView*) {}

  // Fonts by number. The class letter of a typeface ('s' symbol, 'i' ANSI, 'f' far-east, '?'
  // unknown); the font number of a face at a point size with style bits; the heights of a line
  // of text (false when there is nothing to measure with). Without a view no face is known and
  // every font is number 0.
  virtual char FontClassOfFace(const char*) { return '?'; }
  virtual int FontNumberFor(const char* /*face*/, int /*size*/, int /*style*/) { return 0; }
  virtual bool MeasureTextHeights(int /*font*/, const char*, TextHeights&) { return false; }
};

ViewServices& View();

// Installs `services` (not owned; null for the headless base) and returns the one replaced.
ViewServices* InstallViewServices(ViewServices* services);


// Moves obj's box (relative to its parent's box) so that its top-left corner is at (x, y).
void MoveObjBoxTo(ObjHandle obj, int32_t x, int32_t y);

}  // namespace zv
