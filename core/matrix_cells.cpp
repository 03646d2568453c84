/*
 * Copies blocks out of matrices and tiles values into them, with cells stored row by row as
 * children and the dimensions packed in one more slot after the last cell. Insertion builds the
 * complete result in a scratch matrix first and then moves it into the original, which keeps its
 * handle. Both operations clamp the caller's range first, so the index arithmetic after that stays
 * inside the matrix.
 */
#include "core/matrix_cells.h"

#include <algorithm>
#include <cstdint>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

CellRange Clamped(CellRange c, int rows, int columns) {
  // The ends are clamped first because they are the upper bounds for the starts. A reversed range
  // becomes a caret at its end: columns 5 to 2 of a 4-column matrix become 2 to 2.
  c.endCol = std::clamp(c.endCol, 0, columns);
  c.endRow = std::clamp(c.endRow, 0, rows);
  c.firstCol = std::clamp(c.firstCol, 0, c.endCol);
  c.firstRow = std::clamp(c.firstRow, 0, c.endRow);
  return c;
}

// Where a row or column of the grown matrix came from: -1 for one that was opened.
int OldIndex(int index, int openedAt, int opened) {
  // With 3 opened at 2, index 1 stays 1, indexes 2 to 4 give -1, and 5 was 2 before. With none
  // opened, each index maps to itself.
  if (index < openedAt) return index;
  if (index < openedAt + opened) return -1;
  return index - opened;
}

}  // namespace

ObjHandle ExtractMatrixBlock(ObjHandle matrix, const CellRange& cells) {
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  CellRange c = Clamped(cells, rows, columns);
  int height = c.endRow - c.firstRow, width = c.endCol - c.firstCol;
  if (height == 0 || width == 0) return kNoObj;
  OwnedObj block(NewMatrixObj(height, width));
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j)
      SetChild(block.get(), i * width + j,
               DupObj(ChildAt(matrix, (c.firstRow + i) * columns + c.firstCol + j)));
  return block.release();
}

void InsertMatrixAt(ObjHandle matrix, const CellRange& cells, ObjHandle other) {
  // Ownership is taken before the first poll, so an interrupt there already frees the value.
  OwnedObj value(other);
  PollInterrupt();
  if (TypeOf(value.get()) != 'm') {
    ObjHandle single = NewMatrixObj(1, 1);
    SetChild(single, 0, value.release());
    value.reset(single);
  }
  int rows = 0, columns = 0, valueRows = 0, valueColumns = 0;
  GetDimensions(matrix, rows, columns);
  GetDimensions(value.get(), valueRows, valueColumns);
  if (valueRows == 0 || valueColumns == 0) return;  // nothing to tile
  CellRange c = Clamped(cells, rows, columns);
  int openRows = 0, openColumns = 0;
  // Columns are tested first, so a range empty in both directions opens columns, not rows.
  if (c.firstCol == c.endCol) {
    openColumns = valueColumns;
    c.endCol += openColumns;
  } else if (c.firstRow == c.endRow) {
    openRows = valueRows;
    c.endRow += openRows;
  }
  int newRows = rows + openRows, newColumns = columns + openColumns;
  // The product is taken in 64 bits, since two large int dimensions could overflow before the
  // comparison.
  if (static_cast<int64_t>(newRows) * newColumns > kMaxNaryChildren) Fail(kErrExpressionTooLarge);

  // Everything that can fail happens on a scratch matrix: the copies of the value and the '?'
  // of opened cells. The cells kept from the old matrix are moved over afterwards.
  OwnedObj grown(NewMatrixObj(newRows, newColumns));
  for (int i = 0; i < newRows; ++i) {
    for (int j = 0; j < newColumns; ++j) {
      int k = i * newColumns + j;
      bool inBlock = i >= c.firstRow && i < c.endRow && j >= c.firstCol && j < c.endCol;
      if (inBlock) {
        int vi = (i - c.firstRow) % valueRows, vj = (j - c.firstCol) % valueColumns;
        SetChild(grown.get(), k, DupObj(ChildAt(value.get(), vi * valueColumns + vj)));
      } else if (OldIndex(i, c.firstRow, openRows) < 0 ||
                 OldIndex(j, c.firstCol, openColumns) < 0) {
        SetChild(grown.get(), k, NewQuestion());
      }
    }
    PollInterrupt();
  }

  // From here nothing polls: move the kept cells, free the overwritten ones quietly, and give
  // the matrix the grown matrix's slots.
  for (int i = 0; i < newRows; ++i) {
    for (int j = 0; j < newColumns; ++j) {
      int k = i * newColumns + j;
      // The first pass left the slots of kept cells empty, and that is how they are recognised
      // here. With one column opened at 1, new column 2 takes its cells from old column 1.
      if (ChildAt(grown.get(), k)) continue;
      int oi = OldIndex(i, c.firstRow, openRows), oj = OldIndex(j, c.firstCol, openColumns);
      SetChild(grown.get(), k, TakeChild(matrix, oi * columns + oj));
    }
  }
  for (int k = 0; k < rows * columns; ++k) DisposeObjQuietly(TakeChild(matrix, k));
  int count = newRows * newColumns;
  ResizeObjHandle(matrix, SlotsSize(static_cast<size_t>(count) + 1));
  Hdr(matrix).childCount = count;
  // After growth, the slot that held the old dimensions lies among the cells, so every slot is
  // cleared before it gets its new meaning.
  for (int k = 0; k <= count; ++k) Slot(matrix, k).bits = 0;
  for (int k = 0; k < count; ++k) SetChild(matrix, k, TakeChild(grown.get(), k));
  // Rows go in the high 16 bits and columns in the low 16: 2 x 3 is stored as 0x00020003.
  Slot(matrix, count).uint32 =
      (static_cast<uint32_t>(newRows) << 16) | static_cast<uint32_t>(newColumns);
}

}  // namespace zv
