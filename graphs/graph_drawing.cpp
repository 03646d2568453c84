#include "graphs/graph_drawing.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/declaration_hold.h"
#include "core/typed_forms_hold.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/streams.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "graphs/animation_control.h"
#include "graphs/axis_plots.h"
#include "graphs/contour_plots.h"
#include "graphs/corner_buttons.h"
#include "graphs/curve_plots.h"
#include "graphs/frame_icons.h"
#include "graphs/density_plots.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_header.h"
#include "graphs/graph_metrics.h"
#include "graphs/graph_record_ops.h"
#include "graphs/graph_redraw.h"
#include "graphs/grid_line_plots.h"
#include "graphs/render_3d.h"
#include "graphs/scatter_plots.h"
#include "graphs/tag_plots.h"
#include "graphs/theory_scope.h"
#include "graphs/vector_field_plots.h"
#include "numeric/knowledge.h"
#include "ports/bitmap_port.h"
#include "ports/colours.h"
#include "ports/display.h"
#include "ports/held_painter.h"
#include "ports/picture_cache.h"
#include "ports/pictures/picture_object.h"
#include "ports/port.h"
#include "ports/postscript/ps_port.h"
#include "ports/print_ports.h"
#include "ports/zone_utils.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"
#include "view/select/fault_view.h"

namespace zv {
namespace {

constexpr int kStrStandBy = 253;
constexpr int kStrGraphFailure = 254;
constexpr int kStrClickToRedraw = 255;
// The PostScript units of graph exports, in sixteenths of a layout unit per point.
constexpr int32_t kEpsScale = 16;
constexpr int32_t kIllustratorScale = 267;
constexpr int64_t kQuickUnderMs = 1000;
constexpr int64_t kStaysQuickUnderMs = 2000;
constexpr RGBColour kFailureColour{kFailureRed, kFailureGreen, kFailureBlue, 255};

// A graph is being drawn for a picture or a file: its corner buttons are left out.
bool gExporting = false;

// One of the flags above, set for the length of a scope.
class DrawingState {
 public:
  explicit DrawingState(bool& flag) : flag_(flag) { flag_ = true; }
  ~DrawingState() { flag_ = false; }
  DrawingState(const DrawingState&) = delete;
  DrawingState& operator=(const DrawingState&) = delete;

 private:
  bool& flag_;
};

int32_t TextFont(int level) { return Layout().style.fonts[kTextFontSet][level]; }

void DrawGraphFrame(oGr& port, bool border = true) {
  const GraphCoords& c = CurrentGraphCoords();
  if (border)
    port.frameZone(c.box, CurrentGraphMetrics().rule, kBlackColour, kSolidPattern, kCopyMode);
  if (gExporting) return;
  DrawCornerButtons(port, c.graph);
  DrawFrameIcons(port);
}

void DrawClickToRedraw(oGr& port, ObjHandle graph) {
  const GraphCoords& c = CurrentGraphCoords();
  port.eraseZone(c.box);
  HatchRect(c.box);
  const bool animated = (GraphOf(graph).flags & kGraphAnimated) != 0;
  DrawGraphMessage(port, LoadAppString(animated ? kStrClickToAnimate : kStrClickToRedraw), 'c');
  DrawGraphFrame(port);
}

// The failure's text word-wrapped in a red frame inside the graph, the expression it concerns
// below it.
void DrawGraphFailure(oGr& port, int code) {
  const GraphCoords& c = CurrentGraphCoords();
  const GraphMetrics m = CurrentGraphMetrics();
  Zone zone = c.box;
  InsetZone(zone, m.unit + m.unit / 2, m.unit / 2);
  if (zone.right <= zone.left || zone.bottom <= zone.top) return;
  port.frameZone(zone, std::max<int32_t>(1, m.unit / 4), kFailureColour, kSolidPattern, kCopyMode);
  InsetZone(zone, m.unit, m.unit);
  if (zone.right - zone.left <= Layout().levelSize[0] && zone.bottom - zone.top <= Layout().levelSize[0]) return;
  port.eraseZone(zone);
  std::string text = LoadAppString(kStrGraphFailure);
  text += LoadAppString(code);
  const RGBColour saved = port.foreground;
  port.foreground = kFailureColour;
  port.setColors(&port.foreground, &port.background);
  Zone words = zone;
  if (AlertObj()) words.bottom = zone.top + (zone.bottom - zone.top) * 2 / 3;
  DrawTextInZone(port, text.data(), TextFont(0), words);
  port.foreground = saved;
  port.setColors(&port.foreground, &port.background);
  if (AlertObj()) DrawAlertObj(port, Zone{zone.left, words.bottom, zone.right, zone.bottom, 0, 0});
}

// Runs body for each proposition of the container that is one of `types`, entering case
// theories as the current theory; the interrupt is polled after each.
template <class Body>
void ForEachPlot(ObjHandle container, const char* types, Body&& body) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    const ObjType type = TypeOf(prop);
    if (type == 'T') {
      CurrentTheoryScope theory(prop);
      ForEachPlot(prop, types, body);
    } else if (std::strchr(types, type) != nullptr) {
      body(prop);
    }
    PollInterrupt();
  }
}

