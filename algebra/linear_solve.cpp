/*
 * Solves a square system by clearing each column above and below its pivot, which leaves a
 * diagonal, so each unknown is a right-hand side over a pivot with no back-substitution.
 * SolveSymbolic does this on the expressions themselves and overwrites the cells; SolveNumeric and
 * SolveRational share EliminateNumeric, which works on a copy in complex doubles and also bounds
 * the error of each unknown. SolveNumeric uses that bound to drop noise, SolveRational as the
 * tolerance for choosing fractions, which it then checks exactly. When a solver returns false, the
 * list may already hold new expressions, and these stay with the caller.
 */
#include "algebra/linear_solve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "algebra/numeric_guard.h"
#include "algebra/quiet_ops.h"
#include "algebra/rational_number.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "core/rationals.h"

namespace zv {
namespace {

// An absolute limit on the largest candidate in a column, not scaled by the size of the entries.
constexpr double kSingularPivot = 1e-12;
// A margin on the componentwise bound n·eps·|M^-1|·(|M|·|a| + |b|) of the elimination's rounding.
constexpr double kRoundingUnits = 8;

// The rational of smallest denominator within tolerance of x (a convergent of the continued
// fraction of |x|, on 32-bit integers); false when none fits.
bool SimplestRationalWithin(double x, double tolerance, Rational& out) {
  constexpr double kLargest = 2147483647.0;
  constexpr int kMaxTerms = 64;
  const double magnitude = std::fabs(x);
  if (!std::isfinite(x) || magnitude > kLargest) return false;
  // Even a bound of 0 leaves a few units of double rounding, without which a value such as 1/3
  // could miss its own fraction.
  tolerance = std::max(tolerance, 8 * DBL_EPSILON * magnitude);
  // p1/q1 is the current convergent and p0/q0 the one before. For 0.75 they run 0/1, 1/1, 3/4: the
  // first rest 0.75 gives the term 1, the next rest 1/3 gives the term 3, and 3·1 + 0 over 3·1 + 1
  // is 3/4.
  double p0 = 1, q0 = 0, p1 = std::floor(magnitude), q1 = 1, rest = magnitude - p1;
  for (int term = 0; term < kMaxTerms; ++term) {
    if (std::fabs(magnitude - p1 / q1) <= tolerance) {
      out = {static_cast<int32_t>(x < 0 ? -p1 : p1), static_cast<int32_t>(q1)};
      return NormalizeRational(out);
    }
    // The expansion has ended, and 1/rest below would divide by zero.
    if (rest == 0) return false;
    const double inverse = 1 / rest, a = std::floor(inverse);
    rest = inverse - a;
    const double p2 = a * p1 + p0, q2 = a * q1 + q0;
    // Checked before the parts are accepted, so the casts to int32_t above stay in range.
    if (p2 > kLargest || q2 > kLargest) return false;
    p0 = p1;
    q0 = q1;
    p1 = p2;
    q1 = q2;
  }
  return false;
}

// Sums checked exactly, on integers wide enough for the products of 32-bit fractions.
__extension__ typedef __int128 Wide;
struct Fraction {
  Wide num = 0;
  Wide den = 1;  // above 0
};
// Sums whose parts outgrow this stay unchecked.
constexpr Wide kFractionLimit = Wide{1} << 62;

Wide Magnitude(Wide a) { return a < 0 ? -a : a; }

Wide WideGcd(Wide a, Wide b) {
  a = Magnitude(a);
  b = Magnitude(b);
  while (b != 0) {
    Wide t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// The value of e (a rational number in the sense of IsRationalNumber); false for another
// expression or a zero denominator.
bool FractionOf(ObjHandle e, Fraction& out) {
  // A leading minus is taken off once and multiplied back in, for a whole number or a quotient.
  Wide sign = 1;
  if (TypeOf(e) == '-') {
    sign = -1;
    e = ChildAt(e, 0);
  }
  if (TypeOf(e) == 'i') {
    out = {sign * GetIntValue(e), 1};
    return true;
  }
  // Both parts must be signed integers, so the recursive calls below go no deeper than one level.
  if (TypeOf(e) != '/' || !IsSignedInt(ChildAt(e, 0)) || !IsSignedInt(ChildAt(e, 1))) return false;
  Fraction top, bottom;
  if (!FractionOf(ChildAt(e, 0), top) || !FractionOf(ChildAt(e, 1), bottom) || bottom.num == 0)
    return false;
  // The sign moves to the numerator to keep den above 0: 3/(-4) becomes -3/4. The fraction is not
  // reduced here.
  out = {sign * top.num * (bottom.num < 0 ? -1 : 1), Magnitude(bottom.num)};
  return true;
}

// a + b, reduced; false when a part outgrows kFractionLimit.
bool AddFractions(const Fraction& a, const Fraction& b, Fraction& out) {
  // With every part below 2^62 each product stays below 2^124 and their sum below 2^125, which a
  // signed 128-bit integer holds.
  if (Magnitude(a.num) >= kFractionLimit || a.den >= kFractionLimit ||
      Magnitude(b.num) >= kFractionLimit || b.den >= kFractionLimit)
    return false;
  // Built in a local, so out may be the same object as a or b, as in the running sum of
  // IsSolvedExactlyBy. 1/6 + 1/3 gives 9/18, which the gcd 9 reduces to 1/2.
  Fraction sum{a.num * b.den + b.num * a.den, a.den * b.den};
  const Wide g = WideGcd(sum.num, sum.den);
  if (g > 1) {
    sum.num /= g;
    sum.den /= g;
  }
  if (Magnitude(sum.num) >= kFractionLimit || sum.den >= kFractionLimit) return false;
  out = sum;
  return true;
}

// The loop includes column size(), the right-hand side, which must move with its row.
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

// The pivot is the first entry IsZero does not recognise as zero. For 2a + b = 5 and a + b = 3,
// the factor 1/2 turns the second row into 0, 1/2, 1/2; then the factor 2 turns the first into 2,
// 0, 4, giving a = 2 and b = 1.
bool ExprSystem::SolveSymbolic(std::vector<ObjHandle>& unknowns) {
  for (int c = 0; c < n_; ++c) {
    int pivot = c;
    while (pivot < n_ && IsZero(At(pivot, c))) ++pivot;
    if (pivot == n_) return false;
    SwapRows(*this, c, pivot);
    for (int r = 0; r < n_; ++r) {
      if (r == c || IsZero(At(r, c))) continue;
      PollInterrupt();
      // Computed before the inner loop, whose first step overwrites the entry At(r, c) it comes
      // from.
      OwnedObj factor(SimpObj(NewQuotient(QuietCopy(At(r, c)), QuietCopy(At(c, c)))));
      for (int k = c; k <= n_; ++k) {
        ObjHandle product = NewProduct(QuietCopy(factor.get()), QuietCopy(At(c, k)));
        ObjHandle& cell = At(r, k);
        ObjHandle old = cell;
        // The cell gives up its expression before the constructors consume it; if simplifying
        // fails, the destructor finds an empty cell instead of a handle that has been passed on.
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

bool ExprSystem::EliminateNumeric(std::vector<Complex>& solution, std::vector<double>& bounds) {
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
  // Kept because the elimination overwrites m, while the error bound needs the entries as given.
  const std::vector<Complex> original(m);
  for (int c = 0; c < n_; ++c) {
    int pivot = c;
    // The largest entry of the column becomes the pivot, which keeps the factors at most about 1
    // below the diagonal and limits the growth of rounding errors.
    for (int r = c + 1; r < n_; ++r) {
      if (ComplexAbs(at(r, c)) > ComplexAbs(at(pivot, c))) pivot = r;
    }
    // Written as a negated comparison so that a NaN pivot also counts as singular.
    if (!(ComplexAbs(at(pivot, c)) > kSingularPivot)) return false;
    for (int k = 0; k < w; ++k) std::swap(at(c, k), at(pivot, k));
    for (int r = 0; r < n_; ++r) {
      if (r == c) continue;
      Complex f = ComplexDiv(at(r, c), at(c, c));
      // Starting at c is enough, since the earlier columns of the pivot row have been cleared.
      for (int k = c; k < w; ++k) at(r, k) = ComplexSub(at(r, k), ComplexMul(f, at(c, k)));
    }
  }
  solution.assign(static_cast<size_t>(n_), Complex{0, 0});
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
  bounds.assign(static_cast<size_t>(n_), 0);
  for (int c = 0; c < n_; ++c) {
    double bound = 0;
    // Dividing row c of the former identity by its pivot gives row c of the inverse. For the
    // single equation 2a = 1 the inverse is 0.5 and the size 2·0.5 + 1 = 2, so bound is 1 before
    // the rounding factors.
    for (int r = 0; r < n_; ++r)
      bound += ComplexAbs(ComplexDiv(at(c, n_ + 1 + r), at(c, c))) * size[static_cast<size_t>(r)];
    bounds[static_cast<size_t>(c)] = bound * kRoundingUnits * n_ * DBL_EPSILON;
  }
  return true;
}

bool ExprSystem::SolveNumeric(std::vector<ObjHandle>& unknowns) {
  std::vector<Complex> solution;
  std::vector<double> bounds;
  if (!EliminateNumeric(solution, bounds)) return false;
  for (size_t c = 0; c < solution.size(); ++c) {
    Complex a = solution[c];
    // A part within the rounding has no digit to trust: an exact 0 comes out so.
    if (std::fabs(a.re) <= bounds[c]) a.re = 0;
    if (std::fabs(a.im) <= bounds[c]) a.im = 0;
    // Without a recognised exact form the value is kept as a complex number in doubles.
    ObjHandle exact = UnCalcComplex(a.re, a.im);
    unknowns.push_back(exact ? exact : NewComplex(a.re, a.im));
  }
  return true;
}

bool ExprSystem::SolveRational(std::vector<ObjHandle>& unknowns) {
  std::vector<Complex> solution;
  std::vector<double> bounds;
  if (!EliminateNumeric(solution, bounds)) return false;
  for (size_t c = 0; c < solution.size(); ++c) {
    Rational r;
    // Only the real part is read, as a system of rational numbers has real unknowns.
    if (!SimplestRationalWithin(solution[c].re, bounds[c], r)) return false;
    unknowns.push_back(NewRationalNumber(r.num, r.den));
  }
  // The list must have been empty on entry, since the check compares its length with the size of
  // the system. A fraction that is merely close to the solution is turned down here.
  return IsSolvedExactlyBy(unknowns);
}

bool ExprSystem::IsRational() {
  for (ObjHandle cell : cells_)
    if (!IsRationalNumber(cell)) return false;
  return true;
}

// Puts the unknowns back into each equation in exact arithmetic. A sum that outgrows the limit
// also gives false, so true is a proof, while false may only mean undecided.
bool ExprSystem::IsSolvedExactlyBy(const std::vector<ObjHandle>& unknowns) {
  if (unknowns.size() != static_cast<size_t>(n_)) return false;
  std::vector<Fraction> values(unknowns.size());
  for (size_t c = 0; c < unknowns.size(); ++c)
    if (!IsRationalNumber(unknowns[c]) || !FractionOf(unknowns[c], values[c])) return false;
  for (int r = 0; r < n_; ++r) {
    PollInterrupt();
    Fraction sum{0, 1}, entry, rhs;
    for (int c = 0; c < n_; ++c) {
      if (!FractionOf(At(r, c), entry)) return false;
      const Fraction& a = values[static_cast<size_t>(c)];
      if (!AddFractions(sum, {entry.num * a.num, entry.den * a.den}, sum)) return false;
    }
    // Cross-multiplied, which compares the two fractions without reducing the right-hand side.
    if (!FractionOf(Rhs(r), rhs) || sum.num * rhs.den != rhs.num * sum.den) return false;
  }
  return true;
}

}  // namespace zv
