#include "graphs/equation_drops.h"

#include <string>
#include <vector>

#include "algebra/equiv.h"
#include "algebra/name_queries.h"
#include "base/alerts.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/undo_journal.h"
#include "core/variable_declarations.h"
#include "derive/encode.h"
#include "derive/graph_macro_steps.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_building.h"
#include "graphs/standard_plots.h"
#include "graphs/surface_cells.h"
#include "graphs/theory_scope.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

// Surfaces drawn straight from a vector function are lit in turn "Illuminated", "April
// Lighting", "July Lighting".
constexpr int kDropLightings = 3;
constexpr uint32_t kDropSurfaceColour = 0x000000;  // "Black"

int AxesOf(ObjHandle graph) { return TypeOf(graph) == 'Z' ? 3 : 2; }

// The entries of a matrix of one row or one column, in order; empty for anything else.
std::vector<ObjHandle> VectorEntries(ObjHandle matrix) {
  if (TypeOf(matrix) != 'm') return {};
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  if (rows != 1 && columns != 1) return {};
  std::vector<ObjHandle> entries;
  for (int i = 0; i < rows * columns; ++i) entries.push_back(ChildAt(matrix, i));
  return entries;
}

bool IsArithmetic(ObjHandle e) {
  switch (TypeOf(e)) {
    case '+':
    case '*':
    case '-':
    case '/':
    case '^':
    case '$':
    case '%':
      return true;
    default:
      return false;
  }
}

// A function whose values are vectors: f(t) = [vector] with names for arguments, or a matrix of
// wildcards = [vector]. Its parameters are the arguments or the wildcards.
struct VectorFunction {
  std::vector<ObjHandle> parameters;
  std::vector<ObjHandle> entries;
};

bool IsParameter(ObjHandle e) { return TypeOf(e) == '`' || IsVariable(e); }

bool ReadVectorFunction(ObjHandle left, ObjHandle right, VectorFunction& f) {
  f.entries = VectorEntries(right);
  if (f.entries.empty()) return false;
  if (TypeOf(left) == ';') {
    const ObjHandle arguments = ChildAt(left, 1);
    f.parameters = TypeOf(arguments) == 'm' ? VectorEntries(arguments) : std::vector{arguments};
    for (ObjHandle p : f.parameters)
      if (!IsParameter(p)) return false;
    return !f.parameters.empty();
  }
  f.parameters = VectorEntries(left);
  for (ObjHandle p : f.parameters)
    if (TypeOf(p) != '`') return false;
  return !f.parameters.empty();
}

// The parameter as a variable of the graph: a wildcard's letter declared in the graph (the
// graph is the current theory), a variable as it stands. A new record.
ObjHandle ParameterVariable(ObjHandle graph, ObjHandle parameter) {
  if (TypeOf(parameter) != '`') return DupObj(parameter);
  const std::string letter(1, static_cast<char>(WildcardPayload(parameter)[0]));
  EnsureVariable(letter.c_str(), graph);
  ReEncodeAll(CurrentRoot());
  return AxisLetter(letter.c_str());
}

int PlotsOfType(ObjHandle graph, ObjType type) {
  int count = 0;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    count += TypeOf(ChildAt(graph, i)) == type;
  return count;
}

