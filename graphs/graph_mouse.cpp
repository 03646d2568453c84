/*
 * Turns a mouse press in a graph into a change of its size, ranges or view. GraphMousePress tries
 * the corner controls first, then the body, where the graph's type and knife flag choose between
 * turning, cutting, zooming and panning. The 2D drags and the resize run inside trackMouse, whose
 * release handler calls the move handler once more so that the last point counts. Pixels become
 * range units through the current graph coordinates, set up again from origin before they are
 * read.
 */
#include "graphs/graph_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "graphs/auto_range.h"
#include "graphs/corner_buttons.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_knife.h"
#include "graphs/graph_metrics.h"
#include "graphs/graph_ranges.h"
#include "graphs/graph_record_ops.h"
#include "graphs/theory_scope.h"
#include "graphs/view_rotation.h"
#include "platform/win/win.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "ports/widget.h"
#include "view/layout/layout_context.h"
#include "view/select/click.h"

namespace zv {
namespace {

constexpr int32_t kDragThreshold = 6;
constexpr uint32_t kPanHoldMs = 250;
constexpr int32_t kSmallestPlotSide = 10;

// The redraw drops the cached picture, plot samples and animation frames, which belong to the old
// ranges, before the graph is imaged again.
void RedrawAfterRangeChange(ObjHandle graph) {
  RedrawGraph(graph, true);
  ImageOneGraph(graph);
}

oWidget* TrackingPort() { return ClickPort(); }

// The drag that pans a 2D graph: live for a graph that draws quickly, once at the release for a
// slow one. A press that neither moves 6 pixels nor is held 250 ms is a click.
void PanGraph(ObjHandle graph, ZonePoint press, ZonePoint origin) {
  oWidget* port = TrackingPort();
  const uint32_t pressedAt = win::GetTickCount();
  const bool live = (GraphOf(graph).flags & kGraphQuickDraw) != 0;
  ZonePoint last = press, end = press;
  bool dragged = false;
  auto shift = [&](ZonePoint from, ZonePoint to) {
    SetupGraphTransform(graph, origin.x, origin.y);
    const GraphCoords& c = CurrentGraphCoords();
    // The ranges move against the drag so the plot follows the pointer: 10 pixels right at 0.5
    // units a pixel takes x from 0 ... 10 to -5 ... 5. Screen y grows downward, hence the opposite
    // order for y.
    ShiftGraphRanges(graph, (from.x - to.x) * c.unitsPerPixel[0], (to.y - from.y) * c.unitsPerPixel[1]);
    RedrawAfterRangeChange(graph);
    if (port->window() != nullptr) win::UpdateWindow(port->window());
  };
  auto move = [&](ZonePoint p) {
    end = p;
    // Until the drag starts, last is still the press: 4 pixels across and 3 down start it, 3 and 3
    // do not. The release runs this test too, so a long still hold ends as a drag that shifts
    // nothing, not as a click.
    if (!dragged && (std::abs(p.x - last.x) + std::abs(p.y - last.y) > kDragThreshold ||
                     win::GetTickCount() - pressedAt > kPanHoldMs))
      dragged = true;
    if (!dragged || !live || (p.x == last.x && p.y == last.y)) return;
    shift(last, p);
    last = p;
  };
  port->trackMouse(move, [&](ZonePoint p) {
    move(p);
    return 1;
  }, nullptr);
  if (!dragged) return GraphClickedInPlace(graph);
  DropAnimationFrames(graph);
  // For a slow graph, move returned before any shift, so the whole distance is applied in one
  // step.
  if (!live && (end.x != press.x || end.y != press.y)) shift(press, end);
}

// Knife mode in a 2D graph: the rectangle dragged out becomes the x and y ranges.
void ZoomBox2D(ObjHandle graph, ZonePoint anchor, ZonePoint origin) {
  oWidget* port = TrackingPort();
  const int32_t t = std::max<int32_t>(1, CurrentGraphMetrics().rule);
  Zone rect{anchor.x, anchor.y, anchor.x, anchor.y, 0, 0};
  bool shown = false;
  // Drawn in XOR, so a second call with the same rect removes the frame; it must run before rect
  // changes.
  auto frame = [&] {
    port->startXorLine(t);
    port->moveTo(rect.left, rect.top);
    port->lineTo(rect.right, rect.top);
    port->lineTo(rect.right, rect.bottom);
    port->lineTo(rect.left, rect.bottom);
    port->lineTo(rect.left, rect.top);
    port->endLine();
  };
  ZonePoint last{-1, -1};
  auto move = [&](ZonePoint p) {
    if (p.x == last.x && p.y == last.y) return;
    if (shown) frame();
    rect = Zone{std::min(anchor.x, p.x), std::min(anchor.y, p.y), std::max(anchor.x, p.x), std::max(anchor.y, p.y), 0, 0};
    frame();
    shown = true;
    last = p;
  };
  port->trackMouse(move, [&](ZonePoint p) {
    move(p);
    return 1;
  }, nullptr);
  if (shown) frame();
  // Both sides must be small for the box to be dropped: with t at 1, 4 by 4 pixels is ignored but
  // 5 by 1 zooms.
  if (rect.right <= rect.left + 4 * t && rect.bottom <= rect.top + 4 * t) return;
  SetupGraphTransform(graph, origin.x, origin.y);
  const GraphCoords& c = CurrentGraphCoords();
  const Zone& area = c.projection;
  const double xpp = c.unitsPerPixel[0], ypp = c.unitsPerPixel[1];
  CurrentTheoryScope theory(graph);
  const int first = FirstChildIndex(graph);
  // Offsets in x count rightward from the low bound, offsets in y downward from the high bound at
  // the top. With y up to 10 and 0.1 units a pixel, a box 30 to 50 pixels below the top gives 5 to
  // 7. BoundPlus copies the bound, so the old ranges stay whole until SetGraphRanges.
  ObjHandle xLow = ChildAt(ChildAt(graph, first), 0), yHigh = ChildAt(ChildAt(graph, first + 1), 1);
  ObjHandle bounds[3][2] = {{BoundPlus(xLow, (rect.left - area.left) * xpp), BoundPlus(xLow, (rect.right - area.left) * xpp)},
                            {BoundPlus(yHigh, (area.top - rect.bottom) * ypp), BoundPlus(yHigh, (area.top - rect.top) * ypp)},
                            {kNoObj, kNoObj}};
  SetGraphRanges(graph, bounds);
  RedrawAfterRangeChange(graph);
}

// The bottom-right corner dragged: the box follows (the plot area keeps 10 pixels) with its
// outline as feedback, and the graph takes the new size at the release.
void ResizeGraph(ObjHandle graph, ZonePoint press, ZonePoint origin) {
  oWidget* port = TrackingPort();
  SetupGraphCoords(graph, origin.x, origin.y);
  const GraphCoords& c = CurrentGraphCoords();
  Zone box = c.box, area = c.plotArea;
  // Kept so that the corner does not jump to the pointer when the press was a few pixels off it.
  const ZonePoint offset{press.x - box.right, press.y - box.bottom};
  auto feedback = [&] {
    port->startXorLine(1);
    port->moveTo(box.left, box.top);
    port->lineTo(box.right, box.top);
    port->lineTo(box.right, box.bottom);
    port->lineTo(box.left, box.bottom);
    port->lineTo(box.left, box.top);
    port->endLine();
  };
  feedback();
  auto move = [&](ZonePoint p) {
    // The margin between plot area and box stays constant, as both edges move together; with
    // area.left 40 and a margin of 5, right stops at 55.
    const int32_t right = std::max(p.x - offset.x, area.left + (box.right - area.right) + kSmallestPlotSide);
    const int32_t bottom = std::max(p.y - offset.y, area.top + (box.bottom - area.bottom) + kSmallestPlotSide);
    if (right == box.right && bottom == box.bottom) return;
    feedback();
    area.right += right - box.right;
    area.bottom += bottom - box.bottom;
    box.right = right;
    box.bottom = bottom;
    feedback();
  };
  port->trackMouse(move, [&](ZonePoint p) {
    move(p);
    return 1;
  }, nullptr);
  feedback();
  const int32_t unit = CurrentGraphMetrics().unit;
  // At least one unit each way, then relative to origin. The record is in sixteenths of a unit, so
  // 250 pixels at unit 20 become 200.
  box.right = std::max(box.left + unit, box.right) - origin.x;
  box.bottom = std::max(box.top + unit, box.bottom) - origin.y;
  UndoResetAndSave(graph);
  Zone& record = GraphOf(graph).box;
  record.right = box.right * 16 / unit;
  record.bottom = box.bottom * 16 / unit;
  GraphOf(graph).flags |= kGraphRedraw;
  DeDrawGraph(graph, true);
  View().ReLayoutObj(graph);
  MarkNotebookChanged();
}

bool InZone(const Zone& z, ZonePoint p) { return p.x >= z.left && p.x < z.right && p.y >= z.top && p.y < z.bottom; }

}  // namespace

// Saves no undo state itself; the reset corner does that just before calling it.
void ResetGraphView(ObjHandle graph) {
  AutoRangeGraph(graph);
  if (TypeOf(graph) == 'Z') {
    DefaultViewMatrix(graph);
    View().ReLayoutObj(graph);
  }
  RedrawGraph(graph, true);
  MarkNotebookChanged();
}

bool GraphMousePress(ObjHandle graph, ZonePoint point, ZonePoint origin) {
  if (TrackingPort() == nullptr) return false;
  SetupGraphCoords(graph, origin.x, origin.y);
  const Zone box = CurrentGraphCoords().box;
  const int32_t icon = CurrentGraphMetrics().icon;
  uint8_t& flags = GraphOf(graph).flags;
  if (ClickCornerButton(graph, point, origin)) return true;
  SetupGraphCoords(graph, origin.x, origin.y);
  if (point.x >= box.right - icon && point.y >= box.bottom - icon) {
    ResizeGraph(graph, point, origin);
    return true;
  }
  if (TypeOf(graph) == 'Z' && point.x < box.left + icon && point.y >= box.bottom - icon) {
    const Zone corner{box.left, box.bottom - icon, box.left + icon, box.bottom, 0, 0};
    TrackDrag(
        corner, *TrackingPort(),
        [](ObjHandle pressed, oWidget&) {
          UndoResetAndSave(pressed);
          ResetGraphView(pressed);
        },
        graph);
    return true;
  }
  if (!InZone(box, point)) return false;
  const bool is3D = TypeOf(graph) == 'Z';
  if (is3D && (flags & kGraphKnife) == 0) {
    RotateGraph(point, graph, origin);
    return true;
  }
  UndoResetAndSave(graph);
  if ((flags & kGraphKnife) != 0) {
    if (!is3D)
      ZoomBox2D(graph, point, origin);
    else if (KnifeGraph(graph, point, origin))
      RedrawAfterRangeChange(graph);
    // Unless sticky, the knife lasts one press, even when nothing was cut. DeDrawGraph discards
    // only the picture; the plot samples stay.
    if ((flags & kGraphKnifeSticky) == 0) {
      flags = static_cast<uint8_t>(flags & ~kGraphKnife);
      DeDrawGraph(graph, true);
    }
    return true;
  }
  PanGraph(graph, point, origin);
  return true;
}

}  // namespace zv
