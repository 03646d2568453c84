/*
 * Differentiates an expression tree by the type of its top record. DerivOf owns an operator and an
 * operand and hands them to one rule; the rules differentiate subexpressions through D, which
 * copies the operator so that a rule can use it again. What a rule cannot resolve comes back as
 * operator · operand, so a result may still hold derivative operators. Deriv enters this recursion
 * from a two-factor product, ApplyDerivOperators feeds it the operators of a longer product from
 * right to left, and SymbolicDerivative asks the simplifier for a derivative and accepts only one
 * without operators over its variable.
 */
#include "algebra/deriv.h"

#include "algebra/builtin_calculus.h"
#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/name_queries.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "algebra/sums_products.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "base/work_budget.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

constexpr int kErrBadPartialDerivative = 691;
constexpr int kErrCannotDifferentiate = 700;

ObjHandle DerivOf(ObjHandle op, ObjHandle e);

// D(x): the derivative of x under a copy of op. Consumes x.
ObjHandle D(ObjHandle op, ObjHandle x) {
  OwnedObj operand(x);
  OwnedObj copy(QuietCopy(op));
  return DerivOf(copy.release(), operand.release());
}

// Empties both owners, so a rule that calls this must return the result at once and touch neither
// op nor e again.
ObjHandle Unevaluated(OwnedObj& op, OwnedObj& e) { return NewProduct(op.release(), e.release()); }

// The variable of a partial-derivative operator, checked to be a scalar variable; null for d.
ObjHandle OperatorVariable(ObjHandle op) {
  if (TypeOf(op) != 'p') return kNoObj;
  ObjHandle x = ChildAt(op, 0);
  if (!IsVariable(x) || DeclaredClass(x) != kClassScalar) FailWithObj(kErrBadPartialDerivative, op);
  return x;
}

// For a partial derivative, x itself gives 1, and a name for which VarsInteract is true gives 0:
// that result is read here as independence. Built-in names give 0 too, except the differential,
// which goes on to the last test. Under d, a name that is not constant stays as d · name.
ObjHandle NameRule(OwnedObj& op, OwnedObj& e) {
  if (ObjHandle x = OperatorVariable(op.get())) {
    if (ExprEqual(e.get(), x)) return NewOne();
    int id = GetBuiltinId(e.get());
    if (VarsInteract(x, e.get()) || (id != 0 && id != kBuiltinDifferential)) return NewZero();
  }
  if (IsFreeOf(e.get(), kNoObj)) return NewZero();
  return Unevaluated(op, e);
}

// A wildcard has no known dependence on x, so it gives 0 only when its class is constant; under d
// it always stays unevaluated.
ObjHandle WildcardRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle x = OperatorVariable(op.get());
  if (!x) return Unevaluated(op, e);
  if (ExprEqual(e.get(), x)) return NewOne();
  if (Commute(e.get()) == kClassConstant) return NewZero();
  return Unevaluated(op, e);
}

// Every child of e from `first` on becomes its derivative, in place.
ObjHandle EachChild(OwnedObj& op, OwnedObj& e, int first) {
  for (int i = first; i < ChildCount(e.get()); ++i)
    SetChildQuietly(e.get(), i, D(op.get(), TakeChild(e.get(), i)));
  return e.release();
}

// A factor that stops the product rule's walk: an operator that is not a summation.
bool StopsProductWalk(ObjHandle factor) {
  // A summation factor lets the walk go on: DerivOf gives 0 for an 's' record, so the derivative
  // passes over the sum to the factors behind it.
  return Commute(factor) >= kClassOperator && !HasSummationFactor(factor);
}

