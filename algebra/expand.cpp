// The least of Expand that polynomial algebra needs: products of sums are multiplied out,
// integer powers of sums written as repeated products, negations and quotients of sums split
// term by term, each result simplified.
#include "algebra/expand.h"

#include "algebra/expr_checks.h"
#include "algebra/simp.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "numeric/owned_obj.h"
#include "shell/interrupt_poll.h"

namespace zv {
namespace {

constexpr int kMaxPowerTerms = 2000;

ObjHandle MultiplyOut(ObjHandle left, ObjHandle right) {
  OwnedObj a(left), b(right);
  int na = IsType(left, '+') ? ChildCount(left) : 1;
  int nb = IsType(right, '+') ? ChildCount(right) : 1;
  if (na == 1 && nb == 1) return NewProduct(a.release(), b.release());
  OwnedObj sum(NewNary('+', na * nb));
  for (int j = 0; j < na; ++j) {
    PollInterrupt();
    for (int k = 0; k < nb; ++k) {
      ObjHandle x = na == 1 ? left : ChildAt(left, j), y = nb == 1 ? right : ChildAt(right, k);
      SetChild(sum.get(), j * nb + k, NewProduct(DupObj(x), DupObj(y)));
    }
  }
  return SimpObj(sum.release());
}

ObjHandle ExpandProduct(ObjHandle p) {
  OwnedObj product(p);
  OwnedObj acc(SimpObj(TakeChild(p, ChildCount(p) - 1)));
  for (int i = ChildCount(p) - 2; i >= 0; --i) {
    acc.reset(MultiplyOut(SimpObj(TakeChild(p, i)), acc.release()));
  }
  return acc.release();
}

ObjHandle ExpandPower(ObjHandle p) {
  ObjHandle base = ChildAt(p, 0), n = ChildAt(p, 1);
  if (!IsType(base, '+') || !IsIntegerAtom(n)) return p;
  int32_t k = GetIntValue(n);
  int64_t terms = ChildCount(base);
  for (int i = 1; i < k && terms <= kMaxPowerTerms; ++i) terms *= ChildCount(base);
  if (k < 2 || terms > kMaxPowerTerms) return p;
  OwnedObj power(p);
  OwnedObj acc(DupObj(base));
  for (int i = 1; i < k; ++i) acc.reset(MultiplyOut(DupObj(base), acc.release()));
  return acc.release();
}

// -(a + b) as -a + -b; (a + b)/c as a/c + b/c.
ObjHandle SplitOverSum(ObjHandle e) {
  ObjHandle sum = ChildAt(e, 0);
  if (!IsType(sum, '+')) return e;
  OwnedObj whole(e);
  OwnedObj result(NewNary('+', ChildCount(sum)));
  for (int i = 0; i < ChildCount(sum); ++i) {
    ObjHandle t = DupObj(ChildAt(sum, i));
    SetChild(result.get(), i,
             IsType(e, '-') ? NewNegation(t) : NewQuotient(t, DupObj(ChildAt(e, 1))));
  }
  return SimpObj(result.release());
}

}  // namespace

ObjHandle ExpandObj(ObjHandle e) {
  PollInterrupt();
  OwnedObj owner(e);
  for (int i = 0; i < ChildCount(e); ++i) {
    if (ChildAt(e, i) && !IsLeaf(ChildAt(e, i))) SetChild(e, i, ExpandObj(TakeChild(e, i)));
  }
  switch (TypeOf(e)) {
    case '*': return ExpandProduct(owner.release());
    case '^': return ExpandPower(owner.release());
    case '-':
    case '/': return SplitOverSum(owner.release());
    default: return owner.release();
  }
}

ObjHandle ExpandStep(ObjHandle e) { return AutoSimplify(ExpandObj(e)); }

}  // namespace zv
