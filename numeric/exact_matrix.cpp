#include "numeric/exact_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

#include "base/interrupt_poll.h"
#include "numeric/stack_matrix.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr int64_t kExactLimit = int64_t{1} << 53;  // every integer up to here is a double

// Products and sums that would not fit (or would reach INT64_MIN, which has no magnitude) fail.
bool CheckedMul(int64_t a, int64_t b, int64_t& out) {
  return !__builtin_mul_overflow(a, b, &out) && out != INT64_MIN;
}
bool CheckedSub(int64_t a, int64_t b, int64_t& out) {
  return !__builtin_sub_overflow(a, b, &out) && out != INT64_MIN;
}

std::optional<Fraction> Multiply(Fraction a, Fraction b) {
  // Cross-cancelling first keeps the terms as small as the result itself.
  const int64_t g1 = std::gcd(a.num, b.den), g2 = std::gcd(b.num, a.den);
  Fraction r;
  if (!CheckedMul(a.num / g1, b.num / g2, r.num) || !CheckedMul(a.den / g2, b.den / g1, r.den))
    return std::nullopt;
  if (r.num == 0) r.den = 1;
  return r;
}

std::optional<Fraction> Divide(Fraction a, Fraction b) {
  const Fraction reciprocal = b.num < 0 ? Fraction{-b.den, -b.num} : Fraction{b.den, b.num};
  return Multiply(a, reciprocal);
}

std::optional<Fraction> Subtract(Fraction a, Fraction b) {
  const int64_t g = std::gcd(a.den, b.den);
  int64_t den, left, right, num;
  if (!CheckedMul(a.den / g, b.den, den) || !CheckedMul(a.num, den / a.den, left) ||
      !CheckedMul(b.num, den / b.den, right) || !CheckedSub(left, right, num))
    return std::nullopt;
  const int64_t common = std::gcd(num, den);
  return Fraction{num / common, den / common};
}

double ToDouble(Fraction f) {
  if (std::llabs(f.num) <= kExactLimit && f.den <= kExactLimit)
    return static_cast<double>(f.num) / static_cast<double>(f.den);  // rounded once
  return static_cast<double>(static_cast<long double>(f.num) / static_cast<long double>(f.den));
}

// How large a fraction's terms are: the simplest pivot keeps the later terms small.
int64_t TermSize(Fraction f) { return std::max<int64_t>(std::llabs(f.num), f.den); }

// The square matrix on top read as fractions, with the identity beside it `withIdentity`.
class ExactRows {
 public:
  // False when the top entry is complex or an element is no fraction.
  bool Read(bool withIdentity) {
    StackMatrix m;
    SetStackMatrix(m, 0);
    if (m.type == kComplexElement) return false;
    n_ = m.rows;
    width_ = withIdentity ? 2 * n_ : n_;
    cells_.assign(static_cast<size_t>(n_) * static_cast<size_t>(width_), Fraction{});
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j < n_; ++j) {
        std::optional<Fraction> f = FractionOfDouble(GetSMReal(m, i, j));
        if (!f) return false;
        At(i, j) = *f;
      }
      if (withIdentity) At(i, n_ + i) = Fraction{1, 1};
    }
    return true;
  }

  // Gaussian elimination, or Gauss-Jordan elimination to the identity with `toIdentity`. The
  // determinant is the product of the pivots, negated for each exchange of rows.
  ExactOutcome Eliminate(bool toIdentity, Fraction& determinant) {
    determinant = Fraction{1, 1};
    for (int j = 0; j < n_; ++j) {
      const int p = PivotRow(j);
      if (p < 0) {
        determinant = Fraction{0, 1};
        return ExactOutcome::kSingular;
      }
      if (p != j) {
        for (int k = 0; k < width_; ++k) std::swap(At(p, k), At(j, k));
        determinant.num = -determinant.num;
      }
      const Fraction pivot = At(j, j);
      std::optional<Fraction> product = Multiply(determinant, pivot);
      if (!product) return ExactOutcome::kInexact;
      determinant = *product;
      if (toIdentity && !ScaleRow(j, pivot)) return ExactOutcome::kInexact;
      for (int i = toIdentity ? 0 : j + 1; i < n_; ++i) {
        if (i == j || At(i, j).num == 0) continue;
        std::optional<Fraction> factor = Divide(At(i, j), At(j, j));
        if (!factor || !SubtractRow(i, j, *factor)) return ExactOutcome::kInexact;
      }
      PollInterrupt();
    }
    return ExactOutcome::kDone;
  }

  int Order() const { return n_; }
  Fraction& At(int i, int j) {
    return cells_[static_cast<size_t>(i) * static_cast<size_t>(width_) + static_cast<size_t>(j)];
  }

 private:
  // The row at or below j with the simplest non-zero element in column j; -1 when none.
  int PivotRow(int j) {
    int best = -1;
    for (int i = j; i < n_; ++i)
      if (At(i, j).num != 0 && (best < 0 || TermSize(At(i, j)) < TermSize(At(best, j)))) best = i;
    return best;
  }

  bool ScaleRow(int row, Fraction by) {
    for (int k = 0; k < width_; ++k) {
      std::optional<Fraction> q = Divide(At(row, k), by);
      if (!q) return false;
      At(row, k) = *q;
    }
    return true;
  }

  // Row i minus factor times row j.
  bool SubtractRow(int i, int j, Fraction factor) {
    for (int k = 0; k < width_; ++k) {
      if (At(j, k).num == 0) continue;
      std::optional<Fraction> product = Multiply(factor, At(j, k));
      std::optional<Fraction> difference =
          product ? Subtract(At(i, k), *product) : std::nullopt;
      if (!difference) return false;
      At(i, k) = *difference;
    }
    return true;
  }

  int n_ = 0;
  int width_ = 0;
  std::vector<Fraction> cells_;
};

}  // namespace

