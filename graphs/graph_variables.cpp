#include "graphs/graph_variables.h"

#include <algorithm>
#include <cstring>

#include "algebra/equiv.h"
#include "algebra/name_list.h"
#include "algebra/name_queries.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "derive/encode.h"
#include "graphs/working_switch.h"

namespace zv {
namespace {

constexpr char kTheta = static_cast<char>(0xCF);
constexpr char kPhi = static_cast<char>(0xC6);

// The letters and default dependent rows of the kinds that name their own.
struct KindLetters {
  GraphKind kind;
  const char* letters;
  const char* dependent;
};
constexpr char kPolarLetters[] = {'r', kTheta, '\0'};
constexpr char kPolarScatterLetters[] = {'r', kTheta, 'n', '\0'};
constexpr char kSphericalLetters[] = {'r', kTheta, kPhi, '\0'};
constexpr char kCylindricalLetters[] = {'r', kTheta, 'z', '\0'};
constexpr KindLetters kKindLetters[] = {
    {kKindPolarCurve, kPolarLetters, "10"}, {kKindPolarScatter, kPolarScatterLetters, "110"},
    {kKindParametric, "xytr", "1101"},      {kKindSpaceCurve, "xyztr", "11101"},
    {kKindDensity, "xyD", "001"},           {kKindContour, "xyA", "001"},
    {kKindVectorField, "xyF", "001"},       {kKindSpherical, kSphericalLetters, "100"},
    {kKindCylindrical, kCylindricalLetters, "100"}, {kKindVectorField3D, "xyzF", "0001"},
    {kKindComplexColour, "RIyx", "0011"},
};

// Kinds whose rows the user may make dependent or not: a curve over either axis, a polar curve
// of either coordinate, a surface in spherical or cylindrical coordinates.
bool RolesEditable(GraphKind kind) {
  return kind == kKindCurve || kind == kKindSemiLogX || kind == kKindSemiLog ||
         kind == kKindLogLog || kind == kKindPolarCurve || kind == kKindSpherical ||
         kind == kKindCylindrical;
}

// The names of the two axes a complex function's argument is drawn over.
constexpr const char* kComplexPartNames[] = {"real", "imaginary"};


// Where each row's variable comes from in what the equations name: the dependent ('d') or
// independent ('i') variable of that rank.
struct RowSource {
  char set;
  int rank;
};
struct KindRows {
  GraphKind kind;
  RowSource rows[4];
};
constexpr KindRows kKindRows[] = {
    {kKindCurve, {{'i', 0}, {'d', 0}}},
    {kKindSemiLog, {{'i', 0}, {'d', 0}}},
    {kKindSemiLogX, {{'i', 0}, {'d', 0}}},
    {kKindLogLog, {{'i', 0}, {'d', 0}}},
    {kKindPolarCurve, {{'d', 0}, {'i', 0}}},
    {kKindParametric, {{'d', 0}, {'d', 1}, {'i', 0}}},
    {kKindDensity, {{'i', 0}, {'i', 1}, {'d', 0}}},
    {kKindContour, {{'i', 0}, {'i', 1}, {'d', 0}}},
    {kKindVectorField, {{'i', 0}, {'i', 1}, {'d', 0}}},
    {kKindSurface, {{'i', 0}, {'i', 1}, {'d', 0}}},
    {kKindSpherical, {{'d', 0}, {'i', 0}, {'i', 1}}},
    {kKindCylindrical, {{'d', 0}, {'i', 0}, {'i', 1}}},
    {kKindVectorField3D, {{'i', 0}, {'i', 1}, {'i', 2}, {'d', 0}}},
    // The function's value, then its argument (both dependent) over the real and imaginary axes.
    {kKindComplexColour, {{'i', 0}, {'i', 1}, {'d', 0}, {'d', 1}}},
    {kKindImplicit, {{'i', 0}, {'i', 1}}},
};

bool Holds(const std::vector<ObjHandle>& set, ObjHandle v) {
  for (ObjHandle w : set)
    if (ExprEqual(w, v)) return true;
  return false;
}

void AddTo(std::vector<ObjHandle>& set, ObjHandle v) {
  if (v && !Holds(set, v)) set.push_back(v);
}

// The variables the equations name, by role: an implicit graph's two independent variables are
// the first two of its whole equation, the others' are those of the right side other than the
// dependent one; three when `wanted` asks for them (the third may not be the left side's, which
// the first two skip).
void CollectVarsFromSelection(GraphKind kind, const std::vector<ObjHandle>& equations, int wanted,
                              std::vector<ObjHandle>& dependent,
                              std::vector<ObjHandle>& independent) {
  const bool implicit = kind == kKindImplicit;
  for (ObjHandle statement : equations) {
    ObjHandle equation = ChildAt(statement, 0);
    // The left side's variable may be a vector (a field's direction, a complex function's value).
    ObjHandle d = FindOtherVariable(ChildAt(equation, 0), kNoObj, kNoObj, kClassMatrix, false);
    AddTo(dependent, d);
    ObjHandle searched = implicit ? equation : ChildAt(equation, 1);
    ObjHandle excluded = implicit ? kNoObj : d;
    ObjHandle first = FindOtherVariable(searched, excluded, kNoObj, kClassScalar, false);
    ObjHandle second =
        first ? FindOtherVariable(searched, excluded, first, kClassScalar, false) : kNoObj;
    ObjHandle third =
        second && wanted > 2 ? FindOtherVariable(searched, first, second, kClassScalar, false) : kNoObj;
    for (ObjHandle i : {first, second, third})
      if (i && (implicit || !Holds(dependent, i))) AddTo(independent, i);
  }
}

// The declared name spelt as the row's letter, as a bound variable; null when there is none.
ObjHandle DeclaredLetter(char letter) {
  const char text[] = {letter, '\0'};
  ObjHandle theory = CurrentTheory() ? CurrentTheory() : CurrentRoot();
  ObjHandle declaration = theory ? FindDeclByName(theory, text) : kNoObj;
  return declaration ? NewBoundVar(declaration) : kNoObj;
}

}  // namespace

std::vector<ObjHandle> SelectedEquations() {
  std::vector<ObjHandle> found;
  Selection* selection = CurrentSelection();
  for (int i = 0; selection != nullptr && selection->entries[i].obj; ++i) {
    ObjHandle prop = OwningProp(selection->entries[i].obj);
    if (prop && IsStatement(prop) && TypeOf(ChildAt(prop, 0)) == '=' &&
        (found.empty() || found.back() != prop))
      found.push_back(prop);
  }
  return found;
}

GraphVariableNeeds CountGraphVariables(GraphKind kind) {
  GraphVariableNeeds needs;
  needs.axes = IsKind3D(kind) ? 3 : 2;
  const GraphKind roles = kind & kKindVariableClass;
  if (roles == kKindTwoIndependents) {
    needs.independent = 2;
    needs.dependent = 1;
  } else if (roles == kKindData) {
    needs.independent = 1;
    needs.dependent = needs.axes;
  } else if (kind == kKindParametric || kind == kKindSpaceCurve) {
    needs.independent = 1;
    needs.dependent = kind == kKindParametric ? 2 : 3;
  } else if (kind == kKindVectorField3D) {
    needs.independent = 3;
    needs.dependent = 1;
  } else if (kind == kKindComplexColour) {
    needs.independent = 2;
    needs.dependent = 2;
  } else if (kind == kKindImplicit) {
    needs.independent = 2;
  } else {
    needs.independent = 1;
    needs.dependent = 1;
  }
  needs.parameters = std::max(0, needs.independent + needs.dependent - needs.axes);
  return needs;
}

AxisLetters SelectAxisLetters(GraphKind kind) {
  AxisLetters rows;
  for (const KindLetters& k : kKindLetters) {
    if (k.kind != kind) continue;
    for (size_t i = 0; k.letters[i] != '\0'; ++i) {
      rows.letters[i] = k.letters[i];
      rows.dependent[i] = k.dependent[i] == '1';
    }
    return rows;
  }
  // Data kinds plot points numbered by n.
  if ((kind & kKindVariableClass) == kKindData) {
    const char* data = IsKind3D(kind) ? "xyzn" : "xyn";
    for (size_t i = 0; data[i] != '\0'; ++i) {
      rows.letters[i] = data[i];
      rows.dependent[i] = data[i + 1] != '\0';
    }
    return rows;
  }
  const int independent = CountGraphVariables(kind).independent;
  for (int i = 0; i < 3; ++i) {
    rows.letters[i] = static_cast<char>('x' + i);
    rows.dependent[i] = i >= independent;
  }
  return rows;
}

void BalanceGraphVarChecks(bool checks[], int rows, int toggled, int needed) {
  if (rows <= 0) return;
  needed = std::clamp(needed, 0, rows);
  int count = static_cast<int>(std::count(checks, checks + rows, true));
  int a = ((toggled % rows) + rows) % rows;
  while (count != needed) {
    const int next = (a + 1) % rows;
    if (count < needed && !checks[next]) {
      checks[next] = true;
      ++count;
    }
    a = next;
    if (count > needed && checks[a]) {
      checks[a] = false;
      --count;
    }
  }
}

ObjHandle GraphVariables::FirstIndependent() const {
  for (size_t i = 0; i < rows.size(); ++i)
    if (!dependent[i]) return rows[i].get();
  return kNoObj;
}

bool AssignGraphVariables(GraphKind kind, ObjHandle preview, const std::vector<ObjHandle>& proposed,
                          GraphVariables& chosen) {
  const GraphVariableNeeds needs = CountGraphVariables(kind);
  const AxisLetters letters = SelectAxisLetters(kind);
  const int n = needs.Rows();
  if (n > kMaxGraphVarRows) AssertionFailure("too many");
  NameListScope nameList;
  // A vector field's row names the field itself, a matrix.
  const bool field = kind == kKindVectorField || kind == kKindVectorField3D;
  BuildNameList(false, false, field, true);
  GraphVariablesRequest request{};
  request.rows = n;
  request.dependentNeeded = needs.dependent;
  request.rolesEditable = RolesEditable(kind);
  for (int i = 0; i < n; ++i) {
    GraphVarRow& row = request.varRows[i];
    row.letter = letters.letters[i];
    row.axis = i < needs.axes;
    const size_t at = static_cast<size_t>(i);
    ObjHandle variable = at < proposed.size() ? proposed[at] : kNoObj;
    OwnedObj byLetter(variable ? kNoObj : DeclaredLetter(row.letter));
    row.selectedIndex = std::max(0, FindNameListRow(variable ? variable : byLetter.get()));
    row.isDependent = letters.dependent[i];
  }
  SetDialogPreviewExpr(preview);
  const bool confirmed = CurrentHost().RunGraphVariablesDialog(request);
  SetDialogPreviewExpr(kNoObj);
  if (!confirmed) return false;
  chosen.rows.clear();
  chosen.dependent.clear();
  for (int i = 0; i < n; ++i) {
    const GraphVarRow& row = request.varRows[i];
    ObjHandle name = row.selectedIndex > 0 ? NameListItem(row.selectedIndex) : kNoObj;
    if (!name && kind == kKindComplexColour && i < 2) name = NewName(kComplexPartNames[i]);
    chosen.rows.emplace_back(name ? name : NewFreshName('v'));
    chosen.dependent.push_back(row.isDependent);
  }
  return true;
}

namespace {

// Whether the selection settles a role without asking: the role needs no variable, or needs one
// and the selection names exactly one.
bool Settled(int needed, size_t found) { return needed == 0 || (needed == 1 && found == 1); }

}  // namespace

bool ChooseGraphVariables(GraphKind kind, GraphVariables& chosen, ObjHandle& anchor) {
  ReEncodeIfDirty();
  const std::vector<ObjHandle> equations = SelectedEquations();
  // An implicit graph's equation is a condition, not a definition.
  if (kind != kKindImplicit)
    for (ObjHandle statement : equations) SwitchOnForGraph(statement);
  anchor = equations.empty() ? kNoObj : equations.back();
  if (kind == kKindImplicit && !anchor) Fail(kErrNoImplicitEquation);
  const GraphVariableNeeds needs = CountGraphVariables(kind);
  std::vector<ObjHandle> dependent, independent;
  CollectVarsFromSelection(kind, equations, needs.independent, dependent, independent);
  // A complex function w = f(z) is drawn over the real and imaginary parts of its argument.
  OwnedObj complexParts[2];
  if (kind == kKindComplexColour) {
    for (ObjHandle v : independent) AddTo(dependent, v);
    independent.clear();
    for (int k = 0; k < 2; ++k) {
      complexParts[k].reset(NewName(kComplexPartNames[k]));
      independent.push_back(complexParts[k].get());
    }
  }
  const KindRows* kindRows = nullptr;
  for (const KindRows& k : kKindRows)
    if (k.kind == kind) kindRows = &k;
  if (kindRows == nullptr) AssertionFailure("ChooseGraphVariables");
  const int n = needs.Rows();
  const AxisLetters letters = SelectAxisLetters(kind);
  std::vector<ObjHandle> proposed;
  bool complete = Settled(needs.dependent, dependent.size()) &&
                  Settled(needs.independent, independent.size());
  for (int i = 0; i < n; ++i) {
    const RowSource& source = kindRows->rows[i];
    const std::vector<ObjHandle>& set = source.set == 'd' ? dependent : independent;
    const size_t rank = static_cast<size_t>(source.rank);
    proposed.push_back(rank < set.size() ? set[rank] : kNoObj);
    complete = complete && proposed.back();
  }
  if (!complete) {
    ObjHandle preview = anchor ? ChildAt(anchor, 0) : kNoObj;
    return AssignGraphVariables(kind, preview, proposed, chosen);
  }
  chosen.rows.clear();
  chosen.dependent.clear();
  for (int i = 0; i < n; ++i) {
    chosen.rows.emplace_back(DupObj(proposed[static_cast<size_t>(i)]));
    chosen.dependent.push_back(letters.dependent[i]);
  }
  return true;
}

}  // namespace zv
