/*
 * Finds what lies under the pointer in a graph and how far that answer holds. GraphCursorRegion
 * makes the graph current, which gives the pixel box, and then splits on it: InsideBox tries the
 * corners and the button strip before settling on the body, while OutsideBox works downwards
 * through the animation line, the header lines and the propositions. Each answer pairs a region
 * and a help id with a zone in port coordinates.
 */
#include "graphs/graph_cursor.h"

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "graphs/corner_buttons.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "ports/zone_utils.h"

namespace zv {
namespace {

Zone CornerSquare(int32_t left, int32_t top, int32_t side) {
  return Zone{left, top, left + side, top + side, 0, 0};
}
// The pointer as a zone one pixel wide and high, the form in which ExcludeZone is given the spot
// to keep.
Zone PointSquare(ZonePoint p) { return Zone{p.x, p.y, p.x + 1, p.y + 1, 0, 0}; }

// The body of the graph: the knife's cursor in knife mode, else the one that pans or turns.
HoverAnswer BodyAnswer(ObjHandle graph, const Zone& zone) {
  // The sticky flag is tested first, so it decides when both knife flags are set.
  const uint8_t flags = GraphOf(graph).flags;
  if ((flags & kGraphKnifeSticky) != 0) return {kGraphRegionStickyKnife, kHelpKnifeBody, zone};
  if ((flags & kGraphKnife) != 0) return {kGraphRegionKnife, kHelpKnifeBody, zone};
  return {kGraphRegionBody, 0, zone};
}

HoverAnswer InsideBox(ObjHandle graph, ZonePoint p, const Zone& b) {
  const int32_t k = CurrentGraphMetrics().icon;
  const bool is3D = TypeOf(graph) == 'Z';
  const Zone strip = CornerButtonStrip();
  // For a box from (0, 0) to (300, 200) and k = 16, this square runs from (284, 184) to (300,
  // 200).
  if (p.x >= b.right - k && p.y >= b.bottom - k)
    return {kGraphRegionControls, kHelpResizeCorner, CornerSquare(b.right - k, b.bottom - k, k)};
  if (PtInZone(strip, p)) {
    for (int n = kKnifeButton; n <= kHeaderButton; ++n) {
      const Zone button = CornerButtonZone(n);
      // Help ids follow the button numbers, 398 up to 401, so reordering the buttons means
      // reordering the ids.
      if (PtInZone(button, p)) return {kGraphRegionControls, kHelpKnifeButton + n, button};
    }
    return {kGraphRegionControls, 0, strip};
  }
  // A 2D graph has no reset corner; its lower left square belongs to the body.
  if (p.x < b.left + k && is3D && p.y >= b.bottom - k)
    return {kGraphRegionControls, kHelpResetCorner, CornerSquare(b.left, b.bottom - k, k)};
  if (p.x < b.left + k && p.y < b.top + k)
    return {kGraphRegionControls, kHelpTypeIcon, CornerSquare(b.left, b.top, k)};
  // The body is split into three columns, so that each zone stays a rectangle clear of the
  // corners. In the 300 by 200 box with k = 16, the middle one spans x 16 to 284 at full height,
  // and the left one starts at y 16 and ends at 184 in 3D or 200 in 2D.
  Zone body{b.left + k, b.top, b.right - k, b.bottom, 0, 0};
  if (p.x >= b.right - k)
    body =
        Zone{b.right - k, strip.bottom > b.top ? strip.bottom : b.top, b.right, b.bottom - k, 0, 0};
  else if (p.x < b.left + k)
    body = Zone{b.left, b.top + k, b.left + k, is3D ? b.bottom - k : b.bottom, 0, 0};
  // The strip can be wider than the right column and reach into the middle one, so it is cut out
  // of the zone; an empty strip needs no cut.
  if (strip.right > strip.left) ExcludeZone(body, PointSquare(p), strip);
  return BodyAnswer(graph, body);
}

// Below or beside the box: the animation line, then the header lines with the graph's
// propositions under their rule.
HoverAnswer OutsideBox(ObjHandle graph, ZonePoint p, const Zone& b, const Zone& layoutBox) {
  HoverAnswer answer{kGraphRegionControls, 0, layoutBox};
  if (p.y < b.bottom) {
    ExcludeZone(answer.hot, PointSquare(p), b);
    return answer;
  }
  answer.hot.top = b.bottom;
  const GraphFields& g = GraphOf(graph);
  if ((g.flags & kGraphAnimated) != 0) {
    // The record keeps this line relative to the layout box, hence the added top.
    const int32_t lineBottom = layoutBox.top + g.speed.zone.bottom;
    if (p.y < lineBottom) {
      answer.help = kHelpAnimationLine;
      answer.hot.bottom = lineBottom;
      return answer;
    }
    answer.hot.top = lineBottom;
  }
  if ((g.flags & kGraphHeaderShown) == 0) return answer;
  const int first = FirstProp(graph);
  // The first proposition's top divides header lines from propositions: with a layout box at 50
  // and a proposition at 130, y = 179 is header and y = 180 is proposition. Without a proposition
  // the bottom of the zone serves, and all above it counts as header.
  const int32_t d = first < ChildCount(graph) && ChildAt(graph, first)
                        ? layoutBox.top + Hdr(ChildAt(graph, first)).box.top
                        : answer.hot.bottom;
  if (p.y >= d) {
    answer.help = kHelpGraphPropositions;
    answer.hot.top = d;
  } else {
    answer.help = kHelpHeaderLines;
    answer.hot.bottom = d;
  }
  return answer;
}

}  // namespace

HoverAnswer GraphCursorRegion(ObjHandle graph, ZonePoint point, const Zone& layoutBox) {
  SetupGraphCoords(graph, layoutBox.left, layoutBox.top);
  const Zone b = CurrentGraphCoords().box;
  return PtInZone(b, point) ? InsideBox(graph, point, b) : OutsideBox(graph, point, b, layoutBox);
}

}  // namespace zv