std::optional<Fraction> FractionOfDouble(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const double magnitude = std::fabs(x);
  const int64_t sign = x < 0 ? -1 : 1;
  if (magnitude >= static_cast<double>(kExactLimit)) {
    // Every double this large is an integer; beyond 2^62 it is too large to work with.
    if (magnitude >= 0x1p62) return std::nullopt;
    return Fraction{sign * static_cast<int64_t>(magnitude), 1};
  }
  // The convergents of the continued fraction, until one rounds to x exactly.
  int64_t h2 = 0, h1 = 1, k2 = 1, k1 = 0;
  double rest = magnitude;
  for (int term = 0; term < 64; ++term) {
    const double whole = std::floor(rest);
    if (whole >= static_cast<double>(kExactLimit)) break;
    const auto a = static_cast<int64_t>(whole);
    int64_t h, k, ah, ak;
    if (!CheckedMul(a, h1, ah) || __builtin_add_overflow(ah, h2, &h) || !CheckedMul(a, k1, ak) ||
        __builtin_add_overflow(ak, k2, &k) || h > kExactLimit || k > kExactLimit)
      break;
    if (static_cast<double>(h) / static_cast<double>(k) == magnitude) return Fraction{sign * h, k};
    const double fraction = rest - whole;
    if (fraction <= 0) break;
    rest = 1 / fraction;
    h2 = h1;
    h1 = h;
    k2 = k1;
    k1 = k;
  }
  return std::nullopt;
}

ExactOutcome ExactInverseOnStack() {
  ExactRows rows;
  if (!rows.Read(true)) return ExactOutcome::kInexact;
  Fraction determinant;
  const ExactOutcome outcome = rows.Eliminate(true, determinant);
  if (outcome != ExactOutcome::kDone) return outcome;
  const int n = rows.Order();
  SMBlock result(kRealElement, n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) SetSMReal(result.matrix(), i, j, ToDouble(rows.At(i, n + j)));
  result.ReplaceOperands(1, false);
  return ExactOutcome::kDone;
}

ExactOutcome ExactDeterminantOnStack() {
  ExactRows rows;
  if (!rows.Read(false)) return ExactOutcome::kInexact;
  Fraction determinant;
  if (rows.Eliminate(false, determinant) == ExactOutcome::kInexact) return ExactOutcome::kInexact;
  PopBytes();
  if (determinant.den == 1) PushWideInt(determinant.num);
  else PushReal(ToDouble(determinant));
  return ExactOutcome::kDone;
}

}  // namespace zv
