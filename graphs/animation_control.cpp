/*
 * Guards, stops and ends a graph's animation, working on the shared Animation() state and on
 * gAnimatingGraph. Stopping clears the running marks and leaves the frame list alone. Ending stops
 * the graph first if it is running, then clears its animated flag, takes out the variable's
 * statement, redraws and drops the frames. The check made before drawing may itself end the
 * animation of a graph that is not running.
 */
#include "graphs/animation_control.h"

#include "algebra/equiv.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "graphs/animation_banner.h"
#include "graphs/graph_messages.h"
#include "graphs/graph_record_ops.h"
#include "graphs/graph_redraw.h"
#include "numeric/knowledge.h"
#include "numeric/range_iter.h"
#include "ports/bitmap_port.h"
#include "ports/picture_cache.h"

namespace zv {
namespace {

// The banner's lines: a frame drawn for the first time, or again because memory was short.
constexpr int kStrAnimationStartsSoon = 257, kStrGeneratingFrame = 258;
constexpr int kStrLowOnMemory = 259, kStrRegeneratingFrame = 260;

// Takes the animated-variable statement out of the graph.
void RemoveAnimatedVarStatement(ObjHandle graph) {
  ObjHandle statement = FindAnimatedVarStatement(graph, kNoObj);
  if (!statement) return;
  const int at = IndexInParent(statement);
  DeleteChildRange(graph, at, at + 1);
  if (NotebookDoc* doc = DocOfObj(graph)) ReEncodeAll(doc->root);
}

}  // namespace

ObjHandle FindAnimatedVarStatement(ObjHandle graph, ObjHandle variable) {
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    ObjHandle prop = ChildAt(graph, i);
    // The tests go from the outside in, so the first child is read only for a prop of type 'A'.
    if (TypeOf(prop) != 'A' || TypeOf(ChildAt(prop, 0)) != '=') continue;
    ObjHandle name = ChildAt(ChildAt(prop, 0), 0);
    if (IsVariable(name) && (!variable || ExprEqual(name, variable))) return prop;
  }
  return kNoObj;
}

int AnimationChildIndex(ObjHandle graph) {
  return FirstChildIndex(graph) + (TypeOf(graph) == 'Z' ? 3 : 2);
}

void CheckAnimationSpec(ObjHandle graph) {
  ObjHandle range = ChildAt(graph, AnimationChildIndex(graph));
  // The right side is looked at only once the first test has shown an equation.
  if (TypeOf(range) != '=' || TypeOf(ChildAt(range, 1)) != ':')
    FailWithObj(kErrRangeSpecForm, range);
  if (IsVariable(ChildAt(range, 0))) return;
  // A running animation is not ended under its own frame: the frame fails, which stops it.
  if (graph == gAnimatingGraph) FailWithObj(kErrRangeSpecForm, range);
  EndGraphAnimation(graph);
}

void DrawAnnouncedFrameBanner(oGr& port, ObjHandle graph) {
  const AnimationState& a = Animation();
  if (graph != gAnimatingGraph || a.announced < 0) return;
  // With room for 5 frames, frame 5 of a later round lies past the stored ones and counts as drawn
  // again, while frame 3 does not. A room of 0 is not yet a limit.
  const bool again = a.lapped && a.room != 0 && a.announced >= a.room;
  DrawAnimationBanner(port, again ? kStrLowOnMemory : kStrAnimationStartsSoon,
                      again ? kStrRegeneratingFrame : kStrGeneratingFrame);
}

void StopAnimation() {
  ObjHandle graph = gAnimatingGraph;
  if (!graph) return;
  // The frames stay tied to this graph, so a later DropAnimationFrames for it still finds them.
  Animation().frameGraph = graph;
  Animation().announced = -1;
  gAnimatingGraph = kNoObj;
  if (NotebookDoc* doc = DocOfObj(graph)) doc->animatingGraph = kNoObj;
  if (BitmapPort* shown = GetCachedPict(KeyOf(graph)); shown != nullptr && !shown->isEmpty())
    MarkClickToAnimate(graph, *shown);
  View().InvalObj(graph);
}

void EndGraphAnimation(ObjHandle graph) {
  // Stopping comes first: with gAnimatingGraph cleared, the drop below leaves the emptied list
  // without an owner.
  if (gAnimatingGraph == graph) StopAnimation();
  uint8_t& flags = GraphOf(graph).flags;
  if ((flags & kGraphAnimated) != 0) {
    // Cleared before the redraw, so that a nested call for this graph skips the block.
    flags = static_cast<uint8_t>(flags & ~kGraphAnimated);
    RemoveAnimatedVarStatement(graph);
    View().ReLayoutObj(graph);
    MarkNotebookChanged();
    RedrawGraph(graph, true);
  }
  DropAnimationFrames(graph);
  Animation().frameGraph = kNoObj;
}

}  // namespace zv
