// Symbolic matrix algebra: the determinant by cofactors or by elimination, the adjugate inverse,
// the Euclidean norm of a vector, and row reduction to echelon form (the products with matrices
// are algebra/matrix_products.h). Elements are any expressions; arithmetic on them builds
// expressions and simplifies them. Every function here consumes the expressions it is given and
// returns a new or rewritten one; a failure frees what it was given.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kErrMatrixNotSquare = 714;
constexpr int kErrMatrixSingular = 716;
// Cofactor expansion builds n! products: beyond this size it is refused (654), and the
// elimination (Alt and Ctrl held) is the way to go.
constexpr int kMaxCofactorSize = 8;

// Whether determinants beyond 2 x 2 are taken by elimination instead of cofactors. The command
// that starts a computation sets it from the Alt-and-Ctrl state; a replay sets it from the
// recorded step, so that it takes the same path.
extern bool gDeterminantByElimination;
// How many determinants have been taken by elimination since the program started: a computation
// that reads it before and after knows whether it took that path.
uint64_t EliminationCount();

// The determinant (714 when not square), simplified when Auto Simplify is on.
ObjHandle Determinant(ObjHandle matrix);
ObjHandle DeterminantByElimination(ObjHandle matrix);
// (1 / det) · adjugate; 714 when not square, 716 (with the matrix shown) when the determinant
// simplifies to 0.
ObjHandle MatrixInverse(ObjHandle matrix);
// √(Σ e²) of a matrix of one row or one column.
ObjHandle VectorNorm(ObjHandle vector);

// The first row from start whose element in column is not zero after expanding; -1 when none.
int FindPivotRow(ObjHandle matrix, int start, int column);
void SwapRows(ObjHandle matrix, int a, int b);
// Clears column k below row k by subtracting multiples of row k.
void EliminateBelow(ObjHandle matrix, int k);
// Row reduction (computation 39): rows below each pivot cleared in the pivot's column; a
// non-matrix is returned as it is.
ObjHandle RowReduceStep(ObjHandle matrix);

}  // namespace zv