// Adds one term per factor, a copy of the whole product with that factor alone differentiated,
// which keeps the order of factors that do not commute. For x · y the sum is D(x) · y + x · D(y).
ObjHandle ProductRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle product = e.get();
  int n = ChildCount(product);
  OwnedObj sum(NewNary('+', 0));
  int i = 0;
  for (; i < n && !StopsProductWalk(ChildAt(product, i)); ++i) {
    OwnedObj term(QuietCopy(product));
    SetChildQuietly(term.get(), i, D(op.get(), TakeChild(term.get(), i)));
    InsertChild(sum.get(), ChildCount(sum.get()), term.release());
  }
  // The walk stopped at an operator, which acts on all that follows it, so the tail cannot be
  // split into factors. For x · y · A with A the operator, the last term is x · y · (op · A), with
  // op left standing before the tail.
  if (i < n) {
    OwnedObj rest(SimpOne(CopyChildRange(product, i, n)));
    OwnedObj term(NewProduct(QuietCopy(op.get()), rest.release()));
    if (i > 0) {
      OwnedObj before(CopyChildRange(product, 0, i));
      term.reset(NewProduct(before.release(), term.release()));
    }
    InsertChild(sum.get(), ChildCount(sum.get()), term.release());
  }
  return UnwrapTrivial(sum.release());
}

// Builds r for the varying base and s for the varying exponent, and adds those that exist. For x^2
// by x, r is 2 · x^(2 - 1) · 1 and s stays empty because 2 is constant; with both empty the answer
// is 0.
ObjHandle PowerRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle b = ChildAt(e.get(), 0), p = ChildAt(e.get(), 1);
  OwnedObj r;
  if (!IsFreeOf(b, kNoObj)) {
    if (Commute(b) <= kClassScalar) {
      OwnedObj power(NewPower(QuietCopy(b), NewSum(QuietCopy(p), NewMinusOne())));
      OwnedObj inner(D(op.get(), QuietCopy(b)));
      OwnedObj exponent(QuietCopy(p));
      r.reset(NewProduct3(exponent.release(), power.release(), inner.release()));
    } else if (ExprEqual(b, op.get())) {
      r.reset(NewPower(QuietCopy(b), NewSum(QuietCopy(p), NewOne())));
    } else if (TypeOf(p) != 'i') {
      return Unevaluated(op, e);
    } else {
      // A base that may not commute is split as b · b^(p - 1), giving (op · b) · b^(p - 1) + b ·
      // op · b^(p - 1). The order of factors matters, and op is left unevaluated, so each later
      // application lowers the exponent by one.
      OwnedObj lower(SimpOne(NewPower(QuietCopy(b), NewSum(QuietCopy(p), NewMinusOne()))));
      OwnedObj left(NewProduct(NewProduct(QuietCopy(op.get()), QuietCopy(b)), QuietCopy(lower.get())));
      OwnedObj right(NewProduct3(QuietCopy(b), QuietCopy(op.get()), lower.release()));
      r.reset(NewSum(left.release(), right.release()));
    }
  }
  OwnedObj s;
  // The exponent's part is b^p · ln b · D(p); the logarithm is left out for base e, where it would
  // be 1.
  if (!IsFreeOf(p, kNoObj)) {
    OwnedObj inner(D(op.get(), QuietCopy(p)));
    OwnedObj factors(NewNary('*', 0));
    InsertChild(factors.get(), 0, QuietCopy(e.get()));
    if (GetBuiltinId(b) != kBuiltinE)
      InsertChild(factors.get(), 1, NewBuiltinCall(kBuiltinLn, QuietCopy(b)));
    InsertChild(factors.get(), ChildCount(factors.get()), inner.release());
    s.reset(factors.release());
  }
  if (r.get() && s.get()) return NewSum(r.release(), s.release());
  if (r.get()) return r.release();
  if (s.get()) return s.release();
  return NewZero();
}

// Forms (-(n · D(q)) + q · D(n)) / q². n and q are borrowed from e and only copied, so e has to
// stay whole until the end.
ObjHandle QuotientRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle n = ChildAt(e.get(), 0), q = ChildAt(e.get(), 1);
  OwnedObj dq(D(op.get(), QuietCopy(q)));
  OwnedObj left(NewNegation(NewProduct(QuietCopy(n), dq.release())));
  OwnedObj dn(D(op.get(), QuietCopy(n)));
  OwnedObj right(NewProduct(QuietCopy(q), dn.release()));
  OwnedObj numerator(NewSum(left.release(), right.release()));
  return SimpObj(NewQuotient(numerator.release(), NewSquare(QuietCopy(q))));
}

