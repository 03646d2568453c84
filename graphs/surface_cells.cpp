/*
 * Colours the points of a surface mesh and draws its cells. ColourRun evaluates the expressions
 * that the mapping needs, and SetColour packs the result into each point's word. DrawMeshCell
 * later reads the first corner's word, projects the four corners, shades the colour, cuts a 3D
 * cell to the z range and paints it. Shading reads the projections left in the current graph
 * coordinates, so it depends on the corners having been projected just before.
 */
#include "graphs/surface_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "graphs/colour_by_value.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/mesh_grid.h"
#include "graphs/point_evaluator.h"
#include "numeric/calc.h"
#include "numeric/compiled_eval.h"
#include "ports/port.h"

namespace zv {
namespace {

// Corners go into the projection slots 0, 1, 3, 2: the shading crosses the cell's diagonals.
constexpr int kCornerSlot[4] = {0, 1, 3, 2};
// Normals are shifted down until their largest component is at most this, 2^20.
constexpr int64_t kLargestNormal = 0x100000;

// The result is in 64ths: a term of 220 gives 64, which leaves a channel unchanged, and one of
// -100 or less gives 0. For a cell facing away the term changes sign.
int LightFactor(int term, bool facing) { return std::max(0, ((facing ? term : -term) + 100) / 5); }

}  // namespace

// Keeps a reference to the plot's fields and, for Complex, a handle to its value child, so the
// plot must outlive this object. The mapping is read once, here.
SurfaceColouring::SurfaceColouring(ObjHandle plot) : fields_(PlotOf(plot)) {
  const ValueWithSpan v = SplitValueSpan(ChildAt(plot, 4));
  ObjHandle value = v.value;
  // Values are normalised only when both limits are present: with 2...6 a value of 3 becomes 0.25.
  // Otherwise the raw value is used.
  if (v.low && v.high) {
    low_ = CalcReal(v.low);
    high_ = CalcReal(v.high);
    ranged_ = true;
  }
  mapping_ = fields_.choice[2].value;
  if (mapping_ == kMappingDirect && TypeOf(value) == 'm' && ChildCount(value) == 3) {
    for (int k = 0; k < 3; ++k) components_[k] = std::make_unique<CompiledExpr>(ChildAt(value, k));
  } else if (mapping_ == kMappingGradient || mapping_ == kMappingCustom || mapping_ == kMappingDirect) {
    value_ = std::make_unique<CompiledExpr>(value);
  } else if (mapping_ == kMappingComplex) {
    complexValue_ = value;
  }
  first_ = UnpackRGBColor(static_cast<int32_t>(fields_.colour.value));
  // Slot 3 is unpacked as a colour whatever the mapping, but only Gradient uses the result. Custom
  // and Direct read the same slot as a plain number in SetColour.
  second_ = UnpackRGBColor(fields_.choice[3].value);
}

// Defined here because the header only declares CompiledExpr, and unique_ptr needs the complete
// type to delete it.
SurfaceColouring::~SurfaceColouring() = default;

std::array<CompiledExpr*, 3> SurfaceColouring::Inputs() const {
  switch (mapping_) {
    case kMappingGradient:
    case kMappingCustom: return {value_.get(), nullptr, nullptr};
    case kMappingDirect: return {components_[0].get(), components_[1].get(), components_[2].get()};
    default: return {nullptr, nullptr, nullptr};
  }
}

void SurfaceColouring::ColourRun(MeshVariables& variables, MeshPoint* row, const MeshRun& run) {
  if (mapping_ == kMappingComplex) {
    // Complex values are calculated whole, point by point; one that fails is undefined.
    for (size_t m = 0; m < run.columns.size(); ++m) {
      // The column variable is bound to this point's value before the expression, which may refer
      // to it, is calculated.
      variables.columnSlot().SetReal(run.at[m]);
      // Starting from NaN means that a failed calculation leaves the point undefined.
      Complex z{std::nan(""), std::nan("")};
      const int failure = RunGuarded([&] { z = CalcComplex(complexValue_); });
      // An interrupt is raised again; otherwise it would pass for an undefined point and the run
      // would go on.
      if (failure == kErrUserInterrupt) Fail(failure);
      const double inputs[3] = {z.re, z.im, 0};
      SetColour(row[run.columns[m]], inputs);
    }
    return;
  }
  const std::array<CompiledExpr*, 3> exprs = Inputs();
  for (size_t k = 0; k < exprs.size(); ++k) {
    // Refilled for each run, so an input without an expression reads as NaN rather than as a value
    // from the previous run.
    values_[k].assign(run.at.size(), std::nan(""));
    if (exprs[k] != nullptr) RealsAlong(*exprs[k], variables.columnSlot(), run.at, values_[k]);
  }
  for (size_t m = 0; m < run.columns.size(); ++m) {
    const double inputs[3] = {values_[0][m], values_[1][m], values_[2][m]};
    SetColour(row[run.columns[m]], inputs);
  }
}

void SurfaceColouring::SetColour(MeshPoint& p, const double (&inputs)[3]) const {
  // Clears only the colour and its undefined flag; the word's other bits stay as they were.
  p.word &= ~(kMeshColourUndefined | kMeshColourBits);
  RGBColour colour = first_;
  bool defined = true;
  switch (mapping_) {
    case kMappingSolid: break;
    case kMappingGradient:
    case kMappingCustom: {
      const double v = Normalised(inputs[0]);
      // A colour is worked out even for NaN, but the final step then stores only the undefined
      // flag.
      defined = !std::isnan(v);
      colour = mapping_ == kMappingGradient ? BlendColours(v, first_, second_)
                                            : SchemeColour(v, fields_.choice[3].value - 1);
      break;
    }
    case kMappingComplex:
      // The real and imaginary parts are used as they are, without normalising by the value's
      // range.
      defined = !std::isnan(inputs[0]) && !std::isnan(inputs[1]);
      colour = ComplexColour(inputs[0], inputs[1]);
      break;
    case kMappingDirect: {
      double c[3];
      for (int k = 0; k < 3; ++k) {
        c[k] = Normalised(inputs[k]);
        defined = defined && !std::isnan(c[k]);
      }
      colour = DirectColour(fields_.choice[3].value, c[0], c[1], c[2]);
      break;
    }
    default: defined = false; break;
  }
  p.word |= kMeshColourComputed | (defined ? static_cast<uint32_t>(PackRGBColor(colour)) & kMeshColourBits
                                           : kMeshColourUndefined);
}

RGBColour SurfaceNormalShade(const RGBColour& colour, int optical) {
  const GraphCoords& c = CurrentGraphCoords();
  if (!c.is3D || optical < kOpticalIlluminated) return colour;
  // DrawMeshCell puts corners 0, 1, 2, 3 in slots 0, 1, 3, 2, so slots 0 and 3 are opposite
  // corners, as are 1 and 2. The cross product of these two diagonals is the normal, even when the
  // four corners are not in one plane.
  const GraphCoords::Projected* q = c.projected;
  const int64_t d1[3] = {q[0].x - q[3].x, q[0].y - q[3].y, q[0].depth - q[3].depth};
  const int64_t d2[3] = {q[1].x - q[2].x, q[1].y - q[2].y, q[1].depth - q[2].depth};
  int64_t n[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
  int64_t w = std::max({std::llabs(n[0]), std::llabs(n[1]), std::llabs(n[2])});
  // A cell collapsed to a line or a point has no normal and keeps its colour.
  if (w == 0) return colour;
  while (w > kLargestNormal) {
    for (int64_t& v : n) v >>= 8;
    w >>= 8;
  }
  if (w == 0) return colour;
  // Scales the normal so that its largest component is about 256 in size, whatever the size of the
  // cell.
  const int a = static_cast<int>(n[0] * 256 / w), b = static_cast<int>(n[1] * 256 / w),
            cz = static_cast<int>(n[2] * 256 / w);
  // The sign of the depth component picks the side; negating the terms for the other side lights a
  // normal and its reverse alike, except where cz is 0.
  const bool facing = cz >= 0;
  // Each term is the normal's component along a cube diagonal, with 4/7 standing for 1/sqrt(3). A
  // normal of (0, 0, 256) gives p = 146, hence a factor of 49, and a channel of 255 becomes 195.
  const int p = (a + cz - b) * 4 / 7, qTerm = (cz - a - b) * 4 / 7, r = (a + b + cz) * 4 / 7, r5 = (b + cz - a) * 4 / 7;
  int factor[3];
  if (optical == kOpticalIlluminated) {
    // Light from behind counts as none, so the factor never falls below 20, about a third of the
    // colour.
    const int lit = facing ? p : -p;
    factor[0] = factor[1] = factor[2] = (lit < 0 ? 100 : lit + 100) / 5;
  } else {
    const bool april = optical == kOpticalApril;
    const int j = LightFactor(april ? r5 : qTerm, facing), k = LightFactor(april ? qTerm : p, facing),
              l = LightFactor(april ? p : r, facing);
    // Each channel has its own light and is then drawn towards the mean m. Factors 60, 30, 30 have
    // mean 40 and become 45, 37, 37 for April or 50, 35, 35 otherwise.
    const int m = (j + k + l) / 3;
    factor[0] = april ? (j + 3 * m) / 4 : (j + m) / 2;
    factor[1] = april ? (k + 3 * m) / 4 : (k + m) / 2;
    factor[2] = april ? (l + 3 * m) / 4 : (l + m) / 2;
  }
  // Factors above 64 brighten the channel, so the product is capped at 255 before it is narrowed
  // to a byte.
  auto scaled = [](int f, uint8_t v) { return static_cast<uint8_t>(std::min(f * v / 64, 255)); };
  return RGBColour{scaled(factor[0], colour.red), scaled(factor[1], colour.green), scaled(factor[2], colour.blue),
                   colour.alpha};
}

namespace {

// A corner in the graph's cube, in fixed-point units, while a cell is cut.
struct CubePoint {
  double x, y, z;
};

// The polygon's part on the side of the plane z = bound that `below` names.
std::vector<CubePoint> CutAtHeight(const std::vector<CubePoint>& polygon, double bound, bool below) {
  std::vector<CubePoint> kept;
  const auto inside = [bound, below](const CubePoint& p) { return below ? p.z <= bound : p.z >= bound; };
  // Walks the edges, including the closing one, keeping inside corners and adding a point wherever
  // an edge crosses the plane. Corners on the plane count as inside.
  for (size_t k = 0; k < polygon.size(); ++k) {
    const CubePoint& a = polygon[k];
    const CubePoint& b = polygon[(k + 1) % polygon.size()];
    if (inside(a)) kept.push_back(a);
    if (inside(a) != inside(b)) {
      // The divisor cannot be zero, since the ends lie on different sides. Heights 0 and 8 with a
      // bound of 2 give t = 0.25.
      const double t = (bound - a.z) / (b.z - a.z);
      kept.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), bound});
    }
  }
  return kept;
}

