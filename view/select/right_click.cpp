// The right click: the per-type walk down to the object under the pointer and the context menu
// it opens.
#include "view/select/right_click.h"

#include <cassert>

#include "core/brackets.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "ports/widget.h"
#include "ports/zone_utils.h"
#include "view/layout/graph_props.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"
#include "view/select/click.h"

namespace zv {
namespace {

using RClickTable = OpTable<void(ObjHandle, ZonePoint, ZonePoint, ContextChoice&)>;

// The editing menu at the click point: the menu of statements and of what has no menu of its own.
void StatementMenu(ZonePoint point, ContextChoice& out) {
  OpenContextMenu(kContextMenuEditing, point, out);
}

// Children first; when none takes the click, the editing menu.
void RClickOperator(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    const ObjHandle child = ChildAt(obj, i);
    if (child && RClickObj(child, a, p, out)) return;
  }
  StatementMenu(p, out);
}

// Sums and products offer the menu for themselves: their terms are not visited.
void RClickTermList(ObjHandle, ZonePoint, ZonePoint p, ContextChoice& out) {
  StatementMenu(p, out);
}

// A leaf takes the click and shows nothing.
void RClickLeaf(ObjHandle, ZonePoint, ZonePoint, ContextChoice&) {}

// A matrix: its cells, and nothing of its own.
void RClickMatrix(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  for (int i = 0; i < ChildCount(obj); ++i) {
    const ObjHandle cell = ChildAt(obj, i);
    if (cell && RClickObj(cell, a, p, out)) return;
  }
}

// A statement: a conclusion that asks for it is queued for recompute (outside the icon column);
// else its expression, also when the click is beside it in its row; else the editing menu.
void RClickStatement(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  const Zone b = Layout().drawBox;
  const LayoutContext& c = Layout();
  const bool outsideIcon = a.x >= b.left + c.iconSize + c.doubleLine;
  if (outsideIcon && IsConclusionToRecompute(obj)) {
    SetStatementFlag(obj, kStatementDirty, true);
    QueueReCompute(obj);
    return;
  }
  const ObjHandle expr = ChildCount(obj) > 0 ? ChildAt(obj, 0) : kNoObj;
  if (expr && RClickObj(expr, a, p, out)) return;
  if (expr && outsideIcon) {
    ZonePoint ca = a, cp = p;
    ClampIntoExpression(expr, ca, cp);
    if (RClickObj(expr, ca, cp, out)) return;
  }
  StatementMenu(p, out);
}

// A theory: its propositions, then the editing menu.
void RClickTheory(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    const ObjHandle prop = ChildAt(obj, i);
    if (prop && RClickObj(prop, a, p, out)) return;
  }
  StatementMenu(p, out);
}

// A page break: the editing menu.
void RClickRow(ObjHandle, ZonePoint, ZonePoint p, ContextChoice& out) { StatementMenu(p, out); }

// A table: what it tabulates, then its own controls and cells as a left click works them (no
// menu then); elsewhere the editing menu.
void RClickTableRow(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  if (ObjHandle tabulated = ChildAt(obj, 0); tabulated && RClickObj(tabulated, a, p, out)) return;
  SelEntry unused;
  if (ClickInTable(obj, a, unused)) return;
  StatementMenu(p, out);
}

// Declarations, rules and plot sentences: a pop-up under the pointer opens as the left click
// opens it, with the same effects of a changed choice; elsewhere the editing menu (nothing is
// selected).
void RClickRowWithPopups(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  ClickKeys& keys = CurrentClickKeys();
  keys.popupOpened = false;
  SelEntry unused;
  ClickOps()(obj, a, p, unused);  // the box is entered already
  if (!keys.popupOpened) StatementMenu(p, out);
}

// A graph: its icon square opens the editing menu; under its box the lines there are rows with
// pop-ups; elsewhere the graph's own mouse handling takes the press as it takes a left one
// (corner buttons, the resize corner, the plot area), and where it has no use for it the editing
// menu opens with no item current.
void RClickGraph(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  const Zone& b = Layout().drawBox;
  const int32_t icon = Layout().iconSize;
  if (a.x < b.left + icon && a.y < b.top + icon) return StatementMenu(p, out);
  if (InGraphLines(obj, a)) return RClickRowWithPopups(obj, a, p, out);
  GraphBodies* bodies = InstalledGraphBodies();
  if (bodies != nullptr && bodies->click(obj, p, true)) return;
  OpenContextMenu(kContextMenuEditing, p, out, false);
}

void RClickComment(ObjHandle, ZonePoint, ZonePoint p, ContextChoice& out) {
  OpenContextMenu(kContextMenuComment, p, out);
}

// A record of a type no notebook shows.
void UnRClick(ObjHandle, ZonePoint, ZonePoint, ContextChoice&) { assert(false && "UnRClick"); }

constexpr RClickTable BuildRClickTable() {
  // Every expression type not named below is an operator.
  RClickTable table("UnRClick", RClickOperator);
  table.Register("+*", RClickTermList);
  table.Register("'vnir", RClickLeaf);
  table.Register('m', RClickMatrix);
  table.Register("AC", RClickStatement);
  table.Register("MT", RClickTheory);
  table.Register("VIHLXRSYFDO", RClickRowWithPopups);
  table.Register('B', RClickRow);
  table.Register("GZ", RClickGraph);
  table.Register('N', RClickTableRow);
  table.Register('Q', RClickComment);
  table.Register("EJKPUW", UnRClick);
  return table;
}

constinit const RClickTable gRClickOps = BuildRClickTable();

}  // namespace

const RClickTable& RClickOps() { return gRClickOps; }

void OpenContextMenu(int menu, ZonePoint point, ContextChoice& out, bool firstItemCurrent) {
  PopupChoice choice{};
  choice.zone = Zone{point.x - 1, point.y - 1, point.x + 1, point.y + 1, 0, 0};
  choice.menu = menu;
  choice.item = firstItemCurrent ? MenuItemId(menu, 1) : 0;
  choice.value = 0;
  bool changed = false;
  if (TrackContextMenu(choice, point, changed) && changed) out.item = choice.item;
}

ContextChoice RClickRoot(ObjHandle root, ZonePoint anchor, ZonePoint point) {
  DrawBoxScope scope;
  Layout().drawBox = Zone{};
  ContextChoice out;
  if (root) RClickObj(root, anchor, point, out);
  return out;
}

bool RClickObj(ObjHandle obj, ZonePoint a, ZonePoint p, ContextChoice& out) {
  if (Hdr(obj).flags & kObjHidden) return false;
  DrawBoxScope scope;
  const Zone b = EnterBox(obj);
  Layout().drawBox = b;
  if (PtInZone(b, a) && PtInZone(b, p)) {
    out = ContextChoice{};
    gRClickOps(obj, a, p, out);
    return true;
  }
  // Inside its brackets the object takes the click, and nothing is shown.
  const ObjHandle parent = ParentOf(obj);
  if (!parent || !NeedsParens(parent, obj)) return false;
  const Zone wide = BracketsWidened(b);
  return PtInZone(wide, a) && PtInZone(wide, p);
}

}  // namespace zv
