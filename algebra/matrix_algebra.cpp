/*
 * Computes determinants, inverses, norms and row reductions on matrices whose cells are
 * expressions. Determinant does sizes 1 and 2 directly and sends larger ones to cofactors, which
 * come back to it for each minor, or to elimination, as gDeterminantByElimination says;
 * MatrixInverse calls it for every minor and for the scale. Elimination and RowReduceStep share
 * FindPivotRow, SwapRows and EliminateBelow, which borrow the matrix, and the last two change it
 * in place. Elsewhere an OwnedObj takes each input at once, so a failure on the way out frees it.
 */
#include "algebra/matrix_algebra.h"

#include <cstdint>

#include "algebra/collect.h"
#include "algebra/commute.h"
#include "algebra/deriv.h"
#include "algebra/expand.h"
#include "algebra/matrix_products.h"
#include "algebra/sampled_zero.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"

namespace zv {

bool gDeterminantByElimination = false;

namespace {

uint64_t gEliminations = 0;

// The size of a square matrix; 714 showing it otherwise.
int SquareSize(ObjHandle m) {
  int rows = 0, columns = 0;
  GetDimensions(m, rows, columns);
  if (rows != columns) FailWithObj(kErrMatrixNotSquare, m);
  return rows;
}

ObjHandle SimplifiedIfAuto(ObjHandle e) { return AutoSimplifyOn() ? SimpObj(e) : e; }

// A copy of m without one row and one column.
ObjHandle Minor(ObjHandle m, int row, int column) {
  // Borrows m, which must be square. Cells are written in row order through k: a 3 x 3 matrix
  // without row 1 and column 0 keeps children 1, 2, 7 and 8.
  int n = MatrixRows(m);
  OwnedObj minor(NewMatrixObj(n - 1, n - 1));
  for (int i = 0, k = 0; i < n; ++i) {
    if (i == row) continue;
    for (int j = 0; j < n; ++j)
      if (j != column) SetChild(minor.get(), k++, CopyMatrixCell(m, i, j));
  }
  return minor.release();
}

// A product that keeps quotients apart: (p/q)·(r/s) is (p·r)/(q·s), each part simplified.
ObjHandle KeepQuotientsProduct(ObjHandle a, ObjHandle b) {
  OwnedObj left(a), right(b);
  bool aQuotient = TypeOf(a) == '/', bQuotient = TypeOf(b) == '/';
  if (!aQuotient && !bQuotient) return SimpObj(OwnedProduct(left, right));
  // Numerators and denominators, each owned; a side that is no quotient is all numerator.
  OwnedObj p(aQuotient ? TakeChild0(a) : left.release());
  // The parts are taken out of the quotients, whose emptied records left and right still own and
  // free.
  OwnedObj q(aQuotient ? TakeChild1(a) : kNoObj);
  OwnedObj r(bQuotient ? TakeChild0(b) : right.release());
  OwnedObj s(bQuotient ? TakeChild1(b) : kNoObj);
  OwnedObj top(SimpObj(OwnedProduct(p, r)));
  // At least one denominator exists, as the case of no quotients has returned. A lone one becomes
  // the bottom unsimplified: (p/q)·r is (p·r)/q.
  OwnedObj bottom(q.get() && s.get() ? SimpObj(OwnedProduct(q, s))
                  : q.get()          ? q.release()
                                     : s.release());
  ObjHandle t = top.release();
  return NewQuotient(t, bottom.release());
}

// The cofactor expansion along the first column.
ObjHandle CofactorDeterminant(ObjHandle m, int n) {
  if (n > kMaxCofactorSize) Fail(kErrExpressionTooLarge);
  OwnedObj sum(NewNary('+', n));
  for (int i = 0; i < n; ++i) {
    PollInterrupt();
    // Goes through Determinant again, so with Auto Simplify on each minor is simplified before it
    // enters the sum.
    OwnedObj minor(Determinant(Minor(m, i, 0)));
    OwnedObj element(CopyMatrixCell(m, i, 0));
    ObjHandle term = OwnedProduct(element, minor);
    // Signs alternate down the column, starting with plus for row 0.
    SetChild(sum.get(), i, i % 2 ? NewNegation(term) : term);
  }
  return sum.release();
}

}  // namespace

uint64_t EliminationCount() { return gEliminations; }

ObjHandle Determinant(ObjHandle matrix) {
  OwnedObj m(matrix);
  int n = SquareSize(matrix);
  OwnedObj result;
  if (n == 1) {
    // The single cell is taken out, so freeing the matrix below does not free the result.
    result.reset(TakeChild0(matrix));
  } else if (n == 2) {
    // For rows (a, b) and (c, d) this builds a·d - c·b.
    OwnedObj a(CopyMatrixCell(matrix, 0, 0)), d(CopyMatrixCell(matrix, 1, 1));
    OwnedObj ad(OwnedProduct(a, d));
    OwnedObj c(CopyMatrixCell(matrix, 1, 0)), b(CopyMatrixCell(matrix, 0, 1));
    ObjHandle cb = OwnedProduct(c, b);
    result.reset(NewDifference(ad.release(), cb));
  } else if (gDeterminantByElimination) {
    // The elimination takes over the matrix and simplifies its own result, so the steps below are
    // passed by.
    return DeterminantByElimination(m.release());
  } else {
    result.reset(CofactorDeterminant(matrix, n));
  }
  m.reset();
  return SimplifiedIfAuto(result.release());
}

// Subtracting multiples of a row leaves the determinant unchanged and each swap flips its sign.
// Rows (0, 2) and (3, 4) swap to (3, 4) and (0, 2): the diagonal gives 6, and one swap makes it
// -6.
ObjHandle DeterminantByElimination(ObjHandle matrix) {
  OwnedObj work(matrix);
  int n = SquareSize(matrix);
  ++gEliminations;
  int swaps = 0;
  for (int k = 0; k < n; ++k) {
    int r = FindPivotRow(matrix, k, k);
    // No usable pivot in the column means the determinant is 0; work frees the matrix.
    if (r < 0) return NewZero();
    if (r != k) {
      SwapRows(matrix, r, k);
      ++swaps;
    }
    EliminateBelow(matrix, k);
  }
  OwnedObj product(NewNary('*', n));
  for (int k = 0; k < n; ++k) SetChild(product.get(), k, CopyMatrixCell(matrix, k, k));
  work.reset();
  product.reset(UnwrapTrivial(product.release()));
  if (swaps % 2) product.reset(NewNegation(product.release()));
  return SimplifiedIfAuto(product.release());
}

ObjHandle MatrixInverse(ObjHandle matrix) {
  OwnedObj m(matrix);
  int n = SquareSize(matrix);
  // Refused before any work: for n = 9 the 8 x 8 minors would still be allowed, and the failure
  // would come only after all 81 were expanded.
  if (n > kMaxCofactorSize && !gDeterminantByElimination) Fail(kErrExpressionTooLarge);
  OwnedObj adjugate(NewMatrixObj(n, n));
  // A 1 x 1 matrix has no minors to take; its adjugate is 1.
  if (n == 1) SetChild(adjugate.get(), 0, NewOne());
  for (int i = 0; n > 1 && i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      PollInterrupt();
      // Row and column are exchanged on purpose, since the adjugate is the transposed matrix of
      // cofactors. For rows (a, b) and (c, d), cell (0, 1) drops row 1 and column 0, leaving b,
      // and becomes -b.
      ObjHandle minor = Determinant(Minor(matrix, j, i));
      SetMatrixCell(adjugate.get(), i, j, (i + j) % 2 ? NewNegation(minor) : minor);
    }
  }
  // Taken from a copy, because the matrix itself must survive to be shown if it is singular. The
  // zero test works on another copy, so det enters the result without that expansion.
  OwnedObj det(Determinant(DupObj(matrix)));
  // A determinant that simplifies to 0, or is 0 by an identity the simplifier leaves (it vanishes
  // wherever it is sampled), has no reciprocal: (1/0)·adjugate would be infinities.
  if (OwnedObj simplified(SimpObj(ExpandStep(DupObj(det.get()))));
      IsZero(simplified.get()) || VanishesAtSamplePoints(simplified.get()))
    FailWithObj(kErrMatrixSingular, matrix);
  m.reset();
  ObjHandle scale = NewReciprocal(det.release());
  return NewProduct(scale, adjugate.release());
}

