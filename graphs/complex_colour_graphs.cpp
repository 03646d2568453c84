/*
 * Builds the 3D graph of a complex function from four variables. A callback fills the new graph
 * with the assumption that ties z to its two parts, then the surface plot, then the floor grid
 * lines; the automatic range is chosen after that. Each expression is built under an owner and
 * released only when its parent or the graph takes it.
 */
#include "graphs/complex_colour_graphs.h"

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/name_binding.h"
#include "core/owned_obj.h"
#include "core/statement_record.h"
#include "derive/working_statements.h"
#include "graphs/auto_range.h"
#include "graphs/graph_building.h"
#include "graphs/grid_line_plots.h"
#include "graphs/polar_parametric_graphs.h"
#include "graphs/surface_cells.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// Declares real and imaginary in the graph (unless bound already) and appends the definition
// z = real + imaginary i.
void AddComplexAssumption(ObjHandle graph, ObjHandle z, ObjHandle real, ObjHandle imaginary) {
  for (ObjHandle part : {imaginary, real})
    if (TypeOf(part) != 'v') NewDeclarationByName(NameText(part), kKindVariable, graph);
  // The parts are made first and held until the equation takes them.
  OwnedObj imaginaryPart(DupObj(imaginary)), unit(NameForBuiltin(kBuiltinI)),
      realPart(DupObj(real)), name(DupObj(z));
  OwnedObj imaginaryTerm = BuiltFrom(NewProduct, imaginaryPart, unit);
  OwnedObj sum = BuiltFrom(NewSum, realPart, imaginaryTerm);
  OwnedObj equation = BuiltFrom(NewEquation, name, sum);
  OwnedObj assumption(NewAssumption(equation.release()));
  // The flag is set while the assumption is still owned here, since release() on the next line
  // gives up the pointer.
  SetDefinitionFlag(assumption.get(), true);
  AppendProp(assumption.release(), graph);
}

}  // namespace

ObjHandle MakeComplexColourGraph(ObjHandle anchor, const GraphVariables& v) {
  ObjHandle real = v.rows[0].get(), imaginary = v.rows[1].get(), w = v.rows[2].get(), z = v.rows[3].get();
  // The lambda captures the local handles by reference, so it may run only while this function is
  // active.
  ObjHandle graph = MakeGraph3D(anchor, real, imaginary, w, [&](ObjHandle g) {
    AddComplexAssumption(g, z, real, imaginary);
    OwnedObj plot(NewPlotRecord('D'));
    OwnedObj across(DupObj(real)), up(DupObj(imaginary)), size(DupObj(w));
    // The height uses |w|, which loses the phase, so child 4 below keeps w itself for the colour.
    // For w = 3 + 4i the surface stands at 5 and the hue comes from the phase, about 0.93 radians.
    SetChild(plot.get(), 1, Vector3(across.release(), up.release(), NewAbs(size.release())));
    SetChild(plot.get(), 2, RangeOver(real, kBuiltinWest, kBuiltinEast));
    SetChild(plot.get(), 3, RangeOver(imaginary, kBuiltinSouth, kBuiltinNorth));
    SetChild(plot.get(), 4, DupObj(w));
    PlotFields& f = PlotOf(plot.get());
    SetChoiceByValue(f.choice[1], kOpticalMenu, kOpticalOpaque);
    SetChoiceByValue(f.choice[2], kColourMappingMenu, kMappingComplex);
    AppendProp(plot.release(), g);
    AddFloorGridLines(g, real, imaginary);
  });
  AutoRangeGraph(graph);
  return graph;
}

}  // namespace zv