// The vector function's plot over the graph's ranges (the graph is the current theory), in the
// colour, style or lighting that comes next there; null, with the alert shown, when its shape
// does not fit the graph.
ObjHandle VectorFunctionPlot(ObjHandle graph, const GraphContents& contents,
                             const VectorFunction& f) {
  const int axes = AxesOf(graph);
  const size_t k = f.parameters.size();
  const bool fits = static_cast<int>(f.entries.size()) == axes &&
                    (k == 1 || static_cast<int>(k) == axes || (k == 2 && axes == 3));
  if (!fits) {
    ShowAlert(kErrNoIndependent);
    return kNoObj;
  }
  std::vector<OwnedObj> names;
  for (ObjHandle p : f.parameters) names.emplace_back(ParameterVariable(graph, p));
  CurrentTheoryScope theory(graph);  // encoding the new declarations ends the one before
  OwnedObj point(axes == 3 ? VectorOf3Copies(f.entries[0], f.entries[1], f.entries[2])
                           : VectorOfCopies(f.entries[0], f.entries[1]));
  for (size_t i = 0; i < k; ++i)
    if (TypeOf(f.parameters[i]) == '`')
      point.reset(ReplaceAll(point.release(), f.parameters[i], names[i].get()));
  const bool space = axes == 3;
  if (static_cast<int>(k) == axes) {
    OwnedObj field(space ? NewVectorFieldPlot3D(names[0].get(), names[1].get(), names[2].get(),
                                                point.get())
                         : NewVectorFieldPlot(names[0].get(), names[1].get(), point.get()));
    SetPlotColour(field.get(), NextPlotColour(PlotsOfType(graph, 'F')));
    return field.release();
  }
  if (k == 1) {
    OwnedObj range(RangeOver(names[0].get(), space ? kBuiltinWest : kBuiltinLeft,
                             space ? kBuiltinEast : kBuiltinRight));
    OwnedObj curve(NewCurvePlot(point.release(), range.release()));
    StyleAsNextCurve(curve.get(), contents.curves);
    return curve.release();
  }
  const int optical = (contents.surfaces + 1) % kDropLightings + kOpticalIlluminated;
  OwnedObj across(RangeOver(names[0].get(), kBuiltinWest, kBuiltinEast));
  OwnedObj along(RangeOver(names[1].get(), kBuiltinSouth, kBuiltinNorth));
  OwnedObj value(NewQuestion());  // a solid colour takes no value
  OwnedObj surface(NewShadedSurfaceOf(point.release(), across.release(), along.release(),
                                      value.release(), optical));
  SetPlotColour(surface.get(), kDropSurfaceColour);
  return surface.release();
}

// Whether another statement of the row's container defines the same left side.
bool DefinedElsewhere(ObjHandle statement, ObjHandle left) {
  const ObjHandle container = ParentOf(statement);
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    const ObjHandle other = ChildAt(container, i);
    if (other == statement || !IsStatement(other) || ChildCount(other) == 0) continue;
    const ObjHandle relation = ChildAt(other, 0);
    if (TypeOf(relation) == '=' && ExprEqual(ChildAt(relation, 0), left)) return true;
  }
  return false;
}

// y = ... becomes y_n = ... on the row itself, journalled as the start of the drop's undo step.
void RenameLeftSide(ObjHandle equation) {
  const int index = TakeMacroNameIndex(1);
  UndoReset();
  UndoSave(equation, 0);
  const ObjHandle left = ChildAt(equation, 0);
  OwnedObj base(DupObj(left)), subscript(NewInt(index));
  OwnedObj name = BuiltFrom(NewSubscript, base, subscript);
  ReplaceInParent(left, name.release());
  ReEncodeAll(CurrentRoot());
}

}  // namespace

int GraphKindForDrop(ObjHandle graph) {
  if (ContentsOf(graph).scatters > 0) return kActionAddScatter;
  return TypeOf(graph) == 'Z' ? kActionAddSurface : kActionAddCurve;
}

void DropEquationIntoGraph(ObjHandle graph) {
  ReEncodeIfDirty();
  const ObjHandle statement = SelectedEquation();
  if (!statement) return;
  const ObjHandle equation = ChildAt(statement, 0);
  const ObjHandle left = ChildAt(equation, 0), right = ChildAt(equation, 1);
  VectorFunction f;
  if (ReadVectorFunction(left, right, f))
    return AddBuiltPlot(graph, [&](const GraphContents& contents) {
      return VectorFunctionPlot(graph, contents, f);
    });
  if (TypeOf(right) == 'm' && IsVariable(left)) {
    if (!FindOtherVariable(right, kNoObj, kNoObj, kClassMatrix, false))
      return AddDroppedEquation(graph, kActionAddScatter, false);
    if (static_cast<int>(VectorEntries(right).size()) == AxesOf(graph))
      return AddDroppedEquation(graph, kActionAddVectorField, false);
  }
  if (IsArithmetic(left)) return AddDroppedEquation(graph, kActionAddImplicit, false);
  const bool renamed = IsVariable(left) && DefinedElsewhere(statement, left);
  if (renamed) RenameLeftSide(equation);
  const ObjHandle defined = ChildAt(equation, 0);
  const ObjHandle first = FindOtherVariable(right, defined, kNoObj, kClassScalar, false);
  const bool twoVariables = first && FindOtherVariable(right, defined, first, kClassScalar, false);
  int action = GraphKindForDrop(graph);
  if (renamed)
    action = !twoVariables          ? kActionAddCurve
             : TypeOf(graph) == 'Z' ? kActionAddSurface
                                    : kActionAddContour;
  else if (action == kActionAddCurve && twoVariables)
    action = kActionAddContour;  // a curve of a right side in two variables would draw nothing
  AddDroppedEquation(graph, action, renamed);
}

}  // namespace zv