ObjHandle VectorNorm(ObjHandle vector) {
  OwnedObj v(vector);
  int rows = MatrixRows(vector), columns = MatrixColumns(vector);
  if (rows != 1 && columns != 1) AssertionFailure("VectorNorm");
  // One dimension is 1, so the product is the number of elements.
  int n = rows * columns;
  OwnedObj sum(NewNary('+', n));
  for (int k = 0; k < n; ++k) SetChild(sum.get(), k, NewSquare(DupObj(ChildAt(vector, k))));
  v.reset();
  return NewSqrt(sum.release());
}

int FindPivotRow(ObjHandle matrix, int start, int column) {
  for (int r = start; r < MatrixRows(matrix); ++r) {
    // Tested on an expanded and simplified copy; the cell in the matrix keeps its form.
    OwnedObj e(SimpObj(ExpandStep(CopyMatrixCell(matrix, r, column))));
    if (!IsZero(e.get())) return r;
  }
  return -1;
}

void SwapRows(ObjHandle matrix, int a, int b) {
  // Needed as well as quick: the loop would otherwise take the same cell twice.
  if (a == b) return;
  for (int j = 0; j < MatrixColumns(matrix); ++j) {
    // Both cells are taken out before either is put back, so neither expression is owned by two
    // cells.
    ObjHandle x = TakeChild(matrix, a * MatrixColumns(matrix) + j);
    ObjHandle y = TakeChild(matrix, b * MatrixColumns(matrix) + j);
    SetMatrixCell(matrix, a, j, y);
    SetMatrixCell(matrix, b, j, x);
  }
}

