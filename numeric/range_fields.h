// The numeric fields of the New Table and ODE Solver dialogs: reading them, and the routines the
// dialogs run while the user edits one field, to keep the others consistent (the increment from
// the points, the end from the increment, the points from the range).
#pragma once

#include "base/host.h"

namespace zv {

struct RangeFields {
  double start, end, increment;
  double points;  // a whole number, not yet checked against any limit
};

// Whether a table can hold this many points (at least one, at most the table limit).
bool PointsFitATable(double points);

// Writes x as "%lg" does, in the C locale.
void SetFieldReal(DialogField& field, double x);

// New Table: start, end, increment and points, the points rounded to the nearest whole number
// and written back when that changed them.
RangeFields ReadTableRangeFields(NewTableRequest& request);
// increment = (end - start) / (points - 1), shown when there is more than one point.
void UpdateTableIncrement(NewTableRequest& request);
// end = (points - 1) * increment + start.
void UpdateTableEnd(NewTableRequest& request);

// ODE Solver: the same reading.
RangeFields ReadOdeFields(OdeSolverRequest& request);
// After the points were edited: increment = (end - start) / (points - 1) when points >= 2.
void ODEPointsChanged(OdeSolverRequest& request);
// After the start, end or increment were edited: points = floor((end - start) / increment +
// 0.5) + 1, shown when at least 2.
void ODERangeChanged(OdeSolverRequest& request);

}  // namespace zv
