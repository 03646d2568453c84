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
#include "core/owned_obj.h"

namespace zv {
namespace {

constexpr int kMaxGcdDivisions = 20;
constexpr int kMaxGcdTerms = 100;

ObjHandle LeadingTerm(ObjHandle list) { return ChildAt(list, ChildCount(list) - 1); }

// The list's coefficients simplified and its leading zeros dropped: a coefficient such as
// 1·1 - 1·(1·1) is 0 in fact, and a remainder that kept it as its lead would look one degree
// too high (the next step divides by it, and a gcd built on it is wrong).
void SimplifyLeadingCoefficients(ObjHandle list) {
  while (ChildCount(list) > 0) {
    ObjHandle term = LeadingTerm(list);
    SetChildQuietly(term, 0, SimpObj(TakeChild0(term)));
    if (!IsZero(ChildAt(term, 0))) return;
    DeleteChildRange(list, ChildCount(list) - 1, ChildCount(list));
  }
}

// Every coefficient divided by the leading one and simplified, in place: the remainders of a
// gcd keep small exact coefficients, where unscaled ones outgrow the exact integers and turn
// into reals whose rounding hides a zero remainder.
void MakeMonic(ObjHandle list) {
  OwnedObj lead(SimpObj(QuietCopy(ChildAt(LeadingTerm(list), 0))));
  if (IsZero(lead.get())) return;
  for (int i = 0; i < ChildCount(list); ++i) {
    ObjHandle term = ChildAt(list, i);
    SetChildQuietly(term, 0, SimpObj(NewQuotient(TakeChild0(term), QuietCopy(lead.get()))));
  }
}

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
    SimplifyLeadingCoefficients(r.get());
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
    MakeMonic(y.get());
  }
  return kNoObj;
}

}  // namespace zv