// Cell (k, k) must not be zero; the callers see to it with FindPivotRow and a swap. Each cell to
// the right becomes element - (d/pivot)·factor: with rows (2, 4) and (3, 7), 7 - (4/2)·3 = 1.
void EliminateBelow(ObjHandle matrix, int k) {
  OwnedObj inverse(SimpObj(NewReciprocal(CopyMatrixCell(matrix, k, k))));
  for (int i = k + 1; i < MatrixRows(matrix); ++i) {
    PollInterrupt();
    // Copied before the next line replaces the cell, as every later column of the row needs it.
    OwnedObj factor(SimpObj(CopyMatrixCell(matrix, i, k)));
    // Written outright instead of computed, so the cleared cell does not depend on the simplifier
    // finding the zero.
    SetMatrixCell(matrix, i, k, NewZero());
    for (int j = k + 1; j < MatrixColumns(matrix); ++j) {
      PollInterrupt();
      OwnedObj d(SimpObj(CopyMatrixCell(matrix, k, j)));
      OwnedObj inv(DupObj(inverse.get()));
      ObjHandle dr = d.release();
      OwnedObj p(KeepQuotientsProduct(dr, inv.release()));
      OwnedObj f(DupObj(factor.get()));
      ObjHandle pr = p.release();
      OwnedObj q(KeepQuotientsProduct(pr, f.release()));
      PollInterrupt();
      OwnedObj element(SimpObj(TakeChild(matrix, i * MatrixColumns(matrix) + j)));
      ObjHandle negated = NewNegation(q.release());
      OwnedObj difference(SimpObj(NewSum(element.release(), negated)));
      SetMatrixCell(matrix, i, j, CollectObj(difference.release()));
    }
  }
}

ObjHandle RowReduceStep(ObjHandle matrix) {
  OwnedObj owner(matrix);
  ObjHandle m = matrix;
  // For a matrix in parentheses the reduction works on the inner record, and owner returns the
  // whole with its parentheses.
  if (TypeOf(m) == '(' && TypeOf(ChildAt(m, 0)) == 'm') m = ChildAt(m, 0);
  if (TypeOf(m) != 'm') return owner.release();
  int rows = MatrixRows(m), columns = MatrixColumns(m);
  for (int k = 0; k < rows && k < columns; ++k) {
    int r = FindPivotRow(m, k, k);
    if (r < 0) continue;
    SwapRows(m, r, k);
    EliminateBelow(m, k);
  }
  return owner.release();
}

}  // namespace zv
