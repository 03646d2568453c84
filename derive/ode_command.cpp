/*
 * Turns the selected equations into an OdeRun, asks for the range, method and initial values, then
 * integrates into tables placed in the notebook. Reading and asking come first, so a refused
 * selection or a cancelled dialog leaves the notebook without new tables. Table making and
 * integration run guarded, because names and theory must be released before the tables are either
 * finished or removed. The equation records and the range outlive one run, which lets the dialogs
 * offer the previous entries again.
 */
#include "derive/ode_command.h"

#include <charconv>
#include <cstring>
#include <span>
#include <utility>

#include "base/errors.h"
#include "base/host.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/number_text.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "core/change_report.h"
#include "derive/conclusions.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/ode_solver.h"
#include "numeric/range_fields.h"

namespace zv {
namespace {

// The span views the shared vector of OdeEquations(), so that vector must not be resized while a
// run is in use.
struct OdeRun {
  ObjHandle independent;
  std::span<OdeEquation> equations;
  OdeMethod method = kOdeRungeKutta;
};

// d times a variable that is not a function.
ObjHandle DifferentialOf(ObjHandle product) {
  if (TypeOf(product) != '*' || ChildCount(product) != 2 || !IsDifferentialName(ChildAt(product, 0)))
    return kNoObj;
  ObjHandle y = ChildAt(product, 1);
  return y && IsVariable(y) && DeclaredClass(y) < kClassFunction ? y : kNoObj;
}

// Reads dy/dt or pd(t) y on the left of one equation.
void ReadLeftSide(ObjHandle lhs, OdeEquation& equation, ObjHandle& independent) {
  if (TypeOf(lhs) == '*' && ChildCount(lhs) == 2) {
    ObjHandle op = ChildAt(lhs, 0);
    if (!op || TypeOf(op) != 'p') FailWithObj(kErrOdeBadLeftSide, lhs);
    ObjHandle t = ChildAt(op, 0);
    if (!t || !IsVariable(t)) FailWithObj(kErrBadPartialDerivative, op);
    independent = t;
    ObjHandle y = ChildAt(lhs, 1);
    if (!y || !IsVariable(y)) FailWithObj(kErrOdeBadLeftSide, lhs);
    equation.dependent = y;
    return;
  }
  // dy/dt is a quotient of two products, d*y over d*t; each half is read separately so the error
  // points at the half that failed.
  if (TypeOf(lhs) != '/') FailWithObj(kErrOdeBadLeftSide, lhs);
  ObjHandle y = DifferentialOf(ChildAt(lhs, 0));
  if (!y) FailWithObj(kErrOdeBadLeftSide, ChildAt(lhs, 0));
  equation.dependent = y;
  ObjHandle t = DifferentialOf(ChildAt(lhs, 1));
  if (!t) FailWithObj(kErrOdeBadLeftSide, ChildAt(lhs, 1));
  independent = t;
}

OdeRun CollectOdeEquations() {
  ReEncodeIfDirty();
  Selection* selection = CurrentSelection();
  size_t n = selection ? static_cast<size_t>(SelectionCount(*selection)) : 0;
  for (size_t i = 0; i < n; ++i) {
    char type = TypeOf(GetSelProp(selection->entries[i]));
    if (type != 'A' && type != 'C') Fail(kErrOdeNotEquations);
  }
  if (n == 0) Fail(kErrOdeNoSelection);
  std::vector<OdeEquation>& all = OdeEquations();
  // Grows but does not shrink here: after a run of three equations, a run of two reuses the first
  // two entries and their remembered initial values. The span is taken after this, since resizing
  // may move the entries.
  if (all.size() < n) all.resize(n, OdeEquation{});
  OdeRun run;
  run.equations = std::span<OdeEquation>(all.data(), n);
  for (size_t i = 0; i < n; ++i) {
    OdeEquation& equation = run.equations[i];
    equation.statement = GetSelProp(selection->entries[i]);
    // Drops the handle left by an earlier run; otherwise a failure before this equation gets its
    // table would make RemoveOdeTables delete the old one.
    equation.table = kNoObj;
    ObjHandle e = ExpressionOf(equation.statement);
    if (!e || TypeOf(e) != '=') FailWithObj(kErrOdeNotEquations, e ? e : equation.statement);
    ReadLeftSide(ChildAt(e, 0), equation, run.independent);
    equation.rightSide = ChildAt(e, 1);
  }
  return run;
}

// The whole number at the start of the text; 726 when there is none fit for a table (fewer
// than 1 point or more than the table limit).
int32_t ReadPointCount(const char* text) {
  while (*text == ' ') ++text;
  // Stays 0 when the text starts with no digits, and 0 points is then refused. Text after the
  // digits is ignored, so "12abc" gives 12.
  int64_t points = 0;
  auto error = std::from_chars(text, text + std::strlen(text), points).ec;
  if (error == std::errc::result_out_of_range || !PointsFitATable(static_cast<double>(points)))
    Fail(kErrTooLargeOrStrangeCount);
  return static_cast<int32_t>(points);
}

// False means a dialog was cancelled. Values accepted before that stay stored: cancelling the
// second initial value keeps the range and the first value for next time.
bool AskOdeSettings(OdeRun& run) {
  OdeRange& range = CurrentOdeRange();
  SetDialogPreviewExpr(ExpressionOf(run.equations[0].statement));
  OdeSolverRequest request{};
  request.method = kOdeRungeKutta;
  SetFieldReal(request.start, range.start);
  SetFieldReal(request.end, range.end);
  // to_chars writes no terminator; the last byte is held back and the zeroed request ends the
  // text.
  std::to_chars(request.points, request.points + sizeof request.points - 1, range.points);
  SetFieldReal(request.increment, range.increment);
  if (!CurrentHost().RunOdeSolverDialog(request)) return false;
  range.start = ParseNumberText(request.start);
  range.end = ParseNumberText(request.end);
  range.increment = ParseNumberText(request.increment);
  range.points = ReadPointCount(request.points);
  run.method = request.method == kOdeEuler ? kOdeEuler : kOdeRungeKutta;
  for (OdeEquation& equation : run.equations) {
    SetDialogPreviewExpr(equation.dependent);
    DialogField value{};
    SetFieldReal(value, equation.remembered);
    if (!CurrentHost().RunInitialValueDialog(value)) return false;
    equation.value = equation.remembered = ParseNumberText(value);
  }
  return true;
}

void MakeOdeTables(OdeRun& run) {
  const OdeRange& range = CurrentOdeRange();
  for (OdeEquation& equation : run.equations) {
    OwnedObj table(NewRealTable(range.start, range.increment, range.points, nullptr));
    OwnedObj y(DupObj(equation.dependent));
    OwnedObj t(DupObj(run.independent));
    // The heading takes copies, because the original y and t still belong to the equation.
    SetChild(table.get(), 0, NewBinary(';', y.release(), t.release()));
    ObjHandle placed = table.release();
    InsertPropIndented(placed, equation.statement);
    equation.table = placed;
  }
}

// Also handles a half-made set: equations without a table are skipped, and a table with no parent
// is disposed directly.
void RemoveOdeTables(OdeRun& run) {
  for (OdeEquation& equation : run.equations) {
    ObjHandle table = std::exchange(equation.table, kNoObj);
    if (!table) continue;
    if (ObjHandle container = ParentOf(table)) {
      int index = IndexInParent(table);
      DeleteChildRange(container, index, index + 1);
    } else {
      DisposeObj(table);
    }
  }
}

// Needed after success and failure alike, so it runs before ODECommand can raise anything.
void ReleaseOdeNames(OdeRun& run) {
  if (run.independent) ClearNameValue(run.independent);
  for (OdeEquation& equation : run.equations) ClearNameValue(equation.dependent);
  SetCurrentTheory(kNoObj);
}

void FinishOdeTables(OdeRun& run) {
  ClearSelection();
  for (OdeEquation& equation : run.equations) {
    SetDeclarationOn(equation.table, true, true);
    Changes().Relayout(equation.table);
    Select_Nowin(equation.table, kRangeWhole);
  }
  if (run.equations.size() > 1) Changes().RepaintAll(gCurDoc);
  Changes().Reveal(run.equations[0].table, kRangeWhole);
  MarkNotebookChanged();
}

}  // namespace

void ODECommand() {
  if (gCurDoc == nullptr) return;
  OdeRun run = CollectOdeEquations();
  if (!AskOdeSettings(run)) return;
  OdeRange& range = CurrentOdeRange();
  // Reset before the guarded part, so a failure while making tables counts as no points instead of
  // using the last run's count.
  range.stored = 0;
  int failure = RunGuarded([&] {
    MakeOdeTables(run);
    SetCurrentTheory(OwningContainer(run.equations[0].statement));
    IntegrateOde(run.equations, run.independent, run.method, range);
  });
  ReleaseOdeNames(run);
  // With 100 points asked, a failure after 1 removes the tables, while one after 40 keeps them and
  // is raised only once they are finished.
  if (failure != 0 && range.stored < 2) {
    RemoveOdeTables(run);
    Fail(failure);
  }
  FinishOdeTables(run);
  FailIfError(failure);
}

}  // namespace zv
