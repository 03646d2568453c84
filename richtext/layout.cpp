/*
 * Sizes, draws and hit-tests a rich-text tree through one shared context that holds the port, the
 * modes, the inherited text size and the absolute zone of the node in hand. Sizing runs from the
 * leaves up: a node's children stand at the origin when its sizeSelf runs, and their zones then
 * count from the parent's corner. Drawing and hit-testing run from the top down and add those
 * offsets to the current zone. Both kinds of walk put back what they change in the context, so
 * siblings start from the same state. A tree has to be sized before its zones mean anything to the
 * drawing walk.
 */
#include "richtext/layout.h"

#include <vector>

#include "base/interrupt_poll.h"
#include "ports/display.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "richtext/size_ladder.h"
#include "richtext/style_table.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;
namespace {

// Right and bottom are reduced before left and top are cleared, since they need the old values:
// 30..50 becomes 0..20. Axis and baseline stay as they are.
void MoveZoneToOrigin(eExpr& node) {
  node.zone.right -= node.zone.left;
  node.zone.bottom -= node.zone.top;
  node.zone.left = node.zone.top = 0;
}

// Moves the inherited size one rung of the font size ladder at a time, down for negative steps;
// zero leaves it alone.
void StepSize(int32_t steps) {
  TextStyle& style = Layout().inherited;
  for (; steps < 0; ++steps) style.size = FontSizeDown(style.size);
  for (; steps > 0; --steps) style.size = FontSizeUp(style.size);
}

}  // namespace

namespace richtext {

LayoutContext& Layout() {
  static LayoutContext context;
  return context;
}

}  // namespace richtext

bool& DoubleClickFlag() {
  static bool flag = false;
  return flag;
}

void SetLayoutModes(bool frame, bool doubleMode, bool rulers) {
  LayoutContext& c = Layout();
  c.frameMode = frame;
  c.doubleMode = doubleMode;
  c.showRulers = rulers;
  c.frameUnit = frame ? 2 : 0;
  c.pads[0] = frame ? 2 : 0;
  c.pads[1] = frame ? 4 : 0;
  c.pads[2] = frame ? 6 : 0;
  c.sizeUnit = doubleMode ? 2 : 1;
}

// Adds up the steps from the node to the root before moving along the ladder, so opposite steps
// cancel. The node's own step is included: a radical's index contributes -4 before its ancestors
// add theirs.
void ResolveInheritedStyle(const eExpr& node) {
  Layout().inherited = StyleRecord(kNaturalStyle);
  int32_t steps = 0;
  for (const eExpr* n = &node; n->parent != nullptr; n = n->parent)
    steps += n->parent->childSizeSteps(n->index);
  StepSize(steps);
}

void ApplyChildSizeSteps(const eExpr& node) {
  if (node.parent != nullptr) StepSize(node.parent->childSizeSteps(node.index));
}

namespace {

// Lays out node (always) and every descendant that is not laid out, children before parents.
void LayOutTree(eExpr& node, bool ownSteps) {
  struct Frame {
    eExpr* node;
    int32_t savedSize;
    int32_t next;
  };
  LayoutContext& context = Layout();
  // Taken before the node's own steps, so that popping the first frame gives the caller its size
  // back.
  const int32_t outerSize = context.inherited.size;
  if (ownSteps) ApplyChildSizeSteps(node);
  std::vector<Frame> stack{{&node, outerSize, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.node->childCount) {
      eExpr* c = top.node->child(top.next++);
      if (c == nullptr) continue;
      if (c->laidOut()) {
        // The zone still holds the place given by an earlier layout of the parent. Without the
        // reset, the parent's new offset would be added to the old one.
        MoveZoneToOrigin(*c);
        continue;
      }
      const int32_t saved = context.inherited.size;
      ApplyChildSizeSteps(*c);
      // The push may move the stack's storage, so `top` must not be used after it.
      stack.push_back({c, saved, 0});
      continue;
    }
    eExpr* done = top.node;
    const int32_t saved = top.savedSize;
    const bool container = done->childCount > 0;
    // The inherited size still includes this node's steps here; it goes back to the parent's size
    // just below, ready for the next sibling.
    done->sizeSelf();
    ++context.nodesLaidOut;
    context.inherited.size = saved;
    stack.pop_back();
    if (container) PollInterrupt();
  }
}

}  // namespace

