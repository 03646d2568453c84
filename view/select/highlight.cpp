/*
 * Turns selection entries into rectangles and shows them by inverting pixels over the painted
 * notebook. An entry passes through HiliteSelEntry to HiliteObj, which puts the object's absolute
 * box in the layout's draw box and calls the handler for its type; the handlers read that shared
 * box, so it must be set first. Painting draws the notebook and then inverts the rectangles, while
 * syncing and blinking measure them again and only invalidate panes. Each view's hide count, caret
 * state and last synced zones are kept between these calls.
 */
#include "view/select/highlight.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/brackets.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/number_text.h"
#include "core/outline_rows.h"
#include "core/view_services.h"
#include "ports/port.h"
#include "ports/region.h"
#include "view/edit/comment_editing.h"
#include "view/layout/cached_rows.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/math_style.h"
#include "view/layout/parens.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

// Height added under a collapsed row when RowRect joins it to the block's rectangle.
constexpr int32_t kFoldedExtra = 3;

// Keyed by address: an entry left behind after its view is gone would pass its hide count and
// caret state to a new view at the same address.
std::map<NotebookView*, ViewHilite> gViews;

// The x of a caret before item i of a run (from the object's left edge).
using CaretX = int32_t (*)(ObjHandle obj, int i);

// An index at or past the end, or an empty child, gives the full width of the list. Otherwise the
// caret stands left of the term's opening bracket, not between the bracket and the term.
int32_t CaretXTerms(ObjHandle list, int i) {
  const int n = ChildCount(list);
  if (i >= n || !ChildAt(list, i)) return Hdr(list).box.right - Hdr(list).box.left;
  const ObjHandle child = ChildAt(list, i);
  return Hdr(child).box.left - (NeedsParens(list, child) ? ParenWidth(list, child) : 0);
}

// The text a leaf shows, and the fonts it is set in.
std::string ShownText(ObjHandle obj, MathFontSet& fonts) {
  char buffer[kNumberBufferSize];
  fonts = kTextFontSet;
  switch (TypeOf(obj)) {
    case '\'':
    case 'v': {
      const char* text = NameText(obj);
      if (text && IsSingleLetterName(text)) fonts = kNameFontSet;
      return text ? text : "";
    }
    case 'n':
      // The length is bounded, so a payload with no terminating zero is read for at most
      // kObjTextSize - 1 characters.
      return std::string(TextPayload(obj), strnlen(TextPayload(obj), kObjTextSize - 1));
    case 'i':
      FormatInt(IntPayload(obj), buffer);
      return buffer;
    case 'r':
      FormatReal(RealPayload(obj), buffer, false, 0);
      return buffer;
    case '`':
      fonts = kBoldFontSet;
      return std::string(1, static_cast<char>(WildcardPayload(obj)[0]));
    default:
      return "";
  }
}

// Measures the first i characters in the fonts the leaf is shown in. The index is clamped to the
// text, so one past the end gives the x after the last character.
int32_t CaretXText(ObjHandle obj, int i) {
  MathFontSet fonts = kTextFontSet;
  const std::string text = ShownText(obj, fonts);
  const int length = std::clamp(i, 0, static_cast<int>(text.size()));
  const int level = Hdr(obj).sizeLevel & 3;
  return MeasureRun(level, fonts, text.c_str(), length);
}

// The box of an object widened by its brackets for the bracket and caret codes.
Zone HiliteBox(ObjHandle obj, const Zone& b, RangeKind kind) {
  Zone rect = b;
  if (kind == RangeKind::kWhole) return rect;
  // Widening comes before the caret cases, so a caret lands outside the brackets. A box from 100
  // to 140, 32 high, with a quarter unit of 4 gets a pad of 6 and becomes 94 to 146; the caret
  // after it is then the empty span at 146.
  if (NeedsParens(ParentOf(obj), obj)) {
    const int32_t pad = (b.bottom - b.top) / 16 + Layout().quarterUnit;
    rect.left -= pad;
    rect.right += pad;
  }
  if (kind == RangeKind::kCaretAfter) rect.left = rect.right;
  if (kind == RangeKind::kCaretBefore) rect.right = rect.left;
  return rect;
}