// A data plot by its kind, in the order the graph holds them.
void DrawDataPlot(oGr& port, ObjHandle plot) {
  switch (TypeOf(plot)) {
    case 'L': DrawCurvePlot(port, plot); break;
    case 'O': DrawContourPlot(port, plot); break;
    case 'D': DrawSurfacePlot(port, plot); break;
    case 'F': DrawVectorFieldPlot(port, plot); break;
    case 'S': DrawScatterPlot(port, plot); break;
    default: break;
  }
}

// The plots of a 2D graph: grid lines first, then axes, then the data plots over them; a 3D
// graph's by depth. `frame` is the zone the graph draws in; grid lines and data plots of a 2D
// graph stay inside its plot area, while the axes' numbers and the tags (a title sits on the
// plot area's top edge) reach into the margin around it.
void DrawGraphPasses(oGr& port, ObjHandle graph, const Zone& frame) {
  CurrentTheoryScope theory(graph);
  const auto t0 = std::chrono::steady_clock::now();
  port.eraseZone(CurrentGraphCoords().box);
  if (CurrentGraphCoords().is3D) {
    // A graph drawn for a picture, a file or a printed page shows no progress in the views.
    Render3D(port, graph, gExporting || !PictCaching());
  } else {
    Zone plotArea = CurrentGraphCoords().plotArea;
    static_cast<void>(SectZone(frame, CurrentGraphCoords().plotArea, plotArea));
    ClipWithinUpdate(port, plotArea);
    ForEachPlot(graph, "R", [&](ObjHandle plot) { DrawGridPlot(port, plot); });
    ClipWithinUpdate(port, frame);
    ForEachPlot(graph, "XY", [&](ObjHandle plot) {
      if (TypeOf(plot) == 'Y')
        DrawTagPlotPass(port, plot);
      else
        DrawAxisPlot(port, plot);
    });
    ClipWithinUpdate(port, plotArea);
    ForEachPlot(graph, "DFLOS", [&](ObjHandle plot) { DrawDataPlot(port, plot); });
    ClipWithinUpdate(port, frame);
  }
  port.setColors(&kBlackColour, &kWhiteColour);
  if (UserInputPending()) return;
  const int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  uint8_t& flags = GraphOf(graph).flags;
  const bool quick = (flags & kGraphQuickDraw) != 0 ? ms < kStaysQuickUnderMs : ms < kQuickUnderMs;
  flags = static_cast<uint8_t>(quick ? flags | kGraphQuickDraw : flags & ~kGraphQuickDraw);
}

// What the graph's redraw list and requests need to know of the notebook.
bool RedrawsByItself(ObjHandle graph) {
  NotebookDoc* doc = DocOfObj(graph);
  const bool always = doc == nullptr || (doc->settings.alwaysRedrawOff == 0 && doc->settings.rippleChanges != 0);
  return always || (GraphOf(graph).flags & kGraphRedraw) != 0;
}

void QueueGraphRedraw(oGr& port, ObjHandle graph) {
  if (NotebookDoc* doc = DocOfObj(graph); doc != nullptr && !doc->graphRedrawList.Contains(graph))
    doc->graphRedrawList.Push(graph);
  port.eraseZone(CurrentGraphCoords().box);
  DrawGraphFrame(port);
  const std::string text = std::string(10, ' ') + LoadAppString(kStrStandBy) + std::string(10, ' ');
  DrawGraphMessage(port, text.c_str(), 'c');
}

}  // namespace

void MeasureGraph(ObjHandle graph, int32_t& width, int32_t& height, int32_t& baseline) {
  // Measuring is a query: a relayout while a graph draws (a plot's definition guessed into a
  // working statement) leaves the coordinates the drawing uses as they were.
  const KeepGraphCoords keep;
  SetupGraphCoords(graph, 0, 0);
  const GraphCoords& c = CurrentGraphCoords();
  const GraphMetrics m = CurrentGraphMetrics();
  for (int i = FirstChildIndex(graph); i < ChildCount(graph); ++i)
    if (ObjHandle child = ChildAt(graph, i)) Hdr(child).flags |= kObjHidden;
  width = c.box.right + m.gap;
  height = c.box.bottom + m.gap;
  baseline = m.icon / 2;
  if ((GraphOf(graph).flags & kGraphAnimated) != 0) MeasureAnimationLine(graph, width, height);
  if ((GraphOf(graph).flags & kGraphHeaderShown) != 0) MeasureGraphHeader(graph, width, height);
}

