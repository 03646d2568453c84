// Drawing graphs. A graph's body is expensive (every plot is computed when it is drawn), so a
// repaint copies the graph's cached image from the picture cache; a graph without an image shows
// "stand by..." and waits on its document's redraw list for the idle pass, which renders it
// offscreen once and caches the image, or, when the notebook does not redraw by itself, shows
// "Click to Redraw". Rendering runs the plots under an error frame: a failure draws its message
// inside the graph, and Escape leaves "Click to Redraw"; either way the image is whole. The
// requests to draw a graph again (graphs/graph_redraw.h) and the messages inside a graph
// (graphs/graph_messages.h) come with this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/zone.h"
#include "core/objects.h"
#include "graphs/graph_messages.h"
#include "graphs/graph_redraw.h"

namespace zv {

class BitmapPort;
class NotebookDoc;
class PictureObject;
class oGr;

// The graph flag of a graph whose last draw was quick (it may be redrawn at every mouse move).
constexpr uint8_t kGraphQuickDraw = 0x20;

// No graph to make a picture or a file of.
constexpr int kErrNoGraphToExport = 784;

// The failure colour of messages inside a graph.
constexpr uint8_t kFailureRed = 0xCF, kFailureGreen = 0x00, kFailureBlue = 0x20;

// The Size handler body: width, height and baseline of the graph's layout box.
void MeasureGraph(ObjHandle graph, int32_t& width, int32_t& height, int32_t& baseline);
// The Draw handler body, at the layout's draw box on its draw port.
void DrawGraph(ObjHandle graph);

// Renders the graph into port with its layout box's top-left at (originX, originY): the plots
// (or the failure message, or "Click to Redraw" after an interrupt) and the frame round the box
// (unless `border` is off). Returns the failure id, 0 when the plots were drawn.
int DrawGraphImage(oGr& port, ObjHandle graph, int32_t originX, int32_t originY,
                   const std::function<void(oGr&)>& overlay = {}, bool border = true);
// A new image of the graph (its box, relative to the graph's top-left), rendered now.
BitmapPort* RenderGraphImage(ObjHandle graph);
// The same with `overlay` drawn over the finished image (the graph's coordinates set up), and
// the drawing's failure (0 for none); without `border` the box has no frame drawn round it.
BitmapPort* RenderGraphImageWith(ObjHandle graph, const std::function<void(oGr&)>& overlay,
                                 int& failure, bool border = true);
// The graph (none: 784) as a recorded picture of its box: plots and frame, without the corner
// buttons, at the screen's scale; with the notebook's "Paint-style Pixmap" setting the picture
// holds the graph's pixels as one image. The program exchanges such pictures as SVG and PNG. A
// failure to draw it is raised.
std::unique_ptr<PictureObject> GraphPict(ObjHandle graph);
// The graph (none: 784) as an Encapsulated PostScript file at the path, plots and frame without
// the corner buttons, in the Illustrator style when asked; the file is replaced only once it is
// whole, and a failure to draw it is raised with the old file left as it was.
void WriteGraphEps(ObjHandle graph, const std::string& path, bool illustrator);
// Renders and caches the graph's image.
void ImageOneGraph(ObjHandle graph);
// Renders the next graph waiting on the document's redraw list; false when none waits.
bool GraphIdle(NotebookDoc& doc);

}  // namespace zv
