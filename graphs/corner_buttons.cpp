/*
 * Lays out, draws and runs the column of buttons in a graph's frame. Zones are worked out from the
 * current graph coordinates and layout metrics, so the coordinates must be set up for the graph
 * before a zone is asked for or drawn. A press goes from the hit test through tracking to the
 * button's action, which saves undo state before it changes ranges, resolution or header lines.
 * Knife and header changes repaint the buttons in the cached image, while zooming and resampling
 * go through the graph's redraw and plot code.
 */
#include "graphs/corner_buttons.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "base/app_strings.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "graphs/animation_frames.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/graph_ranges.h"
#include "graphs/graph_redraw.h"
#include "graphs/theory_scope.h"
#include "platform/win/win.h"
#include "ports/bitmap_port.h"
#include "ports/colours.h"
#include "ports/picture_cache.h"
#include "ports/port.h"
#include "ports/widget.h"
#include "ports/zone_utils.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"
#include "view/select/click.h"

namespace zv {
namespace {

constexpr int kStrResolutionReadout = 268;
// The rocket's rectangles: six steps, each shown this long.
constexpr int kZoomSteps = 6;
constexpr uint32_t kZoomStepMs = 30;
constexpr RGBColour kButtonFace{192, 192, 192, 255};

// Button metrics by icon size index: minimum graph height, button height and width, gap, margin
// and pitch.
struct ButtonMetrics {
  int32_t minimum, height, width, gap, margin, pitch;
};
// In each row the pitch is height + 2 x margin + gap (23 + 2 + 2 = 27), so buttons grown by the
// margin stand exactly one gap apart.
constexpr ButtonMetrics kButtons[6] = {{57, 11, 7, 1, 1, 14},    {109, 23, 14, 2, 1, 27},
                                       {218, 48, 30, 4, 1, 54},  {436, 96, 60, 8, 2, 108},
                                       {872, 192, 120, 16, 4, 216}, {1744, 384, 240, 32, 8, 432}};

// The power of two in icon / 8, held to the table: an icon of 8 to 15 gives 0, 16 gives 1, 256 or
// more gives 5. The floor of 8 keeps bit_width from seeing zero.
int IconSizeIndex() {
  const int32_t side = std::max<int32_t>(8, CurrentGraphMetrics().icon);
  return std::clamp(static_cast<int>(std::bit_width(static_cast<uint32_t>(side / 8))) - 1, 0, 5);
}

const ButtonMetrics& Metrics() { return kButtons[IconSizeIndex()]; }

bool TooSmallForButtons() {
  const Zone& box = CurrentGraphCoords().box;
  const int32_t unit = CurrentGraphMetrics().unit;
  return box.bottom - box.top - unit - unit / 4 < Metrics().minimum;
}

Zone Grown(Zone z, int32_t by) {
  InsetZone(z, -by, -by);
  return z;
}

// A point of the zone at fractions (in 16ths) of its width and height.
ZonePoint At(const Zone& z, int fx, int fy) {
  return ZonePoint{z.left + (z.right - z.left) * fx / 16, z.top + (z.bottom - z.top) * fy / 16};
}

template <size_t N>
void Shape(oGr& port, const Zone& z, const int (&fractions)[N][2], const RGBColour& ink) {
  ZonePoint points[N];
  for (size_t k = 0; k < N; ++k) points[k] = At(z, fractions[k][0], fractions[k][1]);
  port.setColors(&ink, &kWhiteColour);
  port.paintPolygon(static_cast<int>(N), points, &ink, kCopyMode, 0);
}

// The pictures: a blade, a rocket, a pair of arrow heads (finer above, coarser below), lines of
// text; knife mode on and header lines shown turn the face dark.
void DrawButtonPicture(oGr& port, int n, const Zone& z, bool alternate) {
  const RGBColour& face = alternate ? kBlackColour : kButtonFace;
  const RGBColour& ink = alternate ? kWhiteColour : kBlackColour;
  port.paintZone(z, face);
  port.frameZone(z, 1, kBlackColour, kSolidPattern, kCopyMode);
  switch (n) {
    case kKnifeButton: {
      static constexpr int kBlade[][2] = {{4, 13}, {12, 2}, {12, 7}, {6, 14}};
      Shape(port, z, kBlade, ink);
      break;
    }
    case kRocketButton: {
      static constexpr int kRocket[][2] = {{8, 1}, {11, 5}, {11, 11}, {13, 14}, {3, 14}, {5, 11}, {5, 5}};
      Shape(port, z, kRocket, ink);
      break;
    }
    case kResolutionButton: {
      static constexpr int kUp[][2] = {{8, 2}, {13, 7}, {3, 7}};
      static constexpr int kDown[][2] = {{3, 9}, {13, 9}, {8, 14}};
      Shape(port, z, kUp, ink);
      Shape(port, z, kDown, ink);
      break;
    }
    case kHeaderButton:
      for (int row = 3; row <= 12; row += 3) {
        const ZonePoint from = At(z, 3, row), to = At(z, 13, row + 1);
        // At small sizes both ends can round to the same pixel; the max keeps a line of text at
        // least one pixel wide and high.
        port.paintZone(Zone{from.x, from.y, std::max(to.x, from.x + 1), std::max(to.y, from.y + 1), 0, 0}, ink);
      }
      break;
    default: break;
  }
}

// The button shown pressed while the pointer stays on it: true when released on it.
bool TrackButton(const Zone& zone) {
  oWidget* port = ClickPort();
  bool inside = true;
  port->invertZone(zone);
  const int released = port->trackMouse(
      [&](ZonePoint p) {
        // Inverting twice restores the pixels, so the zone is inverted only when the pointer
        // crosses its edge, and `inside` records which state is showing.
        if (PtInZone(zone, p) == inside) return;
        inside = !inside;
        port->invertZone(zone);
      },
      [&](ZonePoint p) { return PtInZone(zone, p) ? 1 : 0; }, nullptr);
  if (inside) port->invertZone(zone);
  return released == 1;
}

// The buttons drawn again into the graph's cached image (the knife or header state changed); the
// whole graph is drawn again when it has none.
void RedrawButtonsInImage(ObjHandle graph) {
  BitmapPort* image = GetCachedPict(KeyOf(graph));
  if (image == nullptr || image->isEmpty()) return DeDrawGraph(graph, true);
  LayoutContextScope scope;
  const NotebookDoc* doc = DocOfObj(graph);
  SetMathStyle(doc != nullptr ? &doc->settings : nullptr);
  UseLayoutPort(image);
  // Origin 0, 0 and not the click's origin: the buttons go into the image's own pixels, and their
  // zones follow these coordinates.
  SetupGraphCoords(graph, 0, 0);
  DrawCornerButtons(*image, graph);
  View().InvalObj(graph);
}

// A double click sets both flags whatever its first press left, so knife mode stays on. A plain
// press flips the mode and drops the sticky flag: with both on, one press clears both.
void KnifeButton(ObjHandle graph) {
  uint8_t& flags = GraphOf(graph).flags;
  if (CurrentClickKeys().doubleClick) {
    UndoResetAndSave(graph);
    flags |= kGraphKnife | kGraphKnifeSticky;
  } else {
    flags = static_cast<uint8_t>((flags ^ kGraphKnife) & ~kGraphKnifeSticky);
  }
  RedrawButtonsInImage(graph);
}

void HeaderButton(ObjHandle graph) {
  UndoResetAndSave(graph);
  GraphOf(graph).flags ^= kGraphHeaderShown;
  View().ReLayoutObj(graph);
  RedrawButtonsInImage(graph);
  MarkNotebookChanged();
  View().ShowSelection();
}

// Waits, letting messages arrive meanwhile.
void Pause(uint32_t ms) {
  const uint32_t start = win::GetTickCount();
  win::MSG message;
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps past zero.
  while (win::GetTickCount() - start < ms) {
    // PM_NOREMOVE leaves posted messages in the queue for the main loop, yet the call still
    // delivers messages sent from other threads.
    win::PeekMessage(&message, nullptr, 0, 0, win::PM_NOREMOVE);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The rocket's feedback: six rectangles from the inner half of the plot area out to it (zoom in)
// or from one and a half times it down to it (zoom out); run twice, the second run erases.
void ZoomRectAnimation(const Zone& area, bool zoomIn) {
  oWidget* port = ClickPort();
  const Zone inner{area.left + (area.right - area.left) / 4, area.top + (area.bottom - area.top) / 4,
                   area.right - (area.right - area.left) / 4, area.bottom - (area.bottom - area.top) / 4, 0, 0};
  // Here a is the inner edge and b the area's. Zooming in, i = 0 gives a and i = 5 gives b;
  // zooming out starts at 2b - a and ends at b. For an area from 0 to 400 the inner edges are 100
  // and 300, so zooming out moves the left edge from -100 to 0 and the right from 500 to 400.
  auto mix = [&](int32_t a, int32_t b, int i) {
    return zoomIn ? (a * (5 - i) + b * i) / 5 : (a * (i - 5) + b * (10 - i)) / 5;
  };
  for (int i = 0; i < kZoomSteps; ++i) {
    const Zone r{mix(inner.left, area.left, i), mix(inner.top, area.top, i), mix(inner.right, area.right, i),
                 mix(inner.bottom, area.bottom, i), 0, 0};
    port->startXorLine(1);
    port->moveTo(r.left, r.top);
    port->lineTo(r.right, r.top);
    port->lineTo(r.right, r.bottom);
    port->lineTo(r.left, r.bottom);
    port->lineTo(r.left, r.top);
    port->endLine();
    if (port->window() != nullptr) win::UpdateWindow(port->window());
    Pause(kZoomStepMs);
  }
}

// The resolution the button's half would give, shown beside the buttons while it is pressed.
void DrawResolutionReadout(int from, int to) {
  char text[64];
  // The loaded text is the format and must take two ints, 2^from and 2^to: a step from 5 to 6
  // passes 32 and 64.
  std::snprintf(text, sizeof text, LoadAppString(kStrResolutionReadout), 1 << from, 1 << to);
  const ButtonMetrics& m = Metrics();
  const Zone& box = CurrentGraphCoords().box;
  const int32_t unit = CurrentGraphMetrics().unit, gap = CurrentGraphMetrics().gap;
  const int32_t width = MeasureRun(kNormalLevel, kTextFontSet, text, static_cast<int>(std::strlen(text)));
  const int32_t height = unit;
  Zone run{0, 0, width, height, 0, 0};
  // The text ends half a unit left of the buttons, and 2 x pitch brings it down to the resolution
  // button's row.
  const int32_t right = box.right - m.width - unit / 2, top = box.top + m.margin + unit / 2 + 2 * m.pitch;
  OffsetZone(run, right - run.right, top);
  ClickPort()->eraseZone(Grown(run, 2 * gap));
  DrawRun(kNormalLevel, kTextFontSet, text, run);
}

}  // namespace

Zone CornerButtonZone(int code) {
  if (TooSmallForButtons()) return Zone{};
  const ButtonMetrics& m = Metrics();
  const Zone& box = CurrentGraphCoords().box;
  const int n = code & 0x0F;
  Zone z{};
  z.left = box.right - m.width - m.margin;
  z.right = box.right - m.margin;
  z.top = box.top + m.margin + n * m.pitch;
  z.bottom = z.top + m.height;
  // Each half gives up half of height plus gap, and a margin, which leaves a dead strip between
  // them. With height 23, gap 2 and margin 1 that is 13, so the upper half covers rows 0 to 9 and
  // the lower half rows 13 to 22.
  if ((code & kUpperHalf) != 0) z.bottom = z.top + m.height - (m.height + m.gap) / 2 - m.margin;
  if ((code & kLowerHalf) != 0) z.top += (m.height + m.gap) / 2 + m.margin;
  return z;
}

Zone CornerButtonStrip() {
  if (TooSmallForButtons()) return Zone{};
  const ButtonMetrics& m = Metrics();
  const Zone& box = CurrentGraphCoords().box;
  // The left edge is that of the black line DrawCornerButtons paints beside the column: the button
  // width, three margins and the gap in from the box.
  return Zone{box.right - m.width - 3 * m.margin - m.gap, box.top, box.right, box.top + m.minimum, 0, 0};
}

void DrawCornerButtons(oGr& port, ObjHandle graph) {
  if (TooSmallForButtons()) return;
  const ButtonMetrics& m = Metrics();
  const Zone& box = CurrentGraphCoords().box;
  const uint8_t flags = GraphOf(graph).flags;
  // Declared outside the loop because the last button's zone then places the white and black lines
  // beside and below the column.
  Zone grown{};
  for (int n = 0; n < 4; ++n) {
    grown = Grown(CornerButtonZone(n), m.margin);
    const bool alternate = (n == kKnifeButton && (flags & kGraphKnife) != 0) ||
                           (n == kHeaderButton && (flags & kGraphHeaderShown) != 0);
    DrawButtonPicture(port, n, grown, alternate);
    port.paintZone(Zone{grown.left, grown.bottom, grown.right - m.gap, grown.bottom + m.gap, 0, 0}, kWhiteColour);
  }
  port.paintZone(Zone{grown.left - m.gap, box.top, grown.left, grown.bottom, 0, 0}, kWhiteColour);
  const int32_t x = grown.left - m.gap - m.margin, y = grown.bottom + m.gap;
  port.paintZone(Zone{x, box.top, x + m.margin, y + m.margin, 0, 0}, kBlackColour);
  port.paintZone(Zone{x, y, box.right - m.margin, y + m.margin, 0, 0}, kBlackColour);
}

bool ClickCornerButton(ObjHandle graph, ZonePoint point, ZonePoint origin) {
  SetupGraphCoords(graph, origin.x, origin.y);
  for (int n = 0; n < 4; ++n) {
    int code = n;
    // A press between the two halves gets the lower code here, misses that zone, and is left to
    // the strip test at the end.
    if (n == kResolutionButton)
      code += PtInZone(CornerButtonZone(n + kUpperHalf), point) ? kUpperHalf : kLowerHalf;
    const Zone zone = CornerButtonZone(code);
    if (!PtInZone(zone, point)) continue;
    const int resolution = GraphOf(graph).resolution;
    const int next = resolution + ((code & kUpperHalf) != 0 ? 1 : -1);
    if (n == kResolutionButton && next >= 0 && next <= kFinestResolution) DrawResolutionReadout(resolution, next);
    const bool released = TrackButton(zone);
    // Done before the release test, so the readout is cleared even when the press is abandoned.
    if (n == kResolutionButton) View().InvalObj(graph);
    if (!released) return true;
    switch (n) {
      case kKnifeButton: KnifeButton(graph); break;
      case kRocketButton: {
        // Ctrl and Alt held together after the release zoom in; otherwise the rocket zooms out.
        const bool zoomIn = (win::GetKeyState(win::VK_CONTROL) & 0x8000) != 0 &&
                            (win::GetKeyState(win::VK_MENU) & 0x8000) != 0;
        UndoResetAndSave(graph);
        ZoomGraph(graph, zoomIn, origin);
        break;
      }
      case kResolutionButton:
        UndoResetAndSave(graph);
        ChangeGraphResolution(graph, (code & kUpperHalf) != 0 ? 1 : -1);
        MarkNotebookChanged();
        break;
      default: HeaderButton(graph); break;
    }
    return true;
  }
  // A click between the buttons does nothing but still counts as handled.
  return PtInZone(CornerButtonStrip(), point);
}

void ZoomGraph(ObjHandle graph, bool zoomIn, ZonePoint origin) {
  SetupGraphTransform(graph, origin.x, origin.y);
  // A copy: the windows repaint while the rectangles are shown, setting up other graphs.
  const GraphCoords c = CurrentGraphCoords();
  if (ClickPort() != nullptr) {
    ZoomRectAnimation(c.plotArea, zoomIn);
    ZoomRectAnimation(c.plotArea, zoomIn);
  }
  CurrentTheoryScope theory(graph);
  const int first = FirstChildIndex(graph);
  ObjHandle bounds[3][2] = {};
  for (int axis = 0; axis < (TypeOf(graph) == 'Z' ? 3 : 2); ++axis) {
    // For a range 0 to 8, zooming in gives s = -2 and bounds 2 and 6; zooming out gives s = 4 and
    // bounds -4 and 12.
    const double s = zoomIn ? (c.low[axis] - c.high[axis]) / 4 : (c.high[axis] - c.low[axis]) / 2;
    ObjHandle range = ChildAt(graph, first + axis);
    bounds[axis][0] = BoundPlus(ChildAt(range, 0), -s);
    bounds[axis][1] = BoundPlus(ChildAt(range, 1), s);
  }
  (TypeOf(graph) == 'Z' ? SetGraphRanges3D : SetGraphRanges)(graph, bounds);
  DropAnimationFrames(graph);
  RedrawGraph(graph, true);
}

void ChangeGraphResolution(ObjHandle graph, int delta) {
  uint8_t& resolution = GraphOf(graph).resolution;
  // Worked out as an int, so 0 - 1 is seen as -1 and not as 255. At either end the exponent is
  // held and the function returns before dropping frames or resampling: 10 + 1 stays 10.
  const int next = resolution + delta;
  if (next < 0) {
    resolution = 0;
    return;
  }
  if (next > kFinestResolution) {
    resolution = kFinestResolution;
    return;
  }
  resolution = static_cast<uint8_t>(next);
  DropAnimationFrames(graph);
  ResampleGraphPlots(graph, delta);
}

}  // namespace zv
