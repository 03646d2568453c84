#include "algebra/matrix_algebra.h"

#include <cstdint>

#include "algebra/collect.h"
#include "algebra/commute.h"
#include "algebra/deriv.h"
#include "algebra/expand.h"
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

int Rows(ObjHandle m) {
  int rows = 0, columns = 0;
  GetDimensions(m, rows, columns);
  return rows;
}

int Columns(ObjHandle m) {
  int rows = 0, columns = 0;
  GetDimensions(m, rows, columns);
  return columns;
}

ObjHandle At(ObjHandle m, int i, int j) { return ChildAt(m, i * Columns(m) + j); }
ObjHandle CopyAt(ObjHandle m, int i, int j) { return DupObj(At(m, i, j)); }
void SetAt(ObjHandle m, int i, int j, ObjHandle e) { SetChild(m, i * Columns(m) + j, e); }

// The size of a square matrix; 714 showing it otherwise.
int SquareSize(ObjHandle m) {
  int rows = 0, columns = 0;
  GetDimensions(m, rows, columns);
  if (rows != columns) FailWithObj(kErrMatrixNotSquare, m);
  return rows;
}

ObjHandle SimplifiedIfAuto(ObjHandle e) { return AutoSimplifyOn() ? SimpObj(e) : e; }

// a · b from two owners; nothing between the releases polls.
ObjHandle Times(OwnedObj& a, OwnedObj& b) {
  ObjHandle left = a.release();
  return NewProduct(left, b.release());
}

// A copy of m without one row and one column.
ObjHandle Minor(ObjHandle m, int row, int column) {
  int n = Rows(m);
  OwnedObj minor(NewMatrixObj(n - 1, n - 1));
  for (int i = 0, k = 0; i < n; ++i) {
    if (i == row) continue;
    for (int j = 0; j < n; ++j)
      if (j != column) SetChild(minor.get(), k++, CopyAt(m, i, j));
  }
  return minor.release();
}

// A product that keeps quotients apart: (p/q)·(r/s) is (p·r)/(q·s), each part simplified.
ObjHandle KeepQuotientsProduct(ObjHandle a, ObjHandle b) {
  OwnedObj left(a), right(b);
  bool aQuotient = TypeOf(a) == '/', bQuotient = TypeOf(b) == '/';
  if (!aQuotient && !bQuotient) return SimpObj(Times(left, right));
  // Numerators and denominators, each owned; a side that is no quotient is all numerator.
  OwnedObj p(aQuotient ? TakeChild0(a) : left.release());
  OwnedObj q(aQuotient ? TakeChild1(a) : kNoObj);
  OwnedObj r(bQuotient ? TakeChild0(b) : right.release());
  OwnedObj s(bQuotient ? TakeChild1(b) : kNoObj);
  OwnedObj top(SimpObj(Times(p, r)));
  OwnedObj bottom(q.get() && s.get() ? SimpObj(Times(q, s)) : q.get() ? q.release() : s.release());
  ObjHandle t = top.release();
  return NewQuotient(t, bottom.release());
}

// The cofactor expansion along the first column.
ObjHandle CofactorDeterminant(ObjHandle m, int n) {
  if (n > kMaxCofactorSize) Fail(kErrExpressionTooLarge);
  OwnedObj sum(NewNary('+', n));
  for (int i = 0; i < n; ++i) {
    PollInterrupt();
    OwnedObj minor(Determinant(Minor(m, i, 0)));
    OwnedObj element(CopyAt(m, i, 0));
    ObjHandle term = Times(element, minor);
    SetChild(sum.get(), i, i % 2 ? NewNegation(term) : term);
  }
  return sum.release();
}

}  // namespace

uint64_t EliminationCount() { return gEliminations; }

bool IsScalarFactor(ObjHandle e) {
  return Commute(e) <= kClassScalar || IsDerivOperator(e) || TypeOf(e) == 's';
}

