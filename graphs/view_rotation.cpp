#include "graphs/view_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/errors.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/undo_journal.h"
#include "derive/encode.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_metrics.h"
#include "graphs/graph_record_ops.h"
#include "graphs/graph_redraw.h"
#include "platform/win/win.h"
#include "ports/widget.h"
#include "view/select/click.h"

namespace zv {
namespace {

constexpr int32_t kDragThreshold = 6;
constexpr double kUpright = 0.01;
constexpr double kFifteenDegrees = 3.8197;  // 12 / pi: whole numbers at multiples of 15 degrees
constexpr double kNearWhole = 0.033;
constexpr int kTurntablePower = 15;
// A notebook file keeps the spin speeds in 64ths of the layout unit a step, so that a notebook
// opened on a screen of another resolution spins as fast.
constexpr int32_t kSpinSpeedParts = 64;
constexpr int32_t kLargestSpinSpeed = 9999;

// The graph being rotated or spun, where its box stands and how the mouse last moved.
struct RotationState {
  ObjHandle graph;
  ZonePoint origin{};
  ZonePoint last{};
  ZonePoint step{};
  bool moved = false;
  ViewMatrix view{};
};
RotationState gRotation;

void TurnRows(ViewMatrix& v, int r0, int r1, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (int k = 0; k < 3; ++k) {
    const double a = v.m[r0][k], b = v.m[r1][k];
    v.m[r0][k] = c * a + s * b;
    v.m[r1][k] = -s * a + c * b;
  }
}

void TurntableRotate(ViewMatrix& v, const Zone& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const double width = std::max(1, box.right - box.left), height = std::max(1, box.bottom - box.top);
  const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  double turn = std::atan2(y1 - cy, x1 - cx) - std::atan2(y0 - cy, x0 - cx);
  while (turn <= -std::numbers::pi) turn += 2 * std::numbers::pi;
  while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
  turn = std::clamp(turn, -1.0, 1.0);
  const double angle = (x1 - x0) / width * v.m[1][2] - std::pow(v.m[2][2], kTurntablePower) * turn;
  const double c = std::cos(angle), s = std::sin(angle);
  for (auto& row : v.m) {
    const double a = row[0], b = row[1];
    row[0] = c * a - s * b;
    row[1] = s * a + c * b;
  }
  TurnRows(v, 1, 2, (y0 - y1) / height);
}

bool HeldDown(int key) { return (win::GetKeyState(key) & 0x8000) != 0; }

// The working view into the current graph's state and the record.
void StoreView(ObjHandle graph, const ViewMatrix& view) {
  GraphCoords& c = CurrentGraphCoords();
  GraphFields& g = GraphOf(graph);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      c.view[row][column] = view.m[row][column];
      g.view[row][column] = static_cast<float>(view.m[row][column]);
    }
  }
  SetupProjection();
}

void SetupRotatedGraph() {
  SetupGraphTransform(gRotation.graph, gRotation.origin.x, gRotation.origin.y);
  StoreView(gRotation.graph, gRotation.view);
}

// Once the pointer has moved far enough the drag turns the graph: the graph as it stands is
// journalled first, so that the whole turn is one step for Undo. A click that turns nothing
// (one that stops a spin, say) leaves Undo's steps as they were.
bool CheckDragStarted(ZonePoint point) {
  if (!gRotation.moved && std::abs(point.x - gRotation.last.x) + std::abs(point.y - gRotation.last.y) > kDragThreshold) {
    gRotation.moved = true;
    UndoResetAndSave(gRotation.graph);
  }
  return gRotation.moved;
}

void Rotate(ZonePoint to) {
  const bool trackball = HeldDown(win::VK_MENU) && HeldDown(win::VK_CONTROL);
  RotateView(gRotation.view, CurrentGraphCoords().box, gRotation.last.x, gRotation.last.y, to.x, to.y, trackball);
  gRotation.last = to;
}