// Expects the inherited size to be the parent's, because the node's own step is applied on the way
// in.
void SizeChild(eExpr& node) {
  if (node.laidOut()) {
    MoveZoneToOrigin(node);
    return;
  }
  LayOutTree(node, true);
}

// ResolveInheritedStyle has already counted the node's own step, hence the false passed to
// LayOutTree. The context keeps pointing at `port` after the return, so a caller with a
// short-lived port has to reset it.
void SizeEObjectInPort(eExpr& node, oMeasurePort& port, bool frame, bool doubleMode, bool rulers) {
  LayoutContext& context = Layout();
  context.measure = &port;
  SetLayoutModes(frame, doubleMode, rulers);
  ResolveInheritedStyle(node);
  LayOutTree(node, false);
}

void SizeEObject(eExpr& node, oMeasurePort& port) {
  UnmarkTree(node);
  SizeEObjectInPort(node, port, false, false, false);
}

// Entering a node saves the context in its frame, makes its zone current and runs drawSelf; its
// children follow, then drawAfterChildren, and closing the frame restores the context. A node
// outside the clip, or one copied from its image cache, is closed without visiting its children.
void DrawChild(eExpr& node) {
  struct Frame {
    eExpr* node;
    Zone savedZone;
    int32_t savedWidth;
    int32_t savedHeight;
    uint8_t savedColour;
    bool colourChanged;
    bool visible;
    bool drawn;  // false: copied from the node's image cache
    int32_t next;
  };
  LayoutContext& context = Layout();
  auto enter = [&context](eExpr* n, std::vector<Frame>& stack) {
    Frame frame{n,
                context.current,
                context.currentWidth,
                context.currentHeight,
                context.colour,
                false,
                false,
                false,
                0};
    // The port is touched just when the colour code differs from the one last set, which relies on
    // context.colour matching the port. In frame mode node colours are ignored.
    if (!context.frameMode && n->colour != context.colour) {
      const RGBColour rgb = Color332ToRGB(n->colour);
      context.draw->setColors(&rgb, &context.draw->background);
      context.colour = n->colour;
      frame.colourChanged = true;
    }
    Zone z = n->zone;
    // The saved zone is the parent's absolute one: a child at left 5 in a parent at 100 lands at
    // 105.
    OffsetZone(z, frame.savedZone.left, frame.savedZone.top);
    context.current = z;
    const Zone& clip = context.draw->clip;
    frame.visible =
        z.left < clip.right && z.right > clip.left && z.top < clip.bottom && z.bottom > clip.top;
    if (frame.visible) {
      context.currentWidth = z.right - z.left;
      context.currentHeight = z.bottom - z.top;
      frame.drawn = n->beginDraw();
      if (frame.drawn) n->drawSelf();
    }
    stack.push_back(frame);
  };
  std::vector<Frame> stack;
  enter(&node, stack);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const bool drawing = top.visible && top.drawn;
    // Input is polled only while children remain. A stop skips the rest of them but still closes
    // the frame below, so the context is restored even in a pass cut short.
    const bool stop = drawing && top.next < top.node->childCount && context.interruptible &&
                      UserInputPending();
    if (stop) context.drawCut = true;
    if (drawing && !stop && top.next < top.node->childCount) {
      // The index advances before enter() pushes, as the push can invalidate `top`.
      eExpr* c = top.node->child(top.next++);
      if (c != nullptr) {
        // Children are placed relative to this node's zone, which is the current zone again once
        // a sibling has been drawn.
        enter(c, stack);
      }
      continue;
    }
    if (drawing) top.node->drawAfterChildren();
    // Pairs with beginDraw for a visible node even when that returned false, and runs while the
    // node's zone is still current.
    if (top.visible) top.node->endDraw();
    context.current = top.savedZone;
    context.currentWidth = top.savedWidth;
    context.currentHeight = top.savedHeight;
    if (top.colourChanged) {
      const RGBColour rgb = Color332ToRGB(top.savedColour);
      context.draw->setColors(&rgb, &context.draw->background);
      context.colour = top.savedColour;
    }
    stack.pop_back();
  }
}

