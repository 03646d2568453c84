// Tables 'N': sampled values of a function over an evenly spaced domain. Slot 0 holds what was
// tabulated ('?', or y(x) when a name was tabulated over a variable), slot 1 the cell editor (a
// number text). After the two slots comes the table's own data, then the cells: one double per
// point, or two (real part, imaginary part) in a complex table. Point k lies at start + k *
// increment.
//
// Every count that sizes a table is checked against kMaxTablePoints before memory is asked
// for, so a count typed by the user or read from a file is refused with an alert (726), never
// turned into an oversized or overflowing allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "core/objects.h"

namespace zv {

constexpr int kErrTooLargeOrStrangeCount = 726;
// The most points a table may hold: sixteen million bytes of complex cells short of the largest
// record block.
constexpr int32_t kMaxTablePoints = 8'000'000;

// Flag bits.
constexpr uint8_t kTableExpanded = 0x01;
constexpr uint8_t kTableComplex = 0x02;
constexpr uint8_t kTableWorking = 0x04;  // switched on as the definition of its header's name
constexpr uint8_t kTableEditPending = 0x08;

// Edit indexes of the header fields; 0 and up are cells; kTableNoEdit none.
constexpr int32_t kTableNoEdit = -1;
constexpr int32_t kTableEditStart = -20;
constexpr int32_t kTableEditEnd = -19;
constexpr int32_t kTableEditPoints = -18;
constexpr int32_t kTableEditIncrement = -17;

struct TableData {
  int32_t editIndex;
  uint8_t flags;
  uint8_t dimension;  // always 1
  uint8_t unused[2];
  int32_t capacity;
  int32_t metrics[6];  // thumbnail width and height, title width, button row top, value width,
                       // tabulated expression width (kept by the layout)
  double minimum, maximum;  // smallest and largest finite real value; NaN when none
  double start;
  double increment;
  int32_t count;
  int32_t reserved;
};

constexpr int kTableSlots = 2;

// The table's data; valid until the record is resized or freed.
TableData& TableOf(ObjHandle table);
// The cells (count * CellWidth doubles); valid until the record is resized or freed.
double* TableCells(ObjHandle table);
inline bool IsComplexTable(ObjHandle table) { return (TableOf(table).flags & kTableComplex) != 0; }
// Doubles per point: 1 real, 2 complex.
inline int CellWidth(ObjHandle table) { return IsComplexTable(table) ? 2 : 1; }
inline int32_t TableCount(ObjHandle table) { return TableOf(table).count; }
// The cells of point k (0 <= k <= capacity; k == capacity is the end of the cells).
inline double* PointCells(ObjHandle table, int32_t k) {
  if (k < 0 || k > TableOf(table).capacity) AssertionFailure("PointCells");
  return TableCells(table) + static_cast<size_t>(k) * static_cast<size_t>(CellWidth(table));
}

// Raises 726 unless 0 <= n <= kMaxTablePoints.
void CheckTablePoints(double n);

// A new table with room for capacity points: slot 0 '?', slot 1 a number text "0", no cell
// edited, count 0. A negative capacity stops the program ("NewTable"); one above the limit
// raises 726.
ObjHandle NewTable(int dimension, bool complex, int32_t capacity);
// A real or complex table of count points from values (one or two doubles each), all NaN when
// values is null.
ObjHandle NewRealTable(double start, double increment, int32_t count, const double* values);
ObjHandle NewComplexTable(double start, double increment, int32_t count, const double* values);
// Sets the count to n, growing the record (capacity n + count / 2 + 8, new room NaN) when n
// exceeds its capacity; with fillNaN the cells from the old count to n become NaN. Raises 726
// for n outside 0 .. kMaxTablePoints.
void ResizeTable(ObjHandle table, int32_t n, bool fillNaN);
// Cells from .. to - 1 (points) become NaN.
void FillTableNaN(ObjHandle table, int32_t from, int32_t to);
void AppendRealCell(ObjHandle table, double value);
void AppendComplexCell(ObjHandle table, double re, double im);

}  // namespace zv
