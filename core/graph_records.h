// The fields of graph and plot records that the notebook text format carries, and the blocks of
// a plot's cached data. A graph ('G', 'Z') keeps its fields in payload words from
// kGraphFieldsWord on, below its first expression child; a plot keeps its computed data as a
// handle in slot 0, its expressions from slot 1, and its fields after its last child.
#pragma once

#include <cstdint>

#include "base/popup_choice.h"
#include "core/objects.h"

namespace zv {

// Pop-up menus of graphs and plots.
constexpr int kPerspectiveMenu = 54;
constexpr int kCroppingMenu = 55;
constexpr int kAspectMenu = 56;
constexpr int kOpticalMenu = 57;
constexpr int kMeshMenu = 58;
constexpr int kColourMappingMenu = 60;
constexpr int kCustomMappingMenu = 61;
constexpr int kDirectMappingMenu = 62;
constexpr int kSidesMenu = 63;
constexpr int kAlignmentMenu = 65;
constexpr int kStemMenu = 66;
constexpr int kSpeedMenu = 68;
constexpr int kUpToMenu = 69;
constexpr int kLineStyleMenu = 70;
constexpr int kContourSpacingMenu = 71;
constexpr int kMarkerMenu = 76;
constexpr int kArmsMenu = 77;
constexpr int kArrowheadMenu = 78;
constexpr int kDensityMenu = 79;
constexpr int kArrowSizeMenu = 80;
constexpr int kColourMenu = 82;

// Graph flag byte.
constexpr uint8_t kGraphHeaderShown = 0x01;
constexpr uint8_t kGraphRedraw = 0x04;
constexpr uint8_t kGraphAnimated = 0x10;

// Surface colouring modes (the "Colour Mapping" values).
constexpr int kMappingSolid = 1;
constexpr int kMappingGradient = 2;
constexpr int kMappingCustom = 3;
constexpr int kMappingComplex = 5;
constexpr int kMappingDirect = 6;

constexpr int kGraphFieldsWord = 2;  // after the knowledge and contingency words
constexpr int kDefaultResolution = 5;
constexpr uint32_t kDefaultPlotColour = 0x804080;
// The colour new plots take: the current notebook's Graph Creation colour (the default without
// a notebook).
uint32_t NewPlotColour();

struct GraphFields {
  Zone box;  // in record units: top, left, bottom and right as the file has them
  uint8_t flags;
  uint8_t resolution;
  PopupChoice speed;
  PopupChoice upTo;
  PopupChoice aspect;
  PopupChoice cropping;
  PopupChoice perspective;  // 3D only
  float view[3][3];         // 3D only
  int16_t spin[2];          // 3D: the spin speeds as the file has them
};

// A plot's pop-up choices. choice[] by kind: 'L' line style; 'S' marker; 'X' sides; 'Y'
// alignment, stem; 'F' arms, arrowhead, density, size; 'O' spacing; 'D' mesh, optical, colour
// mapping and the mapping's companion (the second colour, custom or direct mapping).
constexpr int kPlotChoices = 4;
struct PlotFields {
  PopupChoice choice[kPlotChoices];
  PopupChoice colour;
};

GraphFields& GraphOf(ObjHandle graph);
PlotFields& PlotOf(ObjHandle plot);

// The expression children of each plot kind (after the data slot 0).
int PlotExprCount(ObjType type);

// Sets a choice of menu to the item holding value; a value no item holds is kept with no item,
// and a colour no item names chooses "Other...".
void SetChoiceByValue(PopupChoice& choice, int menu, int32_t value);
// Sets a choice to the item id (menu * 256 + position) and the value the item stands for.
void SetChoiceByItem(PopupChoice& choice, int32_t item);
// Sets a plot's colour and its "Colour" choice.
void SetPlotColour(ObjHandle plot, uint32_t colour);
// After a surface's "Colour Mapping" changed: the colour choices the new mapping starts from
// (Solid: white; Gradient: black to white; Custom: "Oregon"; Direct: "Red, Green, Blue"; the
// others keep theirs).
void StartSurfaceColouring(ObjHandle surface);

// A graph with empty expression slots and the settings of a new graph: redraw requested,
// resolution 5, "6 frames/second", "in a cycle", "Stretch to Fit", "Moderately", "Normal", the
// identity view.
ObjHandle NewGraphRecord(ObjType type);
// A plot with empty expression slots, no data and its kind's default choices, in the default
// plot colour; a grid-lines plot's cache has kNewGridCacheSlots empty slots.
ObjHandle NewPlotRecord(ObjType type);

// ---- Cached data, the block in a plot's slot 0 ----
constexpr uint8_t kSampleValid = 0x01;
constexpr uint8_t kSampleBreak = 0x08;
constexpr int kMaxCurveSamples = 32000;
constexpr int kMaxMeshSide = 1029;
// A grid-lines plot's family reaches at most index 500 (501 values); more raises 785.
constexpr int kMaxGridLineIndex = 500;
constexpr int kErrTooManyGridLines = 785;

struct CurveSample {
  uint16_t parameter;
  uint8_t flags;
  int16_t x, y, z;
};
struct CurveSamplesHeader {
  int8_t state;
  int32_t count;
  // Kept through a change of the graph's resolution: refined again at its next draw (not stored
  // in notebooks, which hold the state and the samples).
  bool refineAgain = false;
};
// A mesh point's word: bits 28-31 its flags 0-3, bits 0-23 its colour.
struct MeshPoint {
  uint32_t word;
  int16_t x, y, z;
};
struct MeshGridHeader {
  int32_t rows, columns;
  uint8_t state;
  double range[2];
};

// New blocks (owned by the caller until stored in a plot) holding a copy of the items.
ObjHandle NewCurveSamples(int8_t state, const CurveSample* samples, int count);
ObjHandle NewMeshGrid(int rows, int columns, const double range[2], const MeshPoint* points);
CurveSamplesHeader& SamplesHeader(ObjHandle samples);
CurveSample* SamplesOf(ObjHandle samples);
MeshGridHeader& MeshHeader(ObjHandle mesh);
MeshPoint* MeshPointsOf(ObjHandle mesh);

// A grid-lines plot's curve cache, the block in its slot 0: one CurveSamples handle per family
// value, slot k for the k-th value, 0 for an empty slot; the block's size gives the number of
// slots. A new plot gets kNewGridCacheSlots empty slots. The cache is reached through its plot,
// so that it stays valid when the block grows and moves.
constexpr int kNewGridCacheSlots = 20;
class GridCurveCache {
 public:
  explicit GridCurveCache(ObjHandle plot) : plot_(plot) {}
  int Slots() const;
  // The curve of slot k; 0 for an empty slot or one beyond the cache.
  ObjHandle Curve(int k) const;
  // The number of curves from slot 0 up to the first empty slot (the curves a notebook stores).
  int CurveCount() const;
  // Stores curve (taken over, also when it fails) in slot k, growing the cache as GrowGridCache
  // does; the slot's former curve is freed.
  void Store(int k, ObjHandle curve);
  ObjHandle Plot() const { return plot_; }

