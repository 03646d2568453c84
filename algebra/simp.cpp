#include "algebra/simp.h"

#include "algebra/equiv.h"
#include "algebra/expr_snapshot.h"
#include "algebra/known_fixed_points.h"
#include "algebra/powers.h"
#include "algebra/recursion_guard.h"
#include "algebra/rules.h"
#include "algebra/simp_handlers.h"
#include "algebra/sums_products.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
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
  table.Register("l:<=>[\\]cdfmpsx?`r", SimpChildren);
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
// depth limit.
SimplifiedExpr SimpPass(ObjHandle expr, bool depthChecked) {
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
  if (handler == SimpSum)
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
