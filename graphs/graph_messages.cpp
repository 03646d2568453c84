/*
 * Draws a short text over a graph and keeps graph drawing clipped to the part of the port being
 * redrawn. DrawGraphMessage measures the text, places it from the current graph coordinates and
 * metrics, erases behind it and draws it between ClipWithinUpdate and EndGraphClip. The
 * coordinates must therefore be set up first, which MarkClickToAnimate does itself for an image.
 */
#include "graphs/graph_messages.h"

#include "base/app_strings.h"
#include "base/errors.h"
#include "core/notebook_doc.h"
#include "core/view_services.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "ports/bitmap_port.h"
#include "ports/held_painter.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"

namespace zv {
namespace {

// The part of the port being redrawn; null when the drawing names none (a picture of its own).
const Zone* GraphUpdateZone() {
  const Zone& update = Layout().updateRect;
  return update.right > update.left && update.bottom > update.top ? &update : nullptr;
}

}  // namespace

// With no update zone, the clip is the whole zone passed in.
void ClipWithinUpdate(oGr& port, const Zone& zone) {
  Zone clip = zone;
  if (const Zone* update = GraphUpdateZone()) static_cast<void>(SectZone(zone, *update, clip));
  port.clipToZone(&clip);
}

void EndGraphClip(oGr& port) { port.clipToZone(GraphUpdateZone()); }

void DrawGraphMessage(oGr& port, const char* text, char placement) {
  const GraphCoords& c = CurrentGraphCoords();
  const GraphMetrics m = CurrentGraphMetrics();
  Zone run{};
  SizeTextBox(kNormalLevel, kTextFontSet, text, run);
  const int32_t w = run.right - run.left, h = run.bottom - run.top;
  int32_t left = 0, top = 0;
  if (placement == 'c') {
    // For example, box edges 100 and 300 with a text width of 60 give left 170.
    left = (c.box.left + c.box.right - w) / 2;
    top = (c.box.top + c.box.bottom - h) / 2;
  } else if (placement == 'b') {
    left = c.projection.left + m.unit / 4;
    top = c.projection.bottom - m.unit / 4 - h;
  } else if (placement == 'l' || placement == 'r') {
    left = placement == 'l' ? c.box.left + m.unit / 2 : c.box.right - m.unit / 2 - w;
    top = c.box.top + m.unit / 2;
  } else {
    AssertionFailure("DrawGraphMessage");
  }
  OffsetZone(run, left - run.left, top - run.top);
  // The erased area reaches one gap beyond the text on each side, but the intersection keeps it
  // inside the box.
  Zone erase = run;
  InsetZone(erase, -m.gap, -m.gap);
  Zone clipped = erase;
  if (SectZone(erase, c.box, clipped)) port.eraseZone(clipped);
  ClipWithinUpdate(port, c.box);
  DrawRun(kNormalLevel, kTextFontSet, text, run);
  EndGraphClip(port);
}

void DrawClickToAnimate(oGr& port) {
  DrawGraphMessage(port, LoadAppString(kStrClickToAnimate), 'b');
}

void MarkClickToAnimate(ObjHandle graph, BitmapPort& image) {
  LayoutContextScope scope;
  const NotebookDoc* doc = DocOfObj(graph);
  SetMathStyle(doc != nullptr ? &doc->settings : nullptr);
  // DrawGraphMessage takes its metrics from the layout context, so the image becomes the layout
  // port before anything is placed.
  UseLayoutPort(&image);
  SetupGraphCoords(graph, 0, 0);
  HeldBitmapPainter painter(image);
  DrawClickToAnimate(image);
}

}  // namespace zv
