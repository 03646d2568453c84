// The notebook reader's handlers of graph and plot records and of cached plot data. Every
// number is read within its field's range. The graph records keep their box, their plots'
// colours and which graph resumes animating or spinning; the pop-up choices and the cached
// samples are checked and passed over until the graphs keep them, so a graph that was read is
// sampled again when it is drawn.
#include <cstdint>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_reader.h"
#include "core/numbers.h"
#include "core/scoped_obj.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kBoxLow = -3000;
constexpr int kBoxHigh = 10000;
constexpr uint32_t kDefaultPlotColour = 0x804080;
constexpr int kMaxSamples = 32000;
constexpr int kMaxMeshSide = 1029;
constexpr int kGraph3DWidening = 20;

// The margins by which boxes of files of version 150 or older widen, by cropping value:
// top, left, bottom, right.
constexpr int kCropMargins[8][4] = {{0, 0, 0, 0},     {0, 0, 0, 0},     {3, 13, 9, 7},
                                    {7, 27, 16, 13},  {10, 40, 25, 20}, {24, 54, 37, 40},
                                    {36, 66, 50, 60}, {50, 80, 65, 80}};

ObjHandle NewGraphRecord(ObjType type, int firstChild, int children) {
  ObjHandle graph = NewObj(type, static_cast<size_t>(firstChild + children) * sizeof(ObjSlot));
  Hdr(graph).childCount = static_cast<int16_t>(firstChild + children);
  for (int i = firstChild; i < firstChild + children; ++i) SetChild(graph, i, NewQuestion());
  return graph;
}

void ReadBoxRecord(Zone& box) {
  box.top = ReadShortInRange(kBoxLow, kBoxHigh);
  box.left = ReadShortInRange(kBoxLow, kBoxHigh);
  box.bottom = ReadShortInRange(kBoxLow, kBoxHigh);
  box.right = ReadShortInRange(kBoxLow, kBoxHigh);
}

void Widen(Zone& box, int top, int left, int bottom, int right) {
  box.top -= top;
  box.left -= left;
  box.bottom += bottom;
  box.right += right;
}

// The graph flags: bit 3 makes the graph the document's animation to resume.
void ReadGraphFlags(ObjHandle graph) {
  int flags = ReadShortInRange(0, 15);
  if ((flags & 8) && gCurDoc) gCurDoc->animationToResume = graph;
}

int16_t ReadSpeed() {
  int16_t speed = ReadShortInRange(-1, 120);
  return speed < 0 ? 10 : speed;
}

// Inserts a graph, selects its first slot and opens it for the plots that follow.
void InsertGraph(ScopedObj& graph, const SelEntry& entry) {
  if (++CurrentPlace().depth > kMaxReaderDepth) Fail(kErrDataError);
  InsertReadProp(graph.get(), entry);
  SelectFirstSlot(graph.release());
}

void DecodeGraph2DRecord(const SelEntry& entry) {
  ScopedObj graph(NewGraphRecord('G', TypeInfo('G').firstChild, 5));
  Zone& box = Hdr(graph.get()).box;
  ReadBoxRecord(box);
  ReadGraphFlags(graph.get());
  ReadShortInRange(1, 2);   // aspect ratio
  ReadShortInRange(0, 12);  // resolution exponent
  int cropping = ReadShortInRange(0, 7);
  if (cropping == 0) cropping = 4;
  if (Reader().upTo150) {
    const int* m = kCropMargins[cropping];
    Widen(Hdr(graph.get()).box, m[0], m[1], m[2], m[3]);
  }
  ReadSpeed();
  InsertGraph(graph, entry);
}

void DecodeGraph3DRecord(const SelEntry& entry) {
  ScopedObj graph(NewGraphRecord('Z', TypeInfo('Z').firstChild, 6));
  ReadBoxRecord(Hdr(graph.get()).box);
  if (Reader().upTo150)
    Widen(Hdr(graph.get()).box, kGraph3DWidening, kGraph3DWidening, kGraph3DWidening,
          kGraph3DWidening);
  ReadGraphFlags(graph.get());
  for (int i = 0; i < 9; ++i) ReadRealToken();  // the view matrix
  ReadShortInRange(1, 2);                        // aspect ratio
  ReadShortInRange(1, 10);                       // perspective
  ReadShortInRange(1, 10);                       // cropping
  ReadShortInRange(0, 12);                       // resolution exponent
  ReadSpeed();
  int first = ReadShortInRange(-9999, 9999);
  int second = ReadShortInRange(-9999, 9999);
  bool still = (first == -9999 && second == -9999) || (first == 0 && second == 0);
  if (!still && gCurDoc) gCurDoc->spinToResume = graph.get();
  ReadShortInRange(-99, 99);
  ReadShortInRange(-99, 99);
  InsertGraph(graph, entry);
}

// A plot's colour token: -1 (no colour) becomes the default plot colour when allowed.
void ReadColour(ObjHandle plot, int32_t low, int32_t high) {
  int32_t colour = ReadLongInRange(low, high);
  Hdr(plot).foreground = colour < 0 ? kDefaultPlotColour : static_cast<uint32_t>(colour) & 0xFFFFFF;
}

