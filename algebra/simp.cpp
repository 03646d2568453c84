#include "algebra/simp.h"

#include "algebra/equiv.h"
#include "algebra/powers.h"
#include "algebra/recursion_guard.h"
#include "algebra/rules.h"
#include "algebra/simp_handlers.h"
#include "algebra/sums_products.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"

namespace zv {
namespace {

bool gAutoSimplify = true;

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

bool AutoSimplifyOn() { return gAutoSimplify; }
void SetAutoSimplify(bool on) { gAutoSimplify = on; }

ObjHandle SimpOne(ObjHandle expr) {
  if (!expr) AssertionFailure("SimpOne");
  PollInterrupt();
  RecursionGuard guard;
  ObjHandle result = ApplyUserRules(gSimpOps(expr), kComputationSimplify);
  Hdr(result).flags |= kObjCollapseCheck;
  return result;
}

ObjHandle SimpOneNoRules(ObjHandle expr) {
  if (!expr) AssertionFailure("SimpOne");
  PollInterrupt();
  return RebuildProduct(expr);
}

ObjHandle AutoSimplify(ObjHandle expr) {
  if (!gAutoSimplify) return expr;
  for (int pass = 0; pass < kMaxAutoSimplifyPasses; ++pass) {
    ObjHandle before = DupObj(expr);
    int failure = RunGuarded([&] { expr = SimpOne(expr); });
    if (failure != 0) {
      DisposeObj(before);
      Fail(failure);
    }
    bool unchanged = ExprEqualNumeric(expr, before);
    DisposeObj(before);
    if (unchanged) break;
  }
  return expr;
}

ObjHandle SimplifyStep(ObjHandle expr) {
  return gAutoSimplify ? AutoSimplify(expr) : SimpOne(expr);
}

ObjHandle SimpKeep(ObjHandle expr) { return expr; }

ObjHandle SimpChildren(ObjHandle expr) {
  for (int i = FirstChildIndex(expr); i < ChildCount(expr); ++i) {
    if (!ChildAt(expr, i)) continue;
    SetChild(expr, i, SimpOne(TakeChild(expr, i)));
  }
  return expr;
}

}  // namespace zv