ObjHandle MultiplyWithMatrix(ObjHandle a, ObjHandle b) {
  OwnedObj left(a), right(b);
  bool aMatrix = TypeOf(a) == 'm', bMatrix = TypeOf(b) == 'm';
  OwnedObj result;
  if (aMatrix && bMatrix) {
    ObjHandle l = left.release();
    result.reset(MatrixProduct(l, right.release()));
  } else if (aMatrix && IsScalarFactor(b)) {
    ObjHandle l = left.release();
    result.reset(ScaleMatrix(l, right.release(), false));
  } else if (bMatrix && IsScalarFactor(a)) {
    ObjHandle r = right.release();
    result.reset(ScaleMatrix(r, left.release(), true));
  } else {
    ObjHandle l = left.release();
    return NewProduct(l, right.release());
  }
  ObjHandle m = result.get();
  if (TypeOf(m) == 'm' && ChildCount(m) == 1) {
    ObjHandle element = TakeChild0(m);
    result.reset();
    return element;
  }
  return result.release();
}

ObjHandle MatrixProduct(ObjHandle a, ObjHandle b) {
  OwnedObj left(a), right(b);
  int rows = Rows(a), inner = Columns(a), columns = Columns(b);
  if (inner != Rows(b)) {
    ObjHandle l = left.release();
    return NewProduct(l, right.release());
  }
  if (static_cast<int64_t>(rows) * columns > kMaxNaryChildren) Fail(kErrExpressionTooLarge);
  OwnedObj product(NewMatrixObj(rows, columns));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      PollInterrupt();
      ObjHandle sum = NewNary('+', inner);
      SetAt(product.get(), i, j, sum);
      for (int k = 0; k < inner; ++k) {
        OwnedObj x(CopyAt(a, i, k));
        OwnedObj y(CopyAt(b, k, j));
        SetChild(sum, k, Times(x, y));
      }
    }
  }
  return product.release();
}

ObjHandle ScaleMatrix(ObjHandle matrix, ObjHandle s, bool left) {
  OwnedObj m(matrix), scale(s);
  for (int k = 0; k < ChildCount(matrix); ++k) {
    OwnedObj copy(DupObj(s));
    OwnedObj e(TakeChild(matrix, k));
    SetChild(matrix, k, left ? Times(copy, e) : Times(e, copy));
  }
  return m.release();
}

ObjHandle Determinant(ObjHandle matrix) {
  OwnedObj m(matrix);
  int n = SquareSize(matrix);
  OwnedObj result;
  if (n == 1) {
    result.reset(TakeChild0(matrix));
  } else if (n == 2) {
    OwnedObj a(CopyAt(matrix, 0, 0)), d(CopyAt(matrix, 1, 1));
    OwnedObj ad(Times(a, d));
    OwnedObj c(CopyAt(matrix, 1, 0)), b(CopyAt(matrix, 0, 1));
    ObjHandle cb = Times(c, b);
    result.reset(NewDifference(ad.release(), cb));
  } else if (gDeterminantByElimination) {
    return DeterminantByElimination(m.release());
  } else {
    result.reset(CofactorDeterminant(matrix, n));
  }
  m.reset();
  return SimplifiedIfAuto(result.release());
}

ObjHandle DeterminantByElimination(ObjHandle matrix) {
  OwnedObj work(matrix);
  int n = SquareSize(matrix);
  ++gEliminations;
  int swaps = 0;
  for (int k = 0; k < n; ++k) {
    int r = FindPivotRow(matrix, k, k);
    if (r < 0) return NewZero();
    if (r != k) {
      SwapRows(matrix, r, k);
      ++swaps;
    }
    EliminateBelow(matrix, k);
  }
  OwnedObj product(NewNary('*', n));
  for (int k = 0; k < n; ++k) SetChild(product.get(), k, CopyAt(matrix, k, k));
  work.reset();
  product.reset(UnwrapTrivial(product.release()));
  if (swaps % 2) product.reset(NewNegation(product.release()));
  return SimplifiedIfAuto(product.release());
}

