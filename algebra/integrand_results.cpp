/*
 * Tests integrands and results by their shape, simplifies under a guard that turns ordinary
 * failures into null, and holds the global gAutoCasingOn at 0 for a scope.
 */
#include "algebra/integrand_results.h"

#include "algebra/commute.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/work_budget.h"
#include "core/current_document.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {

bool IsScalarVariable(ObjHandle e) { return IsVariable(e) && Commute(e) < kClassFunction; }

bool EndsWithDifferential(ObjHandle integrand) {
  // A non-product counts as 0 factors, so the child reads below are never reached.
  int n = IsType(integrand, '*') ? ChildCount(integrand) : 0;
  return n >= 2 && IsDifferentialName(ChildAt(integrand, n - 2)) &&
         IsScalarVariable(ChildAt(integrand, n - 1));
}

bool HoldsIntegral(ObjHandle e) {
  if (!e) return false;
  if (IsType(e, 'j') && ChildCount(e) > 0 && EndsWithDifferential(ChildAt(e, 0))) return true;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (HoldsIntegral(ChildAt(e, i))) return true;
  return false;
}

ObjHandle SimplifiedOrNull(ObjHandle e) {
  OwnedObj owned(e);
  int failure = RunGuarded([&] {
    // release() empties owned before SimpOne runs, so a failure midway leaves no stale handle in
    // it.
    for (int pass = 0; pass < 3; ++pass) owned.reset(SimpOne(owned.release()));
  });
  if (EndsComputation(failure)) Fail(failure);
  if (failure != 0) {
    ClearFailing();
    return kNoObj;
  }
  return owned.release();
}

NoArbitraryConstants::NoArbitraryConstants() : saved_(gAutoCasingOn) { gAutoCasingOn = 0; }
// Scopes nest: an inner one saves 0 and puts 0 back, and the outermost restores the original
// setting.
NoArbitraryConstants::~NoArbitraryConstants() { gAutoCasingOn = saved_; }

}  // namespace zv
