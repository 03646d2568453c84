/*
 * Sizes and draws the framed zones below a graph's box: the animation line, then the range lines
 * with the graph's propositions under them. The measuring and the drawing calls each build the
 * sentences afresh from the graph's children and pop-up choices, and both must use the same
 * wrapping width and matching tops, or the drawn lines would not fit the space laid out. Measuring
 * has to come first, since drawing reads child boxes to find where a zone ends and where the rule
 * goes. Positions count from the graph's top-left; the draw box's corner is added for erasing,
 * framing and painting.
 */
#include "graphs/graph_header.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/view_services.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/graph_redraw.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "view/layout/layout_context.h"
#include "view/layout/outline_draw.h"
#include "view/layout/sentence_props.h"

namespace zv {
namespace {

constexpr int kRangeLineLines = 3;
constexpr int kMaxRangeLines = 3;

// The range lines' templates: x with the aspect ratio, y with the cropping, and in 3D z with the
// perspective.
constexpr int kXRangeLine2D = 288, kYRangeLine2D = 289;
constexpr int kXRangeLine3D = 290, kYRangeLine3D = 291, kZRangeLine3D = 292;

// Only the first count entries are filled, so a 2D graph's third line stays out of All(). The span
// points into this object, which must outlive it.
struct RangeLines {
  std::array<PropSentence, kMaxRangeLines> lines{};
  int count = 0;
  std::span<const PropSentence> All() const {
    return std::span<const PropSentence>(lines.data(), static_cast<size_t>(count));
  }
};

RangeLines RangeLinesOf(ObjHandle graph) {
  GraphFields& g = GraphOf(graph);
  const int first = FirstChildIndex(graph);
  const bool threeD = TypeOf(graph) == 'Z';
  // Templates, choices and range children run in the same axis order, so one index picks all
  // three; the third entries go unused in 2D.
  const int templates[] = {threeD ? kXRangeLine3D : kXRangeLine2D,
                           threeD ? kYRangeLine3D : kYRangeLine2D, kZRangeLine3D};
  PopupChoice* choices[] = {&g.aspect, &g.cropping, &g.perspective};
  RangeLines r;
  r.count = threeD ? 3 : 2;
  for (int i = 0; i < r.count; ++i) {
    PropSentence& s = r.lines[static_cast<size_t>(i)];
    s.templateId = templates[i];
    s.lines = kRangeLineLines;
    s.Expr(ChildAt(graph, first + i));
    s.Popup(*choices[i]);
  }
  return r;
}

// The animation line: the range, step and frame count with the Up To and Animation Speed
// choices.
constexpr int kAnimationLine = 293;
constexpr int kAnimationLineLines = 5;
constexpr int kAnimationChildren = 3;

PropSentence AnimationLineOf(ObjHandle graph) {
  GraphFields& g = GraphOf(graph);
  const int first = AnimationChildIndex(graph);
  PropSentence s;
  s.templateId = kAnimationLine;
  s.lines = kAnimationLineLines;
  // The three children go in before the pop-ups, which lets MeasureAnimationLine find them as args
  // 0 to 2.
  for (int i = 0; i < kAnimationChildren; ++i) s.Expr(ChildAt(graph, first + i));
  s.Popup(g.upTo);
  s.Popup(g.speed);
  return s;
}

// The y where a framed zone's lines start, below what ends at `above`.
int32_t RangeLinesTop(int32_t above) {
  const GraphMetrics m = CurrentGraphMetrics();
  return above + 3 * m.gap + m.unit / 4;
}

// Erases the zone and frames it inset by the gap; the zone becomes the framed one.
void EraseAndFrame(oGr& port, Zone& zone) {
  const GraphMetrics m = CurrentGraphMetrics();
  port.eraseZone(zone);
  InsetZone(zone, m.gap, m.gap);
  port.frameZone(zone, m.rule, kBlackColour, kSolidPattern, kCopyMode);
}

int32_t BoxWidth(ObjHandle graph) {
  const Zone box = GraphPixelBox(graph, 0, 0);
  return box.right - box.left;
}

// The animation line wraps in the graph's width, unless the header lines are shown: the graph
// then widens to take it on one line.
int32_t AnimationLineWidth(ObjHandle graph) {
  return (GraphOf(graph).flags & kGraphHeaderShown) != 0 ? kUnlimitedLine : BoxWidth(graph);
}

// Where the graph's outline of propositions starts, relative to the graph.
ZonePoint OutlineOrigin(ObjHandle graph, int32_t y) {
  const GraphMetrics m = CurrentGraphMetrics();
  // With a gap of 2 and a unit of 12 the inset is 5 in 2D and 10 in 3D, applied both across and
  // down.
  const int32_t inset = TypeOf(graph) == 'Z' ? 2 * (m.gap + m.unit / 4) : m.gap + m.unit / 4;
  return ZonePoint{inset, y + inset};
}

}  // namespace

void SetGraphHeaderShown(ObjHandle graph, bool shown) {
  uint8_t& flags = GraphOf(graph).flags;
  // The flag changes before the new layout because AnimationLineWidth chooses wrapping or a single
  // line from it.
  flags = static_cast<uint8_t>(shown ? flags | kGraphHeaderShown : flags & ~kGraphHeaderShown);
  View().ReLayoutObj(graph);
  DeDrawGraph(graph, false);
  MarkNotebookChanged();
}

void MeasureAnimationLine(ObjHandle graph, int32_t& width, int32_t& height) {
  const GraphMetrics m = CurrentGraphMetrics();
  const PropSentence line = AnimationLineOf(graph);
  for (int i = 0; i < kAnimationChildren; ++i)
    Hdr(line.args[static_cast<size_t>(i)].expr).flags &= static_cast<uint8_t>(~kObjHidden);
  const SentenceBox box =
      SizeSentencesAt(std::span<const PropSentence>(&line, 1), AnimationLineWidth(graph),
                      RangeLinesTop(height - m.gap));
  // The margin is a gap and a quarter unit on each side: with a gap of 2 and a unit of 12, 10 more
  // than the text.
  width = std::max(width, box.width + 2 * m.gap + m.unit / 2);
  height = box.height + m.unit / 4 + 2 * m.gap;
}

int32_t DrawAnimationLine(ObjHandle graph, int32_t top) {
  LayoutContext& c = Layout();
  oGr& port = *c.drawPort;
  const GraphMetrics m = CurrentGraphMetrics();
  const Zone& at = c.drawBox;
  const bool headerShown = (GraphOf(graph).flags & kGraphHeaderShown) != 0;
  const int32_t xRangeTop = Hdr(ChildAt(graph, FirstChildIndex(graph))).box.top;
  // Works back from the x range's box to this zone's end. With a gap of 2 and a unit of 12, a
  // header measured from 100 starts its lines at 107; if the box's top is there, bottom is 102 and
  // the function returns 100 again.
  const int32_t bottom = headerShown ? xRangeTop - m.unit / 4 - m.gap : at.bottom - at.top;
  Zone zone{at.left, at.top + top, at.right, at.top + bottom, 0, 0};
  EraseAndFrame(port, zone);
  const PropSentence line = AnimationLineOf(graph);
  DrawSentencesAt(std::span<const PropSentence>(&line, 1), AnimationLineWidth(graph),
                  RangeLinesTop(top - m.gap));
  return bottom - m.gap;
}

void MeasureGraphHeader(ObjHandle graph, int32_t& width, int32_t& height) {
  const GraphMetrics m = CurrentGraphMetrics();
  // From here height is the top of the range lines, no longer the bottom of what is above them.
  height = RangeLinesTop(height - m.gap);
  const RangeLines r = RangeLinesOf(graph);
  for (const PropSentence& s : r.All())
    Hdr(s.args[0].expr).flags &= static_cast<uint8_t>(~kObjHidden);
  const SentenceBox lines = SizeSentencesAt(r.All(), BoxWidth(graph), height);
  width = std::max(width, lines.width + 2 * m.gap + m.unit / 2);
  const ZonePoint origin = OutlineOrigin(graph, lines.height);
  // The outline starts as an empty zone at its origin; its right and bottom after the layout give
  // the graph's new extent.
  Zone outline{origin.x, origin.y, origin.x, origin.y, 0, 0};
  LayoutOutline(graph, outline);
  width = std::max(width, outline.right + m.gap);
  height = outline.bottom + m.unit / 4;
}

void DrawGraphHeader(ObjHandle graph, int32_t top) {
  LayoutContext& c = Layout();
  oGr& port = *c.drawPort;
  const GraphMetrics m = CurrentGraphMetrics();
  const Zone& at = c.drawBox;
  Zone zone{at.left, at.top + top, at.right, at.bottom, 0, 0};
  EraseAndFrame(port, zone);
  const RangeLines r = RangeLinesOf(graph);
  DrawSentencesAt(r.All(), BoxWidth(graph), RangeLinesTop(top - m.gap));
  const int first = FirstProp(graph);
  // The rule sits a quarter unit above the first proposition, or above the frame's bottom when
  // there is none; zone was already inset by EraseAndFrame.
  const int32_t ruleY = first < ChildCount(graph)
                            ? at.top + Hdr(ChildAt(graph, first)).box.top - m.unit / 4
                            : zone.bottom - m.unit / 4;
  // Stopping one rule width short at both ends keeps the line inside the frame's sides.
  port.paintZone(Zone{zone.left + m.rule, ruleY, zone.right - m.rule, ruleY + m.rule, 0, 0},
                 kBlackColour);
  DrawContainer(graph);
}

}  // namespace zv