 private:
  ObjHandle plot_;
};
// Makes slot n exist: n above kMaxGridLineIndex raises 785; when n is not below the slot count
// the cache grows by n empty slots.
void GrowGridCache(GridCurveCache cache, int n);
// From slot a on, frees the cached curves and empties their slots up to the first empty slot;
// a < 0 does nothing.
void TrimGridCache(GridCurveCache cache, int a);
// Replaces the plot's data block by data (taken over); the old one is freed.
void ReplacePlotData(ObjHandle plot, ObjHandle data);

// ---- Copying and freeing (core/dup_dispose.cpp), the record-type table's handlers ----
constexpr int kGraphSettingsWord = 1;  // a graph's own block
constexpr int kPlotDataWord = 0;       // a plot's data; for a grid plot its curve cache
// Copies get their own blocks; a grid plot's copy starts with an empty cache.
ObjHandle DupGraph(ObjHandle graph);
ObjHandle DupPlot(ObjHandle plot);
ObjHandle DupGridPlot(ObjHandle plot);
void DisposeGraph(ObjHandle graph);
void DisposePlot(ObjHandle plot);
void DisposeGridPlot(ObjHandle plot);
// A grid plot's curve cache: clearing empties a copied cache without freeing the curves (they
// belong to the source); freeing frees the curves and the cache.
void ClearGridCache(ObjHandle plot);
void FreeGridCache(ObjHandle plot);
// What the graph subsystem does when a graph is freed (its motion must stop); none by default.
using GraphFreedHook = void (*)(ObjHandle graph);
void SetGraphFreedHook(GraphFreedHook hook);

}  // namespace zv
