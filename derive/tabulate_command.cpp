/*
 * Samples expressions over a domain into new tables. The command walks the selection and reduces
 * each fitting entry to one expression and a likely variable, which Tabulate then handles alone:
 * it guesses whether complex values are needed, asks the dialog, fills a table and only afterwards
 * puts it into the notebook. The domain confirmed in the dialog lives in gDomain and also steers
 * that guess. The current theory is set before the computing and cleared again after a cancel or a
 * failure too.
 */
#include "derive/tabulate_command.h"

#include <utility>

#include "algebra/equiv.h"
#include "algebra/name_list.h"
#include "algebra/name_queries.h"
#include "base/errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/sel_parts.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "derive/conclusions.h"
#include "derive/encode.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/range_fields.h"
#include "numeric/table_samples.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The domain confirmed last, offered again by the next Tabulate.
struct TableDomain {
  // Both ends are sampled, so 0 to 10 in steps of 1 makes 11 points.
  double start = 0, end = 10, increment = 1;
  int32_t points = 11;
};
TableDomain gDomain;

// Whether expr has a complex value at x (failures mean no).
bool ProbeComplex(ObjHandle expr, ObjHandle variable, double x) {
  bool complex = false;
  RunGuarded([&] {
    NameBindingScope binding(variable);
    BeginCalc(kCalcWithDefinitions);
    if (variable) SetNameReal(variable, x);
    Calc(expr);
    complex = StackTopType() == kComplexElement;
    ResetValueStack();
  });
  // A failure leaves the guarded block before its own reset, so what the calculation left on the
  // stack is cleared here.
  ResetValueStack();
  return complex;
}

// The dialog: false on Cancel; otherwise the domain, the complex switch and the variable chosen.
bool AskTableSettings(ObjHandle expr, bool& complex, OwnedObj& variable) {
  NameListScope nameList;
  bool listed = RunGuarded([] { BuildNameList(true, true, false, false); }) == 0;
  NewTableRequest request{};
  SetFieldReal(request.start, gDomain.start);
  SetFieldReal(request.end, gDomain.end);
  SetFieldReal(request.points, gDomain.points);
  SetFieldReal(request.increment, gDomain.increment);
  request.complex = complex;
  request.variableRow = listed ? FindNameListRow(variable.get()) : -1;
  SetDialogPreviewExpr(expr);
  // Cancel returns before the domain, the complex switch or the variable has been changed.
  if (!CurrentHost().RunNewTableDialog(request)) return false;
  RangeFields fields = ReadTableRangeFields(request);
  // The count is checked before gDomain is written, so a refused count leaves the last domain as
  // it was.
  if (!PointsFitATable(fields.points)) Fail(kErrTooLargeOrStrangeCount);
  gDomain = {fields.start, fields.end, fields.increment, static_cast<int32_t>(fields.points)};
  complex = request.complex;
  // Without a name list or a chosen row the proposed variable is dropped as well, and the table is
  // sampled with none.
  variable.reset(listed && request.variableRow >= 0 ? NameListItem(request.variableRow) : kNoObj);
  return true;
}

void TabulateSelection(const SelEntry& entry) {
  ObjHandle prop = GetSelProp(entry);
  OwnedObj expr(entry.obj == prop ? DupObj(ExpressionOf(prop)) : ExtractSelPart(entry, true));
  if (!expr) expr.reset(DupObj(entry.obj));
  // For y = x^2 the right side x^2 is what gets tabulated.
  if (TypeOf(expr.get()) == '=') expr.reset(TakeChild(expr.get(), 1));
  ObjHandle variable = FindOtherVariable(expr.get(), kNoObj, kNoObj, 0, false);
  if (!variable) variable = FindOtherVariable(expr.get(), kNoObj, kNoObj, 1, false);
  Tabulate(expr.get(), variable, prop, ParentOf(prop));
}

}  // namespace

bool Tabulate(ObjHandle expr, ObjHandle proposed, ObjHandle anchor, ObjHandle container) {
  SetCurrentTheory(container);
  OwnedObj variable(proposed ? DupObj(proposed) : kNoObj);
  // The probe point lies inside the domain but off its round values: 0 to 10 gives 1.49. The
  // result only presets the dialog's switch, whose answer decides the table's kind.
  bool complex = ProbeComplex(expr, variable.get(), 0.851 * gDomain.start + 0.149 * gDomain.end);
  bool confirmed = false;
  int failure = RunGuarded([&] {
    confirmed = AskTableSettings(expr, complex, variable);
  });
  if (failure != 0 || !confirmed) {
    SetCurrentTheory(kNoObj);
    FailIfError(failure);
    return false;
  }
  const TableDomain& d = gDomain;
  OwnedObj table(complex ? NewComplexTable(d.start, d.increment, d.points, nullptr)
                         : NewRealTable(d.start, d.increment, d.points, nullptr));
  // The new table shows its values at once, its cells laid out under its title.
  TableOf(table.get()).flags |= kTableExpanded;
  // A plain name other than the domain variable heads the table: y sampled over x gets the title
  // y; x.
  bool header = variable && IsVariable(expr) && !ExprEqual(expr, variable.get());
  if (header) {
    OwnedObj y(DupObj(expr));
    OwnedObj x(DupObj(variable.get()));
    SetChild(table.get(), 0, NewBinary(';', y.release(), x.release()));
  }
  failure = RunGuarded([&] { FillTableSamples(table.get(), expr, variable.get()); });
  // A name headed over a variable is to be defined by the table: without a value of its own,
  // its table starts undefined, ready for values typed or read into it.
  if (header && failure == kErrNoValueForVariable) {
    ResetValueStack();
    FillTableNaN(table.get(), 0, TableCount(table.get()));
    failure = 0;
  }
  // The theory is cleared before a failure is raised; the table is still owned here and not yet in
  // the notebook.
  SetCurrentTheory(kNoObj);
  FailIfError(failure);
  ObjHandle placed = table.release();
  if (anchor) InsertPropIndented(placed, anchor);
  else InsertPropAfter(placed, kNoObj);
  UndoSavePropIns(placed);
  Changes().Relayout(placed);
  Select_Nowin(ChildAt(placed, 0), kRangeWhole);
  Changes().ShowSelection();
  MarkNotebookChanged();
  return true;
}

void TabulateCommand() {
  if (gCurDoc == nullptr) return;
  // The command asks about the names of what it computes, not of every row.
  const SelectionQuestionsScope questions;
  ReEncodeIfDirty();
  // Tabulate selects each table it places, so the loop runs over entries taken beforehand, not
  // over the live selection.
  Selection taken;
  TakeSelection(taken);
  UndoReset();
  bool tabulated = false;
  for (int i = 0; taken.entries[i].obj; ++i) {
    const SelEntry& entry = taken.entries[i];
    if (!IsLiveEntry(entry)) continue;
    char type = TypeOf(GetSelProp(entry));
    if (type != 'A' && type != 'C') continue;
    TabulateSelection(entry);
    // Set whatever the dialog answered, so a cancel does not bring up the '?' table as well.
    tabulated = true;
  }
  if (!tabulated) {
    OwnedObj question(NewQuestion());
    Tabulate(question.get(), kNoObj, kNoObj, CurrentRoot());
  }
}

}  // namespace zv