// Only the horizontal edges change; the height stays that of the whole object. Equal start and end
// give an empty width, which HiliteSelEntry turns into a caret.
Zone RunRect(ObjHandle obj, const Zone& b, const SelRange& range, CaretX caretX, int length) {
  Zone rect = b;
  rect.left = b.left + caretX(obj, RangeStart(range, length));
  rect.right = b.left + caretX(obj, RangeEnd(range, length));
  return rect;
}

Zone MatrixRect(ObjHandle matrix, const Zone& b, const SelRange& range) {
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  const CellRange cells = RangeToCells(matrix, range);
  // With a single row a column number is also a child index, so the real left edges of the cells
  // can be used instead of equal shares of the width.
  if (rows == 1 && cells.firstRow == 0 && cells.endRow == 1) {
    // A one-row matrix: its columns are shown like the terms of a list.
    Zone rect = b;
    auto x = [&](int column) {
      return column >= columns ? b.right - b.left : Hdr(ChildAt(matrix, column)).box.left;
    };
    rect.left = b.left + x(cells.firstCol);
    rect.right = b.left + x(cells.endCol);
    return rect;
  }
  // Cells are taken as equal shares of the box, rounded down: 100 pixels over 3 columns give 33
  // each, so the last column ends at 99. No rows or no columns give a size of 0 instead of a
  // division by zero.
  const int32_t h = rows > 0 ? (b.bottom - b.top) / rows : 0;
  const int32_t w = columns > 0 ? (b.right - b.left) / columns : 0;
  return Zone{b.left + cells.firstCol * w,
              b.top + cells.firstRow * h,
              b.left + cells.endCol * w,
              b.top + cells.endRow * h,
              0,
              0};
}

// These kinds mark a part inside the object; the others are answered from its whole box by
// HiliteBox.
bool IsPartial(const SelRange& range) {
  return range.kind == RangeKind::kRun || range.kind == RangeKind::kBlock;
}

// A row with the rows of its outline block that are shown.
Zone RowRect(ObjHandle prop, const Zone& b) {
  // Copied before the loop, because b may refer to the layout's draw box, which GetAbsBox
  // overwrites for each row.
  Zone rect = b;
  const ObjHandle container = ParentOf(prop);
  if (!container || !IsContainer(container)) return rect;
  const int i = IndexInParent(prop);
  for (int j = i + 1; j < BlockEnd(container, i); ++j) {
    const ObjHandle row = ChildAt(container, j);
    if (!row || (Hdr(row).flags & kObjHidden)) continue;
    GetAbsBox(row);
    Zone box = Layout().drawBox;
    // A row without width has no place on screen and must not stretch the union.
    if (box.right <= box.left) continue;
    if (Hdr(row).flags & kObjCollapsed) box.bottom += kFoldedExtra;
    rect.left = std::min(rect.left, box.left);
    rect.top = std::min(rect.top, box.top);
    rect.right = std::max(rect.right, box.right);
    rect.bottom = std::max(rect.bottom, box.bottom);
  }
  return rect;
}

void InvalidateSelection(NotebookView* view) {
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return;
  for (int k = 0, n = SelectionCount(*selection); k < n; ++k) {
    HiliteRect rect;
    if (HiliteSelEntry(selection->entries[k], rect)) InvalidatePane(view, &rect.zone);
  }
}

}  // namespace

// Stands for types that have no highlight of their own. Where assertions are disabled it returns
// false, so the entry shows nothing; HasHiliteHandler compares against this function to tell such
// types apart.
bool HiliteUnhandled(ObjHandle, const SelRange&, Zone&) {
  assert(!"UnHilite");
  return false;
}

bool HiliteRow(ObjHandle obj, const SelRange&, Zone& rect) {
  rect = RowRect(obj, Layout().drawBox);
  return true;
}

bool HiliteTerms(ObjHandle obj, const SelRange& range, Zone& rect) {
  const Zone b = Layout().drawBox;
  rect = IsPartial(range) ? RunRect(obj, b, range, CaretXTerms, ChildCount(obj))
                          : HiliteBox(obj, b, range.kind);
  return true;
}

bool HiliteMatrix(ObjHandle obj, const SelRange& range, Zone& rect) {
  const Zone b = Layout().drawBox;
  rect = IsPartial(range) ? MatrixRect(obj, b, range) : HiliteBox(obj, b, range.kind);
  return true;
}

