#include "algebra/poly_factor.h"

#include <cmath>
#include <vector>

#include "algebra/numeric_guard.h"
#include "algebra/poly_divide.h"
#include "algebra/poly_lists.h"
#include "algebra/poly_roots.h"
#include "algebra/questions.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"

namespace zv {

int gFactorMaxDegree = 0;
uint8_t gBigExpandAnswerCubic = 0;
uint8_t gBigExpandAnswerQuartic = 0;

namespace {

constexpr int kLinearFactorRoom = 45;
constexpr int kTrialFactorRoom = 48;
constexpr double kToleranceDivisor = 1e10;

// The first leaf under negations, products, sums and quotients.
ObjHandle FirstLeaf(ObjHandle c) {
  while (IsType(c, '-') || IsType(c, '*') || IsType(c, '+') || IsType(c, '/')) {
    if (ChildCount(c) == 0) return kNoObj;
    c = ChildAt(c, 0);
  }
  return c;
}

// A remainder small enough to count as none: a single real coefficient within tol.
bool IsNegligibleRemainder(ObjHandle r, double tol) {
  if (IsZeroRemainder(r)) return true;
  if (!IsType(r, '+') || PolyTerms(r) != 1) return false;
  ObjHandle c = PolyCoeff(r, 0);
  return IsSignedReal(c) && std::fabs(GetRealValue(c)) <= tol;
}

double MergeTolerance(ObjHandle f) {
  double smallest = 0;
  for (int i = 0; i < PolyTerms(f); ++i) {
    ObjHandle leaf = FirstLeaf(PolyCoeff(f, i));
    if (!leaf || !(IsType(leaf, 'i') || IsType(leaf, 'r'))) continue;
    double m = std::fabs(GetRealValue(leaf));
    if (m != 0 && (smallest == 0 || m < smallest)) smallest = m;
  }
  return smallest / kToleranceDivisor;
}

// Divides entry `serial`'s polynomial out of every longer entry as often as it divides.
void MergeFactor(FactorList& list, int serial) {
  int j = list.IndexOf(serial);
  if (j < 0 || !IsType(list[j].poly, '+') || PolyTerms(list[j].poly) < 2) return;
  double tol = MergeTolerance(list[j].poly);
  for (int k = 0; k < list.size(); ++k) {
    j = list.IndexOf(serial);
    if (k == j || !IsType(list[k].poly, '+') ||
        PolyTerms(list[k].poly) <= PolyTerms(list[j].poly)) {
      continue;
    }
    int divisions = 0;
    while (true) {
      PollInterrupt();
      ObjHandle q, r;
      PolyDivide(QuietCopy(list[k].poly), QuietCopy(list[j].poly), q, r);
      OwnedObj quotient(q), remainder(r);
      if (!IsNegligibleRemainder(r, tol)) break;
      list[j].multiplicity += list[k].multiplicity;
      DisposeObjQuietly(list[k].poly);
      list[k].poly = quotient.release();
      ++divisions;
      if (PolyTerms(list[k].poly) < 2) break;
    }
    if (divisions > 0) {
      int otherSerial = list[k].serial;
      MergeFactor(list, otherSerial);
      j = list.IndexOf(serial);
      if (j < 0 || !IsType(list[j].poly, '+') || PolyTerms(list[j].poly) < 2) break;
      k = list.IndexOf(otherSerial) < 0 ? k - 1 : list.IndexOf(otherSerial);
    }
  }
  list.RemoveSpent();
}

// The list made monic: every coefficient times 1/lead, simplified.
ObjHandle MonicList(ObjHandle poly) {
  OwnedObj p(poly);
  ObjHandle lead = QuietCopy(PolyCoeff(poly, PolyTerms(poly) - 1));
  // The reciprocal's list is made before p is handed over: making it can be interrupted, and the
  // order in which arguments are evaluated is the compiler's.
  ObjHandle reciprocal = CoeffList(NewReciprocal(lead));
  OwnedObj result(PolyMul(p.release(), reciprocal));
  ObjHandle list = result.get();
  for (int i = 0; i < PolyTerms(list); ++i) {
    ObjHandle term = ChildAt(list, i);
    SetChildQuietly(term, 0, SimpObj(SimpObj(TakeChild0(term))));
  }
  return result.release();
}

void AddTrialFactor(FactorList& list, ObjHandle e) {
  OwnedObj factor(e);
  if (list.size() > kTrialFactorRoom) return;
  int i = list.Append(CoeffList(factor.release()), 0);
  MergeFactor(list, list[i].serial);
  list.RemoveSpent();
}

ObjHandle VarPlus(int k) {
  ObjHandle x = QuietCopy(PolyVar());
  return k > 0 ? NewSum(x, NewInt(k)) : NewDifference(x, NewInt(-k));
}

void TrialFactors(FactorList& list, int k) {
  AddTrialFactor(list, VarPlus(k));
  AddTrialFactor(list, VarPlus(-k));
}

void SquareFreeSplit(FactorList& list) {
  for (int i = 0; i < list.size(); ++i) {
    if (!IsType(list[i].poly, '+') || PolyTerms(list[i].poly) < 3) continue;
    // Owned before it is differentiated in place: the derivative simplifies, and can be stopped.
    OwnedObj derivative(QuietCopy(list[i].poly));
    PolyDerivative(derivative.get());
    OwnedObj g(PolyGcd(list[i].poly, derivative.get()));
    if (!g.get() || PolyTerms(g.get()) < 2) continue;
    AddTrialFactor(list, MonicList(g.release()));
  }
}

// The degree left by one pass over entry i (its polynomial of k coefficients).
int FactorEntryPass(FactorList& list, int i, bool ask) {
  int k = PolyTerms(list[i].poly);
  if (k <= 2) return k - 1;
  if (k == 3) return QuadraticFactors(list, i) ? 1 : k - 1;
  if (k <= 5) {
    if (!ask) return k - 1;
    uint8_t& remembered = k == 4 ? gBigExpandAnswerCubic : gBigExpandAnswerQuartic;
    OwnedObj shown(WouldAskBigExpand(remembered) ? SimpObj(CoeffListToExpr(QuietCopy(list[i].poly)))
                                                 : kNoObj);
    int answer = AskBigExpand(shown.get(), remembered, true);
    if (answer == kBigExpandNo) return k - 1;
    if (answer == kBigExpandYes) {
      bool split = k == 4 ? CubicFactors(list, i) : QuarticFactors(list, i);
      return split ? 1 : k - 1;
    }
  }
  if (!ask) return k - 1;
  return NumericFactorRoots(list, i) ? 1 : k - 1;
}

void FactorPass(FactorList& list, bool ask) {
  gFactorMaxDegree = 0;
  int i = 0;
  while (i < list.size()) {
    int serial = list[i].serial;
    int left = IsType(list[i].poly, '+') ? FactorEntryPass(list, i, ask) : 0;
    if (left > gFactorMaxDegree) gFactorMaxDegree = left;
    i = list.CountUpTo(serial);
  }
}

// The polynomial s as a monic list (its leading coefficient in lc), leading zeros dropped.
ObjHandle MonicPolynomial(ObjHandle s, OwnedObj& lc) {
  OwnedObj list(CoeffList(s));
  ObjHandle p = list.get();
  for (int i = 0; i < PolyTerms(p); ++i) {
    SetChildQuietly(ChildAt(p, i), 0, SimpObj(TakeChild0(ChildAt(p, i))));
  }
  while (PolyTerms(p) > 1 && IsZero(PolyCoeff(p, PolyTerms(p) - 1))) {
    DeleteChildRange(p, PolyTerms(p) - 1, PolyTerms(p));
  }
  lc.reset(QuietCopy(PolyCoeff(p, PolyTerms(p) - 1)));
  if (PolyTerms(p) < 2) return NewMonomialList(NewOne(), 0);
  return MonicList(list.release());
}

// Whether poly (a list, borrowed) is exactly divisible by x - root (borrowed).
bool VanishesAt(ObjHandle poly, ObjHandle root) {
  OwnedObj linear(NewLinearList(QuietCopy(root)));
  OwnedObj dividend(QuietCopy(poly));
  ObjHandle q = kNoObj, r = kNoObj;
  PolyDivide(dividend.release(), linear.release(), q, r);
  OwnedObj quotient(q), remainder(r);
  return IsZeroRemainder(r);
}

}  // namespace

int32_t TakeFactorMultiplicity(FactorList& list, int i) {
  DisposeObjQuietly(list[i].poly);
  list[i].poly = NewOne();
  return list[i].multiplicity;
}

void AddLinearFactor(FactorList& list, ObjHandle root, int32_t m) {
  OwnedObj r(root);
  if (list.size() > kLinearFactorRoom) return;
  int i = list.Append(NewLinearList(r.release()), m);
  MergeFactor(list, list[i].serial);
}

bool NumericFactorRoots(FactorList& list, int i) {
  ObjHandle poly = list[i].poly;
  int n = PolyTerms(poly) - 1;  // above 4: FactorEntryPass factors the lower degrees itself
  std::vector<Complex> a(static_cast<size_t>(n) + 1), roots(static_cast<size_t>(n));
  for (size_t j = 0; j < a.size(); ++j) {
    if (!TryCalcComplex(PolyCoeff(poly, static_cast<int>(j)), a[j])) return false;
  }
  if (!PolyRootsWithDeflation(a.data(), n, roots.data())) return false;
  // A root becomes an exact number only when the polynomial vanishes there exactly; otherwise
  // it stays the approximate number it is (never 7 for 6.99999992, nor the reverse).
  std::vector<OwnedObj> factors;
  for (const Complex& x : roots) {
    OwnedObj root(UnCalcComplex(x.re, x.im));
    if (root && !VanishesAt(poly, root.get())) root.reset();
    factors.emplace_back(root ? root.release() : NewComplex(x.re, x.im));
    PollInterrupt();
  }
  int serial = list[i].serial;
  int32_t m = TakeFactorMultiplicity(list, i);
  for (OwnedObj& root : factors) AddLinearFactor(list, root.release(), m);
  if (int k = list.IndexOf(serial); k >= 0 && IsUnitPoly(list[k].poly)) list.RemoveSpent();
  return true;
}

ObjHandle FactorPolynomial(ObjHandle s) {
  OwnedObj lc;
  FactorList list;
  list.Append(MonicPolynomial(s, lc), 1);
  if (PolyTerms(list[0].poly) > 3) SquareFreeSplit(list);
  FactorPass(list, false);
  if (gFactorMaxDegree > 1) {
    TrialFactors(list, 1);
    FactorPass(list, false);
    if (gFactorMaxDegree > 1) {
      TrialFactors(list, 2);
      FactorPass(list, true);
    }
  }
  OwnedObj product(NewNary('*', list.size() + 1));
  SetChildQuietly(product.get(), 0, lc.release());
  for (int i = 0; i < list.size(); ++i) {
    ObjHandle p = list.Take(i);
    ObjHandle e = IsType(p, '+') ? CoeffListToExpr(p) : p;
    if (list[i].multiplicity != 1) e = NewPower(e, NewInt(list[i].multiplicity));
    SetChildQuietly(product.get(), i + 1, e);
  }
  return UnwrapQuietly(product.release());
}

}  // namespace zv
