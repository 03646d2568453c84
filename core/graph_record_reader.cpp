// The notebook reader's handlers of graph and plot records and of cached plot data. Every
// number is read within its field's range and kept in the record: boxes, flags, pop-up
// choices, colours, the 3D view and spin, and the cached samples and meshes of the plots.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/notebook_reader.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kBoxLow = -3000;
constexpr int kBoxHigh = 10000;
constexpr int kGraph3DWidening = 20;

// The margins by which boxes of files of version 150 or older widen, by cropping value:
// top, left, bottom, right.
constexpr int kCropMargins[8][4] = {{0, 0, 0, 0},     {0, 0, 0, 0},     {3, 13, 9, 7},
                                    {7, 27, 16, 13},  {10, 40, 25, 20}, {24, 54, 37, 40},
                                    {36, 66, 50, 60}, {50, 80, 65, 80}};

void ReadBoxRecord(Zone& box) {
  box.top = ReadShortInRange(kBoxLow, kBoxHigh);
  box.left = ReadShortInRange(kBoxLow, kBoxHigh);
  box.bottom = ReadShortInRange(kBoxLow, kBoxHigh);
  box.right = ReadShortInRange(kBoxLow, kBoxHigh);
}

// An old file's box widened by its margins, kept within the range a box is read in, so that the
// notebook saved opens again.
void Widen(Zone& box, int top, int left, int bottom, int right) {
  box.top = std::max(box.top - top, kBoxLow);
  box.left = std::max(box.left - left, kBoxLow);
  box.bottom = std::min(box.bottom + bottom, kBoxHigh);
  box.right = std::min(box.right + right, kBoxHigh);
}

// The graph flags: bit 0 shows the header lines, bit 1 marks the graph animated, bit 2 makes
// the animation one-way, bit 3 makes the graph the document's animation to resume.
void ReadGraphFlags(ObjHandle graph) {
  int flags = ReadShortInRange(0, 15);
  GraphFields& g = GraphOf(graph);
  if (flags & 1) g.flags |= kGraphHeaderShown;
  if (flags & 2) g.flags |= kGraphAnimated;
  SetChoiceByValue(g.upTo, kUpToMenu, (flags & 4) ? 0 : 1);
  if ((flags & 8) && gCurDoc) gCurDoc->animationToResume = graph;
}

void ReadSpeed(ObjHandle graph) {
  int16_t speed = ReadShortInRange(-1, 120);
  SetChoiceByValue(GraphOf(graph).speed, kSpeedMenu, speed < 0 ? 10 : speed);
}

void ReadChoice(PopupChoice& choice, int menu, int low, int high) {
  SetChoiceByValue(choice, menu, ReadShortInRange(low, high));
}

// Inserts a graph, selects its first slot and opens it for the plots that follow.
void InsertGraph(OwnedObj& graph, const SelEntry& entry) {
  if (++CurrentPlace().depth > kMaxReaderDepth) Fail(kErrDataError);
  InsertReadProp(graph.get(), entry);
  SelectFirstSlot(graph.release());
}

void DecodeGraph2DRecord(const SelEntry& entry) {
  OwnedObj graph(NewGraphRecord('G'));
  GraphFields& g = GraphOf(graph.get());
  ReadBoxRecord(g.box);
  ReadGraphFlags(graph.get());
  ReadChoice(g.aspect, kAspectMenu, 1, 2);
  g.resolution = static_cast<uint8_t>(ReadShortInRange(0, 12));
  int cropping = ReadShortInRange(0, 7);
  if (cropping == 0) cropping = 4;
  SetChoiceByValue(g.cropping, kCroppingMenu, cropping);
  if (Reader().upTo150) {
    const int* m = kCropMargins[cropping];
    Widen(g.box, m[0], m[1], m[2], m[3]);
  }
  ReadSpeed(graph.get());
  InsertGraph(graph, entry);
}

