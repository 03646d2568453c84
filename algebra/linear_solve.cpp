#include "algebra/linear_solve.h"

#include <cmath>
#include <utility>

#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

constexpr double kSingularPivot = 1e-12;

void SwapRows(ExprSystem& s, int a, int b) {
  for (int c = 0; c <= s.size(); ++c) std::swap(s.At(a, c), s.At(b, c));
}

}  // namespace

ExprSystem::ExprSystem(int n) : n_(n) {
  if (n < 0) AssertionFailure("ExprSystem");
  cells_.resize(static_cast<size_t>(n) * static_cast<size_t>(n + 1));
}

ExprSystem::~ExprSystem() {
  for (ObjHandle c : cells_) DisposeObjQuietly(c);
}

bool ExprSystem::SolveSymbolic(std::vector<ObjHandle>& unknowns) {
  for (int c = 0; c < n_; ++c) {
    int pivot = c;
    while (pivot < n_ && IsZero(At(pivot, c))) ++pivot;
    if (pivot == n_) return false;
    SwapRows(*this, c, pivot);
    for (int r = 0; r < n_; ++r) {
      if (r == c || IsZero(At(r, c))) continue;
      PollInterrupt();
      OwnedObj factor(SimpObj(NewQuotient(QuietCopy(At(r, c)), QuietCopy(At(c, c)))));
      for (int k = c; k <= n_; ++k) {
        ObjHandle product = NewProduct(QuietCopy(factor.get()), QuietCopy(At(c, k)));
        ObjHandle& cell = At(r, k);
        ObjHandle old = cell;
        cell = kNoObj;
        cell = SimpObj(SimpObj(NewDifference(old, product)));
      }
    }
  }
  for (int c = 0; c < n_; ++c) {
    unknowns.push_back(SimpObj(NewQuotient(QuietCopy(Rhs(c)), QuietCopy(At(c, c)))));
  }
  return true;
}

bool ExprSystem::SolveNumeric(std::vector<ObjHandle>& unknowns) {
  int w = n_ + 1;
  std::vector<Complex> m(cells_.size());
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (!TryCalcComplex(cells_[i], m[i])) return false;
  }
  auto at = [&m, w](int row, int column) -> Complex& {
    return m[static_cast<size_t>(row * w + column)];
  };
  for (int c = 0; c < n_; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n_; ++r) {
      if (ComplexAbs(at(r, c)) > ComplexAbs(at(pivot, c))) pivot = r;
    }
    if (!(ComplexAbs(at(pivot, c)) > kSingularPivot)) return false;
    for (int k = 0; k < w; ++k) std::swap(at(c, k), at(pivot, k));
    for (int r = 0; r < n_; ++r) {
      if (r == c) continue;
      Complex f = ComplexDiv(at(r, c), at(c, c));
      for (int k = c; k < w; ++k) at(r, k) = ComplexSub(at(r, k), ComplexMul(f, at(c, k)));
    }
  }
  for (int c = 0; c < n_; ++c) {
    Complex a = ComplexDiv(at(c, n_), at(c, c));
    ObjHandle exact = UnCalcComplex(a.re, a.im);
    unknowns.push_back(exact ? exact : NewComplex(a.re, a.im));
  }
  return true;
}

}  // namespace zv
