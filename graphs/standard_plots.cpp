/*
 * Assembles plot records of types 'D', 'O' and 'F' as trees whose first child is the point,
 * followed by ranges and a value or field. The finished plot passes to the caller on release, and
 * parts are held by OwnedObj until the plot takes them. NewShadedSurface makes its own parts and
 * hands them to NewShadedSurfaceOf, which sets the look.
 */
#include "graphs/standard_plots.h"

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/graph_building.h"
#include "graphs/surface_cells.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// A new density plot's look: no mesh, opaque, shaded from black (at 0) to white (at 1).
void SetDensityDefaults(ObjHandle plot) {
  PlotFields& f = PlotOf(plot);
  // Slots 0 to 3 hold mesh, optical, mapping and the mapping's extra value; SurfaceColouring reads
  // slots 2 and 3 by the same numbers.
  SetChoiceByValue(f.choice[0], kMeshMenu, kNoMesh);
  SetChoiceByValue(f.choice[1], kOpticalMenu, kOpticalOpaque);
  SetChoiceByValue(f.choice[2], kColourMappingMenu, kMappingGradient);
  // The gradient blends from the plot colour to the colour in slot 3, so these two calls set its
  // ends.
  SetPlotColour(plot, 0x000000);
  SetChoiceByValue(f.choice[3], kColourMenu, 0xFFFFFF);
}

}  // namespace

ObjHandle NewMeshPlot(ObjType type, ObjHandle x, ObjHandle y, ObjHandle z) {
  OwnedObj plot(NewPlotRecord(type));
  SetChild(plot.get(), 1, VectorOfCopies(x, y));
  SetChild(plot.get(), 2, RangeOver(x, kBuiltinLeft, kBuiltinRight));
  SetChild(plot.get(), 3, RangeOver(y, kBuiltinBottom, kBuiltinTop));
  SetChild(plot.get(), 4, DupObj(z));
  // Type 'O' keeps whatever look NewPlotRecord gave it.
  if (type == 'D') SetDensityDefaults(plot.get());
  return plot.release();
}

ObjHandle NewVectorFieldPlot(ObjHandle x, ObjHandle y, ObjHandle z) {
  OwnedObj plot(NewPlotRecord('F'));
  SetChild(plot.get(), 1, VectorOfCopies(x, y));
  SetChild(plot.get(), 2, DupObj(z));
  OwnedObj across(RangeOver(x, kBuiltinLeft, kBuiltinRight));
  OwnedObj up(RangeOver(y, kBuiltinBottom, kBuiltinTop));
  // A field plot holds its ranges as one product in child 3, unlike the mesh plot, which has a
  // child for each range.
  OwnedObj ranges = BuiltFrom(NewProduct, across, up);
  SetChild(plot.get(), 3, ranges.release());
  return plot.release();
}

ObjHandle NewShadedSurface(ObjHandle x, ObjHandle y, ObjHandle z, int optical) {
  // Each part is made and held in turn until the vector or the plot takes it.
  OwnedObj point(VectorOf3Copies(x, y, z));
  OwnedObj overX(RangeOver(x, kBuiltinWest, kBuiltinEast));
  OwnedObj overY(RangeOver(y, kBuiltinSouth, kBuiltinNorth));
  OwnedObj overZ(RangeOver(z, kBuiltinBottom, kBuiltinTop));
  return NewShadedSurfaceOf(point.release(), overX.release(), overY.release(), overZ.release(),
                            optical);
}

ObjHandle NewShadedSurfaceOf(ObjHandle point, ObjHandle across, ObjHandle along, ObjHandle value, int optical) {
  // All four arguments are held before the record is made, so a failure there does not lose them.
  OwnedObj p(point), a(across), b(along), v(value);
  OwnedObj plot(NewPlotRecord('D'));
  SetChild(plot.get(), 1, p.release());
  SetChild(plot.get(), 2, a.release());
  SetChild(plot.get(), 3, b.release());
  // The colour value must be child 4, where SurfaceColouring looks for it.
  SetChild(plot.get(), 4, v.release());
  PlotFields& f = PlotOf(plot.get());
  SetChoiceByValue(f.choice[0], kMeshMenu, kWithMesh);
  SetChoiceByValue(f.choice[1], kOpticalMenu, optical);
  SetChoiceByValue(f.choice[2], kColourMappingMenu, kMappingSolid);
  SetPlotColour(plot.get(), 0xFFFFFF);
  return plot.release();
}

ObjHandle NewVectorFieldPlot3D(ObjHandle x, ObjHandle y, ObjHandle z, ObjHandle field) {
  OwnedObj plot(NewPlotRecord('F'));
  SetChild(plot.get(), 1, VectorOf3Copies(x, y, z));
  SetChild(plot.get(), 2, DupObj(field));
  OwnedObj across(RangeOver(x, kBuiltinWest, kBuiltinEast));
  OwnedObj along(RangeOver(y, kBuiltinSouth, kBuiltinNorth));
  OwnedObj up(RangeOver(z, kBuiltinBottom, kBuiltinTop));
  OwnedObj ranges = BuiltFrom(NewProduct3, across, along, up);
  SetChild(plot.get(), 3, ranges.release());
  return plot.release();
}

}  // namespace zv
