// Which variables of a new graph stand on its axes and parameters: what each kind needs, the rows
// it names them by (letters, dependent by default), and the Graph Variables question that
// confirms them when the selected equations do not tell.
#pragma once

#include <vector>

#include "base/host.h"
#include "core/owned_obj.h"
#include "graphs/graph_kinds.h"

namespace zv {

// An implicit graph (or plot) needs an equation and none is selected.
constexpr int kErrNoImplicitEquation = 835;

// The statements of the selection that are equations, in order, each once.
std::vector<ObjHandle> SelectedEquations();

// How many variables a new graph of the kind needs: on its axes, independent, dependent, and the
// parameters beyond the axes (independent + dependent - axes, at least 0).
struct GraphVariableNeeds {
  int axes = 0, independent = 0, dependent = 0, parameters = 0;
  int Rows() const { return axes + parameters; }
};
GraphVariableNeeds CountGraphVariables(GraphKind kind);

// The kind's rows: the letter each is known by (in the notebook's character set) and whether it
// is dependent by default; rows past the kind's own letters take x, y, z.
struct AxisLetters {
  char letters[kMaxGraphVarRows] = {};
  bool dependent[kMaxGraphVarRows] = {};
};
AxisLetters SelectAxisLetters(GraphKind kind);

// Brings the number of checked rows to `needed` (kept within 0 to rows): the rows from the one
// after `toggled` on, cyclically, are checked while too few are and cleared while too many are,
// so that the toggled row gives way last.
void BalanceGraphVarChecks(bool checks[], int rows, int toggled, int needed);

// The variables a graph stands on, row by row (axis rows first): each row's variable and whether
// it is dependent.
struct GraphVariables {
  std::vector<OwnedObj> rows;
  std::vector<bool> dependent;
  // The variable of the first independent row, or null.
  ObjHandle FirstIndependent() const;
};

// Asks the user which declared variable each row of a new graph of the kind stands for, showing
// `preview`; proposed[i] (may be null) is preselected in row i. False on Cancel. On OK every row
// has a variable: the declared name chosen, or a fresh name for the list's first entry. Raises 687
// when the notebook declares no names.
bool AssignGraphVariables(GraphKind kind, ObjHandle preview, const std::vector<ObjHandle>& proposed,
                          GraphVariables& chosen);

// The variables of a new graph of the kind from the selected equations (each switched on as a
// working statement): the first variable of each left side is dependent, the first two others of
// its right side independent (of an implicit graph, the first two of the whole equation, which is
// not switched on). They go on the kind's rows (for a curve x, then y; a polar curve r, then the
// angle; a parametric curve x, y, then t; a mesh x, y, then the value). AssignGraphVariables asks
// unless the kind needs at most one dependent and one independent variable and the selection
// names exactly those (a kind of two independent or two dependent variables always asks), or when
// a row stays empty. False when the user cancels; 835 for an implicit graph without an equation.
// anchor receives the last selected equation (null for none).
bool ChooseGraphVariables(GraphKind kind, GraphVariables& chosen, ObjHandle& anchor);

}  // namespace zv
