/*
 * Fills a table by evaluating a compiled expression once per point, each value passing over the
 * value stack from Push to PopTableCell.
 */
#include "numeric/table_samples.h"

#include <optional>

#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/table_record.h"
#include "numeric/calc.h"
#include "numeric/compiled_eval.h"
#include "numeric/name_bindings.h"
#include "numeric/value_stack.h"

namespace zv {

void FillTableSamples(ObjHandle table, ObjHandle expr, ObjHandle variable) {
  const TableData& data = TableOf(table);
  NameBindingScope binding(variable);
  std::optional<NameSlot> slot;
  if (variable) slot.emplace(variable);
  BeginCalc(kCalcWithDefinitions);
  CompiledExpr compiled(expr);
  for (int32_t k = 0, n = data.count; k < n; ++k) {
    // Computed from k each time rather than by adding the increment repeatedly, so rounding errors
    // do not build up along the table.
    if (slot) slot->SetReal(TableOf(table).start + k * TableOf(table).increment);
    compiled.Push();
    PopTableCell(table, k, expr);
    PollInterrupt();
  }
  EndCalc();
}

void PopTableCell(ObjHandle table, int32_t k, ObjHandle expr) {
  double* cell = PointCells(table, k);
  if (IsComplexTable(table)) {
    // Tested first because PopComplex would turn a vector into the undefined value.
    if (!IsStackTopScalar()) FailWithObj(kErrScalarExpected, expr);
    Complex z = PopComplex();
    cell[0] = z.re;
    cell[1] = z.im;
  } else if (!IsStackTopScalar()) {
    double x;
    Pop2Vector(x, cell[0]);
  } else {
    cell[0] = PopReal();
  }
}

}  // namespace zv
