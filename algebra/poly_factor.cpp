#include "algebra/poly_factor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "algebra/numeric_guard.h"
#include "algebra/poly_divide.h"
#include "algebra/poly_lists.h"
#include "algebra/poly_roots.h"
#include "algebra/questions.h"
#include "algebra/quiet_ops.h"
#include "algebra/root_clusters.h"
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

// Whether some coefficient is a constant holding a number with decimals.
bool HasDecimalCoefficient(ObjHandle poly) {
  for (int i = 0; i < PolyTerms(poly); ++i)
    if (IsRealConstantExpr(PolyCoeff(poly, i))) return true;
  return false;
}

// The remainder an exact factor leaves in a polynomial with decimals (borrowed) by rounding
// alone: a few units in the last place of its coefficients. A factor found numerically may leave
// more; an exact one (x - 1, a rational root) that leaves more does not divide: x^3 - 3x^2 + 3x
// - 0.99999999999999 is no cube of x - 1.
double RoundingTolerance(ObjHandle poly) {
  constexpr double kRoundingUnits = 5e-16;
  double size = 0;
  for (int i = 0; i < PolyTerms(poly); ++i) {
    Complex v{};
    if (!TryCalcComplex(PolyCoeff(poly, i), v)) return 0;
    size += ComplexAbs(v);
  }
  return kRoundingUnits * size;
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
    double allowed = HasDecimalCoefficient(list[j].poly)
                         ? tol
                         : std::min(tol, RoundingTolerance(list[k].poly));
    while (true) {
      PollInterrupt();
      ObjHandle q, r;
      PolyDivide(QuietCopy(list[k].poly), QuietCopy(list[j].poly), q, r);
      OwnedObj quotient(q), remainder(r);
      if (!IsNegligibleRemainder(r, allowed)) break;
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

// The coefficients of a list (borrowed) as whole numbers with no common scale left out: the
// values times the smallest L up to kMaxScale that makes them all whole. False when some
// coefficient has no real value or no such L exists.
constexpr int64_t kMaxScale = 1000;
// How far from whole a scaled coefficient may be by the rounding of its decimals alone.
constexpr double kWholeRounding = 4e-15;
constexpr double kMaxRationalRootTerm = 1e6;
bool WholeCoefficients(ObjHandle poly, std::vector<double>& whole) {
  std::vector<double> values(static_cast<size_t>(PolyTerms(poly)));
  for (size_t j = 0; j < values.size(); ++j) {
    Complex v{};
    if (!TryCalcComplex(PolyCoeff(poly, static_cast<int>(j)), v) || v.im != 0 ||
        !std::isfinite(v.re))
      return false;
    values[j] = v.re;
  }
  for (int64_t scale = 1; scale <= kMaxScale; ++scale) {
    bool all = true;
    for (size_t j = 0; j < values.size() && all; ++j) {
      double w = values[j] * static_cast<double>(scale);
      all = std::fabs(w - std::round(w)) <= kWholeRounding * std::max(1.0, std::fabs(w));
    }
    if (!all) continue;
    whole.resize(values.size());
    for (size_t j = 0; j < values.size(); ++j)
      whole[j] = std::round(values[j] * static_cast<double>(scale));
    return true;
  }
  return false;
}

std::vector<double> PositiveDivisors(double n) {
  std::vector<double> divisors;
  for (double d = 1; d * d <= n; ++d) {
    if (std::fmod(n, d) != 0) continue;
    divisors.push_back(d);
    if (d * d != n) divisors.push_back(n / d);
  }
  return divisors;
}

// Whether the whole-number polynomial nearly vanishes at r (rounding aside).
bool NearlyVanishes(const std::vector<double>& a, double r) {
  long double value = 0, size = 0;
  for (size_t j = a.size(); j-- > 0;) {
    value = value * r + a[j];
    size = size * std::fabs(r) + std::fabs(a[j]);
  }
  return std::fabs(value) <= 1e-9L * size;
}

// The rational-root test runs from the cubics up, before the formulas of cubics and quartics are
// offered and before numeric roots: the quadratic formula is exact, and numeric roots of higher
// degrees, above all repeated ones, can miss a rational root by more than its exact check allows.
constexpr int kFirstRationalRootTerms = 4;

// The rational-root test: every p/q with p dividing the lowest and q the highest whole-number
// coefficient (0 for a vanishing constant term) that nearly makes the polynomial vanish is
// tried as an exact factor x - p/q, which divides out only where it divides exactly.
void RationalRootFactors(FactorList& list) {
  std::vector<std::pair<double, double>> candidates;
  for (int i = 0; i < list.size(); ++i) {
    std::vector<double> a;
    int terms = IsType(list[i].poly, '+') ? PolyTerms(list[i].poly) : 0;
    if (terms < kFirstRationalRootTerms || !WholeCoefficients(list[i].poly, a)) continue;
    size_t low = 0;
    while (low < a.size() && a[low] == 0) ++low;
    if (low > 0) candidates.emplace_back(0, 1);
    double lead = std::fabs(a.back()), constant = low < a.size() ? std::fabs(a[low]) : 0;
    if (constant == 0 || constant > kMaxRationalRootTerm || lead > kMaxRationalRootTerm) continue;
    std::vector<double> rest(a.begin() + static_cast<std::ptrdiff_t>(low), a.end());
    for (double p : PositiveDivisors(constant))
      for (double q : PositiveDivisors(lead))
        for (double sign : {1.0, -1.0})
          if (NearlyVanishes(rest, sign * p / q)) candidates.emplace_back(sign * p, q);
  }
  for (const auto& [p, q] : candidates) {
    PollInterrupt();
    ObjHandle root = q == 1 ? NewInt(static_cast<int32_t>(p))
                            : NewQuotient(NewInt(static_cast<int32_t>(p)), NewInt(static_cast<int32_t>(q)));
    AddTrialFactor(list, NewDifference(QuietCopy(PolyVar()), root));
  }
}

// The degree left by one pass over entry i (its polynomial of k coefficients).
int FactorEntryPass(FactorList& list, int i, bool ask) {
  int k = PolyTerms(list[i].poly);
  if (k <= 2) return k - 1;
  if (k == 3) return QuadraticFactors(list, i) ? 1 : k - 1;
  // Exact quadratic factors need neither a formula nor approximate roots: nothing to ask.
  if (ask && k >= 5 && ExactQuadraticFactors(list, i)) return 1;
  if (k <= 5) {
    if (!ask) return k - 1;
    BigExpandAnswers& answers = RememberedBigExpandAnswers();
    uint8_t& remembered = k == 4 ? answers.cubic : answers.quartic;
    OwnedObj shown(WouldAskBigExpand(remembered) ? SimpObj(CoeffListToExpr(QuietCopy(list[i].poly)))
                                                 : kNoObj);
    int answer = AskBigExpand(shown.get(), remembered, true);
    if (answer == kBigExpandNo) return k - 1;
    if (answer == kBigExpandYes) {
      // With a number with decimals among the coefficients the formulas calculate every step
      // and give numbers: the polished roots give the same numbers, and a double root as one.
      if (HasDecimalCoefficient(list[i].poly) && NumericFactorRoots(list, i)) return 1;
      bool split = k == 4 ? CubicFactors(list, i) : QuarticFactors(list, i);
      return split ? 1 : k - 1;
    }
  }
  if (!ask) return k - 1;
  return NumericFactorRoots(list, i) ? 1 : k - 1;
}

// One pass over the entries, those it appends included; returns the highest degree it left
// unfactored.
int FactorPass(FactorList& list, bool ask) {
  int maxDegree = 0;
  int i = 0;
  while (i < list.size()) {
    int serial = list[i].serial;
    int left = IsType(list[i].poly, '+') ? FactorEntryPass(list, i, ask) : 0;
    if (left > maxDegree) maxDegree = left;
    i = list.CountUpTo(serial);
  }
  return maxDegree;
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
  int n = PolyTerms(poly) - 1;  // above 2: FactorEntryPass splits quadratics by their formula
  std::vector<Complex> a(static_cast<size_t>(n) + 1), roots(static_cast<size_t>(n));
  for (size_t j = 0; j < a.size(); ++j) {
    if (!TryCalcComplex(PolyCoeff(poly, static_cast<int>(j)), a[j])) return false;
  }
  if (!PolyRootsWithDeflation(a.data(), n, roots.data())) return false;
  // A root becomes an exact number only when the polynomial vanishes there exactly; otherwise
  // it stays the approximate number it is (never 7 for 6.99999992, nor the reverse).
  // A multiple root comes out as a cluster of roots split by rounding: it is one root.
  std::vector<MultipleRoot> merged = MergeRootClusters(a, roots);
  std::vector<OwnedObj> factors;
  for (const MultipleRoot& r : merged) {
    const Complex x = TidyRoot(a, r.root, r.multiplicity);
    OwnedObj root(UnCalcComplex(x.re, x.im));
    if (root && !VanishesAt(poly, root.get())) root.reset();
    factors.emplace_back(root ? root.release() : NewComplex(x.re, x.im));
    PollInterrupt();
  }
  int serial = list[i].serial;
  int32_t m = TakeFactorMultiplicity(list, i);
  for (size_t k = 0; k < factors.size(); ++k)
    AddLinearFactor(list, factors[k].release(), m * merged[k].multiplicity);
  if (int k = list.IndexOf(serial); k >= 0 && IsUnitPoly(list[k].poly)) list.RemoveSpent();
  return true;
}

ObjHandle FactorPolynomial(ObjHandle s) {
  OwnedObj lc;
  FactorList list;
  list.Append(MonicPolynomial(s, lc), 1);
  if (PolyTerms(list[0].poly) > 3) SquareFreeSplit(list);
  RationalRootFactors(list);
  if (FactorPass(list, false) > 1) {
    TrialFactors(list, 1);
    if (FactorPass(list, false) > 1) {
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
