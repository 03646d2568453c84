// The cells of a surface plot's mesh, shared by the 2D density pass and the 3D renderer: the
// colour of a mesh point from the plot's value expression and colour mapping, and the drawing of
// one quadrilateral cell, shaded in 3D by the direction it faces.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/graph_records.h"
#include "core/objects.h"
#include "ports/colours.h"

namespace zv {

class CompiledExpr;
class MeshVariables;
class oGr;
struct MeshRun;

// "Mesh" values.
constexpr int kNoMesh = 1;
constexpr int kWithMesh = 2;

// "Optical" values: shading starts at "Illuminated".
constexpr int kOpticalOpaque = 3;
constexpr int kOpticalIlluminated = 4;
constexpr int kOpticalApril = 5;
constexpr int kOpticalJuly = 6;

// The value child and what the plot's mapping makes of its values.
class SurfaceColouring {
 public:
  explicit SurfaceColouring(ObjHandle plot);
  ~SurfaceColouring();
  SurfaceColouring(const SurfaceColouring&) = delete;
  SurfaceColouring& operator=(const SurfaceColouring&) = delete;
  // Sets the colours of the run's points of `row` (the row variable bound) from the values there.
  void ColourRun(MeshVariables& variables, MeshPoint* row, const MeshRun& run);

 private:
  double Normalised(double v) const { return ranged_ ? (v - low_) / (high_ - low_) : v; }
  // The expressions the mapping reads (null where it reads none).
  std::array<CompiledExpr*, 3> Inputs() const;
  // The colour of the inputs' values (NaN where an input failed or is missing); a complex value
  // comes as its real and imaginary parts.
  void SetColour(MeshPoint& p, const double (&inputs)[3]) const;

  const PlotFields& fields_;
  int mapping_ = kMappingSolid;
  std::unique_ptr<CompiledExpr> value_, components_[3];
  ObjHandle complexValue_;  // "Complex": the value, calculated whole
  bool ranged_ = false;
  double low_ = 0, high_ = 1;
  RGBColour first_, second_;
  std::vector<double> values_[3];
};

// The colour scaled by the light falling on the cell whose four corners were projected last
// (3D only; "Opaque" and 2D graphs leave it as it is).
RGBColour SurfaceNormalShade(const RGBColour& colour, int optical);

// Draws the cell with corners (i, j), (i, j-1), (i-1, j-1), (i-1, j), in the first corner's
// colour (a frame only when that is undefined), with the mesh lines when `mesh`; nothing when a
// corner cannot be placed.
void DrawMeshCell(oGr& port, const MeshPoint* const corners[4], bool mesh, int optical);
// In a 3D graph: whether the cell lies wholly above the top or below the bottom of the graph's
// z range, where nothing of it is drawn.
bool CellBeyondZRange(const MeshPoint* const corners[4]);

}  // namespace zv
