// Highlighting: the rectangle that shows a selection entry (the box of a whole object, a run of
// children or characters, a block of matrix cells, a row with its outline block, or a caret of
// zero width), and the selection painted as an overlay of each view at paint time.
//
// Nothing is inverted on screen and left there: a view paints its content, then, unless its
// highlight is hidden, the selection over it. Hiding and showing nest, and each change only
// invalidates the selection's area, so a relayout, a switch of front window or a re-entered
// command can never leave stale inverted pixels.
#pragma once

#include <vector>

#include "base/zone.h"
#include "core/objects.h"
#include "core/op_tables.h"
#include "core/selection.h"

namespace zv {

class NotebookView;
class oGr;
class Region;

// The absolute rectangle that shows (obj, range). False (nothing to show) for a record the
// view cannot highlight, or whose box is not laid out.
bool HiliteObj(ObjHandle obj, const SelRange& range, Zone& rect);

// The rectangle of each type, drawBox holding the object's absolute box; a type without a
// handler of its own shows nothing (debug builds stop on it).
OpTable<bool(ObjHandle, const SelRange&, Zone&)>& HiliteOps();
bool HasHiliteHandler(ObjType type);
bool HiliteUnhandled(ObjHandle obj, const SelRange& range, Zone& rect);
// A row with the shown rows of its outline block.
bool HiliteRow(ObjHandle obj, const SelRange& range, Zone& rect);
// Runs of terms, blocks of matrix cells, the caret in the middle of an empty slot.
bool HiliteTerms(ObjHandle obj, const SelRange& range, Zone& rect);
bool HiliteMatrix(ObjHandle obj, const SelRange& range, Zone& rect);
bool HiliteSlot(ObjHandle obj, const SelRange& range, Zone& rect);
// Other expressions: runs of characters in a leaf, else the whole box.
bool HiliteExpression(ObjHandle obj, const SelRange& range, Zone& rect);

// One rectangle of the overlay: a solid block, or a caret (a one-pixel bar that blinks).
struct HiliteRect {
  Zone zone;
  bool caret;
};
// The rectangle of an entry, with zero widths and heights grown to one pixel (a caret). False
// for an entry whose record was freed or is detached.
bool HiliteSelEntry(const SelEntry& entry, HiliteRect& rect);

// The first entry of the current selection whose rectangle holds point: its rectangle and
// object go to rect and obj (either may be null). False when none does.
bool FindSelAtPoint(ZonePoint point, Zone* rect, ObjHandle* obj);
// The outline of the selection picked up by a drag: every entry's rectangle combined by
// exclusive or; owned by the caller (DisposeRgn).
Region* SelectionRgn();

// The highlight state of a view: hidden while its count is above zero, the caret's blink phase,
// and the rectangles the highlight showed when it was last brought up to date.
struct ViewHilite {
  int hidden = 0;
  bool caretOn = true;
  bool caretMoved = false;  // shown since the selection last changed: the next blink keeps it
  std::vector<Zone> shown;
};
ViewHilite& HiliteOf(NotebookView* view);
void ForgetViewHilite(NotebookView* view);

// Hides (false) or shows (true) the selection in the current view; calls nest. The area of the
// selection is invalidated when the visible state changes.
void SetSelHilite(bool on);
// Brings the highlight of every view up to date with its selection and layout: where the
// rectangles it shows now differ from those it showed, both are invalidated, and a caret shows
// at once (through the next blink too). The engine changes
// selections and layouts without a word about the highlight; the main loop calls this after
// each message it handles.
void SyncSelectionHilites();
// What the view's highlight shows now (none while hidden): the rectangles of the selection's
// entries and of the edited comment's text.
std::vector<HiliteRect> OverlayRects(NotebookView* view);
// Paints the selection of the view's document over what was drawn, inverting exactly the pixels
// of its rectangles, when shown.
void PaintSelection(NotebookView* view, oGr& port);
// A view's paint: the document's rows that meet `update`, with the document's style on port,
// then the selection over them. Painting again gives the same pixels.
void PaintNotebookView(NotebookView* view, oGr& port, const Zone& update);
// Flips the caret's blink phase and invalidates the carets; the first blink after a change of the
// selection leaves the caret on.
void BlinkCaret(NotebookView* view);

}  // namespace zv