// The expression slots of each plot kind: its expression, or a point with its ranges, label,
// size, stem or step.
int PlotSlots(ObjType type) {
  switch (type) {
    case 'X':
    case 'S': return 3;
    case 'R': return 4;
    case 'Y': return 2;
    default: return 1;
  }
}

void ReadPlotNumbers(ObjType type, ObjHandle plot) {
  switch (type) {
    case 'L':
      ReadShortInRange(1, 9);
      ReadColour(plot, 0, 0x10FFFFFF);
      ReadLongInRange(-999999999, 999999999);
      break;
    case 'S':
      ReadShortInRange(1, 2000);
      ReadShortInRange(-9999, 9999);
      ReadColour(plot, 0, 0x16FFFFFF);
      ReadShortInRange(-9999, 9999);
      ReadShortInRange(-9999, 9999);
      break;
    case 'X':
      ReadShortInRange(1, 2);
      ReadColour(plot, -1, 0x10FFFFFF);
      break;
    case 'Y':
      ReadShortInRange(11, 33);
      ReadShortInRange(0, 1);
      ReadShortInRange(-999, 999);
      ReadShortInRange(-999, 999);
      ReadColour(plot, -1, 0x10FFFFFF);
      break;
    case 'R':
      ReadColour(plot, -1, 0x10FFFFFF);
      ReadLongInRange(-999999999, 999999999);
      break;
    case 'F':
      ReadShortInRange(1, 6);
      ReadShortInRange(0, 1);
      ReadShortInRange(1, 5);
      ReadShortInRange(0, 4);
      ReadShortInRange(-9999, 9999);
      ReadShortInRange(-9999, 9999);
      ReadColour(plot, -1, 0x16FFFFFF);
      ReadShortInRange(-9999, 9999);
      ReadShortInRange(-9999, 9999);
      break;
    case 'O':
      ReadShortInRange(0, 20);
      ReadShortInRange(1, 10);
      ReadShortInRange(1, 10);
      break;
    case 'D': {
      ReadShortInRange(1, 4);
      ReadShortInRange(1, 10);
      int mapping = ReadShortInRange(1, 100);
      int32_t a = ReadLongInRange(0, 0x16FFFFFF);
      ReadLongInRange(0, 0x16FFFFFF);
      if (mapping == 1 || mapping == 2) Hdr(plot).foreground = static_cast<uint32_t>(a) & 0xFFFFFF;
      ReadShortInRange(-99, 99);
      break;
    }
    default: Fail(kErrDataError);
  }
}

// A plot goes into the graph that holds the entry (or after the plot the entry is in).
void DecodePlotRecord(const SelEntry& entry, ObjType type) {
  ScopedObj plot(NewGraphRecord(type, TypeInfo(type).firstChild, PlotSlots(type)));
  ReadPlotNumbers(type, plot.get());
  InsertReadProp(plot.get(), entry);
  SelectFirstSlot(plot.release());
}

template <char kType>
void DecodePlot(const SelEntry& entry) {
  DecodePlotRecord(entry, kType);
}

// Cached samples ('c') of a curve-like plot or a mesh ('s') of a surface or contour, checked
// and passed over.
void DecodePlotDataRecord(const SelEntry& entry) {
  ObjHandle plot = entry.obj ? GetSelProp(entry) : kNoObj;
  ObjType type = plot ? TypeOf(plot) : 0;
  int kind = ReadByteOrFail();
  if (kind == 'c') {
    if (type != 'L' && type != 'X' && type != 'R' && type != 'S' && type != 'F' && type != 'Y')
      Fail(kErrDataError);
    ReadShortInRange(-1, 1);
    int count = ReadShortInRange(0, kMaxSamples);
    ReadShortInRange(0, 100);
    for (int i = 0; i < count; ++i) {
      ReadLongInRange(-32768, 65536);
      for (int k = 0; k < 3; ++k) ReadShortInRange(-32768, 32767);
    }
  } else if (kind == 's') {
    if (type != 'D' && type != 'O') Fail(kErrDataError);
    int rows = ReadShortInRange(1, kMaxMeshSide);
    int columns = ReadShortInRange(1, kMaxMeshSide);
    for (int i = 0; i < 3; ++i) ReadRealToken();
    for (int i = 0; i < rows * columns; ++i) {
      ReadLongInRange(INT32_MIN, INT32_MAX);
      for (int k = 0; k < 3; ++k) ReadShortInRange(-32768, 32767);
    }
  } else {
    Fail(kErrDataError);
  }
  SelectAgain(entry);
}

}  // namespace

void RegisterGraphDecoders() {
  RegisterDecodeHandler('G', DecodeGraph2DRecord);
  RegisterDecodeHandler('Z', DecodeGraph3DRecord);
  RegisterDecodeHandler('L', DecodePlot<'L'>);
  RegisterDecodeHandler('S', DecodePlot<'S'>);
  RegisterDecodeHandler('X', DecodePlot<'X'>);
  RegisterDecodeHandler('Y', DecodePlot<'Y'>);
  RegisterDecodeHandler('R', DecodePlot<'R'>);
  RegisterDecodeHandler('F', DecodePlot<'F'>);
  RegisterDecodeHandler('O', DecodePlot<'O'>);
  RegisterDecodeHandler('D', DecodePlot<'D'>);
  RegisterDecodeHandler('g', DecodePlotDataRecord);
}

}  // namespace zv
