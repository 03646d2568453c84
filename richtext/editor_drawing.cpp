/*
 * Measures and draws the highlights of the bound editor's ranges, and turns a mouse drag into a
 * new range. Both work through the shared layout context, where AbsoluteZoneOf leaves a node's
 * zone and the highlight its notches, so each is read before the next measurement overwrites it.
 * The drag keeps its anchor and latest range between press, moves and release, which have to come
 * in that order.
 */
#include "richtext/editor_drawing.h"

#include "base/errors.h"
#include "ports/dc_port.h"
#include "richtext/editor.h"
#include "richtext/editor_selection.h"
#include "richtext/layout.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;
namespace {

struct DragState {
  ZonePoint anchor;
  EditRange range;
};

DragState& Drag() {
  static DragState state;
  return state;
}

eExpr* EditedRoot() {
  EditorState* state = Editor().bound;
  return state != nullptr ? state->root : nullptr;
}

// Hit-tests the root with the anchor and the point, the root's zone placed at the pane origin.
bool HitRoot(ZonePoint anchor, ZonePoint point, EditRange& out) {
  LayoutContext& context = Layout();
  eExpr* root = EditedRoot();
  context.current = Zone{context.paneOrigin.x, context.paneOrigin.y, 0, 0, 0, 0};
  out = EditRange{};
  return ClickChildIfInside(*root, anchor, point, out) && out.node != nullptr;
}

// The area as rectangles: with notches, the first line from its indent, the lines between whole,
// the last line up to its cut.
void AddNotchedArea(const Zone& area, bool caret, const richtext::HiliteNotches& notches,
                    std::vector<EditorHilite>& areas) {
  if (notches.firstHeight == 0 && notches.lastHeight == 0) {
    areas.push_back({area, caret});
    return;
  }
  // For an area 100 wide and 60 high at the origin, with first and last heights 20, indent 30 and
  // cut 40, the rectangles are 30,0 to 100,20, then 0,20 to 100,40, then 0,40 to 60,60. With only
  // two lines the middle one is empty and is dropped.
  const int32_t firstBottom = area.top + notches.firstHeight;
  const int32_t lastTop = area.bottom - notches.lastHeight;
  auto add = [&areas](Zone zone) {
    if (zone.right > zone.left && zone.bottom > zone.top) areas.push_back({zone, false});
  };
  add(Zone{area.left + notches.firstIndent, area.top, area.right, firstBottom, 0, 0});
  add(Zone{area.left, firstBottom, area.right, lastTop, 0, 0});
  add(Zone{area.left, lastTop, area.right - notches.lastCut, area.bottom, 0, 0});
}

}  // namespace

Zone RangeHiliteArea(const EditRange& range) {
  AbsoluteZoneOf(*range.node);
  // Cleared for each range, so that the notches of one measured earlier do not carry over.
  Layout().notches = richtext::HiliteNotches{};
  Zone area = Layout().current;
  if (area.bottom < area.top || area.right < area.left) return Zone{};
  range.node->getHiliteArea(range, area);
  return area;
}

std::vector<EditorHilite> EditorHiliteAreas() {
  std::vector<EditorHilite> areas;
  EditorState* state = Editor().bound;
  if (state == nullptr) return areas;
  SetLayoutModes(state->frameMode, state->doubleMode, state->showRulers);
  for (const EditRange& range : state->ranges) {
    if (range.node == nullptr) continue;
    Zone area = RangeHiliteArea(range);
    // Decided before the widening below, which turns an area from 50 to 50 into 50 to 51 and would
    // hide that it was a caret.
    const bool caret = area.right == area.left || area.bottom == area.top;
    if (area.right == area.left) ++area.right;
    if (area.bottom == area.top) ++area.bottom;
    AddNotchedArea(area, caret, Layout().notches, areas);
  }
  return areas;
}

void DrawEditorHilites(DcPort& port, bool caretPhase, bool highlights) {
  for (const EditorHilite& hilite : EditorHiliteAreas()) {
    if (hilite.caret ? caretPhase : highlights) {
      if (hilite.caret) {
        port.invertZone(hilite.zone);
      } else {
        port.hiliteZone(hilite.zone);
      }
    }
  }
}

bool BeginEditorDrag(ZonePoint point) {
  DragState& drag = Drag();
  EditorState* state = Editor().bound;
  if (state == nullptr || state->root == nullptr) return false;
  drag.anchor = point;
  // A shifted press extends the first range from its far side: with an area from 40 to 90, a press
  // at 20 anchors at 90 and one at 120 anchors at 40. It is measured before the live list is
  // cleared.
  if (ShiftDown() && !state->ranges.empty()) {
    const Zone area = RangeHiliteArea(state->ranges.front());
    drag.anchor.x = point.x < area.left ? area.right : area.left;
    drag.anchor.y = point.y < area.top ? area.bottom : area.top;
  }
  state->ranges.clear();
  return HitRoot(drag.anchor, drag.anchor, drag.range);
}

void TrackEditorDrag(ZonePoint point) {
  eExpr* root = EditedRoot();
  if (root == nullptr) AssertionFailure("e drag");
  DragState& drag = Drag();
  EditRange hit;
  if (HitRoot(drag.anchor, point, hit)) {
    drag.range = hit;
    return;
  }
  // Pulled into the root's zone: below it to its bottom-right corner, above it to its top-left,
  // beside it to the nearer side at the same height.
  AbsoluteZoneOf(*root);
  const Zone z = Layout().current;
  ZonePoint pulled = point;
  if (point.y >= z.bottom) {
    // Right and bottom lie just outside the zone, hence the -1: in a zone 200 by 100 at the
    // origin, a pointer at 50,140 is pulled to 199,99.
    pulled = ZonePoint{z.right - 1, z.bottom - 1};
  } else if (point.y < z.top) {
    pulled = ZonePoint{z.left, z.top};
  } else {
    pulled.x = point.x < z.left ? z.left : z.right - 1;
  }
  // If this misses too, the range from the last hit stays.
  if (HitRoot(drag.anchor, pulled, hit)) drag.range = hit;
}

// The press emptied the live list, so the dragged range becomes the whole selection, and a style
// pending at the old caret is dropped.
void EndEditorDrag() {
  const EditRange range = Drag().range;
  AddRangeRec(&range);
  ResetPendingStyle();
}

const EditRange& DragRange() { return Drag().range; }

}  // namespace zv