void DecodeGraph3DRecord(const SelEntry& entry) {
  OwnedObj graph(NewGraphRecord('Z'));
  GraphFields& g = GraphOf(graph.get());
  ReadBoxRecord(g.box);
  if (Reader().upTo150)
    Widen(g.box, kGraph3DWidening, kGraph3DWidening, kGraph3DWidening, kGraph3DWidening);
  ReadGraphFlags(graph.get());
  for (auto& row : g.view)
    for (float& value : row) value = static_cast<float>(ReadRealToken());
  ReadChoice(g.aspect, kAspectMenu, 1, 2);
  ReadChoice(g.perspective, kPerspectiveMenu, 1, 10);
  ReadChoice(g.cropping, kCroppingMenu, 1, 10);
  g.resolution = static_cast<uint8_t>(ReadShortInRange(0, 12));
  ReadSpeed(graph.get());
  int16_t first = ReadShortInRange(-9999, 9999);
  int16_t second = ReadShortInRange(-9999, 9999);
  if (first == -9999 && second == -9999) first = second = 0;
  // One graph of a notebook spins: the last read spinning; one read before it stands still.
  if ((first != 0 || second != 0) && gCurDoc) {
    if (ObjHandle earlier = gCurDoc->spinToResume; earlier && IsLiveHandle(earlier) && IsGraph(earlier))
      GraphOf(earlier).spin[0] = GraphOf(earlier).spin[1] = 0;
    g.spin[0] = first;
    g.spin[1] = second;
    gCurDoc->spinToResume = graph.get();
  }
  ReadShortInRange(-99, 99);
  ReadShortInRange(-99, 99);
  InsertGraph(graph, entry);
}

// A plot's colour token: -1 (no colour) becomes the default plot colour when allowed.
void ReadColour(ObjHandle plot, int32_t low, int32_t high) {
  int32_t colour = ReadLongInRange(low, high);
  SetPlotColour(plot, colour < 0 ? kDefaultPlotColour : static_cast<uint32_t>(colour));
}

void ReadSurfaceNumbers(ObjHandle plot) {
  PopupChoice* c = PlotOf(plot).choice;
  ReadChoice(c[0], kMeshMenu, 1, 4);
  int optical = ReadShortInRange(1, 10);
  SetChoiceByValue(c[1], kOpticalMenu, optical < 3 ? 3 : optical);
  int mapping = ReadShortInRange(1, 100);
  SetChoiceByValue(c[2], kColourMappingMenu, mapping);
  int32_t a = ReadLongInRange(0, 0x16FFFFFF);
  int32_t b = ReadLongInRange(0, 0x16FFFFFF);
  switch (mapping) {
    case kMappingSolid: SetPlotColour(plot, static_cast<uint32_t>(a)); break;
    case kMappingGradient:
      SetPlotColour(plot, static_cast<uint32_t>(a));
      SetChoiceByValue(c[3], kColourMenu, b & 0xFFFFFF);
      break;
    case kMappingCustom: SetChoiceByValue(c[3], kCustomMappingMenu, a); break;
    case kMappingComplex: c[3] = PopupChoice{}; break;
    case kMappingDirect: SetChoiceByValue(c[3], kDirectMappingMenu, a); break;
    default: break;
  }
  ReadShortInRange(-99, 99);
}

void ReadPlotNumbers(ObjType type, ObjHandle plot) {
  PopupChoice* c = PlotOf(plot).choice;
  switch (type) {
    case 'L':
      ReadChoice(c[0], kLineStyleMenu, 1, 9);
      ReadColour(plot, 0, 0x10FFFFFF);
      ReadLongInRange(-999999999, 999999999);
      break;
    case 'S':
      ReadChoice(c[0], kMarkerMenu, 1, 2000);
      ReadShortInRange(-9999, 9999);
      ReadColour(plot, 0, 0x16FFFFFF);
      ReadShortInRange(-9999, 9999);
      ReadShortInRange(-9999, 9999);
      break;
    case 'X':
      ReadChoice(c[0], kSidesMenu, 1, 2);
      ReadColour(plot, -1, 0x10FFFFFF);
      break;
    case 'Y':
      ReadChoice(c[0], kAlignmentMenu, 11, 33);
      ReadChoice(c[1], kStemMenu, 0, 1);
      ReadShortInRange(-999, 999);
      ReadShortInRange(-999, 999);
      ReadColour(plot, -1, 0x10FFFFFF);
      break;
    case 'R':
      ReadColour(plot, -1, 0x10FFFFFF);
      ReadLongInRange(-999999999, 999999999);
      break;
    case 'F':
      ReadChoice(c[0], kArmsMenu, 1, 6);
      ReadChoice(c[1], kArrowheadMenu, 0, 1);
      ReadChoice(c[2], kDensityMenu, 1, 5);
      ReadChoice(c[3], kArrowSizeMenu, 0, 4);
      ReadShortInRange(-9999, 9999);
      ReadShortInRange(-9999, 9999);
      ReadColour(plot, -1, 0x16FFFFFF);
      ReadShortInRange(-9999, 9999);
      ReadShortInRange(-9999, 9999);
      break;
    case 'O':
      SetChoiceByValue(c[0], kContourSpacingMenu, ReadShortInRange(0, 20) + 1);
      ReadShortInRange(1, 10);
      ReadShortInRange(1, 10);
      break;
    case 'D': ReadSurfaceNumbers(plot); break;
    default: Fail(kErrDataError);
  }
}

