/*
 * Turns a list of continued-fraction terms into an exact quadratic surd. FindPeriod looks for a
 * repeating block, PeriodFixedPoint solves the quadratic that the block's map leads to, and
 * ApplyPrePeriod carries both roots back through the terms ahead of the block. SurdFromTerms then
 * keeps the root nearer x. An overflow on the way to the roots gives no surd at all.
 */
#include "algebra/periodic_surds.h"

#include <cmath>

#include "algebra/rational_number.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/rationals.h"

namespace zv {
namespace {

constexpr int kMaxPeriod = 17;
constexpr int kMinRepeats = 6;  // the start plus this many more, then one: eight positions

struct Period {
  int length = 0;
  int start = 0;
};

struct Surd {
  Rational r;
  Rational s;
  bool minus;
  double Value() const {
    double root = std::sqrt(static_cast<double>(s.num) / s.den);
    return static_cast<double>(r.num) / r.den + (minus ? -root : root);
  }
};

// Tries the shortest period first and moves start past the last mismatch, so eight matches in a
// row are needed. For p = 1 from index 0 that happens at i = 7, which the loop reaches only when n
// is at least 10.
bool FindPeriod(const int32_t* terms, int n, Period& period) {
  for (int p = 1; p <= kMaxPeriod; ++p) {
    int start = 0;
    for (int i = 0; i < n - p - 1; ++i) {
      if (terms[i] != terms[i + p]) start = i + 1;
      if (start + kMinRepeats < i) {
        period = {p, start};
        return true;
      }
    }
  }
  return false;
}

bool Mul(Rational a, Rational b, Rational& out) {
  return MulRationals(a.num, a.den, b.num, b.den, out);
}
bool Add(Rational a, Rational b, Rational& out) {
  return AddRationals(a.num, a.den, b.num, b.den, out);
}
bool Sub(Rational a, Rational b, Rational& out) {
  return SubRationals(a.num, a.den, b.num, b.den, out);
}
bool Div(Rational a, Rational b, Rational& out) {
  return b.num != 0 && DivRationals(a.num, a.den, b.num, b.den, out);
}

// The fixed points r ± sqrt(s) of t -> (A t + B) / (C t + D), the map of one period.
bool PeriodFixedPoint(const int32_t* terms, Period period, Rational& r, Rational& s) {
  // Starts from the identity and wraps t -> 1/(term + t) around it, last term first. A period of
  // the single term 1 gives A, B, C, D = 0, 1, 1, 1, hence r = -1/2 and s = 5/4.
  int32_t a = 1, b = 0, c = 0, d = 1;
  for (int i = period.start + period.length - 1; i >= period.start; --i) {
    int32_t ac, bd, nc, nd;
    if (!CheckedMul(terms[i], c, ac) || !CheckedAdd(a, ac, nc)) return false;
    if (!CheckedMul(terms[i], d, bd) || !CheckedAdd(b, bd, nd)) return false;
    a = c;
    b = d;
    c = nc;
    d = nd;
  }
  if (c == 0) return false;
  int32_t minusD, diff, twoC, diff2, bc, fourBc, top, c2, fourC2;
  if (!CheckedNeg(d, minusD) || !CheckedAdd(a, minusD, diff) || !CheckedMul(2, c, twoC))
    return false;
  if (!CheckedMul(diff, diff, diff2) || !CheckedMul(b, c, bc) || !CheckedMul(4, bc, fourBc))
    return false;
  if (!CheckedAdd(diff2, fourBc, top) || !CheckedMul(c, c, c2) || !CheckedMul(4, c2, fourC2))
    return false;
  r = {diff, twoC};
  s = {top, fourC2};
  // A positive s means two distinct real roots, which SurdFromTerms relies on when it divides by
  // their difference.
  return NormalizeRational(r) && NormalizeRational(s) && s.num > 0;
}

// t -> 1 / (a + t) on a surd, exactly.
bool ApplyPrePeriod(Surd& t, int32_t a) {
  // Uses the conjugate: with R = r + a and q = R² - s, the new parts are R/q and s/q². From -1/2 +
  // sqrt(5/4) and a = 2, q is 1 and the result 3/2 - sqrt(5/4).
  Rational r, r2, q, q2;
  if (!Add(t.r, IntToRational(a), r) || !Mul(r, r, r2) || !Sub(r2, t.s, q)) return false;
  if (!Div(r, q, t.r) || !Mul(q, q, q2) || !Div(t.s, q2, t.s)) return false;
  t.minus = !t.minus;
  return t.s.num > 0;
}

ObjHandle NewSurdExpr(const Surd& t) {
  int32_t nd;
  ObjHandle root;
  if (!CheckedMul(t.s.num, t.s.den, nd)) {
    root = NewSqrt(NewRationalNumber(t.s.num, t.s.den));
  } else if (t.s.den == 1) {
    root = NewSqrt(NewInt(t.s.num));
  } else {
    // Keeps the fraction out of the root: 5/4 is written sqrt(20)/4.
    root = NewQuotient(NewSqrt(NewInt(nd)), NewInt(t.s.den));
  }
  if (t.minus) root = NewNegation(root);
  return t.r.num == 0 ? root : NewSum(NewRationalNumber(t.r.num, t.r.den), root);
}

}  // namespace

ObjHandle SurdFromTerms(const int32_t* terms, int n, double x, double& value) {
  Period period;
  if (!FindPeriod(terms, n, period)) return kNoObj;
  Rational r, s;
  if (!PeriodFixedPoint(terms, period, r, s)) return kNoObj;
  Surd candidates[2] = {{r, s, false}, {r, s, true}};
  for (Surd& t : candidates) {
    // Runs from the innermost term outwards, so that terms[0] is applied last.
    for (int i = period.start - 1; i >= 0; --i) {
      if (!ApplyPrePeriod(t, terms[i])) return kNoObj;
    }
  }
  double y1 = candidates[0].Value(), y2 = candidates[1].Value();
  // The ratio is 0 at y1 and 1 at y2, so above one half x is nearer y2, whichever root is larger.
  const Surd& chosen = (x - y1) / (y2 - y1) > 0.5 ? candidates[1] : candidates[0];
  value = chosen.Value();
  return NewSurdExpr(chosen);
}

}  // namespace zv
