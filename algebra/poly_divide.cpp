#include "algebra/poly_divide.h"

#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"
#include "numeric/owned_obj.h"

namespace zv {
namespace {

constexpr int kMaxGcdDivisions = 20;
constexpr int kMaxGcdTerms = 100;

ObjHandle LeadingTerm(ObjHandle list) { return ChildAt(list, ChildCount(list) - 1); }

}  // namespace

void PolyDivide(ObjHandle num, ObjHandle den, ObjHandle& quotient, ObjHandle& remainder) {
  OwnedObj numerator(num), denominator(den);
  if (!PolyVar()) {
    quotient = NewZero();
    remainder = numerator.release();
    return;
  }
  OwnedObj r(CoeffList(numerator.release()));
  OwnedObj d(CoeffList(denominator.release()));
  OwnedObj q(NewNary('+', 0));
  int steps = ChildCount(r.get()) + 2;
  while (ChildCount(r.get()) >= ChildCount(d.get()) && steps > 0) {
    OwnedObj lead(SimpObj(QuietCopy(LeadingTerm(d.get()))));
    if (IsZero(lead.get())) break;
    OwnedObj t(CoeffList(SimpObj(NewQuotient(QuietCopy(LeadingTerm(r.get())), lead.release()))));
    q.reset(PolyAdd(q.release(), QuietCopy(t.get())));
    OwnedObj product(PolyMul(t.release(), QuietCopy(d.get())));
    PolyNegate(product.get());
    r.reset(PolyAdd(r.release(), product.release()));
    if (ChildCount(r.get()) == 0 || IsZeroPoly(r.get())) {
      r.reset(NewZero());
      break;
    }
    --steps;
  }
  quotient = q.release();
  remainder = r.release();
}

bool IsZeroRemainder(ObjHandle remainder) {
  return IsZero(remainder) || (IsType(remainder, '+') && IsZeroPoly(remainder));
}

ObjHandle PolyGcd(ObjHandle a, ObjHandle b) {
  OwnedObj x(QuietCopy(a)), y(QuietCopy(b));
  for (int n = 0; n < kMaxGcdDivisions; ++n) {
    PollInterrupt();
    ObjHandle q, r;
    PolyDivide(QuietCopy(x.get()), QuietCopy(y.get()), q, r);
    DisposeObjQuietly(q);
    OwnedObj rest(r);
    if (IsZeroRemainder(r)) return y.release();
    if (ChildCount(r) < 2 || ChildCount(r) > kMaxGcdTerms) return kNoObj;
    x.reset(y.release());
    y.reset(rest.release());
  }
  return kNoObj;
}

}  // namespace zv