// A plot goes into the graph that holds the entry (or after the plot the entry is in).
void DecodePlotRecord(const SelEntry& entry, ObjType type) {
  OwnedObj plot(NewPlotRecord(type));
  ReadPlotNumbers(type, plot.get());
  InsertReadProp(plot.get(), entry);
  SelectFirstSlot(plot.release());
}

template <char kType>
void DecodePlot(const SelEntry& entry) {
  DecodePlotRecord(entry, kType);
}

// A sample whose parameter runs backwards is smoothed out and marked not valid.
void RepairParameters(std::vector<CurveSample>& samples) {
  const size_t n = samples.size();
  for (size_t i = 2; i + 2 <= n; ++i) {
    if (samples[i].parameter >= samples[i - 1].parameter) continue;
    if (samples[i].parameter >= samples[i - 2].parameter) {
      samples[i - 1].parameter =
          static_cast<uint16_t>((samples[i - 2].parameter + samples[i].parameter) / 2);
      samples[i - 1].flags &= static_cast<uint8_t>(~kSampleValid);
    } else {
      samples[i].parameter =
          static_cast<uint16_t>((samples[i - 1].parameter + samples[i + 1].parameter) / 2);
      samples[i].flags &= static_cast<uint8_t>(~kSampleValid);
    }
  }
  if (n > 0) samples[0].flags &= static_cast<uint8_t>(~kSampleValid);
}

// The samples are read into memory that grows with the input, so a count the file cannot
// back allocates nothing.
ObjHandle ReadCurveSamples() {
  int8_t state = static_cast<int8_t>(ReadShortInRange(-1, 1));
  int count = ReadShortInRange(0, kMaxCurveSamples);
  ReadShortInRange(0, 100);
  std::vector<CurveSample> samples;
  for (int i = 0; i < count; ++i) {
    CurveSample s{};
    s.parameter = static_cast<uint16_t>(ReadLongInRange(-32768, 65536));
    s.x = ReadShortInRange(-32768, 32767);
    s.y = ReadShortInRange(-32768, 32767);
    s.z = ReadShortInRange(-32768, 32767);
    s.flags = s.x != -32768 && !Reader().upTo110 ? kSampleValid : 0;
    samples.push_back(s);
  }
  RepairParameters(samples);
  return NewCurveSamples(state, samples.data(), count);
}

ObjHandle ReadMeshGrid() {
  int rows = ReadShortInRange(1, kMaxMeshSide);
  int columns = ReadShortInRange(1, kMaxMeshSide);
  double range[2];
  range[0] = ReadRealToken();
  range[1] = ReadRealToken();
  ReadRealToken();
  std::vector<MeshPoint> points;
  for (int i = 0; i < rows * columns; ++i) {
    MeshPoint p{};
    p.word = static_cast<uint32_t>(ReadLongInRange(INT32_MIN, INT32_MAX)) & 0xF0FFFFFFu;
    p.x = ReadShortInRange(-32768, 32767);
    p.y = ReadShortInRange(-32768, 32767);
    p.z = ReadShortInRange(-32768, 32767);
    points.push_back(p);
  }
  return NewMeshGrid(rows, columns, range, points.data());
}

// Cached samples ('c') of a curve-like plot or a mesh ('s') of a surface or contour: kept by
// the plot that holds the entry.
void DecodePlotDataRecord(const SelEntry& entry) {
  ObjHandle plot = entry.obj ? GetSelProp(entry) : kNoObj;
  ObjType type = plot ? TypeOf(plot) : 0;
  int kind = ReadByteOrFail();
  if (kind == 'c') {
    if (type != 'L' && type != 'X' && type != 'R' && type != 'S' && type != 'F' && type != 'Y')
      Fail(kErrDataError);
    ObjHandle samples = ReadCurveSamples();
    if (type == 'R') {
      GridCurveCache cache(plot);
      cache.Store(cache.CurveCount(), samples);
    } else {
      ReplacePlotData(plot, samples);
    }
  } else if (kind == 's') {
    if (type != 'D' && type != 'O') Fail(kErrDataError);
    ReplacePlotData(plot, ReadMeshGrid());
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
