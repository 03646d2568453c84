/*
 * Makes graph and plot records, sets their pop-up choices and colours, and gives access to the
 * fields and cached data packed into their blocks. A new record gets empty expressions, then its
 * defaults through the same setters the notebook reader uses. A plot's fields are found from its
 * child count, so that count must stand before they are touched. Computed data hangs from slot 0;
 * for a grid plot this is a block of curve handles that can move as it grows, so it is looked up
 * anew through the plot.
 */
#include "core/graph_records.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/errors.h"
#include "core/child_slots.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/popup_items.h"
#include "resources/menu_resources.h"

namespace zv {
namespace {

constexpr int kGraph2DExprs = 5;
constexpr int kGraph3DExprs = 6;

static_assert(kGraphFieldsWord * sizeof(ObjSlot) + sizeof(GraphFields) <= 71 * sizeof(ObjSlot),
              "graph fields overlap the expression children");

// The fields start right after the last child slot: an 'L' plot has 3 children (data and 2
// expressions), so they begin 3 slots in. Changing the child count would shift them.
size_t PlotFieldsOffset(ObjHandle plot) {
  return static_cast<size_t>(ChildCount(plot)) * sizeof(ObjSlot);
}

// The item of the menu's value table holding value, or 0; a colour no item has is "Other...", the
// last item of the colour menu.
int32_t ItemOfValue(int menu, int32_t value) {
  if (int32_t item = PopupItemOfValue(menu, value); item != 0 || menu != kColourMenu) return item;
  // Positions count from 1, so the table's size is the last item's position: with 5 values in menu
  // 82 the id is 82 * 256 + 5 = 20997.
  for (const PopupValues& table : PopupValueResource())
    if (table.menu == menu) return MenuItemId(menu, static_cast<int32_t>(table.values.size()));
  return 0;
}

// exprs leaves out the data slot 0. A menu of 0 marks a choice the kind does not have.
struct PlotDefaults {
  ObjType type;
  int exprs;
  int menus[kPlotChoices];
  int32_t values[kPlotChoices];
  bool coloured;
};
// The expression children, and the menus and values of a new plot's choices.
constexpr PlotDefaults kPlotDefaults[] = {
    {'L', 2, {kLineStyleMenu}, {1}, true},
    {'S', 3, {kMarkerMenu}, {1}, true},
    {'X', 3, {kSidesMenu}, {1}, true},
    {'Y', 2, {kAlignmentMenu, kStemMenu}, {22, 0}, true},
    {'R', 4, {}, {}, true},
    {'F', 3, {kArmsMenu, kArrowheadMenu, kDensityMenu, kArrowSizeMenu}, {1, 1, 3, 2}, true},
    {'O', 4, {kContourSpacingMenu}, {4}, false},
    {'D', 4, {kMeshMenu, kOpticalMenu, kColourMappingMenu}, {1, 3, kMappingSolid}, true},
};

const PlotDefaults& DefaultsOf(ObjType type) {
  for (const PlotDefaults& d : kPlotDefaults)
    if (d.type == type) return d;
  AssertionFailure("PlotRecord");
}

ObjHandle NewBlock(size_t size) { return AllocObjHandle(size); }

ObjHandle* GridSlots(ObjHandle cache) { return static_cast<ObjHandle*>(HandleBlock(cache)); }

// Gives the cache `slots` slots (more than it has), the new ones empty.
void ResizeGridCache(ObjHandle plot, int slots) {
  const size_t size = static_cast<size_t>(slots) * sizeof(ObjHandle);
  ObjSlot& slot = Slot(plot, kPlotDataWord);
  // Taken before the block changes size, since it marks where the new slots begin.
  const size_t kept = slot.handle ? GetHandleSize(slot.handle) / sizeof(ObjHandle) : 0;
  if (!slot.handle) {
    slot.handle = NewBlock(size);
  } else {
    ResizeObjHandle(slot.handle, size);
  }
  // A new or grown block's room is not guaranteed to be cleared.
  ObjHandle* curves = GridSlots(slot.handle);
  // Runs to the block's real size rather than the size asked for, because Slots() counts by the
  // real size and would take leftover bytes for curves.
  for (size_t i = kept, room = GetHandleSize(slot.handle) / sizeof(ObjHandle); i < room; ++i)
    curves[i] = kNoObj;
}

}  // namespace

GraphFields& GraphOf(ObjHandle graph) {
  return *reinterpret_cast<GraphFields*>(&Slot(graph, kGraphFieldsWord));
}

// The reference points into the plot's payload, so fetch it again after anything that may move the
// record.
PlotFields& PlotOf(ObjHandle plot) {
  return *reinterpret_cast<PlotFields*>(Payload(plot) + PlotFieldsOffset(plot));
}

int PlotExprCount(ObjType type) { return DefaultsOf(type).exprs; }

void SetChoiceByValue(PopupChoice& choice, int menu, int32_t value) {
  choice = PopupChoice{};
  choice.menu = menu;
  choice.value = value;
  choice.item = ItemOfValue(menu, value);
}

// Item 20996 gives menu 82 and position 4, hence the table's fourth value. A position of 0 or past
// the table leaves the cleared choice's value.
void SetChoiceByItem(PopupChoice& choice, int32_t item) {
  choice = PopupChoice{};
  choice.menu = item / 256;
  choice.item = item;
  const int32_t position = item % 256;
  for (const PopupValues& table : PopupValueResource())
    if (table.menu == choice.menu && position >= 1 && static_cast<size_t>(position) <= table.values.size())
      choice.value = static_cast<int32_t>(table.values[static_cast<size_t>(position) - 1]);
}

// choice[2] holds the mapping and choice[3] its companion. Solid and Gradient go on to set the
// plot's own colour at the end; the other cases return early and leave it alone.
void StartSurfaceColouring(ObjHandle surface) {
  constexpr int32_t kWhiteItem = MenuItemId(kColourMenu, 1);
  constexpr int32_t kBlackItem = MenuItemId(kColourMenu, 4);
  PlotFields& f = PlotOf(surface);
  PopupChoice colour{};
  switch (f.choice[2].value) {
    case kMappingSolid:
      SetChoiceByItem(colour, kWhiteItem);
      break;
    case kMappingGradient:
      SetChoiceByItem(colour, kBlackItem);
      SetChoiceByItem(f.choice[3], kWhiteItem);
      break;
    case kMappingCustom:
      SetChoiceByItem(f.choice[3], MenuItemId(kCustomMappingMenu, 3));
      return;
    case kMappingDirect:
      SetChoiceByItem(f.choice[3], MenuItemId(kDirectMappingMenu, 1));
      return;
    default:
      return;
  }
  SetPlotColour(surface, static_cast<uint32_t>(colour.value));
}

void SetPlotColour(ObjHandle plot, uint32_t colour) {
  // The bits above the 24 colour bits are dropped, so 0x10804080 from a notebook is stored as
  // 0x804080.
  SetObjForeground(plot, colour & 0xFFFFFF);
  SetChoiceByValue(PlotOf(plot).colour, kColourMenu, static_cast<int32_t>(colour & 0xFFFFFF));
}

ObjHandle NewGraphRecord(ObjType type) {
  const int first = TypeInfo(type).firstChild;
  const int count = first + (type == 'Z' ? kGraph3DExprs : kGraph2DExprs);
  ObjHandle graph = NewObj(type, static_cast<size_t>(count) * sizeof(ObjSlot));
  Hdr(graph).childCount = count;
  for (int i = first; i < count; ++i) ExchangeChild(graph, i, NewQuestion());
  GraphFields& g = GraphOf(graph);
  g.flags = kGraphRedraw;
  g.resolution = kDefaultResolution;
  SetChoiceByValue(g.speed, kSpeedMenu, 10);
  SetChoiceByValue(g.upTo, kUpToMenu, 1);
  SetChoiceByValue(g.aspect, kAspectMenu, 1);
  SetChoiceByValue(g.cropping, kCroppingMenu, 4);
  SetChoiceByValue(g.perspective, kPerspectiveMenu, 4);
  // Sets just the diagonal; the other entries are zero because NewObj clears the payload.
  for (int i = 0; i < 3; ++i) g.view[i][i] = 1.0f;
  return graph;
}

uint32_t NewPlotColour() {
  if (gCurSettings == nullptr) return kDefaultPlotColour;
  const uint8_t* rgb = gCurSettings->graphColor;
  // Packs red, green and blue bytes from the top down: 0x80, 0x40, 0x80 give 0x804080.
  return static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
}

ObjHandle NewPlotRecord(ObjType type) {
  const PlotDefaults& d = DefaultsOf(type);
  const int count = 1 + d.exprs;
  ObjHandle plot = NewObj(type, static_cast<size_t>(count) * sizeof(ObjSlot) + sizeof(PlotFields));
  // Must come before PlotOf below, which derives the fields' offset from this count.
  Hdr(plot).childCount = count;
  for (int i = 1; i < count; ++i) ExchangeChild(plot, i, NewQuestion());
  PlotFields& p = PlotOf(plot);
  for (int i = 0; i < kPlotChoices; ++i)
    if (d.menus[i] != 0) SetChoiceByValue(p.choice[i], d.menus[i], d.values[i]);
  if (d.coloured) SetPlotColour(plot, NewPlotColour());
  if (type == 'R') ResizeGridCache(plot, kNewGridCacheSlots);
  return plot;
}

// samples may be null when count is 0, since nothing is copied then.
ObjHandle NewCurveSamples(int8_t state, const CurveSample* samples, int count) {
  const size_t bytes = static_cast<size_t>(count) * sizeof(CurveSample);
  ObjHandle block = NewBlock(sizeof(CurveSamplesHeader) + bytes);
  SamplesHeader(block) = CurveSamplesHeader{state, count};
  if (bytes != 0) std::memcpy(SamplesOf(block), samples, bytes);
  return block;
}

ObjHandle NewMeshGrid(int rows, int columns, const double range[2], const MeshPoint* points) {
  const size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(columns) * sizeof(MeshPoint);
  ObjHandle block = NewBlock(sizeof(MeshGridHeader) + bytes);
  MeshHeader(block) = MeshGridHeader{rows, columns, 0, {range[0], range[1]}};
  if (bytes != 0) std::memcpy(MeshPointsOf(block), points, bytes);
  return block;
}

CurveSamplesHeader& SamplesHeader(ObjHandle samples) {
  return *static_cast<CurveSamplesHeader*>(HandleBlock(samples));
}
CurveSample* SamplesOf(ObjHandle samples) {
  return reinterpret_cast<CurveSample*>(static_cast<std::byte*>(HandleBlock(samples)) +
                                        sizeof(CurveSamplesHeader));
}
MeshGridHeader& MeshHeader(ObjHandle mesh) {
  return *static_cast<MeshGridHeader*>(HandleBlock(mesh));
}
MeshPoint* MeshPointsOf(ObjHandle mesh) {
  return reinterpret_cast<MeshPoint*>(static_cast<std::byte*>(HandleBlock(mesh)) +
                                      sizeof(MeshGridHeader));
}

int GridCurveCache::Slots() const {
  ObjHandle cache = Slot(plot_, kPlotDataWord).handle;
  return cache ? static_cast<int>(GetHandleSize(cache) / sizeof(ObjHandle)) : 0;
}

// A gap ends the count: with slots 0, 1 and 3 filled the result is 2.
int GridCurveCache::CurveCount() const {
  const int slots = Slots();
  int n = 0;
  while (n < slots && Curve(n)) ++n;
  return n;
}

ObjHandle GridCurveCache::Curve(int k) const {
  // This also covers a plot without a cache, whose slot count is 0.
  if (k < 0 || k >= Slots()) return kNoObj;
  return GridSlots(Slot(plot_, kPlotDataWord).handle)[k];
}

void GrowGridCache(GridCurveCache cache, int n) {
  // A slot beyond the last index is refused even when a doubled cache would have room for it.
  if (n > kMaxGridLineIndex) Fail(kErrTooManyGridLines);
  // With 20 slots, n = 19 changes nothing and n = 20 grows the cache to 40.
  const int slots = cache.Slots();
  if (n < slots) return;
  // An absent cache (a plot read from a notebook) has no slots to double: it gets one.
  ResizeGridCache(cache.Plot(), slots + std::max(n, 1));
}

void GridCurveCache::Store(int k, ObjHandle curve) {
  // Owns the new curve while growing may raise, so a failure frees it. After the swap it holds the
  // slot's former curve instead, and the same destructor frees that.
  struct Owner {
    ObjHandle held;
    ~Owner() {
      NoRaiseScope noRaise;
      if (held) DisposeHandle(held);
    }
  } owner{curve};
  GrowGridCache(*this, k);
  // Looked up after the growth, which may have moved the block.
  ObjHandle& held = GridSlots(Slot(plot_, kPlotDataWord).handle)[k];
  std::swap(held, owner.held);
}

// With slots 0 to 4 filled and a = 2, frees curves 2, 3 and 4. The block keeps its size, so the
// slots can be filled again.
void TrimGridCache(GridCurveCache cache, int a) {
  if (a < 0) return;
  for (int k = a, slots = cache.Slots(); k < slots; ++k) {
    ObjHandle& held = GridSlots(Slot(cache.Plot(), kPlotDataWord).handle)[k];
    if (!held) break;
    DisposeHandle(held);
    // An emptied slot keeps FreeGridCache from freeing the same curve again.
    held = kNoObj;
  }
}

// Frees just the block, not curve handles inside it, which is why the reader puts a grid plot's
// curves in through Store instead.
void ReplacePlotData(ObjHandle plot, ObjHandle data) {
  ObjSlot& slot = Slot(plot, 0);
  if (slot.handle) DisposeHandle(slot.handle);
  slot.handle = data;
}

}  // namespace zv
