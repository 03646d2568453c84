#include "algebra/simp.h"

#include "algebra/canonical_monomial.h"
#include "algebra/equiv.h"
#include "algebra/expr_snapshot.h"
#include "algebra/known_fixed_points.h"
#include "algebra/powers.h"
#include "algebra/record_headers.h"
#include "algebra/recursion_guard.h"
#include "algebra/rules.h"
#include "algebra/simp_handlers.h"
#include "algebra/sums_products.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

constexpr OpTable<ObjHandle(ObjHandle)> MakeSimpOps() {
  OpTable<ObjHandle(ObjHandle)> table("UnSimp");
  table.Register("+-", SimpSum);
  table.Register('*', SimpProduct);
  table.Register('/', SimpQuotient);
  table.Register('^', SimpPower);
  table.Register('%', SimpSqrt);
  table.Register('$', SimpRoot);
  table.Register('(', SimpParentheses);
  table.Register('|', SimpAbs);
  table.Register(';', SimpFunctionCall);
  table.Register('!', SimpFactorial);
  table.Register('_', SimpIndex);
  table.Register('a', SimpAdjoint);
  table.Register('{', SimpConditional);
  table.Register(')', SimpEvaluateAt);
  table.Register('j', SimpIntegral);
  table.Register("l:<=>[\\]cdfmsx?`r", SimpChildren);
  table.Register('p', SimpDerivative);
  table.Register("iv", SimpKeep);
  table.Register('n', SimpNumberText);
  table.Register('\'', SimpUndeclaredName);
  return table;
}

constinit OpTable<ObjHandle(ObjHandle)> gSimpOps = MakeSimpOps();

}  // namespace

OpTable<ObjHandle(ObjHandle)>& SimpOps() { return gSimpOps; }

bool AutoSimplifyOn() { return gAutoSimplifyOn != 0; }
void SetAutoSimplify(bool on) { gAutoSimplifyOn = on ? 1 : 0; }

namespace {

// One pass of the handlers and the user rules, and whether the sum or product handler knows its
// result is final; `depthChecked` when the caller already knows the expression is within the
// depth limit; `typedMonomials` for a sum of typed monomials (IsSumOfTypedMonomials) while a
// CanonicalNamesScope lives and no Simplify rule is in scope, collected the direct way.
SimplifiedExpr SimpPass(ObjHandle expr, bool depthChecked, bool typedMonomials = false) {
  if (!expr) AssertionFailure("SimpOne");
  OwnedObj owned(expr);
  PollInterrupt();
  // A tree deeper than the guard allows would reach it anyway, after copying its subtrees at
  // every level on the way: the outermost pass refuses it at once.
  if (!depthChecked && RecursionGuard::Depth() == 0 && DeeperThan(expr, kMaxAlgebraDepth))
    Fail(kErrRunawayRecursion);
  RecursionGuard guard;
  SimplifiedExpr pass;
  auto handler = gSimpOps.Find(TypeOf(expr));
  if (handler == SimpSum && typedMonomials)
    pass = SimpTypedMonomialSumKnowingFinal(owned.release());
  else if (handler == SimpSum)
    pass = SimpSumKnowingFinal(owned.release());
  else if (handler == SimpProduct)
    pass = SimpProductKnowingFinal(owned.release());
  else
    pass.result = gSimpOps(owned.release());
  ObjHandle handled = pass.result;
  pass.result = ApplyUserRules(handled, kComputationSimplify);
  pass.knownFinal = pass.knownFinal && pass.result == handled;
  Hdr(pass.result).flags |= kObjCollapseCheck;
  return pass;
}

// Whether the next pass is known to give e back unchanged: the handler that built it said so,
// or the terms show it. Debug builds run that pass anyway and stop if it changes anything.
bool IsKnownFixedPoint(ObjHandle e, bool knownByHandler) {
  if (!(knownByHandler || IsKnownSimplifiedSum(e)) || HasUserRules(kComputationSimplify))
    return false;
#ifndef NDEBUG
  OwnedObj again(SimpOne(DupObj(e)));
  if (!ExprEqualNumeric(again.get(), e)) AssertionFailure("IsKnownFixedPoint");
#endif
  return true;
}

// Whether the record, a name or a whole number, has the type: the leaves of a monomial factor.
[[gnu::always_inline]] inline bool IsLeafOfType(ObjHandle leaf, ObjType type) {
  return leaf && HeaderOf(leaf).type == type;
}

// A factor of a monomial as people type it: a name or number, a name to a whole power, or a
// fraction of whole numbers. Each record's header is found once, its children read from the
// slots after it; inlined into the walk over a long sum.
[[gnu::always_inline]] inline bool IsMonomialFactor(const ObjHeader& h) {
  switch (h.type) {
    case 'v':
    case 'i':
      return true;
    case '^':
      return h.childCount == 2 && IsLeafOfType(SlotsAfter(h)[0].handle, 'v') &&
             IsLeafOfType(SlotsAfter(h)[1].handle, 'i');
    case '/':
      return h.childCount == 2 && IsLeafOfType(SlotsAfter(h)[0].handle, 'i') &&
             IsLeafOfType(SlotsAfter(h)[1].handle, 'i');
    default:
      return false;
  }
}

// The negations a factor of a product may stand under in such a sum, as Expand, a derivative or
// a substitution leave a negated number or name inside a product.
constexpr int kMaxFactorNegations = 4;

// Such a factor under at most kMaxFactorNegations negations.
bool IsNegatedMonomialFactor(ObjHandle f) {
  if (!f) return false;
  const ObjHeader* h = &HeaderOf(f);
  for (int k = 0; k < kMaxFactorNegations && h->type == '-' && h->childCount == 1; ++k) {
    f = SlotsAfter(*h)[0].handle;
    if (!f) return false;
    h = &HeaderOf(f);
  }
  return IsMonomialFactor(*h);
}

// A sum of such monomials, each maybe negated, a product's factors too: its pass almost always
// knows its result final, so no snapshot is kept to tell whether that pass changed it. Such a sum
// is nine levels deep at most, well within the depth limit.
bool IsSumOfTypedMonomials(ObjHandle e) {
  const ObjHeader& sum = HeaderOf(e);
  if (sum.type != '+' || sum.childCount < 2) return false;
  for (int i = 0, n = sum.childCount; i < n; ++i) {
    ObjHandle term = SlotsAfter(sum)[i].handle;
    if (!term) return false;
    const ObjHeader* t = &HeaderOf(term);
    if (t->type == '-') {
      term = SlotsAfter(*t)[0].handle;
      if (!term) return false;
      t = &HeaderOf(term);
    }
    if (t->type != '*') {
      if (!IsMonomialFactor(*t)) return false;
      continue;
    }
    for (int k = 0, count = t->childCount; k < count; ++k)
      if (!IsNegatedMonomialFactor(SlotsAfter(*t)[k].handle)) return false;
  }
  return true;
}

}  // namespace

