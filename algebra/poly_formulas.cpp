// The quadratic, cubic (Cardano) and quartic (Ferrari) formulas on entries of the factor list.
// With a real number among the coefficients every intermediate expression is calculated, so
// the roots come out as numbers; otherwise they stay exact.
#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/expand.h"
#include "algebra/numeric_guard.h"
#include "algebra/poly_factor.h"
#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "algebra/root_clusters.h"
#include "algebra/simp.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "numeric/calculate.h"
#include "numeric/expr_checks.h"
#include "core/owned_obj.h"

namespace zv {
namespace {

constexpr double kPairTolerance = 1e-5;

bool gNumericFormulas = false;

ObjHandle MaybeNumeric(ObjHandle e) { return gNumericFormulas ? CalculateObj(e) : e; }
ObjHandle Simp2(ObjHandle e) { return SimpObj(SimpObj(e)); }
ObjHandle N2(ObjHandle e) { return Simp2(MaybeNumeric(e)); }
ObjHandle Dup(ObjHandle e) { return QuietCopy(e); }
ObjHandle Int(int n) { return NewInt(n); }
ObjHandle Frac(int p, int q) { return NewQuotient(NewInt(p), NewInt(q)); }
ObjHandle Mul(ObjHandle a, ObjHandle b) { return NewProduct(a, b); }
ObjHandle Add(ObjHandle a, ObjHandle b) { return NewSum(a, b); }
ObjHandle Sub(ObjHandle a, ObjHandle b) { return NewDifference(a, b); }
ObjHandle Pow(ObjHandle a, int n) { return NewPower(a, NewInt(n)); }

// Owns the three roots a formula hands back.
struct Roots {
  OwnedObj r[3];
};

bool AnyRealConstant(ObjHandle list) {
  for (int i = 0; i < PolyTerms(list); ++i) {
    if (IsRealConstantExpr(PolyCoeff(list, i))) return true;
  }
  return false;
}

ObjHandle OmegaPower(ObjHandle omega, int k) {
  if (k == 0) return NewOne();
  return k == 1 ? Dup(omega) : Mul(Dup(omega), Dup(omega));
}

Complex ValueOr(ObjHandle e, Complex fallback) {
  OwnedObj owner(e);
  Complex v;
  return TryCalcComplex(e, v) ? v : fallback;
}

// Whether every root makes the polynomial vanish, as far as rounding allows (measured against the
// terms' magnitudes at the root, or at |x| = 1 inside the unit circle). Roots or coefficients
// without a value (symbolic ones) cannot be checked and pass.
bool RootsSatisfy(ObjHandle poly, OwnedObj* roots, int n) {
  constexpr double kAllowance = 1e-7;
  std::vector<Complex> a(static_cast<size_t>(PolyTerms(poly)));  // 3 to 5: the formulas' degrees
  for (size_t j = 0; j < a.size(); ++j) {
    if (!TryCalcComplex(PolyCoeff(poly, static_cast<int>(j)), a[j])) return true;
  }
  for (int k = 0; k < n; ++k) {
    Complex x;
    if (!TryCalcComplex(roots[k].get(), x)) return true;
    Complex b = a.back();
    double scale = ComplexAbs(b);
    for (size_t j = a.size() - 1; j-- > 0;) {
      b = ComplexAdd(ComplexMul(x, b), a[j]);
      scale = scale * std::max(1.0, ComplexAbs(x)) + ComplexAbs(a[j]);
    }
    if (!(ComplexAbs(b) <= kAllowance * scale)) return false;
  }
  return true;
}

// The roots of x^3 + a2 x^2 + a1 x + a0.
// The roots of x^3 + a2 x^2 + a1 x + a0; false when the cube roots cannot be paired (the
// coefficients have no value to choose them by, or no pair fits).
bool CardanoRoots(ObjHandle a2, ObjHandle a1, ObjHandle a0, Roots& out) {
  OwnedObj q(N2(NewQuotient(Sub(Mul(Int(3), Dup(a1)), Pow(Dup(a2), 2)), Int(9))));
  OwnedObj r(N2(Sub(NewQuotient(Sub(Mul(Dup(a1), Dup(a2)), Mul(Int(3), Dup(a0))), Int(6)),
                    NewQuotient(Pow(Dup(a2), 3), Int(27)))));
  OwnedObj d(SimpObj(MaybeNumeric(Add(Pow(Dup(q.get()), 3), Pow(Dup(r.get()), 2)))));
  OwnedObj omega(N2(Add(NewNegation(Frac(1, 2)), Mul(NewQuotient(NewSqrt(Int(3)), Int(2)),
                                                     NameForBuiltin(kBuiltinImaginaryUnit)))));
  // The cube roots simplified first, so that their values below are those of the forms the
  // roots are built from (simplifying may choose another branch than the principal one).
  OwnedObj s(N2(NewPower(Add(Dup(r.get()), NewSqrt(Dup(d.get()))), Frac(1, 3))));
  OwnedObj t(N2(NewPower(Sub(Dup(r.get()), NewSqrt(Dup(d.get()))), Frac(1, 3))));

  // The pair of cube roots whose product is -Q, chosen numerically.
  Complex sv, tv, w, qv;
  if (!TryCalcComplex(s.get(), sv) || !TryCalcComplex(t.get(), tv) ||
      !TryCalcComplex(omega.get(), w) || !TryCalcComplex(q.get(), qv)) {
    return false;
  }
  Complex ws[3] = {{1, 0}, w, ComplexMul(w, w)};
  int pickS = 0, pickT = 0;
  bool found = false;
  for (int k = 0; k < 3 && !found; ++k) {
    for (int l = 0; l < 3 && !found; ++l) {
      Complex st = ComplexMul(ComplexMul(ws[k], sv), ComplexMul(ws[l], tv));
      if (ComplexAbs(ComplexAdd(st, qv)) < kPairTolerance * std::max(1.0, ComplexAbs(qv))) {
        pickS = k;
        pickT = l;
        found = true;
      }
    }
  }
  if (!found) return false;
  OwnedObj sk(Simp2(Mul(OmegaPower(omega.get(), pickS), s.release())));
  OwnedObj tl(Simp2(Mul(OmegaPower(omega.get(), pickT), t.release())));
  OwnedObj h(Simp2(NewNegation(NewQuotient(Dup(a2), Int(3)))));
  ObjHandle w2 = Mul(Dup(omega.get()), Dup(omega.get()));
  OwnedObj omega2(w2);
  out.r[0].reset(NewSum3(Dup(sk.get()), Dup(tl.get()), Dup(h.get())));
  out.r[1].reset(
      NewSum3(Mul(Dup(sk.get()), Dup(omega.get())), Mul(Dup(tl.get()), Dup(w2)), Dup(h.get())));
  out.r[2].reset(
      NewSum3(Mul(Dup(sk.get()), Dup(w2)), Mul(Dup(tl.get()), Dup(omega.get())), Dup(h.get())));
  return true;
}

bool AddRoots(FactorList& list, int i, OwnedObj* roots, int n) {
  if (!RootsSatisfy(list[i].poly, roots, n)) return false;
  int32_t m = TakeFactorMultiplicity(list, i);
  for (int k = 0; k < n; ++k) AddLinearFactor(list, roots[k].release(), m);
  return true;
}

struct NumericFormulas {
  explicit NumericFormulas(bool on) : saved(gNumericFormulas) { gNumericFormulas = on; }
  ~NumericFormulas() { gNumericFormulas = saved; }
  bool saved;
};

// Whether the discriminant disc of c2 x^2 + c1 x + c0 (all borrowed), some of them numbers with
// decimals, is no more than the rounding of c1^2 - 4 c2 c0: the quadratic has a double root, which
// the square root of that rounding would split into two roots 1e-8 apart.
bool IsRoundingOfZero(ObjHandle disc, ObjHandle c0, ObjHandle c1, ObjHandle c2) {
  constexpr double kRoundingAllowance = 1e-15;
  Complex d, a0, a1, a2;
  if (!TryCalcComplex(disc, d) || !TryCalcComplex(c0, a0) || !TryCalcComplex(c1, a1) ||
      !TryCalcComplex(c2, a2)) {
    return false;
  }
  double size = ComplexAbs(a1) * ComplexAbs(a1) + 4 * ComplexAbs(a2) * ComplexAbs(a0);
  return ComplexAbs(d) <= kRoundingAllowance * size;
}

// A root calculated from coefficients with decimals (0.19999999999999998 for 0.2) to 15
// significant digits, where the polynomial (borrowed) vanishes there as nearly.
void TidyNumericRoot(ObjHandle poly, OwnedObj& root) {
  std::vector<Complex> a(static_cast<size_t>(PolyTerms(poly)));
  for (size_t j = 0; j < a.size(); ++j)
    if (!TryCalcComplex(PolyCoeff(poly, static_cast<int>(j)), a[j])) return;
  Complex x;
  if (!IsRealConstantExpr(root.get()) || !TryCalcComplex(root.get(), x)) return;
  Complex t = TidyRoot(a, x, 1);
  if (t.re != x.re || t.im != x.im) root.reset(NewComplex(t.re, t.im));
}

}  // namespace

bool QuadraticFactors(FactorList& list, int i) {
  ObjHandle p = list[i].poly;
  ObjHandle c0 = PolyCoeff(p, 0), c1 = PolyCoeff(p, 1), c2 = PolyCoeff(p, 2);
  OwnedObj disc(Simp2(Sub(Pow(Dup(c1), 2), Mul(Int(4), Mul(Dup(c2), Dup(c0))))));
  if (AnyRealConstant(p) && !IsZero(disc.get()) && IsRoundingOfZero(disc.get(), c0, c1, c2))
    disc.reset(NewZero());
  OwnedObj root(Simp2(ExpandStep(NewSqrt(disc.release()))));
  Roots roots;
  for (int k = 0; k < 2; ++k) {
    ObjHandle top = k == 0 ? Add(NewNegation(Dup(c1)), Dup(root.get()))
                           : Sub(NewNegation(Dup(c1)), Dup(root.get()));
    roots.r[k].reset(SimpObj(ExpandStep(NewQuotient(top, Mul(Int(2), Dup(c2))))));
  }
  if (AnyRealConstant(p)) {
    for (OwnedObj& r : roots.r) TidyNumericRoot(p, r);
  }
  return AddRoots(list, i, roots.r, 2);
}

bool CubicFactors(FactorList& list, int i) {
  ObjHandle p = list[i].poly;
  NumericFormulas numeric(AnyRealConstant(p));
  Roots roots;
  return CardanoRoots(PolyCoeff(p, 2), PolyCoeff(p, 1), PolyCoeff(p, 0), roots) &&
         AddRoots(list, i, roots.r, 3);
}

bool QuarticFactors(FactorList& list, int i) {
  ObjHandle poly = list[i].poly;
  NumericFormulas numeric(AnyRealConstant(poly));
  ObjHandle a3 = PolyCoeff(poly, 3), a2 = PolyCoeff(poly, 2), a1 = PolyCoeff(poly, 1),
            a0 = PolyCoeff(poly, 0);
  OwnedObj p(N2(Sub(Dup(a2), Mul(Frac(3, 8), Pow(Dup(a3), 2)))));
  OwnedObj q(
      N2(Add(Sub(NewQuotient(Pow(Dup(a3), 3), Int(8)), NewQuotient(Mul(Dup(a3), Dup(a2)), Int(2))),
             Dup(a1))));
  OwnedObj r(N2(Sub(Add(NewQuotient(Mul(Sub(Mul(Int(16), Dup(a2)), Mul(Int(3), Pow(Dup(a3), 2))),
                                        Pow(Dup(a3), 2)),
                                    Int(256)),
                        Dup(a0)),
                    NewQuotient(Mul(Dup(a3), Dup(a1)), Int(4)))));
  // The resolvent cubic z^3 + 2p z^2 + (p^2 - 4r) z - q^2.
  OwnedObj b2(SimpObj(MaybeNumeric(Mul(Int(2), Dup(p.get())))));
  OwnedObj b1(SimpObj(MaybeNumeric(Sub(Pow(Dup(p.get()), 2), Mul(Int(4), Dup(r.get()))))));
  OwnedObj b0(SimpObj(MaybeNumeric(NewNegation(Pow(Dup(q.get()), 2)))));
  Roots z;
  if (!CardanoRoots(b2.get(), b1.get(), b0.get(), z)) return false;
  OwnedObj s[3];
  for (int k = 0; k < 3; ++k) {
    s[k].reset(NewSqrt(ExpandStep(MaybeNumeric(z.r[k].release()))));
  }
  if (!IsZero(s[0].get()) && !IsZero(s[1].get()) && !IsZero(s[2].get())) {
    OwnedObj y(ExpandStep(MaybeNumeric(
        NewQuotient(NewSum3(Dup(s[0].get()), Dup(s[1].get()), Dup(s[2].get())), Int(2)))));
    OwnedObj a(
        Add(Mul(Add(Pow(Dup(y.get()), 2), Dup(p.get())), Pow(Dup(y.get()), 2)), Dup(r.get())));
    OwnedObj yq(Mul(Dup(y.get()), Dup(q.get())));
    Complex plus = ValueOr(Add(Dup(a.get()), Dup(yq.get())), {0, 0});
    Complex minus = ValueOr(Sub(Dup(a.get()), Dup(yq.get())), {0, 0});
    if (ComplexAbs(plus) > ComplexAbs(minus)) s[0].reset(NewNegation(s[0].release()));
  }
  OwnedObj roots4[4];
  static constexpr int kSigns[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  for (int k = 0; k < 4; ++k) {
    ObjHandle sum = NewNary('+', 3);
    OwnedObj owner(sum);
    for (int j = 0; j < 3; ++j) {
      ObjHandle term = Dup(s[j].get());
      SetChildQuietly(sum, j, kSigns[k][j] > 0 ? term : NewNegation(term));
    }
    ObjHandle root = Sub(NewQuotient(owner.release(), Int(2)), NewQuotient(Dup(a3), Int(4)));
    root = SimpObj(ExpandStep(MaybeNumeric(root)));
    roots4[k].reset(SimpObj(ExpandStep(root)));
  }
  return AddRoots(list, i, roots4, 4);
}

}  // namespace zv
