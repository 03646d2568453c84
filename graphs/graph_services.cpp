#include "graphs/graph_services.h"

#include "base/errors.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "graphs/animation_spec.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_cursor.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_drops.h"
#include "graphs/graph_motion.h"
#include "graphs/graph_mouse.h"
#include "graphs/graph_record_ops.h"
#include "graphs/graph_redraw.h"
#include "graphs/view_rotation.h"
#include "ports/bitmap_port.h"
#include "ports/picture_cache.h"
#include "view/layout/graph_props.h"
#include "view/layout/layout_context.h"

namespace zv {
namespace {

class GraphBodiesOfGraphs final : public GraphBodies {
 public:
  void measure(ObjHandle graph, int32_t& width, int32_t& height, int32_t& baseline) override {
    MeasureGraph(graph, width, height, baseline);
  }
  void draw(ObjHandle graph) override { DrawGraph(graph); }
  bool click(ObjHandle graph, ZonePoint point, bool first) override {
    return ClickInGraph(graph, point, first);
  }
  void stopMotion() override { StopGraphMotion(); }
  bool stopMotionAt(ZonePoint point) override { return StopMotionAtClick(point); }
  void childEdited(ObjHandle graph, ObjHandle edited) override { SyncAnimationSpec(graph, edited); }
  void hover(ObjHandle graph, ZonePoint point, HoverAnswer& answer) override {
    KeepGraphCoords keep;
    answer = GraphCursorRegion(graph, point, Layout().drawBox);
  }
  bool drop(ObjHandle graph, ZonePoint point, const Zone& layoutBox, bool commit,
            Zone& target) override {
    return DropIntoGraph(graph, point, layoutBox, commit, target);
  }
};

GraphBodiesOfGraphs gBodies;

// A notebook saved while a graph animated animates it again once it is shown; a failure to
// start shows in the graph.
void ResumeSavedAnimation(NotebookDoc& doc) {
  ObjHandle graph = doc.animationToResume;
  if (!graph) return;
  doc.animationToResume = kNoObj;
  if (IsLiveHandle(graph) && IsGraph(graph) && DocOfObj(graph) == &doc &&
      (GraphOf(graph).flags & kGraphAnimated) != 0)
    static_cast<void>(RunGuarded([graph] { StartGraphAnimation(graph); }));
}

// A 3D graph saved while it spun spins again once it has been drawn.
void ResumeSavedSpin(NotebookDoc& doc) {
  ObjHandle graph = doc.spinToResume;
  if (!graph) return;
  if (IsLiveHandle(graph) && IsGraph(graph) && TypeOf(graph) == 'Z' && DocOfObj(graph) == &doc) {
    const BitmapPort* image = GetCachedPict(KeyOf(graph));
    if (image == nullptr || image->isEmpty()) return;
    ResumeSpin(graph);
  }
  doc.spinToResume = kNoObj;
}

}  // namespace

void InstallGraphServices() { InstallGraphBodies(&gBodies); }

void RemoveGraphServices() {
  if (InstalledGraphBodies() == &gBodies) InstallGraphBodies(nullptr);
  ForgetSeenEdits();
}

bool GraphIdleStep(NotebookDoc& doc) {
  RedrawGraphsAfterEdits(doc);
  ResumeSavedAnimation(doc);
  // The graphs waiting to be drawn come first, one a step; a running animation plays its next
  // frame, or a spinning graph turns a step, only while none waits.
  if (GraphIdle(doc)) return true;
  ResumeSavedSpin(doc);
  if (gAnimatingGraph && DocOfObj(gAnimatingGraph) == &doc) {
    PlayAnimationStep();
    return true;
  }
  return gSpinningGraph && DocOfObj(gSpinningGraph) == &doc && SpinStep();
}

bool ClickInGraph(ObjHandle graph, ZonePoint point, bool first) {
  if (!first) return true;
  BitmapPort* image = GetCachedPict(KeyOf(graph));
  if (image == nullptr || image->isEmpty()) {
    RedrawGraph(graph, true);
    return true;
  }
  const Zone& box = Layout().drawBox;
  return GraphMousePress(graph, point, ZonePoint{box.left, box.top});
}

}  // namespace zv
