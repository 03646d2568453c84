// Click: turning a mouse position over a laid-out notebook into a selection entry (which object,
// and which part of it), and carrying out what a click on an active element means: folding an
// outline row by double-clicking its icon, opening the pop-up choices of declarations and rules,
// asking a conclusion that needs it to recompute.
//
// Points are in view coordinates. The Click operation is a per-type table; each handler receives
// the anchor (where the button went down) and the current point (where the mouse is now) and
// fills the entry, or leaves its object null when there is nothing to select. While a handler
// runs, the layout context's drawBox holds the absolute box of the object.
#pragma once

#include <functional>

#include "base/popup_choice.h"
#include "base/zone.h"
#include "core/objects.h"
#include "core/op_tables.h"
#include "core/selection.h"

namespace zv {

class oWidget;

// The keys and phase of the click being worked out. `dragging` is set while the pointer moves
// with the button held: the entry is worked out again, but nothing is folded, opened or queued.
struct ClickKeys {
  bool doubleClick = false;
  bool shift = false;
  bool control = false;
  bool dragging = false;
  bool popupOpened = false;  // set when the click opened a pop-up choice's menu
};
ClickKeys& CurrentClickKeys();

// The window the click runs in (null without one: no mouse is tracked then).
oWidget*& ClickPort();

using ClickHandler = void (*)(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
// The click of each type; a type without a handler of its own selects nothing (debug builds
// stop on it).
OpTable<void(ObjHandle, ZonePoint, ZonePoint, SelEntry&)>& ClickOps();
bool HasClickHandler(ObjType type);

// The entry for the two points over a root; false when the root does not hold them. Starts
// from an all-zero current box.
bool ClickRoot(ObjHandle root, ZonePoint anchor, ZonePoint point, SelEntry& out);
// Whether obj claims the points; out is its entry (a null object: nothing to select).
bool ClickObj(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);

// The current box of the object being entered: its zone moved by the parent's box (the layout
// context's drawBox).
Zone EnterBox(ObjHandle obj);
// An object's box widened by the width of the brackets drawn around it.
Zone BracketsWidened(const Zone& box);

// The x offset of caret i from the object's left edge.
using CaretXFn = int32_t (*)(ObjHandle obj, int i);
int32_t CaretXTerms(ObjHandle list, int i);
int32_t CaretXName(ObjHandle name, int i);
int32_t CaretXVariable(ObjHandle v, int i);
int32_t CaretXNumber(ObjHandle number, int i);
int32_t CaretXInteger(ObjHandle number, int i);
int32_t CaretXReal(ObjHandle number, int i);

// The run of positions 0..n whose half-way marks the two points pass, over an object whose
// positions start at `left`; with tryChildren, child i is tried as the walk passes it and a
// child that claims the points ends the walk with its entry. A double click selects the object.
void ClickTextGrid(int32_t left, int n, ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out,
                   CaretXFn caretX, bool tryChildren);
// The click on a proposition's icon: selects the row, or on a double click folds or unfolds a
// row that has rows under it and is not locked (nothing selected then). Without `always` only a
// click that starts and ends on the icon counts.
void ClickPropIcon(ObjHandle prop, ZonePoint anchor, ZonePoint point, SelEntry& out, bool always);

// What tracks a pop-up choice's menu for a click at point, the choice being drawn at its zone
// moved by (dx, dy): 0 when not chosen, 1 the same item again, 2 another item (the choice is
// updated). `onlyItem`, when not 0, is the one item of the menu that may be chosen this time.
// The shell installs it; without one a pop-up is never opened.
using PopupChoiceTracker = std::function<int(PopupChoice& choice, ZonePoint point, int dx, int dy, int onlyItem)>;
void SetPopupChoiceTracker(PopupChoiceTracker tracker);
// The pop-up under the point, tracked, its zone being relative to the current box: false when
// the point is not on it; else true, with `changed` set when another item was chosen.
bool ClickPopupChoice(PopupChoice& popup, ZonePoint point, bool& changed, int onlyItem = 0);
// A context menu built on the spot, its zone in view coordinates: false when no tracker is
// installed; else true, with `changed` set when an item other than the current one was chosen.
bool TrackContextMenu(PopupChoice& popup, ZonePoint point, bool& changed);
// The two points with their x clamped into the extent of a statement's expression (drawBox
// holding the statement's box): a click beside the expression in its row is taken at its edge.
void ClampIntoExpression(ObjHandle expr, ZonePoint& anchor, ZonePoint& point);
// A conclusion that needs recomputing or was saved with an error: a click on it asks for it.
bool IsConclusionToRecompute(ObjHandle conclusion);

// A push button over zone: shown pressed (inverted) while the pointer is inside it; on release
// inside, finish(obj, port) runs. Nothing runs on a release outside.
void TrackDrag(const Zone& zone, oWidget& port, const std::function<void(ObjHandle, oWidget&)>& finish, ObjHandle obj);

// The handlers of the record-type table: expressions (here) and propositions (click_props.cpp).
void ClickUnhandled(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickOperator(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickNegation(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickTermList(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickTypedName(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickNumber(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickVariable(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickInteger(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickReal(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickMatrix(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickStatement(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickPageBreak(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickTheory(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickCommentProp(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickTable(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
// A table's own click handling, the box being entered: the expand box shows or hides the cells;
// in the shown body the buttons run their actions and a header field or cell opens the cell
// editor over it with its text selected (the entry). False when the click is on none of them.
bool ClickInTable(ObjHandle table, ZonePoint anchor, SelEntry& out);
void ClickGraph(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
// Whether anchor (the graph's box at the layout's draw box) lies under the graph's box, in the
// animation line or the header lines it shows there.
bool InGraphLines(ObjHandle graph, ZonePoint anchor);
void ClickDeclaration(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickIndependence(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickRule(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);
void ClickPlot(ObjHandle obj, ZonePoint anchor, ZonePoint point, SelEntry& out);

}  // namespace zv
