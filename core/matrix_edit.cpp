/*
 * Adds a row or column by inserting a single '?' at a caret past the last one, and removes one by
 * deleting its cells and then rewriting the packed dimensions.
 */
#include "core/matrix_edit.h"

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/matrix_cells.h"
#include "core/numbers.h"

namespace zv {
namespace {

void SetDimensions(ObjHandle matrix, int rows, int columns) {
  // The slot is found through the child count, so this must run after the cells have been deleted.
  Slot(matrix, ChildCount(matrix)).uint32 =
      (static_cast<uint32_t>(rows) << 16) | static_cast<uint32_t>(columns);
}

}  // namespace

void AppendMatrixColumn(ObjHandle matrix) {
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  // The caret spans all rows, so the 1 x 1 value opens one column and is tiled down it.
  InsertMatrixAt(matrix, CellRange{columns, 0, columns, rows}, NewQuestion());
}

void AppendMatrixRow(ObjHandle matrix) {
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  InsertMatrixAt(matrix, CellRange{0, rows, columns, rows}, NewQuestion());
}

void DeleteMatrixColumn(ObjHandle matrix, int k) {
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  if (columns < 2 || k < 0 || k >= columns) AssertionFailure("DeleteMatrixColumn");
  // Going from the last row up keeps the remaining indexes valid: for column 1 of a 2 x 3 matrix,
  // child 4 goes, then child 1.
  for (int r = rows - 1; r >= 0; --r)
    DeleteChildRange(matrix, r * columns + k, r * columns + k + 1);
  SetDimensions(matrix, rows, columns - 1);
}

void DeleteMatrixRow(ObjHandle matrix, int k) {
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  if (rows < 2 || k < 0 || k >= rows) AssertionFailure("DeleteMatrixRow");
  DeleteChildRange(matrix, k * columns, (k + 1) * columns);
  SetDimensions(matrix, rows - 1, columns);
}

}  // namespace zv