// One live step: the view turns, the record keeps it and the graph is drawn again at once.
void RotateStep(ZonePoint point) {
  gRotation.step = ZonePoint{point.x - gRotation.last.x, point.y - gRotation.last.y};
  Rotate(point);
  StoreView(gRotation.graph, gRotation.view);
  GraphOf(gRotation.graph).flags |= kGraphRedraw;
  ImageOneGraph(gRotation.graph);
  SetupRotatedGraph();
}

void DrawWireBox(oWidget& port, const WireBox& box) {
  port.startXorLine(box.width);
  port.moveTo(box.first[0].x, box.first[0].y);
  for (int i = 1; i < 8; ++i) port.lineTo(box.first[i].x, box.first[i].y);
  port.moveTo(box.second[0].x, box.second[0].y);
  for (int i = 1; i < 3; ++i) port.lineTo(box.second[i].x, box.second[i].y);
  port.endLine();
}

int32_t LayoutUnit() { return std::max<int32_t>(1, CurrentGraphMetrics().unit); }

// A step in pixels as the file keeps it, and back.
int16_t FileSpinSpeed(int32_t step) {
  const auto speed = std::lround(static_cast<double>(step) * kSpinSpeedParts / LayoutUnit());
  return static_cast<int16_t>(std::clamp<long>(speed, -kLargestSpinSpeed, kLargestSpinSpeed));
}
int32_t SpinStepOf(int16_t speed) {
  return static_cast<int32_t>(std::lround(static_cast<double>(speed) * LayoutUnit() / kSpinSpeedParts));
}

// The flicked graph spins on at the last step of the drag, which its record keeps for the file.
void StartSpinning(ObjHandle graph) {
  GraphFields& g = GraphOf(graph);
  g.spin[0] = FileSpinSpeed(gRotation.step.x);
  g.spin[1] = FileSpinSpeed(gRotation.step.y);
  SetSpinningGraph(graph);
}

// The current graph's working view matrix.
ViewMatrix WorkingView() {
  ViewMatrix view{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) view.m[row][column] = CurrentGraphCoords().view[row][column];
  return view;
}

void UpdateWindowOf(oWidget& port) {
  if (port.window() != nullptr) win::UpdateWindow(port.window());
}

// A click that did not move: any graph takes its pending declarations and is drawn again, and an
// animated graph starts its animation.
void FinishRotation(bool live) {
  ObjHandle graph = gRotation.graph;
  if (gRotation.moved) {
    MarkGraphChanged(graph);
    DropAnimationFrames(graph);
  } else {
    ReEncodeIfDirty();
  }
  if (!live) {
    StoreView(graph, gRotation.view);
    DeDrawGraph(graph, true);
  } else {
    SetupRotatedGraph();
    // A drag goes one more step its way; a click (however the button wandered below the drag
    // threshold) turns nothing and draws the graph again.
    RotateStep(gRotation.moved ? ZonePoint{gRotation.last.x + gRotation.step.x,
                                           gRotation.last.y + gRotation.step.y}
                               : gRotation.last);
    const int32_t flick = std::abs(gRotation.step.x) + std::abs(gRotation.step.y);
    if (gRotation.moved && flick >= CurrentGraphMetrics().gap) StartSpinning(graph);
  }
  if (!gRotation.moved) GraphClickedInPlace(graph);
}

}  // namespace

void TrackballRotate(ViewMatrix& v, double a, double b) {
  TurnRows(v, 0, 2, -a);
  TurnRows(v, 1, 2, b);
}

void RotateView(ViewMatrix& v, const Zone& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool trackball) {
  if (!trackball && std::fabs(v.m[0][2]) < kUpright) return TurntableRotate(v, box, x0, y0, x1, y1);
  const double width = std::max(1, box.right - box.left), height = std::max(1, box.bottom - box.top);
  TrackballRotate(v, (x1 - x0) / width, (y0 - y1) / height);
}

