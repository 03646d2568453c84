// Blocks of matrix cells: copying a block out of a matrix and filling a block with a value,
// opening rows or columns first when the block is a caret between them.
#pragma once

#include "core/objects.h"
#include "core/sel_range.h"

namespace zv {

// A new matrix holding copies of the block's cells, the block clamped to the matrix; null for a
// block of no cells.
ObjHandle ExtractMatrixBlock(ObjHandle matrix, const CellRange& cells);
// Tiles `other` (taken over; a value that is not a matrix counts as 1 x 1) over the block of
// `matrix`, in place. A block that is a caret between columns first opens as many columns there
// as other has (a caret between rows: as many rows), and the block widens over them; opened
// cells outside the block hold '?'. A failure (an interrupt while copying) leaves the matrix as
// it was and frees other.
void InsertMatrixAt(ObjHandle matrix, const CellRange& cells, ObjHandle other);

}  // namespace zv
