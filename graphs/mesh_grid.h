// The grid of points contour and density plots evaluate: (2^n + 1) x (2^n + 1) points for the
// graph's resolution exponent n, kept in the plot's data slot. A point's word holds its flags in
// bits 28-31 and its colour (or, for a contour plot, its 16-bit level code) below; x, y and z its
// position. The two range variables run along the rows and the columns; every point of a grid is
// evaluated once per computation.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph_records.h"
#include "core/objects.h"
#include "graphs/graph_coords.h"
#include "numeric/name_bindings.h"

namespace zv {

// Mesh point flags, in the point's word.
constexpr uint32_t kMeshPointComputed = 0x10000000u;
constexpr uint32_t kMeshColourComputed = 0x20000000u;
constexpr uint32_t kMeshColourUndefined = 0x40000000u;
constexpr uint32_t kMeshPointInvalid = 0x80000000u;
constexpr uint32_t kMeshColourBits = 0x00FFFFFFu;

// Clears the computed bits of every point and moves it off the graph.
void ClearMeshGrid(ObjHandle grid);
// The plot's grid for the resolution exponent: the one it holds when that has the size, else a
// new cleared grid stored in the plot.
ObjHandle PlotMeshGrid(ObjHandle plot, int resolution);

// Points of one grid row evaluated together: their columns, and the value the column variable
// takes at each.
struct MeshRun {
  std::vector<int> columns;
  std::vector<double> at;
};

// The variables of two ranges "v = a...b" bound to the values of a grid of rows x columns: row i
// of the first range, column j of the second (fractions allowed). Both are unbound at the end.
class MeshVariables {
 public:
  MeshVariables(ObjHandle range1, ObjHandle range2, int rows, int columns);
  MeshVariables(const MeshVariables&) = delete;
  MeshVariables& operator=(const MeshVariables&) = delete;
  void BindRow(double i) { slot1_.SetReal(start1_ + i * step1_); }
  void BindColumn(double j) { slot2_.SetReal(start2_ + j * step2_); }
  // The columns first..last of a row whose points lack `flag`, each with the column value at the
  // fractional column index(j) (the value BindColumn(index(j)) binds); when there are any, the
  // row variable is bound at the fractional row `i`. False when there are none.
  template <class Index>
  bool PendingRun(const MeshPoint* row, int first, int last, uint32_t flag, double i, Index index, MeshRun& run) {
    run.columns.clear();
    run.at.clear();
    for (int j = first; j <= last; ++j) {
      if ((row[j].word & flag) != 0) continue;
      run.columns.push_back(j);
      run.at.push_back(start2_ + index(j) * step2_);
    }
    if (run.columns.empty()) return false;
    BindRow(i);
    return true;
  }
  // The column variable, for evaluating along a run.
  NameSlot& columnSlot() { return slot2_; }

 private:
  NameSlot slot1_, slot2_;
  NameBindingScope binding1_, binding2_;
  double start1_ = 0, step1_ = 0, start2_ = 0, step2_ = 0;
};

class PointEvaluator;
// Stores the positions `position` gives the run's points of `row` (the row variable bound).
void PlaceMeshRun(PointEvaluator& position, MeshVariables& variables, MeshPoint* row, const MeshRun& run);

// The position of a grid point as a fixed point, and back.
void StoreMeshPosition(MeshPoint& point, const FixedPoint& position);
FixedPoint MeshPosition(const MeshPoint& point);

}  // namespace zv
