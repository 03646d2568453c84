#include "algebra/partial_fractions.h"

#include <utility>
#include <vector>

#include "algebra/free_of.h"
#include "algebra/linear_solve.h"
#include "algebra/poly_lists.h"
#include "algebra/questions.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int kMaxMultiplicity = 255;
// Beyond this many unknowns the system is not worth solving here.
constexpr int kMaxUnknowns = 64;
constexpr int kNumericFromUnknowns = 4;

struct DenFactor {
  ObjHandle base;  // a coefficient list
  int multiplicity;
  int degree;
};

// Owns the factor lists and the unknowns of one decomposition.
struct Workspace {
  std::vector<DenFactor> factors;
  std::vector<ObjHandle> unknowns;
  ~Workspace() {
    for (DenFactor& f : factors) DisposeObjQuietly(f.base);
    for (ObjHandle u : unknowns) DisposeObjQuietly(u);
  }
};

bool FindVariable(ObjHandle num, ObjHandle den) {
  if (FindPolyVar(num)) return true;
  int n = IsType(den, '*') ? ChildCount(den) : 1;
  for (int i = 0; i < n; ++i) {
    ObjHandle f = IsType(den, '*') ? ChildAt(den, i) : den;
    if (FindPolyVar(IsType(f, '^') ? ChildAt(f, 0) : f)) return true;
  }
  return false;
}

// Every coefficient of list simplified in place: products of many factors otherwise carry
// their unsimplified coefficients from one multiplication into the next and grow without
// bound.
void SimplifyCoefficients(ObjHandle list) {
  for (int i = 0; i < PolyTerms(list); ++i) {
    ObjHandle term = ChildAt(list, i);
    SetChildQuietly(term, 0, SimpObj(TakeChild0(term)));
  }
}

// The polynomial x^j times the product of every base to its multiplicity, base `skip` to
// `skipPower` instead.
ObjHandle RowPolynomial(const Workspace& w, int skip, int skipPower, int j) {
  OwnedObj p(NewMonomialList(NewOne(), j));
  for (size_t l = 0; l < w.factors.size(); ++l) {
    int e = static_cast<int>(l) == skip ? skipPower : w.factors[l].multiplicity;
    for (int k = 0; k < e; ++k) {
      PollInterrupt();
      p.reset(PolyMul(p.release(), QuietCopy(w.factors[l].base)));
      SimplifyCoefficients(p.get());
    }
  }
  return p.release();
}

ObjHandle CoefficientOrZero(ObjHandle list, int i) {
  return i < PolyTerms(list) ? SimpObj(QuietCopy(PolyCoeff(list, i))) : NewZero();
}

}  // namespace

ObjHandle PartialFracs(ObjHandle num, ObjHandle den) {
  if (ChildCount(den) > 3) {
    // The simplified numerator is held while the denominator is simplified, which can be
    // interrupted.
    OwnedObj top(SimpObj(QuietCopy(num)));
    ObjHandle bottom = SimpObj(QuietCopy(den));
    OwnedObj shown(NewQuotient(top.release(), bottom));
    if (AskBigExpand(shown.get(), RememberedBigExpandAnswers().partialFractions, false) ==
        kBigExpandNo) {
      return kNoObj;
    }
  }
  int count = IsType(den, '*') ? ChildCount(den) : 1;
  if (count > kMaxPartialFractionFactors) FailWithObj(kErrDenominatorTooLarge, den);
  SavedPolyVar savedVar;
  if (!FindVariable(num, den)) return kNoObj;

  Workspace w;
  int total = 0;
  for (int i = 0; i < count; ++i) {
    ObjHandle f = IsType(den, '*') ? ChildAt(den, i) : den;
    int multiplicity = 1;
    if (IsType(f, '^') && IsType(ChildAt(f, 1), 'i')) {
      multiplicity = IntPayload(ChildAt(f, 1));
      f = ChildAt(f, 0);
    }
    if (multiplicity < 1 || multiplicity > kMaxMultiplicity) return kNoObj;
    // A factor that is no polynomial (a fractional power of one) has no partial fractions.
    if (!IsFreeOf(f, PolyVar()) && !IsPolyInVar(f)) return kNoObj;
    w.factors.push_back({kNoObj, multiplicity, 0});
    w.factors.back().base = CoeffList(QuietCopy(f));
    w.factors.back().degree = PolyTerms(w.factors.back().base) - 1;
    total += w.factors.back().degree * multiplicity;
    if (total > kMaxUnknowns) return kNoObj;
  }
  OwnedObj n(CoeffList(QuietCopy(num)));
  if (total < 2 || total < PolyTerms(n.get())) return kNoObj;

  // Row u of the system: the coefficients of the polynomial that unknown u multiplies. The
  // system is solved for the unknowns as columns, one equation per power of x.
  ExprSystem system(total);
  int u = 0;
  for (size_t i = 0; i < w.factors.size(); ++i) {
    for (int k = 0; k < w.factors[i].multiplicity; ++k) {
      for (int j = 0; j < w.factors[i].degree; ++j, ++u) {
        OwnedObj p(RowPolynomial(w, static_cast<int>(i), w.factors[i].multiplicity - k - 1, j));
        if (PolyTerms(p.get()) > total + 1) AssertionFailure("PartFracOverSlosh");
        for (int c = 0; c < total; ++c) system.At(c, u) = CoefficientOrZero(p.get(), c);
      }
    }
  }
  bool constant = true;
  for (int c = 0; c < total; ++c) {
    system.Rhs(c) = CoefficientOrZero(n.get(), c);
    for (int k = 0; k <= total && constant; ++k) constant = IsFreeOf(system.At(c, k), kNoObj);
  }
  // Over the rationals the unknowns are rational: the solution in doubles gives each as the
  // simplest fraction within its rounding, checked exactly (the doubles alone gave
  // 80.00000000010692 for 80 from the repeated factors of x^5/((x - 1)^4 (x - 2)^4)); failing
  // that, the exact elimination; and where its numbers outgrow the exact ones (a denominator
  // beyond the integers') there are no partial fractions rather than decimals that look exact.
  const bool rational = system.IsRational();
  bool solved = false;
  if (constant && total >= kNumericFromUnknowns) {
    solved = rational ? system.SolveRational(w.unknowns) : system.SolveNumeric(w.unknowns);
  }
  if (!solved) {
    for (ObjHandle x : w.unknowns) DisposeObjQuietly(x);
    w.unknowns.clear();
    if (!system.SolveSymbolic(w.unknowns)) return kNoObj;
    for (ObjHandle x : w.unknowns)
      if (rational && !IsRationalNumber(x)) return kNoObj;
  }

  OwnedObj result(NewNary('+', total));
  u = 0;
  for (size_t i = 0; i < w.factors.size(); ++i) {
    for (int k = 0; k < w.factors[i].multiplicity; ++k) {
      for (int j = 0; j < w.factors[i].degree; ++j, ++u) {
        ObjHandle power = CoeffListToExpr(NewMonomialList(NewOne(), j));
        ObjHandle a = std::exchange(w.unknowns[static_cast<size_t>(u)], kNoObj);
        ObjHandle base = CoeffListToExpr(QuietCopy(w.factors[i].base));
        SetChildQuietly(result.get(), u,
                        NewQuotient(NewProduct(power, a), NewPower(base, NewInt(k + 1))));
      }
    }
  }
  return result.release();
}

}  // namespace zv