// Uses D(u) / √u · ½. The root record itself becomes the denominator, so u must be copied and
// differentiated before e is released.
ObjHandle SqrtRule(OwnedObj& op, OwnedObj& e) {
  OwnedObj du(D(op.get(), QuietCopy(ChildAt(e.get(), 0))));
  OwnedObj quotient(NewQuotient(du.release(), e.release()));
  return NewProduct(NewQuotient(NewOne(), NewTwo()), quotient.release());
}

// Child 0 is the radicand and child 1 the degree. The root is rewritten as u^(1/k) so that
// PowerRule covers a varying radicand and a varying degree alike.
ObjHandle RootRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle k = TakeChild1(e.get());
  ObjHandle u = TakeChild0(e.get());
  e.reset(NewPower(u, NewQuotient(NewOne(), k)));
  return PowerRule(op, e);
}

// The result is a conditional: D(u) where u > 0 and -D(u) where u < 0. Neither condition holds at
// u = 0, where the absolute value may have a corner.
ObjHandle AbsRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle u = ChildAt(e.get(), 0);
  OwnedObj up(D(op.get(), QuietCopy(u)));
  OwnedObj down(NewNegation(D(op.get(), QuietCopy(u))));
  OwnedObj positive(NewBinary('>', QuietCopy(u), NewZero()));
  OwnedObj negative(NewBinary('<', QuietCopy(u), NewZero()));
  return SimpObj(
      NewConditional2(up.release(), positive.release(), down.release(), negative.release()));
}

// log_b(u): D(u) / (u · ln b) - log_b(u) · D(b) / (b · ln b), each part only where it varies.
ObjHandle LogWithBaseRule(OwnedObj& op, OwnedObj& e) {
  // The function of the call is a subscript record, so the base is its child 1, while u is the
  // argument of the call.
  ObjHandle b = ChildAt(ChildAt(e.get(), 0), 1), u = ChildAt(e.get(), 1);
  OwnedObj sum(NewNary('+', 0));
  if (!IsFreeOf(u, kNoObj)) {
    OwnedObj du(D(op.get(), QuietCopy(u)));
    OwnedObj lnb(NewBuiltinCall(kBuiltinLn, QuietCopy(b)));
    OwnedObj below(NewProduct(QuietCopy(u), lnb.release()));
    InsertChild(sum.get(), 0, NewQuotient(du.release(), below.release()));
  }
  if (!IsFreeOf(b, kNoObj)) {
    OwnedObj db(D(op.get(), QuietCopy(b)));
    OwnedObj lnb(NewBuiltinCall(kBuiltinLn, QuietCopy(b)));
    OwnedObj below(NewProduct(QuietCopy(b), lnb.release()));
    OwnedObj above(NewNegation(NewProduct(QuietCopy(e.get()), db.release())));
    InsertChild(sum.get(), ChildCount(sum.get()), NewQuotient(above.release(), below.release()));
  }
  if (ChildCount(sum.get()) == 0) return NewZero();
  return UnwrapTrivial(sum.release());
}

// name_n(u) of a Bessel function: ½ · (name_(n-1)(u) ∓ name_(n+1)(u)) · D(u), - for J and Y,
// + for I and K, the whole negated for K.
ObjHandle BesselRule(OwnedObj& op, OwnedObj& e, int id) {
  ObjHandle f = ChildAt(e.get(), 0), u = ChildAt(e.get(), 1);
  ObjHandle base = ChildAt(f, 0), n = ChildAt(f, 1);
  OwnedObj du(D(op.get(), QuietCopy(u)));
  OwnedObj lower(NewCall(NewSubscript(QuietCopy(base), NewSum(QuietCopy(n), NewMinusOne())),
                      QuietCopy(u)));
  OwnedObj upper(NewCall(NewSubscript(QuietCopy(base), NewSum(QuietCopy(n), NewOne())), QuietCopy(u)));
  bool plus = id == kBuiltinBesselI || id == kBuiltinBesselK;
  OwnedObj c(plus ? NewSum(lower.release(), upper.release())
               : NewDifference(lower.release(), upper.release()));
  OwnedObj result(NewProduct3(NewQuotient(NewOne(), NewTwo()), c.release(), du.release()));
  return id == kBuiltinBesselK ? NewNegation(result.release()) : result.release();
}