// A slot has no text to measure, so a partial range becomes an empty span at its middle: a box
// from 100 to 120 gives a caret at 110.
bool HiliteSlot(ObjHandle obj, const SelRange& range, Zone& rect) {
  const Zone b = Layout().drawBox;
  if (!IsPartial(range)) {
    rect = HiliteBox(obj, b, range.kind);
    return true;
  }
  rect = b;
  rect.left = rect.right = (b.left + b.right) / 2;
  return true;
}

bool HiliteExpression(ObjHandle obj, const SelRange& range, Zone& rect) {
  const Zone b = Layout().drawBox;
  if (!IsPartial(range)) {
    rect = HiliteBox(obj, b, range.kind);
  } else if (TakesRuns(obj)) {
    // A leaf that takes runs is measured by its shown text; an object that does not is marked
    // whole even for a partial range.
    rect = RunRect(obj, b, range, CaretXText, RangeLength(obj));
  } else {
    rect = HiliteBox(obj, b, RangeKind::kWhole);
  }
  return true;
}

bool HiliteObj(ObjHandle obj, const SelRange& range, Zone& rect) {
  GetAbsBox(obj);
  const Zone& b = Layout().drawBox;
  // A box with its right edge left of its left edge is refused, while one of zero width passes,
  // since it can still become a caret.
  if (b.right < b.left) return false;
  if (!IsObjTypeChar(static_cast<unsigned char>(TypeOf(obj)))) return false;
  return HiliteOps()(obj, range, rect);
}

bool HasHiliteHandler(ObjType type) {
  const auto handler = HiliteOps().Find(type);
  return handler != nullptr && handler != HiliteUnhandled;
}

// Gives false for an entry that is no longer live or whose object has no parent, so the root
// itself is not highlighted.
bool HiliteSelEntry(const SelEntry& entry, HiliteRect& rect) {
  if (!IsLiveEntry(entry) || !ParentOf(entry.obj)) return false;
  if (!HiliteObj(entry.obj, entry.range, rect.zone)) return false;
  Zone& z = rect.zone;
  rect.caret = false;
  // An empty span would invert no pixels, so it grows by one to the left: 146 to 146 becomes 145
  // to 146 and is flagged as a caret, which lets it blink.
  if (z.right == z.left) {
    --z.left;
    rect.caret = true;
  }
  if (z.bottom == z.top) {
    --z.top;
    rect.caret = true;
  }
  return true;
}

// The first entry in selection order wins where rectangles overlap. Right and bottom edges are
// outside, and either output pointer may be null.
bool FindSelAtPoint(ZonePoint point, Zone* rect, ObjHandle* obj) {
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return false;
  for (int k = 0, n = SelectionCount(*selection); k < n; ++k) {
    HiliteRect hilite;
    if (!HiliteSelEntry(selection->entries[k], hilite)) continue;
    const Zone& z = hilite.zone;
    if (point.x < z.left || point.x >= z.right || point.y < z.top || point.y >= z.bottom) continue;
    if (rect != nullptr) *rect = z;
    if (obj != nullptr) *obj = selection->entries[k].obj;
    return true;
  }
  return false;
}

Region* SelectionRgn() {
  Region* region = NewZoneRgn(nullptr);
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return region;
  for (int k = 0, n = SelectionCount(*selection); k < n; ++k) {
    HiliteRect hilite;
    // Exclusive or makes an area covered by two entries drop out, just as inverting it twice on
    // screen does.
    if (HiliteSelEntry(selection->entries[k], hilite)) XorRgnZone(*region, hilite.zone);
  }
  return region;
}

// Creates a default state on the first request, so callers need not register a view.
ViewHilite& HiliteOf(NotebookView* view) { return gViews[view]; }
void ForgetViewHilite(NotebookView* view) { gViews.erase(view); }

void SetSelHilite(bool on) {
  NotebookView* view = gCurView;
  if (view == nullptr) return;
  ViewHilite& state = HiliteOf(view);
  const bool wasShown = state.hidden == 0;
  // Hiding nests: after two calls with false, two with true are needed before the highlight
  // returns. Surplus calls with true stop at 0, and panes are invalidated only when the count
  // reaches or leaves 0.
  state.hidden = on ? std::max(0, state.hidden - 1) : state.hidden + 1;
  if ((state.hidden == 0) != wasShown) InvalidateSelection(view);
}

