/*
 * Builds and resizes table records, whose payload is two child slots, a TableData and then the
 * cells as doubles. Capacity is the room allocated and count the points in use; growing fills the
 * new room with NaN. Pointers into the record go stale on a resize, so they are fetched again
 * afterwards.
 */
#include "core/table_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/errors.h"
#include "base/float_values.h"
#include "core/child_ops.h"
#include "core/numbers.h"
#include "core/owned_obj.h"

namespace zv {
namespace {

constexpr size_t kDataOffset = kTableSlots * sizeof(ObjSlot);
constexpr size_t kCellsOffset = kDataOffset + sizeof(TableData);
static_assert(kCellsOffset % alignof(double) == 0);

size_t TableBytes(int32_t capacity, int width) {
  return kCellsOffset + static_cast<size_t>(capacity) * static_cast<size_t>(width) * sizeof(double);
}

// PointCells stops the program for an index above the capacity, so the capacity field must already
// cover to.
void FillCells(ObjHandle table, int32_t from, int32_t to) {
  std::fill(PointCells(table, from), PointCells(table, to), NotANumber);
}

ObjHandle NewFilledTable(bool complex, double start, double increment, int32_t count,
                         const double* values) {
  // The owner frees the half-made table if anything raises before release.
  OwnedObj table(NewTable(1, complex, count));
  TableData& data = TableOf(table.get());
  data.start = start;
  data.increment = increment;
  data.count = count;
  size_t doubles = static_cast<size_t>(count) * (complex ? 2 : 1);
  if (values) std::memcpy(TableCells(table.get()), values, doubles * sizeof(double));
  else FillCells(table.get(), 0, count);
  return table.release();
}

}  // namespace

TableData& TableOf(ObjHandle table) {
  return *reinterpret_cast<TableData*>(Payload(table) + kDataOffset);
}

double* TableCells(ObjHandle table) {
  return reinterpret_cast<double*>(Payload(table) + kCellsOffset);
}

void CheckTablePoints(double n) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // as well.
  if (!(n >= 0 && n <= kMaxTablePoints)) Fail(kErrTooLargeOrStrangeCount);
}

ObjHandle NewTable(int dimension, bool complex, int32_t capacity) {
  // A negative capacity is a programming error and stops the program, while one that is too large
  // raises an error that can be reported.
  if (capacity < 0) AssertionFailure("NewTable");
  CheckTablePoints(capacity);
  OwnedObj table(NewObj('N', TableBytes(capacity, complex ? 2 : 1)));
  Hdr(table.get()).childCount = kTableSlots;
  TableData& data = TableOf(table.get());
  data.editIndex = kTableNoEdit;
  data.flags = complex ? kTableComplex : 0;
  data.dimension = static_cast<uint8_t>(dimension);
  data.capacity = capacity;
  data.minimum = data.maximum = NotANumber;
  SetChild(table.get(), 0, NewQuestion());
  SetChild(table.get(), 1, NewNumberText("0"));
  return table.release();
}

ObjHandle NewRealTable(double start, double increment, int32_t count, const double* values) {
  return NewFilledTable(false, start, increment, count, values);
}

ObjHandle NewComplexTable(double start, double increment, int32_t count, const double* values) {
  return NewFilledTable(true, start, increment, count, values);
}

// Shrinking only lowers the count. The cells beyond it keep their values, and growing back without
// fillNaN shows them again.
void ResizeTable(ObjHandle table, int32_t n, bool fillNaN) {
  CheckTablePoints(n);
  int32_t count = TableCount(table), capacity = TableOf(table).capacity;
  if (n > capacity) {
    // Going from 10 to 11 points in a full table gives room for 11 + 5 + 8 = 24, so repeated
    // appends seldom resize. The limit caps the spare room.
    int64_t grown = std::min<int64_t>(int64_t{n} + count / 2 + 8, kMaxTablePoints);
    // The size given here includes the object header, unlike the payload size given to NewObj.
    ResizeObjHandle(table, kObjHeaderSize + TableBytes(static_cast<int32_t>(grown), CellWidth(table)));
    // Has to come before FillCells, which checks its range against this field.
    TableOf(table).capacity = static_cast<int32_t>(grown);
    FillCells(table, capacity, static_cast<int32_t>(grown));
  }
  if (fillNaN && n > count) FillCells(table, count, n);
  TableOf(table).count = n;
}

// Clamps to the capacity, not the count, so room beyond the last point can be cleared too. An
// empty or reversed range does nothing.
void FillTableNaN(ObjHandle table, int32_t from, int32_t to) {
  from = std::max(from, 0);
  to = std::min(to, TableOf(table).capacity);
  if (from < to) FillCells(table, from, to);
}

void AppendRealCell(ObjHandle table, double value) {
  int32_t k = TableCount(table);
  ResizeTable(table, k + 1, false);
  TableCells(table)[k] = value;
}

void AppendComplexCell(ObjHandle table, double re, double im) {
  int32_t k = TableCount(table);
  ResizeTable(table, k + 1, false);
  // Points are interleaved: point 3 occupies doubles 6 and 7.
  TableCells(table)[2 * static_cast<size_t>(k)] = re;
  TableCells(table)[2 * static_cast<size_t>(k) + 1] = im;
}

}  // namespace zv
