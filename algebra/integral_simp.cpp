// Simplifying an integral: the integrand simplified and integrated; a definite integral becomes
// the antiderivative evaluated at its limits.
#include "algebra/free_of.h"
#include "algebra/integral.h"
#include "algebra/simp.h"
#include "algebra/simp_handlers.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"
#include "numeric/integral_variable.h"

namespace zv {
namespace {

// x = limit, or the limit itself when it is already an equation. Consumes limit.
ObjHandle LimitEquation(ObjHandle x, ObjHandle limit) {
  OwnedObj owned(limit);
  if (IsType(limit, '=')) return owned.release();
  return NewEquation(DupObj(x), owned.release());
}

}  // namespace

ObjHandle SimpIntegral(ObjHandle e) {
  OwnedObj integral(e);
  int count = ChildCount(e);
  if (count < 1 || !ChildAt(e, 0)) return integral.release();
  OwnedObj x;
  if (ObjHandle found = FindIntegrationVar(ChildAt(e, 0))) {
    if (IsFreeOf(found, kNoObj)) FailWithObj(kErrConstantDifferential, found);
    x.reset(DupObj(found));
  }
  OwnedObj integrand(TakeChild0(e));
  SetChild0(e, NewQuestion());
  if (AutoSimplifyOn()) {
    integrand.reset(SimpOne(integrand.release()));
    integrand.reset(SimpOne(integrand.release()));
  }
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
    SetChild1(at.get(), NewEquation(DupObj(x.get()), TakeChild1(e)));
  } else {
    SetChild1(at.get(), LimitEquation(x.get(), TakeChild1(e)));
    SetChild2(at.get(), LimitEquation(x.get(), TakeChild2(e)));
  }
  integral.reset();
  SetChild0(at.get(), Integral(kNoObj, integrand.release()));
  return at.release();
}

}  // namespace zv
