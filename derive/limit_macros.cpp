#include "derive/limit_macros.h"

#include <cmath>

#include "algebra/deriv.h"
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/simp.h"
#include "base/alerts.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "derive/computations.h"
#include "derive/macro_script.h"
#include "derive/recompute.h"
#include "numeric/calc.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int kLimitVariable = 0, kLimitPoint = 1, kLimitBody = 2;

bool IsLimit(ObjHandle e) { return e && TypeOf(e) == 'l'; }

// The limit's body when it is a quotient, else null.
ObjHandle QuotientBody(ObjHandle limit) {
  const ObjHandle body = ChildAt(limit, kLimitBody);
  return TypeOf(body) == '/' ? body : kNoObj;
}

// e (borrowed) with the limit's variable replaced by its point, simplified, expanded and
// simplified again.
ObjHandle AtLimitPoint(ObjHandle e, ObjHandle limit) {
  OwnedObj substituted(ReplaceAll(DupObj(e), ChildAt(limit, kLimitVariable),
                                  ChildAt(limit, kLimitPoint)));
  OwnedObj simplified(SimpObj(substituted.release()));
  OwnedObj expanded(ExpandObj(simplified.release()));
  return SimpObj(expanded.release());
}

bool IsInfinite(ObjHandle e) {
  return IsInfinityName(e) || (TypeOf(e) == '-' && IsInfinityName(ChildAt(e, 0)));
}

// Whether the quotient's numerator and denominator are both 0, or both infinite, at the point.
bool IsIndeterminateQuotient(ObjHandle limit, ObjHandle quotient) {
  OwnedObj numerator(AtLimitPoint(ChildAt(quotient, 0), limit));
  OwnedObj denominator(AtLimitPoint(ChildAt(quotient, 1), limit));
  return (IsZero(numerator.get()) && IsZero(denominator.get())) ||
         (IsInfinite(numerator.get()) && IsInfinite(denominator.get()));
}

// The derivative of e by the limit's variable, expanded; null when it cannot be taken.
ObjHandle DerivativeByLimitVariable(ObjHandle e, ObjHandle limit) {
  ObjHandle derivative = SymbolicDerivative(e, ChildAt(limit, kLimitVariable));
  return derivative ? ExpandObj(derivative) : kNoObj;
}

// The value of e at the limit's point, calculated rather than simplified (a simplification of
// 1/0 would ask the notebook for a name of infinity); false when it has no finite value there.
bool FiniteAtLimitPoint(ObjHandle e, ObjHandle limit, Complex& value) {
  OwnedObj at(ReplaceAll(DupObj(e), ChildAt(limit, kLimitVariable), ChildAt(limit, kLimitPoint)));
  return TryCalcComplex(at.get(), value) && std::isfinite(value.re) && std::isfinite(value.im);
}

// Whether e holds a power whose base and exponent both vary with the limit's variable and that
// may take one of the forms 1^inf, 0^0 or inf^0 at the point: its value there is no guide to
// its limit ((1+1/x)^x tends to e, not 1), so substitution cannot take such a limit. A base or
// exponent without a finite value at the point counts as such a form.
bool HoldsIndeterminatePower(ObjHandle e, ObjHandle limit) {
  if (IsLeaf(e)) return false;
  const ObjHandle variable = ChildAt(limit, kLimitVariable);
  if (TypeOf(e) == '^' && !IsFreeOf(ChildAt(e, 0), variable) &&
      !IsFreeOf(ChildAt(e, 1), variable)) {
    Complex base{}, exponent{};
    if (!FiniteAtLimitPoint(ChildAt(e, 0), limit, base) ||
        !FiniteAtLimitPoint(ChildAt(e, 1), limit, exponent))
      return true;
    constexpr double kNearOne = 1e-12;
    if ((base.re == 0 && base.im == 0) || std::hypot(base.re - 1, base.im) <= kNearOne ||
        (exponent.re == 0 && exponent.im == 0))
      return true;
  }
  for (int i = 0; i < ChildCount(e); ++i)
    if (HoldsIndeterminatePower(ChildAt(e, i), limit)) return true;
  return false;
}

ObjHandle LimitViaSubstitutionStep(ObjHandle e) {
  if (!IsLimit(e)) {
    // A replay changes nothing silently; the command says why it did nothing.
    if (!gReplaying) AlertById(kErrMacroNeedsLimit);
    return e;
  }
  // The limit stays when substitution would state a wrong value.
  if (HoldsIndeterminatePower(ChildAt(e, kLimitBody), e)) return e;
  OwnedObj limit(e);
  ObjHandle body = DupObj(ChildAt(e, kLimitBody));
  return ReplaceAll(body, ChildAt(e, kLimitVariable), ChildAt(e, kLimitPoint));
}