ObjHandle SimpOne(ObjHandle expr) { return SimpPass(expr, false).result; }

SimplifiedExpr SimpOneKnowingFinal(ObjHandle expr) { return SimpPass(expr, false); }

ObjHandle SimpOneNoRules(ObjHandle expr) {
  if (!expr) AssertionFailure("SimpOne");
  OwnedObj owned(expr);
  PollInterrupt();
  return RebuildProduct(owned.release());
}

ReportedPass SimpOneReportingChange(ObjHandle expr) {
  // A pass changed nothing when its result equals what went in: a snapshot of the expression
  // is kept to compare it with, or a copy where the snapshot does not cover the expression.
  OwnedObj e(expr);
  ExprSnapshot before;
  SimplifiedExpr simplified;
  bool unchanged;
  if (before.Take(e.get())) {
    // A snapshot is only taken of a tree within the depth limit.
    simplified = SimpPass(e.release(), true);
    e.reset(simplified.result);
    unchanged = before.EqualNumeric(e.get());
  } else {
    OwnedObj copy(DupObj(e.get()));
    simplified = SimpPass(e.release(), false);
    e.reset(simplified.result);
    unchanged = ExprEqualNumeric(e.get(), copy.get());
  }
  return {e.release(), !unchanged, simplified.knownFinal};
}

ObjHandle AutoSimplify(ObjHandle expr) {
  if (!AutoSimplifyOn()) return expr;
  // Every name of the expression is looked up in the same table: it is found once.
  KnowledgeTablePin names(expr);
  OwnedObj e(expr);
  if (IsKnownFixedPoint(e.get(), false)) {
    Hdr(e.get()).flags |= kObjCollapseCheck;
    return e.release();
  }
  for (int pass = 0; pass < kMaxAutoSimplifyPasses; ++pass) {
    if (pass == 0 && IsSumOfTypedMonomials(e.get())) {
      // Where the pass does not know its result final, whether it changed anything is not
      // known either: the next pass, with its snapshot, tells.
      SimplifiedExpr simplified;
      {
        CanonicalNamesScope typedNames;
        // The terms' monomials are kept as they are only while no rule may rewrite them.
        simplified = SimpPass(e.release(), true, !HasUserRules(kComputationSimplify));
      }
      e.reset(simplified.result);
      if (IsKnownFixedPoint(e.get(), simplified.knownFinal)) break;
      continue;
    }
    ReportedPass reported = SimpOneReportingChange(e.release());
    e.reset(reported.result);
    if (!reported.changed) break;
    if (IsKnownFixedPoint(e.get(), reported.knownFinal)) break;
  }
  return e.release();
}

ObjHandle SimplifyStep(ObjHandle expr) {
  return AutoSimplifyOn() ? AutoSimplify(expr) : SimpOne(expr);
}

ObjHandle SimpKeep(ObjHandle expr) { return expr; }

ObjHandle SimpChildren(ObjHandle expr) {
  OwnedObj e(expr);
  for (int i = FirstChildIndex(expr); i < ChildCount(expr); ++i) {
    if (!ChildAt(expr, i)) continue;
    SetChild(expr, i, SimpOne(TakeChild(expr, i)));
  }
  return e.release();
}

}  // namespace zv
