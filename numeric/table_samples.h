// The samples of a new table: an expression evaluated at each point of the table's domain, the
// way Tabulate fills the table it makes.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// Fills every cell of `table` with the value of expr, `variable` (null: none) bound to the
// cell's point start + k · increment, within one calculation in mode 1. A complex table takes
// complex values (717 for a value that is not a scalar); a real table takes the second element
// of a 2-vector, the y of a point. Binds the variable as it goes and clears it after, also
// after a failure.
void FillTableSamples(ObjHandle table, ObjHandle expr, ObjHandle variable);

// Pops the value on the stack top into cell k of `table`, as FillTableSamples stores each
// sample (expr is the alert object of a value a complex table cannot take).
void PopTableCell(ObjHandle table, int32_t k, ObjHandle expr);

}  // namespace zv