// The bottom and the top of the graph's z range in the cube, in fixed-point units.
void ZRangeInCube(double& bottom, double& top) {
  const GraphCoords& c = CurrentGraphCoords();
  const double a = (c.low[2] - c.centre[2]) * c.scale[2] * kFixedOne;
  const double b = (c.high[2] - c.centre[2]) * c.scale[2] * kFixedOne;
  // Sorted because a negative scale or a reversed range would swap the two ends.
  bottom = std::min(a, b);
  top = std::max(a, b);
}

// The cell's corners cut to the slab between the bottom and the top of the graph's z range: the
// part of a surface beyond its z range is not drawn, as a curve beyond its ranges is not.
std::vector<CubePoint> CutToZRange(const FixedPoint corners[4]) {
  double bottom = 0, top = 0;
  ZRangeInCube(bottom, top);
  std::vector<CubePoint> polygon;
  for (int k = 0; k < 4; ++k)
    polygon.push_back({double(corners[k].x), double(corners[k].y), double(corners[k].z)});
  return CutAtHeight(CutAtHeight(polygon, top, true), bottom, false);
}

Fixed412 ToFixed(double value) {
  // Clamping before the cast makes a value outside the 16-bit range stop at the limit instead of
  // wrapping.
  return static_cast<Fixed412>(std::clamp(std::lround(value), long{INT16_MIN + 1}, long{INT16_MAX}));
}

}  // namespace

