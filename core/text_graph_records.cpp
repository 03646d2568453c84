// Graphs and plots as records of the notebook text format. Until the graph records keep their
// settings here, each is written with its box and children and the settings of a new graph or
// plot; no cached samples are written, so a graph is sampled again when it is read.
#include "base/interrupt_poll.h"
#include "core/containers.h"
#include "core/streams.h"
#include "core/text_output.h"

namespace zv {
namespace {

// Settings of a new graph: aspect ratio "Stretch to Fit", resolution exponent 5, cropping
// "Moderately", animation speed 10; for a 3D graph perspective "Normal".
constexpr int kNewAspectRatio = 1;
constexpr int kNewResolution = 5;
constexpr int kNewCropping = 4;
constexpr int kNewAnimationSpeed = 10;
constexpr int kNewPerspective = 4;

stream& Out() { return *gTextOut; }

void WriteGraphBox(ObjHandle graph) {
  const Zone& box = Hdr(graph).box;
  Out().printf("%hd %hd %hd %hd", Short(box.top), Short(box.left), Short(box.bottom),
               Short(box.right));
}

void WriteGraphChildren(ObjHandle graph) {
  PollInterrupt();
  WriteChildTexts(graph);
  Out().puts("~t");
  WriteOutlineRecord(graph);
}

void TextGraph2D(ObjHandle graph) {
  Out().puts("~G");
  WriteGraphBox(graph);
  Out().printf("\n%hd %hd %hd %hd %hd\n", Short(0), Short(kNewAspectRatio), Short(kNewResolution),
               Short(kNewCropping), Short(kNewAnimationSpeed));
  WriteGraphChildren(graph);
}

void TextGraph3D(ObjHandle graph) {
  Out().puts("~Z");
  WriteGraphBox(graph);
  Out().printf(" %hd\n", Short(0));
  for (int row = 0; row < 3; ++row)
    Out().printf("%1.5f %1.5f %1.5f\n", row == 0 ? 1.0 : 0.0, row == 1 ? 1.0 : 0.0,
                 row == 2 ? 1.0 : 0.0);
  Out().printf("%hd %hd %hd %hd %hd ", Short(kNewAspectRatio), Short(kNewPerspective),
               Short(kNewCropping), Short(kNewResolution), Short(kNewAnimationSpeed));
  Out().puts("0 0 ? ?\n");
  WriteGraphChildren(graph);
}

// The plot's letter and the values of its pop-up choices as a new plot has them, then, for the
// plots that have one, the colour and the placeholders after it.
struct PlotRecordText {
  ObjType type;
  const char* numbers;
  const char* afterColour;  // null: no colour
};
constexpr PlotRecordText kPlotRecordTexts[] = {
    {'L', "L1 ", "? "},          {'S', "S1 ? ", "? ? "},       {'X', "X1 ", ""},
    {'Y', "Y22 0 ? ? ", ""},     {'R', "R", "? "},             {'F', "F1 1 3 2 ? ? ", "? ? "},
    {'O', "O3 ? ? ", nullptr},   {'D', "D1 3 1 ", "? ? "},
};

void TextPlot(ObjHandle plot) {
  for (const PlotRecordText& record : kPlotRecordTexts) {
    if (record.type != TypeOf(plot)) continue;
    Out().putc('~');
    Out().puts(record.numbers);
    if (record.afterColour) {
      Out().printf("%ld ", static_cast<long>(Hdr(plot).foreground & 0xFFFFFF));
      Out().puts(record.afterColour);
    }
    PollInterrupt();
    WriteParenthesizedChildren(plot, FirstChildIndex(plot), ChildCount(plot));
    WriteOutlineRecord(plot);
    return;
  }
  AssertionFailure("UnText");
}

}  // namespace

void RegisterGraphRecordTexts(OpTable<void(ObjHandle)>& table) {
  table.Register('G', TextGraph2D);
  table.Register('Z', TextGraph3D);
  table.Register(kPlotTypes, TextPlot);
}

}  // namespace zv