ObjHandle MatrixInverse(ObjHandle matrix) {
  OwnedObj m(matrix);
  int n = SquareSize(matrix);
  if (n > kMaxCofactorSize && !gDeterminantByElimination) Fail(kErrExpressionTooLarge);
  OwnedObj adjugate(NewMatrixObj(n, n));
  if (n == 1) SetChild(adjugate.get(), 0, NewOne());
  for (int i = 0; n > 1 && i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      PollInterrupt();
      ObjHandle minor = Determinant(Minor(matrix, j, i));
      SetAt(adjugate.get(), i, j, (i + j) % 2 ? NewNegation(minor) : minor);
    }
  }
  OwnedObj det(Determinant(DupObj(matrix)));
  // A determinant that simplifies to 0 has no reciprocal: (1/0)·adjugate would be infinities.
  if (OwnedObj simplified(SimpObj(ExpandStep(DupObj(det.get())))); IsZero(simplified.get()))
    FailWithObj(kErrMatrixSingular, matrix);
  m.reset();
  ObjHandle scale = NewReciprocal(det.release());
  return NewProduct(scale, adjugate.release());
}

ObjHandle VectorNorm(ObjHandle vector) {
  OwnedObj v(vector);
  int rows = Rows(vector), columns = Columns(vector);
  if (rows != 1 && columns != 1) AssertionFailure("VectorNorm");
  int n = rows * columns;
  OwnedObj sum(NewNary('+', n));
  for (int k = 0; k < n; ++k) SetChild(sum.get(), k, NewSquare(DupObj(ChildAt(vector, k))));
  v.reset();
  return NewSqrt(sum.release());
}

int FindPivotRow(ObjHandle matrix, int start, int column) {
  for (int r = start; r < Rows(matrix); ++r) {
    OwnedObj e(SimpObj(ExpandStep(CopyAt(matrix, r, column))));
    if (!IsZero(e.get())) return r;
  }
  return -1;
}

void SwapRows(ObjHandle matrix, int a, int b) {
  if (a == b) return;
  for (int j = 0; j < Columns(matrix); ++j) {
    ObjHandle x = TakeChild(matrix, a * Columns(matrix) + j);
    ObjHandle y = TakeChild(matrix, b * Columns(matrix) + j);
    SetAt(matrix, a, j, y);
    SetAt(matrix, b, j, x);
  }
}

void EliminateBelow(ObjHandle matrix, int k) {
  OwnedObj inverse(SimpObj(NewReciprocal(CopyAt(matrix, k, k))));
  for (int i = k + 1; i < Rows(matrix); ++i) {
    PollInterrupt();
    OwnedObj factor(SimpObj(CopyAt(matrix, i, k)));
    SetAt(matrix, i, k, NewZero());
    for (int j = k + 1; j < Columns(matrix); ++j) {
      PollInterrupt();
      OwnedObj d(SimpObj(CopyAt(matrix, k, j)));
      OwnedObj inv(DupObj(inverse.get()));
      ObjHandle dr = d.release();
      OwnedObj p(KeepQuotientsProduct(dr, inv.release()));
      OwnedObj f(DupObj(factor.get()));
      ObjHandle pr = p.release();
      OwnedObj q(KeepQuotientsProduct(pr, f.release()));
      PollInterrupt();
      OwnedObj element(SimpObj(TakeChild(matrix, i * Columns(matrix) + j)));
      ObjHandle negated = NewNegation(q.release());
      OwnedObj difference(SimpObj(NewSum(element.release(), negated)));
      SetAt(matrix, i, j, CollectObj(difference.release()));
    }
  }
}

ObjHandle RowReduceStep(ObjHandle matrix) {
  OwnedObj owner(matrix);
  ObjHandle m = matrix;
  if (TypeOf(m) == '(' && TypeOf(ChildAt(m, 0)) == 'm') m = ChildAt(m, 0);
  if (TypeOf(m) != 'm') return owner.release();
  int rows = Rows(m), columns = Columns(m);
  for (int k = 0; k < rows && k < columns; ++k) {
    int r = FindPivotRow(m, k, k);
    if (r < 0) continue;
    SwapRows(m, r, k);
    EliminateBelow(m, k);
  }
  return owner.release();
}

}  // namespace zv