void DrawEObjectInPort(eExpr& node, oGr& port, bool frame, bool doubleMode, bool rulers, int32_t x,
                       int32_t y) {
  LayoutContext& context = Layout();
  context.drawing = true;
  context.draw = &port;
  context.measure = &port;
  context.cacheOwner = nullptr;  // a pass a failure left open
  context.cachedPort = nullptr;
  context.drawCut = false;
  // Code and port are set to the same colour together, because DrawChild compares codes alone.
  context.colour = 0;
  const RGBColour black = Color332ToRGB(0);
  port.setColors(&black, &port.background);
  SetLayoutModes(frame, doubleMode, rulers);
  // Left and top are enough: DrawChild uses just these two as the offset for the first node.
  context.current.left = x;
  context.current.top = y;
  // A failure while a paragraph draws into its image cache leaves the image unfinished (it is
  // not kept) and must not leave the pass pointing at it.
  struct PassEnd {
    LayoutContext& context;
    oGr& port;
    ~PassEnd() {
      if (context.cacheOwner != nullptr) context.draw = &port;
      context.cacheOwner = nullptr;
      context.cachedPort = nullptr;
      context.drawing = false;
    }
  } end{context, port};
  DrawChild(node);
}

void AbsoluteZoneOf(eExpr& node) {
  LayoutContext& context = Layout();
  int32_t left = context.paneOrigin.x;
  int32_t top = context.paneOrigin.y;
  for (eExpr* n = &node; n != nullptr; n = n->parent) {
    if (!n->laidOut()) {
      std::unique_ptr<oMeasurePort> port(NewMeasurePort(ScreenTextScale(), false));
      oMeasurePort* previous = context.measure;
      UnmarkTree(*n);
      InvalidateAncestors(*n);
      SizeEObjectInPort(*n, *port, context.frameMode, context.doubleMode, context.showRulers);
      // The measuring port dies at the end of this block, so the context must not keep pointing at
      // it.
      context.measure = previous;
    }
    left += n->zone.left;
    top += n->zone.top;
  }
  context.current.left = left;
  context.current.top = top;
  context.current.right = left + node.width();
  context.current.bottom = top + node.height();
  // Axis and baseline are copied unshifted, as they count from the zone's top.
  context.current.axis = node.zone.axis;
  context.current.baseline = node.zone.baseline;
}

void OffsetChildZone(eExpr& node, int32_t dx, int32_t dy) { OffsetZone(node.zone, dx, dy); }

namespace {

bool BothInside(const Zone& z, ZonePoint a, ZonePoint c) {
  return PtInZone(z, a) && PtInZone(z, c);
}

// Expects the current zone to be that of the node's parent. Both points have to fit in a child for
// the search to go deeper, so a drag from a numerator into its denominator is handled by the
// fraction itself. Where children overlap, the lowest index wins. A refusal leaves the context
// unchanged.
bool OfferPress(eExpr& node, ZonePoint anchor, ZonePoint current, EditRange& out, bool right) {
  LayoutContext& context = Layout();
  const Zone saved = context.current;
  Zone z = node.zone;
  OffsetZone(z, saved.left, saved.top);
  if (!BothInside(z, anchor, current)) return false;
  context.current = z;
  eExpr* at = &node;
  // Down to the innermost child that holds both points.
  for (bool descended = true; descended;) {
    descended = false;
    for (int32_t i = 0; i < at->childCount; ++i) {
      eExpr* c = at->child(i);
      if (c == nullptr) continue;
      Zone cz = c->zone;
      OffsetZone(cz, context.current.left, context.current.top);
      if (BothInside(cz, anchor, current)) {
        // Moves along with the descent: grandchildren are offset from it, and the click handler
        // finds its own node's absolute zone there.
        context.current = cz;
        at = c;
        descended = true;
        break;
      }
    }
  }
  if (right) {
    at->rightClick(anchor, current, out);
  } else {
    at->click(anchor, current, out);
  }
  context.current = saved;
  return true;
}

}  // namespace

bool ClickChildIfInside(eExpr& node, ZonePoint anchor, ZonePoint current, EditRange& out) {
  return OfferPress(node, anchor, current, out, false);
}

bool RightClickChildIfInside(eExpr& node, ZonePoint anchor, ZonePoint current, EditRange& out) {
  return OfferPress(node, anchor, current, out, true);
}

}  // namespace zv