int DrawGraphImage(oGr& port, ObjHandle graph, int32_t originX, int32_t originY,
                   const std::function<void(oGr&)>& overlay, bool border) {
  GraphOf(graph).flags = static_cast<uint8_t>(GraphOf(graph).flags & ~kGraphRedraw);
  DrawingState drawing(gGraphDrawInProgress);
  // The plots see the statement a guess finds for a name without a working statement; drawing
  // does not switch it on (a later computation does).
  LentGuessesScope lending;
  HeldBitmapPainter painter(port);
  SetupGraphCoords(graph, originX, originY);
  int failure = RunGuarded([&] {
    if (!Slot(graph, 0).handle) {
      // Encoding may relayout the notebook with its window as the layout and drawing port; the
      // graph is drawn into the port it was given, labels and all. A drawing is no command of the
      // person's: it asks nothing about a name still being typed, and the next computation asks;
      // nor does it rewrite what was typed (brackets, numbers), which the undo journal's steps
      // know as typed. Nor does it report a name declared twice: the command that declared it did,
      // and a report at every drawing would alert, select and lay out the declarations again
      // (each laid out again measures the whole notebook) every time the graph is drawn.
      LayoutContextScope encoding;
      DeclarationHold noQuestions;
      DuplicateReportsOff reportedByCommands;
      TypedFormsHold asTyped;
      if (NotebookDoc* doc = DocOfObj(graph)) ReEncodeAll(doc->root);
    }
    if ((GraphOf(graph).flags & kGraphAnimated) != 0) {
      // Ending the animation lays the graph out again; the drawing keeps its own context.
      LayoutContextScope ending;
      CheckAnimationSpec(graph);
    }
    SetupGraphTransform(graph, originX, originY);
    Zone frame = CurrentGraphCoords().box;
    InsetZone(frame, CurrentGraphMetrics().gap, CurrentGraphMetrics().gap);
    ClipWithinUpdate(port, frame);
    DrawGraphPasses(port, graph, frame);
    EndGraphClip(port);
    // A stopped animated graph says how to start it (its frames have their own labels).
    if ((GraphOf(graph).flags & kGraphAnimated) != 0 && graph != gAnimatingGraph)
      DrawClickToAnimate(port);
  });
  EndGraphClip(port);
  port.setColors(&kBlackColour, &kWhiteColour);
  if (failure == kErrUserInterrupt) {
    DrawClickToRedraw(port, graph);
  } else if (failure != 0) {
    port.eraseZone(CurrentGraphCoords().box);
    DrawGraphFailure(port, failure);
  }
  ClearAlertObj();
  DrawGraphFrame(port, border);
  if (overlay) overlay(port);
  return failure;
}

namespace {

// The graph drawn at the screen's scale in its notebook's style, as the view that shows it,
// whatever the caller's layout context holds, into the port `make` gives for its box (relative
// to the graph's top-left); the drawing's failure in `failure`. A one-pixel port of that scale
// measures the box first.
template <class Port, class Make>
std::unique_ptr<Port> DrawGraphPicture(ObjHandle graph, Make make, int& failure,
                                       const std::function<void(oGr&)>& overlay = {},
                                       int32_t scale = ScreenTextScale(), bool border = true) {
  LayoutContextScope scope;
  const NotebookDoc* doc = DocOfObj(graph);
  SetMathStyle(doc != nullptr ? &doc->settings : nullptr);
  std::unique_ptr<BitmapPort> measure(NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, scale, kScreenDepth));
  UseLayoutPort(measure.get());
  const Zone box = GraphPixelBox(graph, 0, 0);
  std::unique_ptr<Port> port(make(box));
  UseLayoutPort(port.get());
  Layout().updateRect = box;
  port->eraseZone(box);
  failure = DrawGraphImage(*port, graph, 0, 0, overlay, border);
  return port;
}

}  // namespace

BitmapPort* RenderGraphImageWith(ObjHandle graph, const std::function<void(oGr&)>& overlay,
                                 int& failure, bool border) {
  return DrawGraphPicture<BitmapPort>(
             graph,
             [](const Zone& box) { return NewBitmapPort(box, ScreenTextScale(), kScreenDepth); },
             failure, overlay, ScreenTextScale(), border)
      .release();
}

BitmapPort* RenderGraphImage(ObjHandle graph) {
  int failure = 0;
  return RenderGraphImageWith(graph, {}, failure);
}