bool CellBeyondZRange(const MeshPoint* const corners[4]) {
  double bottom = 0, top = 0;
  ZRangeInCube(bottom, top);
  int above = 0, below = 0;
  for (int k = 0; k < 4; ++k) {
    const FixedPoint at = MeshPosition(*corners[k]);
    // The comparison is strict, so a cell that only touches a limit is not beyond it. Corners
    // above and below together do not count either, as the cell's middle may be visible.
    above += at.z > top;
    below += at.z < bottom;
  }
  return above == 4 || below == 4;
}

void DrawMeshCell(oGr& port, const MeshPoint* const corners[4], bool mesh, int optical) {
  ZonePoint points[4];
  FixedPoint positions[4];
  for (int k = 0; k < 4; ++k) {
    int32_t x = 0, y = 0;
    positions[k] = MeshPosition(*corners[k]);
    // The slot number stores the projection for SurfaceNormalShade.
    if (!ProjectToScreen(positions[k], x, y, kCornerSlot[k])) return;
    points[k] = {x, y};
  }
  const uint32_t word = corners[0]->word;
  const bool undefined = (word & kMeshColourUndefined) != 0;
  // Worked out before the cut polygon is projected below, while the four corners are still the
  // last ones projected.
  const RGBColour fill =
      SurfaceNormalShade(UnpackRGBColor(static_cast<int32_t>(word & kMeshColourBits)), optical);
  // A gap of 8 gives a width of 2, and small gaps give 1. Undefined cells get an outline even
  // without a mesh, as they have no fill.
  const int outline = mesh || undefined ? std::max(1, std::max(1, CurrentGraphMetrics().gap / 2) / 2) : 0;
  port.setColors(&kBlackColour, &kWhiteColour);
  std::vector<ZonePoint> cut(points, points + 4);
  if (CurrentGraphCoords().is3D) {
    cut.clear();
    for (const CubePoint& p : CutToZRange(positions)) {
      // Copying a corner carries over its other fields; only the coordinates are replaced.
      FixedPoint at = positions[0];
      at.x = ToFixed(p.x);
      at.y = ToFixed(p.y);
      at.z = ToFixed(p.z);
      int32_t x = 0, y = 0;
      if (!ProjectToScreen(at, x, y)) return;
      cut.push_back({x, y});
    }
    // Fewer than three points enclose no area, as when the whole cell lies outside the range.
    if (cut.size() < 3) return;
  }
  port.paintPolygon(static_cast<int>(cut.size()), cut.data(), undefined ? nullptr : &fill, kCopyMode,
                    outline);
}

}  // namespace zv
