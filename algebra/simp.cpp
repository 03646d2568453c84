#include "algebra/simp.h"

#include "algebra/equiv.h"
#include "algebra/expr_snapshot.h"
#include "algebra/powers.h"
#include "algebra/recursion_guard.h"
#include "algebra/rules.h"
#include "algebra/simp_handlers.h"
#include "algebra/sums_products.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/owned_obj.h"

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

ObjHandle SimpOne(ObjHandle expr) {
  if (!expr) AssertionFailure("SimpOne");
  OwnedObj owned(expr);
  PollInterrupt();
  // A tree deeper than the guard allows would reach it anyway, after copying its subtrees at
  // every level on the way: the outermost pass refuses it at once.
  if (RecursionGuard::Depth() == 0 && DeeperThan(expr, kMaxAlgebraDepth))
    Fail(kErrRunawayRecursion);
  RecursionGuard guard;
  ObjHandle result = ApplyUserRules(gSimpOps(owned.release()), kComputationSimplify);
  Hdr(result).flags |= kObjCollapseCheck;
  return result;
}

ObjHandle SimpOneNoRules(ObjHandle expr) {
  if (!expr) AssertionFailure("SimpOne");
  OwnedObj owned(expr);
  PollInterrupt();
  return RebuildProduct(owned.release());
}

ObjHandle AutoSimplify(ObjHandle expr) {
  if (!AutoSimplifyOn()) return expr;
  // A pass changed nothing when its result equals what went in: a snapshot of the expression
  // is kept to compare it with, or a copy where the snapshot does not cover the expression.
  OwnedObj e(expr);
  ExprSnapshot before;
  for (int pass = 0; pass < kMaxAutoSimplifyPasses; ++pass) {
    bool unchanged;
    if (before.Take(e.get())) {
      e.reset(SimpOne(e.release()));
      unchanged = before.EqualNumeric(e.get());
    } else {
      OwnedObj copy(DupObj(e.get()));
      e.reset(SimpOne(e.release()));
      unchanged = ExprEqualNumeric(e.get(), copy.get());
    }
    if (unchanged) break;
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
