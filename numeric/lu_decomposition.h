// LU decomposition of a square matrix on the value stack (Crout's method with scaled partial
// pivoting), and the inverse and determinant built on it.
#pragma once

#include <array>
#include <cstdint>

namespace zv {

// The row exchanged with each row during the decomposition.
using PivotIndex = std::array<uint8_t, 256>;

// Decomposes the square real or complex matrix on top in place: the unit-lower factor below the
// diagonal, the upper factor on and above it, of the row-exchanged matrix. An exactly zero real
// pivot is replaced by the smallest normal double, so a singular matrix gives huge or infinite
// values rather than an error. With `determinant`, the matrix is replaced by its determinant.
// Returns false when some pivot was exactly 0: the matrix is singular, or too close to it for
// its inverse or determinant to mean anything.
bool LUDecompStack(PivotIndex& pivots, bool determinant);
// Replaces the decomposed matrix on top by the inverse of the matrix it was decomposed from.
void LUBackSubStack(const PivotIndex& pivots);

}  // namespace zv
