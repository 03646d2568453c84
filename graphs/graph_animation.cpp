#include "graphs/graph_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "algebra/name_queries.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "base/system_utils.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "graphs/animation_frames.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_record_ops.h"
#include "graphs/graph_root.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/range_iter.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/picture_cache.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/select/colour_ramp.h"

namespace zv {
namespace {

constexpr int kSelectionLooks = 5;
constexpr int64_t kTicksPerSecond = 60;
constexpr int64_t kMsPerSecond = 1000;
constexpr int kExtraLabelDigits = 3;
constexpr int kOneWay = 0;
constexpr size_t kFrameMemory = size_t{256} << 20;
// A quick graph shows the banner only while its first frames are drawn.
constexpr int32_t kLastBannerOfQuickGraph = 5;

ObjHandle RangeChild(ObjHandle graph) { return ChildAt(graph, AnimationChildIndex(graph)); }
ObjHandle StepChild(ObjHandle graph) { return ChildAt(graph, AnimationChildIndex(graph) + 1); }
ObjHandle CountChild(ObjHandle graph) { return ChildAt(graph, AnimationChildIndex(graph) + 2); }

// The frame duration in milliseconds (the speed is in sixtieths of a second; 0 counts as 1).
int64_t FrameMs(ObjHandle graph) { return FrameTicks(graph) * kMsPerSecond / kTicksPerSecond; }

// The variable the selection names for the animation: among its first entries the first scalar
// variable, else the first variable inside an entry that is not the graph's own; null for none.
ObjHandle SelectedAnimationVariable(ObjHandle graph) {
  const SelEntry* entries = gCurDoc->selection.entries;
  for (int i = 0; i < kSelectionLooks && entries[i].obj; ++i)
    if (IsVariable(entries[i].obj) && DeclaredClass(entries[i].obj) <= kClassScalar)
      return entries[i].obj;
  for (int i = 0; i < kSelectionLooks && entries[i].obj; ++i) {
    if (IsGraph(entries[i].obj)) continue;
    if (ObjHandle found = FindOtherVariable(entries[i].obj, ChildAt(RangeChild(graph), 0), kNoObj,
                                            kClassScalar, false))
      return found;
  }
  return kNoObj;
}

// The range, step and count of the graph's animation into the state; false when a click stopped
// this graph (the click that stopped it does not restart it).
bool PrepareAnimation(ObjHandle graph) {
  AnimationState& a = Animation();
  if (a.stopClick == graph) {
    a.stopClick = kNoObj;
    return false;
  }
  a.stopClick = kNoObj;
  gAnimatingGraph = graph;
  if (NotebookDoc* doc = DocOfObj(graph)) doc->animatingGraph = graph;
  // A graph whose frames are kept resumes at the frame it showed last.
  const int32_t resume = graph == a.frameGraph ? a.index : 0, oldCount = a.count;
  CurrentTheoryScope theory(graph);
  double step = 0, end = 0;
  {
    RangeIter range;
    SetAlertObj(StepChild(graph));
    step = CalcReal(StepChild(graph));
    ClearAlertObj();
    range.InitFromSpec(RangeChild(graph), step, kStepByIncrement);
    a.variable = range.Variable();
    a.start = range.Start();
    a.step = range.Step();
    a.count = range.NumValues() - 1;
    end = range.End();
  }
  if (a.count <= 0) {
    if (a.start == end) FailWithObj(kErrEmptyAnimationRange, RangeChild(graph));
    if (!std::isfinite(step)) FailWithObj(kErrUnusableValue, StepChild(graph));
    FailWithObj(kErrAnimationFrameCount, CountChild(graph));
  }
  if (GraphOf(graph).upTo.value == kOneWay) ++a.count;
  if (graph != a.frameGraph || a.count != oldCount) ResetFrameList(graph);
  a.labelDigits = RelativeSizeClass(a.step, a.start, end) + kExtraLabelDigits;
  a.index = std::min(resume, a.count - 1);
  a.origin = GetTicks() - static_cast<uint32_t>(a.index * FrameMs(graph));
  a.generated = false;
  a.announced = -1;
  return true;
}

// The frame's value and number in the corners of the graph box, as the notebook asks.
void DrawFrameLabels(oGr& port, ObjHandle graph, int32_t index, double value) {
  const NotebookDoc* doc = DocOfObj(graph);
  if (doc == nullptr) return;
  char text[64];
  if (doc->settings.animationParameterValue != 0) {
    std::snprintf(text, sizeof text, "%#1.*g", Animation().labelDigits, value);
    DrawGraphMessage(port, text, 'r');
  }
  if (doc->settings.animationFrameNumber != 0) {
    std::snprintf(text, sizeof text, "%d", index + 1);
    DrawGraphMessage(port, text, 'l');
  }
}

// Writes the value into the graph's animated-variable statement; a graph without one gets it, a
// working statement, at the top of its propositions.
void SetAnimatedVarStatement(ObjHandle graph, ObjHandle variable, double value) {
  if (ObjHandle statement = FindAnimatedVarStatement(graph, variable)) {
    SetChild(ChildAt(statement, 0), 1, NewReal(value));
    return;
  }
  OwnedObj name(DupObj(variable)), number(NewReal(value));
  OwnedObj equation = BuiltFrom(NewEquation, name, number);
  ObjHandle statement = NewAssumption(equation.release());
  InsertChild(graph, FirstProp(graph), statement);
  SetDefinitionFlag(statement, true);
  if (NotebookDoc* doc = DocOfObj(graph)) ReEncodeAll(doc->root);
}

// Makes the stored frame the graph's picture; the views repaint it.
void ShowFrame(ObjHandle graph, BitmapPort& frame) {
  BitmapPort* copy = NewBitmapPort(frame.bounds, ScreenTextScale(), kScreenDepth);
  copy->restorePix(frame.bounds.left, frame.bounds.top, frame);
  CachePict(KeyOf(graph), copy);
  View().InvalObj(graph);
}

// Frame `index`'s value (start + index steps) written into the running graph's animated-variable
// statement; the value.
double SetAnimationValue(ObjHandle graph, int32_t index) {
  const AnimationState& a = Animation();
  const double value = a.start + index * a.step;
  SetAnimatedVarStatement(graph, a.variable, value);
  return value;
}

// Draws frame `index` of the running graph with its animated-variable statement holding the
// frame's value, framed when the notebook's animations show a border; a failure to draw it is
// shown in the graph and raised.
std::unique_ptr<BitmapPort> DrawAnimationFrameImage(ObjHandle graph, int32_t index) {
  int failure = 0;
  const double value = SetAnimationValue(graph, index);
  ClearPlotCaches(graph);
  const NotebookDoc* doc = DocOfObj(graph);
  const bool border = doc == nullptr || doc->settings.animationBorder != 0;
  std::unique_ptr<BitmapPort> frame(RenderGraphImageWith(
      graph, [&](oGr& port) { DrawFrameLabels(port, graph, index, value); }, failure, border));
  ClearPlotCaches(graph);
  if (failure != 0) {
    ShowFrame(graph, *frame);
    Fail(failure);
  }
  return frame;
}

// The frames the memory set aside for them holds: at least one. More frames than that are drawn
// each time they are shown.
void FindRoom(const BitmapPort& frame) {
  AnimationState& a = Animation();
  const size_t bytes = static_cast<size_t>(std::max(1, frame.width)) *
                       static_cast<size_t>(std::max(1, frame.height)) * 4;
  a.room = static_cast<int32_t>(std::clamp<size_t>(kFrameMemory / bytes, 1, INT32_MAX));
}

// Whether the frame list holds the frame's image.
bool IsStored(int32_t index) {
  const AnimationState& a = Animation();
  const auto at = static_cast<size_t>(index);
  return at < a.frames.size() && a.frames[at];
}

// Frame `index`'s image kept in the frame list when there is room for it (the first frame finds
// the room), else in `unstored` for the caller; the image where it is kept.
BitmapPort& StoreAnimationFrame(int32_t index, std::unique_ptr<BitmapPort> frame,
                                std::unique_ptr<BitmapPort>& unstored) {
  AnimationState& a = Animation();
  const auto at = static_cast<size_t>(index);
  if (a.room == 0) FindRoom(*frame);
  if (index >= a.room) {
    unstored = std::move(frame);
    return *unstored;
  }
  if (a.frames.size() <= at) a.frames.resize(static_cast<size_t>(std::min(a.count, a.room)));
  a.frames[at] = std::move(frame);
  return *a.frames[at];
}

// Frame `index`: the stored one, else drawn now and stored (see StoreAnimationFrame).
BitmapPort& RenderAnimationFrame(ObjHandle graph, int32_t index,
                                 std::unique_ptr<BitmapPort>& unstored) {
  if (IsStored(index)) return *Animation().frames[static_cast<size_t>(index)];
  std::unique_ptr<BitmapPort> frame = DrawAnimationFrameImage(graph, index);
  Animation().generated = true;
  return StoreAnimationFrame(index, std::move(frame), unstored);
}

// Whether the frame is drawn only after the banner has shown: not for the later frames of a
// graph that draws quickly.
bool AnnouncesFrame(ObjHandle graph, int32_t index) {
  return (GraphOf(graph).flags & kGraphQuickDraw) == 0 || index <= kLastBannerOfQuickGraph;
}

// The frame that is due now: while frames are being drawn none is skipped. A frame to be drawn
// is announced first (the graph repaints with the banner) and drawn by the next idle pass.
void DoOneFrame() {
  AnimationState& a = Animation();
  ObjHandle graph = gAnimatingGraph;
  if (DocOfObj(graph) == nullptr) AssertionFailure("DoOneFrame");
  const int64_t frameMs = FrameMs(graph);
  const int64_t k = static_cast<int64_t>(static_cast<uint32_t>(GetTicks() - a.origin)) / frameMs;
  const int32_t count = std::max(1, a.count);
  int32_t index = a.announced;
  if (index < 0) {
    index = static_cast<int32_t>(k % count);
    if (a.generated && index != a.index) index = (a.index + 1) % count;
    if (!IsStored(index) && AnnouncesFrame(graph, index)) {
      a.announced = index;
      View().InvalObj(graph);
      return;
    }
  }
  a.announced = -1;
  a.generated = false;
  const bool roomKnown = a.room != 0;
  std::unique_ptr<BitmapPort> unstored;
  BitmapPort& frame = RenderAnimationFrame(graph, index, unstored);
  if (index < a.index) a.lapped = true;
  a.index = index;
  a.starting = false;
  SetAnimationValue(graph, index);
  ShowFrame(graph, frame);
  a.nextDue = a.origin + static_cast<uint32_t>((k + 1) * frameMs);
  // Told once, when the first frame shows how many fit: the animation goes on unevenly.
  if (!roomKnown && a.count > a.room) AlertById(kErrAnimationMemory);
}

// Runs body; when it fails the animation stops, its frames are dropped (the graph keeps
// showing the failure) and the failure id is returned.
template <class Body>
int StoppingOnFailure(Body&& body) {
  const int failure = RunGuarded(body);
  if (failure == 0) return 0;
  ObjHandle graph = gAnimatingGraph ? gAnimatingGraph : Animation().frameGraph;
  StopAnimation();
  DropAnimationFrames(graph);
  return failure;
}

}  // namespace

int FrameTicks(ObjHandle graph) {
  return std::max(1, static_cast<int>(GraphOf(graph).speed.value));
}

void StartGraphAnimation(ObjHandle graph) {
  FailIfError(StoppingOnFailure([&] {
    if (!PrepareAnimation(graph)) return;
    Animation().starting = true;
    DoOneFrame();
  }));
}

void StartAnimatingCommand() {
  AnimationState& a = Animation();
  ObjHandle graph = FindCurrentGraph();
  if (!graph) graph = gAnimatingGraph ? gAnimatingGraph : a.frameGraph;
  if (!graph) Fail(kErrAnimateHow);
  EndGraphAnimation(graph);
  gAnimatingGraph = graph;
  if (ObjHandle variable = SelectedAnimationVariable(graph)) {
    ObjHandle range = RangeChild(graph);
    SetChild(range, 0, DupObj(variable));
    View().ReLayoutObj(graph);
    MarkNotebookChanged();
    MarkEncodeDirty();
    ReEncodeIfDirty();
  } else if (!IsVariable(ChildAt(RangeChild(graph), 0))) {
    gAnimatingGraph = kNoObj;
    if (ObjHandle first = gCurDoc->selection.entries[0].obj) FailWithObj(kErrAnimateHow, first);
    Fail(kErrAnimateHow);
  }
  uint8_t& flags = GraphOf(graph).flags;
  if ((flags & kGraphAnimated) == 0) {
    flags |= kGraphAnimated;
    View().ReLayoutObj(graph);
    MarkNotebookChanged();
  }
  StartGraphAnimation(graph);
}

void StopAnimatingCommand() {
  ObjHandle graph = gAnimatingGraph ? gAnimatingGraph : FindCurrentGraph();
  if (!graph) return PlayAlertBeep();
  EndGraphAnimation(graph);
  ClearSelection();
}

void PlayAnimationStep() {
  AnimationState& a = Animation();
  if (!gAnimatingGraph) return;
  if (a.announced < 0 && static_cast<int32_t>(GetTicks() - a.nextDue) < 0) return;
  // A frame that fails shows its failure in the graph, which is message enough once the
  // animation has run; the first frame of a start is alerted as the start's failure.
  const bool starting = a.starting;
  a.starting = false;
  const int failure = StoppingOnFailure([] { DoOneFrame(); });
  if (starting) FailIfError(failure);
}

bool StopMotionAtClick(ZonePoint point) {
  ObjHandle running = gAnimatingGraph;
  if (!running && !gSpinningGraph) return false;
  SetSpinningGraph(kNoObj);
  if (!running) return false;
  StopAnimation();
  GetAbsBox(running);
  const Zone at = Layout().drawBox;
  if (!PtInZone(GraphPixelBox(running, at.left, at.top), point)) return false;
  Animation().stopClick = running;
  return true;
}

void GraphClickedInPlace(ObjHandle graph) {
  ReEncodeIfDirty();
  if ((GraphOf(graph).flags & kGraphAnimated) != 0) StartGraphAnimation(graph);
}

std::vector<BitmapPort*> RenderAllAnimationFrames(ObjHandle current) {
  AnimationState& a = Animation();
  ObjHandle graph = gAnimatingGraph ? gAnimatingGraph : a.frameGraph;
  if (!graph && current && (GraphOf(current).flags & kGraphAnimated) != 0) graph = current;
  if (!graph) Fail(kErrAnimateHow);
  a.stopClick = kNoObj;
  std::vector<BitmapPort*> frames;
  FailIfError(StoppingOnFailure([&] {
    PrepareAnimation(graph);
    if (a.count < 1) Fail(kErrNoAnimationFrames);
    for (int32_t i = 0; i < a.count; ++i) {
      std::unique_ptr<BitmapPort> unstored;
      frames.push_back(&RenderAnimationFrame(graph, i, unstored));
      if (unstored) Fail(kErrAnimationMemory);
    }
    DoOneFrame();
  }));
  return frames;
}

}  // namespace zv