// One use of L'Hopital's rule: a limit of a quotient that is 0/0 or infinity/infinity at the
// point becomes the limit of the quotient of the derivatives. The derivatives are taken by the
// limit's own variable, so other names in the expression stay constants.
ObjHandle LimitViaLHopitalStep(ObjHandle e) {
  OwnedObj limit(e);
  if (!IsLimit(e)) return limit.release();
  const ObjHandle quotient = QuotientBody(e);
  if (!quotient || !IsIndeterminateQuotient(e, quotient)) return limit.release();
  OwnedObj numerator(DerivativeByLimitVariable(ChildAt(quotient, 0), e));
  if (!numerator) return limit.release();
  OwnedObj denominator(DerivativeByLimitVariable(ChildAt(quotient, 1), e));
  if (!denominator) return limit.release();
  ObjHandle derivatives = BuiltFrom(NewQuotient, numerator, denominator).release();
  SetChild(e, kLimitBody, derivatives);
  return limit.release();
}

// Whether the limit can now be taken by substitution: no power takes an indeterminate form, its
// denominator does not vanish at the point and the form is neither infinity/infinity nor
// 0/infinity.
bool SubstitutionTakesLimit(ObjHandle limit) {
  if (HoldsIndeterminatePower(ChildAt(limit, kLimitBody), limit)) return false;
  const ObjHandle quotient = QuotientBody(limit);
  if (!quotient) return true;
  OwnedObj denominator(AtLimitPoint(ChildAt(quotient, 1), limit));
  return !IsZero(denominator.get()) && !IsInfinite(denominator.get());
}

// Whether the quotient's denominator, at the limit point, is 0 or infinite.
bool DenominatorVanishesOrIsInfinite(ObjHandle limit) {
  const ObjHandle quotient = QuotientBody(limit);
  if (!quotient) return false;
  OwnedObj denominator(ReplaceAll(DupObj(ChildAt(quotient, 1)), ChildAt(limit, kLimitVariable),
                                  ChildAt(limit, kLimitPoint)));
  if (IsInfinite(denominator.get())) return true;
  return CalcReal(denominator.get()) == 0.0;
}

}  // namespace

void LimitViaSubstitutionCommand() { Compute(kComputationLimitSubstitute); }

void LimitViaLHopitalCommand() {
  if (!IsLimit(TakeSelectedStatement())) {
    AlertById(kErrMacroNeedsLimit);
    return;
  }
  for (int round = 0; round < kMaxLHopitalRounds; ++round) {
    Compute(kComputationLHopital);
    const ObjHandle limit = FirstSelected();
    if (!IsLimit(limit)) return;
    if (SubstitutionTakesLimit(limit)) {
      Compute(kComputationLimitSubstitute);
      Compute(kComputationSimplify);
      return;
    }
  }
}

void LimitsViaFactoringMacro() {
  const ObjHandle first = TakeSelectedStatement();
  if (!IsLimit(first) || TypeOf(ChildAt(first, kLimitBody)) == '{') {
    AlertById(kErrMacroNeedsLimit);
    return;
  }
  MoveSelection({kMoveSelectHome, kMoveSelectNext, kMoveSelectNext, kMoveSelectIn});
  Compute(kComputationFactorOverReals);
  MoveSelection({kMoveSelectProposition, kMoveSelectIn, kMoveSelectHome, kMoveSelectNext,
                 kMoveSelectHome, kMoveSelectNext, kMoveSelectNext});
  if (!FirstSelected()) return;
  Compute(kComputationSimplify);
  MoveSelection({kMoveSelectProposition, kMoveSelectIn, kMoveSelectHome, kMoveSelectNext});
  const ObjHandle limit = FirstSelected();
  if (IsLimit(limit)) {
    if (DenominatorVanishesOrIsInfinite(limit)) return;
    Compute(kComputationLimitSubstitute);
    if (TypeOf(FirstSelected()) == '/') {
      MoveSelection({kMoveSelectIn});
      Compute(kComputationExpand);
      MoveSelection({kMoveSelectProposition, kMoveSelectProposition, kMoveSelectIn,
                     kMoveSelectHome, kMoveSelectNext});
    }
  }
  Compute(kComputationSimplify);
  Compute(kComputationSimplify);
}

void RegisterLimitMacroComputations() {
  RegisterComputation(kComputationLimitSubstitute, LimitViaSubstitutionStep);
  RegisterComputation(kComputationLHopital, LimitViaLHopitalStep);
}

void WithdrawLimitMacroComputations() {
  RegisterComputation(kComputationLimitSubstitute, nullptr);
  RegisterComputation(kComputationLHopital, nullptr);
}

}  // namespace zv
