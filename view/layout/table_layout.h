// Tables 'N' in the notebook: a title line (the table icon, "Tabulate", what was tabulated, a
// thumbnail bar chart of the values and an expand box) and, expanded, a row of four buttons, a
// header with the domain, the number of points, the increment and the range of the values, and
// one row per point. The number being edited is the table's cell editor (slot 1), laid over
// its field. Only the rows that meet the area being drawn are drawn, so a table of a million
// points draws as fast as a short one.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// The Size and Draw handlers of 'N'.
void SizeTableProp(ObjHandle table);
void DrawTableProp(ObjHandle table);

// Boxes relative to the table's origin, from the metrics of its last layout: a header field
// (kTableEditStart .. kTableEditIncrement) or a cell index (2k, 2k + 1 for the parts of a
// complex point); the expand box; button i (0 Save, 1 Load, 2 Copy, 3 Paste) of the row.
Zone TableCellBox(ObjHandle table, int32_t index);
Zone TableExpandBox(ObjHandle table);
Zone TableButtonBox(ObjHandle table, int button);
// The field under a point relative to the table's origin: in the three header rows the start
// field's box picks the row and column; below them the cell of the row under the point
// (clamped to the table's points; in a complex table right of the first column the imaginary
// part). kTableNoEdit above the header, left of the cells, or for a table without points.
int32_t TableFieldAt(ObjHandle table, ZonePoint point);
// The height of a row of the body.
int32_t TableRowHeight();

}  // namespace zv