// Plain built-in names go to the chain rule unless the argument is an 'm' record. A subscripted
// name is recognised by the name under the subscript, as a logarithm with a base or a Bessel
// function with an order; other calls stay unevaluated.
ObjHandle CallRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle f = ChildAt(e.get(), 0);
  if (int id = GetBuiltinId(f); id != 0 && TypeOf(ChildAt(e.get(), 1)) != 'm')
    return DerivChainRule(op.release(), e.release(), id);
  if (TypeOf(f) == '_') {
    int id = GetBuiltinId(ChildAt(f, 0));
    if (id == kBuiltinLog || id == kBuiltinLn) return LogWithBaseRule(op, e);
    // The range test relies on the Bessel ids being consecutive, with J first and K last.
    if (id >= kBuiltinBesselJ && id <= kBuiltinBesselK) return BesselRule(op, e, id);
  }
  return Unevaluated(op, e);
}

// A subscripted name that is itself a variable is treated as a name. Otherwise the index is kept
// and what it selects from is differentiated, which for a partial derivative requires an index
// that does not depend on x.
ObjHandle SubscriptRule(OwnedObj& op, OwnedObj& e) {
  if (IsVariable(e.get())) return NameRule(op, e);
  ObjHandle x = OperatorVariable(op.get());
  if (x && !IsFreeOf(ChildAt(e.get(), 1), x)) return Unevaluated(op, e);
  SetChildQuietly(e.get(), 0, D(op.get(), TakeChild0(e.get())));
  return e.release();
}

// Only d undoes an integral, returning its child 0, and only when the record has no more than two
// children; a partial derivative or a longer record stays unevaluated.
ObjHandle IntegralRule(OwnedObj& op, OwnedObj& e) {
  if (TypeOf(op.get()) == 'p' || ChildCount(e.get()) > 2) return Unevaluated(op, e);
  return TakeChild0(e.get());
}

// Π f: Π f · Σ · ((op · f) / f) over the same range.
ObjHandle IteratedProductRule(OwnedObj& op, OwnedObj& e) {
  ObjHandle product = e.get();
  int ranges = ChildCount(product) - 1;
  OwnedObj sigma(NewNary('s', ranges));
  // The ranges sit after the body in the product record, at k + 1, but from 0 in the summation
  // record, which carries no body: its summand is the factor to its right.
  for (int k = 0; k < ranges; ++k) SetChildQuietly(sigma.get(), k, QuietCopy(ChildAt(product, k + 1)));
  ObjHandle f = ChildAt(product, 0);
  OwnedObj ratio(NewQuotient(NewProduct(op.release(), QuietCopy(f)), QuietCopy(f)));
  OwnedObj whole(e.release());
  return NewProduct3(whole.release(), sigma.release(), ratio.release());
}

ObjHandle DerivOf(ObjHandle opHandle, ObjHandle eHandle) {
  OwnedObj op(opHandle);
  OwnedObj e(eHandle);
  // Polled at every level of the recursion, so that a long differentiation can be interrupted.
  PollInterrupt();
  switch (TypeOf(e.get())) {
    case '+': return EachChild(op, e, 0);
    case '-': return EachChild(op, e, 0);
    case '*': return ProductRule(op, e);
    case '^': return PowerRule(op, e);
    case '/': return QuotientRule(op, e);
    case '%': return SqrtRule(op, e);
    case '$': return RootRule(op, e);
    case ';': return CallRule(op, e);
    // The parentheses are dropped but the inside is not differentiated yet; op · inner waits for
    // the next simplification.
    case '(': {
      OwnedObj inner(TakeChild0(e.get()));
      return NewProduct(op.release(), inner.release());
    }
    case 'v': return NameRule(op, e);
    case '_': return SubscriptRule(op, e);
    // Binding may turn the undeclared name into a variable, so the type is tested again
    // afterwards.
    case '\'': {
      e.reset(BindUndeclaredName(e.release()));
      return TypeOf(e.get()) == 'v' ? NameRule(op, e) : Unevaluated(op, e);
    }
    case '`': return WildcardRule(op, e);
    case 'i':
    case 'n':
    case 'r':
    case 's': return NewZero();
    case '?': return e.release();
    case '|': return AbsRule(op, e);
    case 'j': return IntegralRule(op, e);
    case 'x': return IteratedProductRule(op, e);
    case '<':
    case '=':
    case '>':
    case '[':
    case '\\':
    case ']':
      // These records only raise an alert; the differentiation goes on with the operand left
      // unevaluated.
      ShowAlert(kErrCannotDifferentiate);
      return Unevaluated(op, e);
    default: return Unevaluated(op, e);
  }
}

}  // namespace

