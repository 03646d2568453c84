// Growing and shrinking a matrix by whole rows and columns, in place (the matrix keeps its
// handle): what typing ',' and ';' and deleting cells do.
#pragma once

#include "core/objects.h"

namespace zv {

// Appends a column, or a row, of empty slots.
void AppendMatrixColumn(ObjHandle matrix);
void AppendMatrixRow(ObjHandle matrix);
// Removes column k, or row k (0-based), freeing its cells. The last column or row is never
// removed: a matrix keeps at least one of each ("DeleteMatrixColumn", "DeleteMatrixRow").
void DeleteMatrixColumn(ObjHandle matrix, int k);
void DeleteMatrixRow(ObjHandle matrix, int k);

}  // namespace zv