std::unique_ptr<PictureObject> GraphPict(ObjHandle graph) {
  if (!graph) Fail(kErrNoGraphToExport);
  DrawingState exporting(gExporting);
  auto newMetafilePort = [](const Zone& box) {
    MetafilePort* made = NewMetafilePort(box, 0, 0, 0, 0);
    if (made == nullptr) Fail(kErrTooMuchMemory);
    return made;
  };
  int failure = 0;
  const NotebookDoc* doc = DocOfObj(graph);
  if (doc != nullptr && doc->settings.pixmapPictures != 0) {
    // Paint-style: the graph's pixels as the screen shows them, kept as an image in the picture.
    std::unique_ptr<BitmapPort> image(RenderGraphImageWith(graph, {}, failure));
    if (failure != 0) Fail(failure);
    std::unique_ptr<MetafilePort> port(newMetafilePort(image->bounds));
    port->restorePix(image->bounds.left, image->bounds.top, *image);
    return port->makePicture();
  }
  std::unique_ptr<MetafilePort> port =
      DrawGraphPicture<MetafilePort>(graph, newMetafilePort, failure);
  if (failure != 0) Fail(failure);
  return port->makePicture();
}

void WriteGraphEps(ObjHandle graph, const std::string& path, bool illustrator) {
  if (!graph) Fail(kErrNoGraphToExport);
  DrawingState exporting(gExporting);
  PSContext().mode = illustrator ? kPSIllustrator : kPSEncapsulated;
  // Illustrator-style files group what is drawn and leave clipping out.
  std::optional<DrawingState> grouped;
  if (illustrator) grouped.emplace(PSContext().grouped);
  // Measured and drawn at the export's scale, finer for the Illustrator style.
  const int32_t scale = illustrator ? kIllustratorScale : kEpsScale;
  auto draw = [graph, scale](stream& out) {
    int failure = 0;
    std::unique_ptr<oPostScriptPort> port = DrawGraphPicture<oPostScriptPort>(
        graph,
        [&out, scale](const Zone& box) {
          return NewPostScriptPort(out, box, nullptr, nullptr, scale, 0, true, true);
        },
        failure, {}, scale);
    if (failure != 0) Fail(failure);
  };
  // Drawn once to learn the fonts the header declares, then into the file.
  PSContext().drawnFonts.clear();
  stream counter;
  draw(counter);
  ClearUsedFonts();
  const std::vector<int> fonts = PSContext().drawnFonts;
  for (int font : fonts) NoteUsedFont(font);
  std::unique_ptr<oOFileStream> file = NewFileOutStream(path.c_str(), false);
  draw(*file);
  file->close();
}

void ImageOneGraph(ObjHandle graph) {
  CachePict(KeyOf(graph), RenderGraphImage(graph));
  View().InvalObj(graph);
}

bool GraphIdle(NotebookDoc& doc) {
  while (!doc.graphRedrawList.IsEmpty()) {
    ObjHandle graph = doc.graphRedrawList.Pop();
    // The animating graph is drawn frame by frame by its animation.
    if (IsLiveHandle(graph) && IsGraph(graph) && DocOfObj(graph) == &doc &&
        graph != gAnimatingGraph) {
      ImageOneGraph(graph);
      return true;
    }
  }
  return false;
}

namespace {

// The graph's box from its cached image, or, without one, "stand by" (queued to be drawn) or
// "Click to Redraw".
void ShowGraphBox(oGr& port, ObjHandle graph, int32_t ox, int32_t oy) {
  if (BitmapPort* image = GetCachedPict(KeyOf(graph)); image != nullptr && !image->isEmpty()) {
    port.restorePix(image->bounds.left + ox, image->bounds.top + oy, *image);
  } else if (RedrawsByItself(graph)) {
    QueueGraphRedraw(port, graph);
  } else {
    DrawClickToRedraw(port, graph);
  }
}

}  // namespace

void DrawGraph(ObjHandle graph) {
  LayoutContext& lc = Layout();
  oGr& port = *lc.drawPort;
  const int32_t ox = lc.drawBox.left, oy = lc.drawBox.top;
  SetupGraphCoords(graph, ox, oy);
  const GraphCoords& c = CurrentGraphCoords();
  int32_t headerTop = c.box.bottom - oy + CurrentGraphMetrics().gap;
  Zone exposed;
  if (SectZone(c.box, lc.updateRect, exposed)) {
    // The header lines below are placed from the graph's draw box, which drawing the body's
    // labels moves.
    const DrawBoxScope keep;
    // Printing switches the picture cache off: the body is drawn whole at the page's resolution.
    if (PictCaching()) {
      ShowGraphBox(port, graph, ox, oy);
      DrawAnnouncedFrameBanner(port, graph);
    } else {
      static_cast<void>(DrawGraphImage(port, graph, ox, oy, {}));
    }
  }
  if ((GraphOf(graph).flags & kGraphAnimated) != 0) headerTop = DrawAnimationLine(graph, headerTop);
  if ((GraphOf(graph).flags & kGraphHeaderShown) != 0) DrawGraphHeader(graph, headerTop);
}

}  // namespace zv