bool IsDerivOperator(ObjHandle e) {
  return TypeOf(e) == 'p' || GetBuiltinId(e) == kBuiltinDifferential;
}

ObjHandle Deriv(ObjHandle product) {
  OwnedObj whole(product);
  if (TypeOf(product) != '*' || ChildCount(product) != 2) AssertionFailure("Deriv");
  // Taking child 0 leaves its slot in place, so child 1 is still the operand. The emptied product
  // is disposed of before the recursion starts.
  OwnedObj op(TakeChild0(product));
  OwnedObj e(TakeChild1(product));
  DisposeObjQuietly(whole.release());
  return DerivOf(op.release(), e.release());
}

bool HasDerivOperatorOn(ObjHandle e, ObjHandle x) {
  if (TypeOf(e) == 'p' && ExprEqual(ChildAt(e, 0), x)) return true;
  if (IsLeaf(e)) return false;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && HasDerivOperatorOn(child, x)) return true;
  return false;
}

ObjHandle SymbolicDerivative(ObjHandle f, ObjHandle x) {
  ObjHandle result = kNoObj;
  int failure = RunGuarded([&] {
    OwnedObj product(NewProduct(NewUnary('p', QuietCopy(x)), QuietCopy(f)));
    // The second pass works on operator products that the first one left unevaluated.
    result = SimpObj(SimpObj(product.release()));
  });
  // Failures that end the whole computation are passed on; others are cleared and reported as
  // null, so that the caller can go on without a derivative.
  if (EndsComputation(failure)) Fail(failure);
  if (failure != 0) {
    ClearFailing();
    return kNoObj;
  }
  if (HasDerivOperatorOn(result, x)) {
    DisposeObjQuietly(result);
    return kNoObj;
  }
  return result;
}

// The argument is simplified inside the call first, so that f'(u) and D(u) are built from the same
// u. When there is no rule, the call is handed back with that simplified argument.
ObjHandle DerivChainRule(ObjHandle op, ObjHandle call, int id) {
  OwnedObj ownOp(op);
  OwnedObj ownCall(call);
  SetChildQuietly(call, 1, SimpOne(TakeChild1(call)));
  OwnedObj derivative(DerivativeOfBuiltin(id, QuietCopy(ChildAt(call, 1))));
  if (!derivative.get()) return NewProduct(ownOp.release(), ownCall.release());
  OwnedObj inner(Deriv(NewProduct(ownOp.release(), TakeChild1(call))));
  return NewProduct(derivative.release(), inner.release());
}

// Works from the right because an operator acts on everything after it, derivatives already taken
// included. In p · x · p · y the inner p turns the product into p · x · D(y), then the first p is
// applied to x · D(y). The start at count - 2 skips an operator in last place, which has nothing
// to act on.
ObjHandle ApplyDerivOperators(ObjHandle productHandle) {
  OwnedObj product(productHandle);
  for (int i = ChildCount(product.get()) - 2; i >= 0; --i) {
    if (!IsDerivOperator(ChildAt(product.get(), i))) continue;
    OwnedObj rest(SimpOne(CopyChildRange(product.get(), i + 1, ChildCount(product.get()))));
    OwnedObj derivative(Deriv(NewProduct(QuietCopy(ChildAt(product.get(), i)), rest.release())));
    if (i == 0) return derivative.release();
    // The operator and its operands shrink to one factor at i, so the indexes below i, still to be
    // visited, stay valid.
    DeleteChildRange(product.get(), i, ChildCount(product.get()));
    InsertChild(product.get(), i, derivative.release());
  }
  return product.release();
}

}  // namespace zv
