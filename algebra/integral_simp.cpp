// Simplifying an integral: the integrand simplified and integrated; a definite integral becomes
// the antiderivative evaluated at its limits.
#include "algebra/definite_integral_check.h"
#include "algebra/free_of.h"
#include "algebra/integral.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "algebra/simp_handlers.h"
#include "base/work_budget.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"
#include "numeric/integral_variable.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

// x = limit, or the limit itself when it is already an equation. Consumes limit.
ObjHandle LimitEquation(ObjHandle x, ObjHandle limit) {
  OwnedObj owned(limit);
  if (IsType(limit, '=')) return owned.release();
  return NewEquation(QuietCopy(x), owned.release());
}

// The differential at the end of an integrand product (d and x, or d·x), taken off as the
// product d·x; null when the integrand does not end with one.
ObjHandle TakeTrailingDifferential(ObjHandle f) {
  if (!IsType(f, '*')) return kNoObj;
  int n = ChildCount(f);
  if (n >= 2 && IsDifferentialName(ChildAt(f, n - 2)) && IsVariable(ChildAt(f, n - 1))) {
    OwnedObj differential(NewNary('*', 2));
    SetChild1(differential.get(), TakeChild(f, n - 1));
    SetChild0(differential.get(), TakeChild(f, n - 2));
    DeleteChildRange(f, n - 2, n);
    return differential.release();
  }
  if (n >= 1 && IsDifferentialProduct(ChildAt(f, n - 1))) {
    ObjHandle differential = TakeChild(f, n - 1);
    DeleteChildRange(f, n - 1, n);
    return differential;
  }
  return kNoObj;
}

// The integrand simplified twice with its differential held aside, so that a derivative
// operator among its factors never acts on the differential; d and x end the product again.
ObjHandle SimplifyIntegrand(ObjHandle integrand) {
  OwnedObj f(integrand);
  OwnedObj differential(TakeTrailingDifferential(integrand));
  if (differential) f.reset(UnwrapQuietly(f.release()));
  f.reset(SimpOne(f.release()));
  f.reset(SimpOne(f.release()));
  if (!differential) return f.release();
  if (!IsType(f.get(), '*')) {
    OwnedObj product(NewNary('*', 1));
    SetChild0(product.get(), f.release());
    f.reset(product.release());
  }
  ObjHandle product = f.get();
  InsertChild(product, ChildCount(product), TakeChild0(differential.get()));
  InsertChild(product, ChildCount(product), TakeChild1(differential.get()));
  return f.release();
}

ObjHandle SimplifiedIntegral(ObjHandle e) {
  OwnedObj integral(e);
  int count = ChildCount(e);
  if (count < 1 || !ChildAt(e, 0)) return integral.release();
  OwnedObj x;
  if (ObjHandle found = FindIntegrationVar(ChildAt(e, 0))) {
    if (IsFreeOf(found, kNoObj)) FailWithObj(kErrConstantDifferential, found);
    x.reset(QuietCopy(found));
  }
  // A copy of an integral whose limits are numbers, for its numeric value to check the answer by.
  OwnedObj numeric;
  if (count == 3 && x && ChildAt(e, 1) && ChildAt(e, 2) && IsFreeOf(ChildAt(e, 1), kNoObj) &&
      IsFreeOf(ChildAt(e, 2), kNoObj))
    numeric.reset(QuietCopy(e));
  OwnedObj integrand(TakeChild0(e));
  SetChild0(e, NewQuestion());
  if (AutoSimplifyOn()) integrand.reset(SimplifyIntegrand(integrand.release()));
  if (count == 1) {
    integral.reset();
    return Integral(kNoObj, integrand.release());
  }
  if (!x) {
    SetChild0(e, integrand.release());
    return integral.release();
  }
  OwnedObj at(NewNary(')', count == 2 ? 2 : 3));
  if (count == 2) {
    SetChild1(at.get(), NewEquation(QuietCopy(x.get()), TakeChild1(e)));
  } else {
    SetChild1(at.get(), LimitEquation(x.get(), TakeChild1(e)));
    SetChild2(at.get(), LimitEquation(x.get(), TakeChild2(e)));
  }
  integral.reset();
  SetChild0(at.get(), Integral(kNoObj, integrand.release()));
  if (!numeric) return at.release();
  return CheckedDefiniteIntegral(numeric.release(), at.release());
}

}  // namespace

ObjHandle IntegralWithinBudget(ObjHandle integral, const std::function<ObjHandle(ObjHandle)>& step) {
  if (WorkBudgets().running) return step(integral);
  OwnedObj owned(integral);
  OwnedObj kept(QuietCopy(integral));
  ObjHandle result = kNoObj;
  if (!RunWithinBudget(kIntegralWorkLimit, [&] { result = step(owned.release()); }))
    return kept.release();
  return result;
}

ObjHandle SimpIntegral(ObjHandle e) { return IntegralWithinBudget(e, SimplifiedIntegral); }

}  // namespace zv