WireBox ComputeWireBox() {
  const GraphCoords& c = CurrentGraphCoords();
  ZonePoint corner[8];
  for (int k = 0; k < 8; ++k) {
    const double x = (k & 1) != 0 ? c.high[0] : c.low[0], y = (k & 2) != 0 ? c.high[1] : c.low[1],
                 z = (k & 4) != 0 ? c.high[2] : c.low[2];
    int32_t px = 0, py = 0;
    ProjectGraphPoint(x, y, z, px, py);
    corner[k] = {px, py};
  }
  const double(&m)[3][3] = c.view;
  const int hidden = (m[2][0] < 0 ? 1 : 0) + (m[2][1] < 0 ? 2 : 0) + (m[2][2] < 0 ? 4 : 0);
  WireBox box;
  const int firstPath[8] = {7, 6, 4, 5, 7, 3, 1, 5};
  const int secondPath[3] = {3, 2, 6};
  for (int i = 0; i < 8; ++i) box.first[i] = corner[hidden ^ firstPath[i]];
  for (int i = 0; i < 3; ++i) box.second[i] = corner[hidden ^ secondPath[i]];
  if (std::fabs(m[0][2]) < kUpright) {
    auto nearWhole = [](double angle) {
      const double turns = angle * kFifteenDegrees;
      return std::fabs(turns - std::round(turns)) < kNearWhole;
    };
    if (nearWhole(std::atan(m[0][0] / m[0][1]))) box.width *= 2;
    if (nearWhole(std::atan(m[1][2] / m[2][2]))) box.width *= 2;
  }
  return box;
}

void RotateGraph(ZonePoint point, ObjHandle graph, ZonePoint origin) {
  oWidget* port = ClickPort();
  if (port == nullptr) return;
  SetSpinningGraph(kNoObj);
  gRotation = RotationState{graph, origin, point, {}, false, {}};
  SetupGraphTransform(graph, origin.x, origin.y);
  gRotation.view = WorkingView();
  const bool live = (GraphOf(graph).flags & kGraphQuickDraw) != 0;
  WireBox shown;
  if (!live) {
    shown = ComputeWireBox();
    DrawWireBox(*port, shown);
  }
  auto move = [&](ZonePoint to) {
    if (!CheckDragStarted(to) || (to.x == gRotation.last.x && to.y == gRotation.last.y)) return;
    if (live) {
      RotateStep(to);
      UpdateWindowOf(*port);
      return;
    }
    Rotate(to);
    StoreView(graph, gRotation.view);
    DrawWireBox(*port, shown);
    shown = ComputeWireBox();
    DrawWireBox(*port, shown);
  };
  port->trackMouse(move, [&](ZonePoint to) {
    move(to);
    return 1;
  }, nullptr);
  if (!live) DrawWireBox(*port, shown);
  FinishRotation(live);
  UpdateWindowOf(*port);
}

bool SpinStep() {
  ObjHandle graph = gSpinningGraph;
  if (!graph || graph != gRotation.graph) return false;
  SetupRotatedGraph();
  RotateStep(ZonePoint{gRotation.last.x + gRotation.step.x, gRotation.last.y + gRotation.step.y});
  if ((GraphOf(graph).flags & kGraphQuickDraw) == 0) SetSpinningGraph(kNoObj);
  return gSpinningGraph == graph;
}

void ResumeSpin(ObjHandle graph) {
  GraphFields& g = GraphOf(graph);
  const ZonePoint step{SpinStepOf(g.spin[0]), SpinStepOf(g.spin[1])};
  const bool still = step.x == 0 && step.y == 0;
  const int failure = still ? 0 : RunGuarded([&] {
    // The drag that set it spinning is gone: the steps go on from the middle of the box's right
    // edge, level with its centre, so that a horizontal step turns a turntable by its width alone.
    gRotation = RotationState{graph, {}, {}, step, true, {}};
    SetupGraphTransform(graph, 0, 0);
    gRotation.view = WorkingView();
    const Zone& box = CurrentGraphCoords().box;
    gRotation.last = ZonePoint{box.right, (box.top + box.bottom) / 2};
  });
  if (failure != 0) ClearFailing();
  if (still || failure != 0) {
    g.spin[0] = g.spin[1] = 0;
    return;
  }
  SetSpinningGraph(graph);
}

}  // namespace zv
