#include "graphs/density_plots.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/graph_records.h"
#include "graphs/colour_by_value.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_metrics.h"
#include "graphs/mesh_grid.h"
#include "graphs/point_evaluator.h"
#include "numeric/calc.h"
#include "numeric/compiled_eval.h"
#include "ports/port.h"

namespace zv {
namespace {

constexpr int kWithMesh = 2;
constexpr double kOffCentre = 0.0001;

// The value child and what the plot's mapping makes of its values.
class PointColouring {
 public:
  explicit PointColouring(ObjHandle plot) : fields_(PlotOf(plot)) {
    const ValueWithSpan v = SplitValueSpan(ChildAt(plot, 4));
    ObjHandle value = v.value;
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
    }
    first_ = UnpackRGBColor(static_cast<int32_t>(fields_.colour.value));
    second_ = UnpackRGBColor(fields_.choice[3].value);
  }

  // Sets the point's colour from the values at the current bindings.
  void Colour(MeshPoint& p) {
    if ((p.word & kMeshColourComputed) != 0) return;
    p.word &= ~(kMeshColourUndefined | kMeshColourBits);
    RGBColour colour = first_;
    bool defined = true;
    switch (mapping_) {
      case kMappingSolid: break;
      case kMappingGradient:
      case kMappingCustom: {
        const double v = Normalised(RealOrNaN(*value_));
        defined = !std::isnan(v);
        colour = mapping_ == kMappingGradient ? BlendColours(v, first_, second_)
                                              : SchemeColour(v, fields_.choice[3].value - 1);
        break;
      }
      case kMappingDirect: {
        double c[3];
        for (int k = 0; k < 3; ++k) {
          c[k] = components_[k] ? Normalised(RealOrNaN(*components_[k])) : std::nan("");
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

 private:
  double Normalised(double v) const { return ranged_ ? (v - low_) / (high_ - low_) : v; }

  const PlotFields& fields_;
  int mapping_ = kMappingSolid;
  std::unique_ptr<CompiledExpr> value_, components_[3];
  bool ranged_ = false;
  double low_ = 0, high_ = 1;
  RGBColour first_, second_;
};

void DrawMeshCell(oGr& port, const MeshPoint* corners[4], bool mesh) {
  ZonePoint points[4];
  for (int k = 0; k < 4; ++k) {
    int32_t x = 0, y = 0;
    if (!ProjectToScreen(MeshPosition(*corners[k]), x, y)) return;
    points[k] = {x, y};
  }
  const uint32_t word = corners[0]->word;
  const bool undefined = (word & kMeshColourUndefined) != 0;
  const RGBColour fill = UnpackRGBColor(static_cast<int32_t>(word & kMeshColourBits));
  const int outline = mesh || undefined ? std::max(1, std::max(1, CurrentGraphMetrics().gap / 2) / 2) : 0;
  port.setColors(&kBlackColour, &kWhiteColour);
  port.paintPolygon(4, points, undefined ? nullptr : &fill, kCopyMode, outline);
}

}  // namespace

void DrawSurfacePlot(oGr& port, ObjHandle plot) {
  ObjHandle grid = PlotMeshGrid(plot, GetGraphResolution(plot));
  const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;
  MeshPoint* points = MeshPointsOf(grid);
  const bool mesh = PlotOf(plot).choice[0].value == kWithMesh;
  MeshVariables variables(ChildAt(plot, 2), ChildAt(plot, 3), rows, columns);
  PointEvaluator position(ChildAt(plot, 1));
  PointColouring colouring(plot);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      PollInterrupt();
      MeshPoint& p = points[i * columns + j];
      if ((p.word & kMeshColourComputed) == 0) {
        variables.BindRow(i + kOffCentre - 0.5);
        variables.BindColumn(j + kOffCentre - 0.5);
        colouring.Colour(p);
      }
      if ((p.word & kMeshPointComputed) == 0) {
        variables.BindRow(i + kOffCentre);
        variables.BindColumn(j + kOffCentre);
        StoreMeshPosition(p, position.Evaluate());
      }
      if (i >= 1 && j >= 1) {
        const MeshPoint* corners[4] = {&p, &points[i * columns + j - 1], &points[(i - 1) * columns + j - 1],
                                       &points[(i - 1) * columns + j]};
        DrawMeshCell(port, corners, mesh);
      }
    }
  }
}

}  // namespace zv
