// The deletion rules of Delete, Clear and Cut on each kind of selected part.
#pragma once

#include "core/selection.h"

namespace zv {

// The object becomes an empty slot, selected.
void DeleteToSlot(const SelEntry& entry);
// An empty slot deleted from its parent: a sum or product closes up, a matrix loses its row or
// column, a bound slot of an integral, summation or iterated product goes.
void DeleteQuestion(const SelEntry& entry);
// A run of children of a sum or product.
void DeleteTermRun(const SelEntry& entry);
// A block of matrix cells: whole rows or columns go, other blocks become empty slots.
void DeleteMatrixPart(const SelEntry& entry);
// A proposition with the rows of its outline block.
void DeletePropositions(const SelEntry& entry);

}  // namespace zv
