#include "numeric/lu_decomposition.h"

#include <cmath>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "numeric/complex.h"
#include "numeric/stack_matrix.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// Element arithmetic of real and of complex matrices, so that one decomposition serves both.
struct RealElements {
  using T = double;
  static T Get(const StackMatrix& m, int i, int j) { return GetSMReal(m, i, j); }
  static void Set(const StackMatrix& m, int i, int j, T v) { SetSMReal(m, i, j, v); }
  static T Mul(T a, T b) { return a * b; }
  static T Sub(T a, T b) { return a - b; }
  static T Div(T a, T b) { return a / b; }
  static T FromReal(double x) { return x; }
  static double Magnitude(T a) { return std::fabs(a); }
  // The factor that scales the column under the pivot; an exactly zero pivot is first replaced
  // by the smallest normal double, in the matrix.
  static T PivotFactor(const StackMatrix& m, int j) {
    if (Get(m, j, j) == 0) Set(m, j, j, SmallestNormal);
    return 1 / Get(m, j, j);
  }
  static void PushDeterminant(T det) { PushReal(det); }
};

struct ComplexElements {
  using T = Complex;
  static T Get(const StackMatrix& m, int i, int j) { return GetSMComplex(m, i, j); }
  static void Set(const StackMatrix& m, int i, int j, T v) { SetSMComplex(m, i, j, v); }
  static T Mul(T a, T b) { return ComplexMul(a, b); }
  static T Sub(T a, T b) { return ComplexSub(a, b); }
  static T Div(T a, T b) { return ComplexDiv(a, b); }
  static T FromReal(double x) { return InitComplex(x); }
  static double Magnitude(T a) { return ComplexAbs(a); }
  static T PivotFactor(const StackMatrix& m, int j) { return ComplexReciprocal(Get(m, j, j)); }
  static void PushDeterminant(T det) { PushComplex(det); }
};

// Returns the sign of the row exchanges; `zeroPivot` is set when some pivot was exactly 0.
template <class E>
double Decompose(const StackMatrix& a, PivotIndex& pivots, bool& zeroPivot) {
  using T = typename E::T;
  const int n = a.rows;
  double scale[256];
  for (int i = 0; i < n; ++i) {
    double largest = 0;
    for (int j = 0; j < n; ++j) {
      double magnitude = E::Magnitude(E::Get(a, i, j));
      if (magnitude > largest) largest = magnitude;
    }
    scale[i] = largest;
  }
  double sign = 1;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      T sum = E::Get(a, i, j);
      for (int k = 0; k < i; ++k) sum = E::Sub(sum, E::Mul(E::Get(a, i, k), E::Get(a, k, j)));
      E::Set(a, i, j, sum);
    }
    // Scaled partial pivoting: each candidate's magnitude relative to its row's largest
    // element. A row of zeros (scale 0) weighs its magnitude alone; a later row of equal weight
    // wins; a column of undefined values keeps the diagonal row.
    double best = 0;
    int p = j;
    for (int i = j; i < n; ++i) {
      T sum = E::Get(a, i, j);
      for (int k = 0; k < j; ++k) sum = E::Sub(sum, E::Mul(E::Get(a, i, k), E::Get(a, k, j)));
      E::Set(a, i, j, sum);
      double magnitude = E::Magnitude(sum);
      double weight = scale[i] > 0 ? magnitude / scale[i] : magnitude;
      if (weight >= best) {
        best = weight;
        p = i;
      }
    }
    if (p != j) {
      for (int k = 0; k < n; ++k) {
        T t = E::Get(a, p, k);
        E::Set(a, p, k, E::Get(a, j, k));
        E::Set(a, j, k, t);
      }
      sign = -sign;
      scale[p] = scale[j];
    }
    pivots[static_cast<size_t>(j)] = static_cast<uint8_t>(p);
    if (E::Magnitude(E::Get(a, j, j)) == 0) zeroPivot = true;
    T factor = E::PivotFactor(a, j);
    for (int i = j + 1; i < n; ++i) E::Set(a, i, j, E::Mul(E::Get(a, i, j), factor));
    PollInterrupt();
  }
  return sign;
}

template <class E>
bool DecomposeOnStack(const StackMatrix& a, PivotIndex& pivots, bool determinant) {
  bool zeroPivot = false;
  double sign = Decompose<E>(a, pivots, zeroPivot);
  if (!determinant) return !zeroPivot;
  auto det = E::FromReal(sign);
  for (int k = 0; k < a.rows; ++k) det = E::Mul(det, E::Get(a, k, k));
  PopBytes();
  E::PushDeterminant(det);
  return !zeroPivot;
}

// Solves for every column of `b` (holding the identity) in place, with the factors in `a`.
template <class E>
void BackSubstitute(const StackMatrix& a, const StackMatrix& b, const PivotIndex& pivots) {
  using T = typename E::T;
  const int n = a.rows;
  for (int c = 0; c < n; ++c) {
    for (int m = 0; m < n; ++m) {
      int p = pivots[static_cast<size_t>(m)];
      T t = E::Get(b, p, c);
      E::Set(b, p, c, E::Get(b, m, c));
      for (int k = 0; k < m; ++k) t = E::Sub(t, E::Mul(E::Get(a, m, k), E::Get(b, k, c)));
      E::Set(b, m, c, t);
    }
    for (int m = n - 1; m >= 0; --m) {
      T t = E::Get(b, m, c);
      for (int k = m + 1; k < n; ++k) t = E::Sub(t, E::Mul(E::Get(a, m, k), E::Get(b, k, c)));
      E::Set(b, m, c, E::Div(t, E::Get(a, m, m)));
    }
    PollInterrupt();
  }
}

// The square real or complex matrix on top; other entries are internal errors named `tag`.
StackMatrix SquareTopMatrix(const char* tag) {
  if (IsStackTopScalar()) AssertionFailure(tag);
  StackMatrix a;
  SetStackMatrix(a, 0);
  if (a.rows != a.cols || (a.type != kRealElement && a.type != kComplexElement))
    AssertionFailure(tag);
  return a;
}

}  // namespace

bool LUDecompStack(PivotIndex& pivots, bool determinant) {
  StackMatrix a = SquareTopMatrix("LUDecompStack");
  if (a.type == kComplexElement) return DecomposeOnStack<ComplexElements>(a, pivots, determinant);
  return DecomposeOnStack<RealElements>(a, pivots, determinant);
}

void LUBackSubStack(const PivotIndex& pivots) {
  SquareTopMatrix("LUBackSubStack");
  DupStackTop();
  StackMatrix a, b;
  SetStackMatrix(b, 0);
  SetStackMatrix(a, 1);
  for (int i = 0; i < b.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      if (b.type == kComplexElement) SetSMComplex(b, i, j, InitComplex(i == j ? 1.0 : 0.0));
      else SetSMReal(b, i, j, i == j ? 1.0 : 0.0);
    }
  if (a.type == kComplexElement) BackSubstitute<ComplexElements>(a, b, pivots);
  else BackSubstitute<RealElements>(a, b, pivots);
  DropStackValues(1, 1);
}

}  // namespace zv
