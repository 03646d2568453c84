#include "algebra/linear_solve.h"

#include <cfloat>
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
// A margin on the componentwise bound n·eps·|M^-1|·(|M|·|a| + |b|) of the elimination's rounding.
constexpr double kRoundingUnits = 8;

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
  // The system [M | b] beside the identity: the elimination that turns M into a diagonal D turns
  // the identity into D·M^-1, which bounds the rounding of each unknown.
  const int w = 2 * n_ + 1;
  std::vector<Complex> m(static_cast<size_t>(n_) * static_cast<size_t>(w));
  auto at = [&m, w](int row, int column) -> Complex& {
    return m[static_cast<size_t>(row * w + column)];
  };
  for (int r = 0; r < n_; ++r) {
    for (int c = 0; c <= n_; ++c)
      if (!TryCalcComplex(At(r, c), at(r, c))) return false;
    at(r, n_ + 1 + r) = InitComplex(1);
  }
  const std::vector<Complex> original(m);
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
  std::vector<Complex> solution(static_cast<size_t>(n_));
  for (int c = 0; c < n_; ++c) solution[static_cast<size_t>(c)] = ComplexDiv(at(c, n_), at(c, c));
  // |M|·|a| + |b|, row by row of the system as it was given.
  std::vector<double> size(static_cast<size_t>(n_));
  for (int r = 0; r < n_; ++r) {
    const Complex* row = &original[static_cast<size_t>(r * w)];
    double s = ComplexAbs(row[n_]);
    for (int c = 0; c < n_; ++c)
      s += ComplexAbs(row[c]) * ComplexAbs(solution[static_cast<size_t>(c)]);
    size[static_cast<size_t>(r)] = s;
  }
  for (int c = 0; c < n_; ++c) {
    double bound = 0;
    for (int r = 0; r < n_; ++r)
      bound += ComplexAbs(ComplexDiv(at(c, n_ + 1 + r), at(c, c))) * size[static_cast<size_t>(r)];
    bound *= kRoundingUnits * n_ * DBL_EPSILON;
    Complex a = solution[static_cast<size_t>(c)];
    // A part within the rounding has no digit to trust: an exact 0 comes out so.
    if (std::fabs(a.re) <= bound) a.re = 0;
    if (std::fabs(a.im) <= bound) a.im = 0;
    ObjHandle exact = UnCalcComplex(a.re, a.im);
    unknowns.push_back(exact ? exact : NewComplex(a.re, a.im));
  }
  return true;
}

}  // namespace zv