// Measures with whatever layout context is in force, so the caller must have set one up:
// PaintNotebookView through its layout pass, other callers through MeasuredOverlayRects.
std::vector<HiliteRect> OverlayRects(NotebookView* view) {
  std::vector<HiliteRect> rects;
  if (HiliteOf(view).hidden > 0 || view->doc == nullptr) return rects;
  const Selection& selection = view->doc->selection;
  for (int k = 0, n = SelectionCount(selection); k < n; ++k) {
    HiliteRect rect;
    if (HiliteSelEntry(selection.entries[k], rect)) rects.push_back(rect);
  }
  if (view->doc->root) Comments().AddEditorHilites(view->doc->root, rects);
  return rects;
}

namespace {

// The overlay's rectangles outside a paint, measured with the view's own port and style
// whatever the layout measured with last (that window may be closed since): none when the view
// has no port to measure with.
std::vector<HiliteRect> MeasuredOverlayRects(NotebookView* view) {
  // Restores the caller's layout context on return, because the next call switches it to this
  // view's port.
  LayoutContextScope keep;
  View().UseViewPort(view);
  if (Layout().layoutPort == nullptr) return {};
  return OverlayRects(view);
}

// The rectangles the view's highlight shows now: none while hidden.
std::vector<Zone> ShownZones(NotebookView* view) {
  std::vector<Zone> zones;
  for (const HiliteRect& rect : MeasuredOverlayRects(view)) zones.push_back(rect.zone);
  return zones;
}

void SyncSelectionHilite(NotebookView* view) {
  std::vector<Zone> now = ShownZones(view);
  ViewHilite& state = HiliteOf(view);
  // Unchanged zones cause no repaint and leave the blink phase alone.
  if (now == state.shown) return;
  // A caret that moved shows at once and stays through the next blink.
  state.caretOn = true;
  state.caretMoved = true;
  // The old zones are repainted to remove the highlight there and the new ones to show it;
  // state.shown must therefore be replaced only after both loops.
  for (const Zone& zone : state.shown) InvalidatePane(view, &zone);
  for (const Zone& zone : now) InvalidatePane(view, &zone);
  state.shown = std::move(now);
}

}  // namespace

void SyncSelectionHilites() {
  // The list's cursor is shared: the views are taken first, in case invalidating walks it.
  std::vector<NotebookView*> views;
  for (void* item = ViewList().first(); item != nullptr; item = ViewList().next())
    views.push_back(static_cast<NotebookView*>(item));
  for (NotebookView* view : views) SyncSelectionHilite(view);
}

void PaintSelection(NotebookView* view, oGr& port) {
  const ViewHilite& state = HiliteOf(view);
  // Exactly the rectangles' pixels: what a blink or a change of selection invalidates is all
  // the overlay ever covered.
  for (const HiliteRect& rect : OverlayRects(view))
    if (!rect.caret || state.caretOn) port.invertZone(rect.zone);
}

void PaintNotebookView(NotebookView* view, oGr& port, const Zone& update) {
  NotebookDoc* doc = view->doc;
  if (doc == nullptr || !doc->root) return;
  {
    LayoutPass pass(port, &doc->settings);
    Layout().updateRect = update;
    port.eraseZone(update);
    // Sizes are worked out before drawing, and the selection's rectangles later rely on the same
    // boxes.
    SizeAtLevel(doc->root, kNormalLevel);
    {
      const CachedRowPainting cached;
      DrawAtOrigin(doc->root);
    }
    // Comes last because inverting acts on pixels already drawn, and stays inside the layout pass
    // because the rectangles are measured with its context.
    PaintSelection(view, port);
  }
}

void BlinkCaret(NotebookView* view) {
  ViewHilite& state = HiliteOf(view);
  // The first blink after a move only clears the flag, so the caret stays visible for that beat;
  // the next one switches it off. Only caret rectangles are invalidated, so wider selections do
  // not flicker.
  if (state.caretMoved) {
    state.caretMoved = false;
    return;
  }
  state.caretOn = !state.caretOn;
  for (const HiliteRect& rect : MeasuredOverlayRects(view))
    if (rect.caret) InvalidatePane(view, &rect.zone);
}

}  // namespace zv
