#include "algebra/integral.h"

#include "algebra/builtin_calculus.h"
#include "algebra/commute.h"
#include "algebra/deriv.h"
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/free_of.h"
#include "algebra/integral_forms.h"
#include "algebra/integral_methods.h"
#include "algebra/integral_table.h"
#include "algebra/linear.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

// The integrations in progress.
struct IntegrationState {
  // Set whenever an unevaluated integral is built; the product handler that finds the
  // differential clears it and reads it back to know whether the integration finished.
  bool remains = false;
  // How many integrations are nested (an integrand's parts are integrated in turn).
  int depth = 0;
  // How many substitutions and integrations by parts are nested (x^3·e^x takes parts three
  // times); deeper ones are not tried.
  int methodDepth = 0;
  // Set while a quotient is integrated as a power (n/sqrt(b) as n·b^(-1/2)): the quotient as
  // given is looked up in the table next, so the integrand is not yet rewritten into the
  // table's forms.
  bool tableFormsHeld = false;
  // The last integrand refused with an alert, so that the alert is not repeated for it.
  ObjHandle lastRefused;
  // The degree of the denominator of the rational integration running
  // (RationalIntegrationInProgress).
  int rationalDegree = kNoRationalIntegration;
};
IntegrationState gIntegration;

class IntegralDepth {
 public:
  IntegralDepth() { ++gIntegration.depth; }
  ~IntegralDepth() { --gIntegration.depth; }
  IntegralDepth(const IntegralDepth&) = delete;
  IntegralDepth& operator=(const IntegralDepth&) = delete;
  bool TooDeep() const { return gIntegration.depth > kMaxIntegralDepth; }
};

// Holds the table's forms back (or lets them be) for a scope, restoring the setting after.
class TableFormsHeld {
 public:
  explicit TableFormsHeld(bool held) : saved_(gIntegration.tableFormsHeld) {
    gIntegration.tableFormsHeld = held;
  }
  ~TableFormsHeld() { gIntegration.tableFormsHeld = saved_; }
  TableFormsHeld(const TableFormsHeld&) = delete;
  TableFormsHeld& operator=(const TableFormsHeld&) = delete;

 private:
  bool saved_;
};

constexpr int kMaxMethodDepth = 3;
// The table's forms are tried by the outermost method only, and within a substitution or parts
// that it tries: deeper, every failed attempt would multiply the integrations tried.
constexpr int kMaxTableFormsDepth = 1;

class MethodDepth {
 public:
  MethodDepth() { ++gIntegration.methodDepth; }
  ~MethodDepth() { --gIntegration.methodDepth; }
  MethodDepth(const MethodDepth&) = delete;
  MethodDepth& operator=(const MethodDepth&) = delete;
  static bool Exhausted() { return gIntegration.methodDepth >= kMaxMethodDepth; }
};

// result + a fresh arbitrary real constant when Auto Casing is on.
ObjHandle WithArbitraryConstant(ObjHandle result) {
  OwnedObj owned(result);
  if (!gAutoCasingOn) return owned.release();
  ObjHandle constant = NewFreshName('r');
  return NewSum(owned.release(), constant);
}

// result / slope, or result alone when the slope is 1. Consumes both.
ObjHandle DividedBy(ObjHandle result, ObjHandle slope) {
  OwnedObj r(result), s(slope);
  if (IsOne(s.get())) return r.release();
  return NewQuotient(r.release(), s.release());
}

ObjHandle NoDifferential(OwnedObj& f) {
  AlertWithObj(kErrNoSuitableDifferential, f.get());
  return UnevaluatedIntegral(kNoObj, f.release());
}

ObjHandle Unevaluated(ObjHandle x, OwnedObj& f) { return UnevaluatedIntegral(x, f.release()); }

// Step 1: an integrand free of the variable (of every variable when there is none).
ObjHandle ConstantRule(ObjHandle x, OwnedObj& f) {
  if (x) return NewProduct(f.release(), QuietCopy(x));
  if (!IsZero(f.get())) return NoDifferential(f);
  return WithArbitraryConstant(f.release());
}

ObjHandle SumHandler(ObjHandle x, OwnedObj& f) {
  for (int i = 0; i < ChildCount(f.get()); ++i) {
    ObjHandle term = TakeChild(f.get(), i);
    SetChild(f.get(), i, Integral(x, term));
  }
  return f.release();
}

ObjHandle NegationHandler(ObjHandle x, OwnedObj& f) {
  SetChild0(f.get(), Integral(x, TakeChild0(f.get())));
  return f.release();
}

ObjHandle ParenthesesHandler(ObjHandle x, OwnedObj& f) { return Integral(x, TakeChild0(f.get())); }

// b^p: the power rule for b linear in x, the exponential rule for p linear in x.
ObjHandle PowerHandler(ObjHandle x, OwnedObj& f) {
  if (!x) return NoDifferential(f);
  ObjHandle b = ChildAt(f.get(), 0), p = ChildAt(f.get(), 1);
  if (IsFreeOf(p, x) && IsLinearIn(b, x)) {
    if (OwnedObj slope(LinearCoefficient(b, x)); slope) {
      OwnedObj raised(SimpOne(NewSum(QuietCopy(p), NewOne())));
      // b^-1 has the logarithm for antiderivative, never a quotient by zero.
      if (IsZero(raised.get())) {
        OwnedObj log(NewBuiltinCall(kBuiltinLn, QuietCopy(b)));
        return DividedBy(log.release(), slope.release());
      }
      OwnedObj power(NewPower(QuietCopy(b), QuietCopy(raised.get())));
      OwnedObj quotient(NewQuotient(power.release(), raised.release()));
      return DividedBy(quotient.release(), slope.release());
    }
  }
  if (IsFreeOf(b, x) && IsLinearIn(p, x) && !IsOne(b)) {
    if (OwnedObj slope(LinearCoefficient(p, x)); slope) {
      // e^p needs no ln(e) factor.
      if (GetBuiltinId(b) == kBuiltinE) return DividedBy(f.release(), slope.release());
      OwnedObj log(NewBuiltinCall(kBuiltinLn, QuietCopy(b)));
      OwnedObj quotient(NewQuotient(f.release(), log.release()));
      return DividedBy(quotient.release(), slope.release());
    }
  }
  return Unevaluated(x, f);
}

ObjHandle SqrtHandler(ObjHandle x, OwnedObj& f) {
  if (!x) return NoDifferential(f);
  ObjHandle u = ChildAt(f.get(), 0);
  if (IsLinearIn(u, x)) {
    if (OwnedObj slope(LinearCoefficient(u, x)); slope) {
      OwnedObj power(NewPower(QuietCopy(u), NewQuotient(NewThree(), NewTwo())));
      OwnedObj result(NewProduct(NewQuotient(NewTwo(), NewThree()), power.release()));
      return DividedBy(result.release(), slope.release());
    }
  }
  return Unevaluated(x, f);
}

// A root index the power rule applies to: an integer or a real, possibly negated, other than
// 0 and -1 (whose antiderivatives are not of the form u^(1/k + 1)).
bool PlainRootIndex(ObjHandle k) {
  ObjHandle magnitude = IsType(k, '-') ? ChildAt(k, 0) : k;
  if (!IsType(magnitude, 'i') && !IsType(magnitude, 'r')) return false;
  return !IsZero(k) && !IsMinusOne(k);
}

ObjHandle RootHandler(ObjHandle x, OwnedObj& f) {
  if (!x) return NoDifferential(f);
  ObjHandle u = ChildAt(f.get(), 0), k = ChildAt(f.get(), 1);
  if (IsLinearIn(u, x) && PlainRootIndex(k)) {
    if (OwnedObj slope(LinearCoefficient(u, x)); slope) {
      OwnedObj denominator(NewSum(NewQuotient(NewOne(), QuietCopy(k)), NewOne()));
      OwnedObj numerator(NewProduct(QuietCopy(u), f.release()));
      OwnedObj quotient(NewQuotient(numerator.release(), denominator.release()));
      return DividedBy(quotient.release(), slope.release());
    }
  }
  return Unevaluated(x, f);
}

bool IsLogWithBase(ObjHandle function) {
  if (!IsType(function, '_')) return false;
  int id = GetBuiltinId(ChildAt(function, 0));
  return id == kBuiltinLog || id == kBuiltinLn;
}

// f(u): the elementary functions of a linear argument, and logarithms with a base.
ObjHandle CallHandler(ObjHandle x, OwnedObj& f) {
  if (!x) return NoDifferential(f);
  ObjHandle function = ChildAt(f.get(), 0);
  if (int id = GetBuiltinId(function); id != 0) {
    SetChild1(f.get(), SimpOne(TakeChild1(f.get())));
    ObjHandle u = ChildAt(f.get(), 1);
    if (IsLinearIn(u, x)) {
      OwnedObj antiderivative(AntiderivativeOfBuiltin(id, QuietCopy(u)));
      if (antiderivative) {
        if (OwnedObj slope(LinearCoefficient(u, x)); slope)
          return DividedBy(antiderivative.release(), slope.release());
      }
    }
  } else if (IsLogWithBase(function)) {
    if (OwnedObj result(IntegrateLogWithBase(x, QuietCopy(f.get()))); result)
      return result.release();
  }
  return Unevaluated(x, f);
}

ObjHandle NameHandler(ObjHandle x, OwnedObj& f) {
  if (!x) return NoDifferential(f);
  if (IsFreeOf(f.get(), x)) return NewProduct(f.release(), QuietCopy(x));
  if (IsLinearIn(f.get(), x)) {
    if (OwnedObj slope(LinearCoefficient(f.get(), x)); slope) {
      OwnedObj square(NewSquare(f.release()));
      OwnedObj half(NewProduct(NewQuotient(NewOne(), NewTwo()), square.release()));
      return DividedBy(half.release(), slope.release());
    }
  }
  return Unevaluated(x, f);
}

// Relations and absolute values: refused, with alert 701 once per distinct integrand.
ObjHandle RefusedHandler(ObjHandle x, OwnedObj& f) {
  if (!gIntegration.lastRefused || !ExprEqualNumeric(f.get(), gIntegration.lastRefused)) {
    AlertWithObj(kErrCannotIntegrate, f.get());
    ObjHandle copy = QuietCopy(f.get());
    DisposeObjQuietly(gIntegration.lastRefused);
    gIntegration.lastRefused = copy;
  }
  return Unevaluated(x, f);
}

// Takes the differential d·x (or d, x) off the end of a product; the variable, or null when the
// product does not end with one.
ObjHandle TakeDifferential(ObjHandle product) {
  int n = ChildCount(product);
  if (n >= 2 && IsDifferentialName(ChildAt(product, n - 2)) &&
      IsScalarVariable(ChildAt(product, n - 1))) {
    OwnedObj variable(TakeChild(product, n - 1));
    DeleteChildRange(product, n - 2, n);
    return variable.release();
  }
  if (n >= 1 && IsDifferentialProduct(ChildAt(product, n - 1))) {
    OwnedObj variable(TakeChild1(ChildAt(product, n - 1)));
    DeleteChildRange(product, n - 1, n);
    return variable.release();
  }
  return kNoObj;
}

// The variable of an unevaluated integral's differential (borrowed).
ObjHandle IntegralVariable(ObjHandle integral) {
  ObjHandle product = ChildAt(integral, 0);
  return ChildAt(product, ChildCount(product) - 1);
}

// A copy of the integrand of an unevaluated integral, without its differential; null for none.
ObjHandle IntegrandOf(ObjHandle integral) {
  ObjHandle product = ChildAt(integral, 0);
  return CopyChildRange(product, 0, ChildCount(product) - 2);
}

// Whether the methods may try the table's forms here.
bool TableFormsLetBe() {
  return !gIntegration.tableFormsHeld && gIntegration.methodDepth <= kMaxTableFormsDepth;
}

// The integral the table left (consumed) answered by a substitution, by parts, as a rational
// function over one denominator or in the table's forms (integral_forms.h), when one of them
// leaves no integral; else the integral itself. Like the table's answers, an answer takes the
// arbitrary constant.
ObjHandle ByMethods(ObjHandle integral) {
  OwnedObj owned(integral);
  if (MethodDepth::Exhausted()) return owned.release();
  MethodDepth depth;
  OwnedObj body(IntegrandOf(integral));
  if (!body) return owned.release();
  body.reset(UnwrapQuietly(body.release()));
  ObjHandle x = IntegralVariable(integral);
  OwnedObj answer(IntegrateBySubstitution(x, body.get(), Integral));
  // A rational function goes to partial fractions before parts, whose pieces over the
  // irrational roots of its denominator cost far more.
  if (!answer) answer.reset(IntegrateOverOneDenominator(x, body.get()));
  if (!answer) answer.reset(IntegrateByPartsChosen(x, body.get(), Integral));
  if (!answer && TableFormsLetBe()) answer.reset(IntegrateInTableForm(x, body.get(), Integral));
  if (!answer) return owned.release();
  return WithArbitraryConstant(answer.release());
}

// An unevaluated integral (consumed) looked up in the table of rules.
ObjHandle LookedUp(ObjHandle integral) {
  if (!IsType(integral, 'j') || !EndsWithDifferential(ChildAt(integral, 0))) return integral;
  return ApplyIntegralTable(integral);
}

// An unevaluated integral (consumed) looked up in the table, then given to the methods when the
// table has no rule for it. A handler that sets constant factors apart returns their product
// with the integral, which Integral tries nothing more on: the handler answers the integral
// this way itself.
ObjHandle Answered(ObjHandle integral) {
  OwnedObj result(LookedUp(integral));
  if (!IsType(result.get(), 'j') || !EndsWithDifferential(ChildAt(result.get(), 0)))
    return result.release();
  return ByMethods(result.release());
}

// The constant factors times what integrating the dependent ones gives.
ObjHandle SplitProduct(ObjHandle x, OwnedObj& f) {
  ObjHandle product = f.get();
  OwnedObj constants(NewNary('*', 0)), dependent(NewNary('*', 0));
  for (int i = 0; i < ChildCount(product); ++i) {
    ObjHandle factor = ChildAt(product, i);
    bool constant = IsFreeOf(factor, x) || IsType(factor, 's');
    ObjHandle group = constant ? constants.get() : dependent.get();
    InsertChild(group, ChildCount(group), TakeChild(product, i));
  }
  f.reset();
  int count = ChildCount(dependent.get());
  OwnedObj integral;
  if (count == 0) {
    integral.reset(QuietCopy(x));
  } else if (count == 1) {
    integral.reset(Integral(x, TakeChild0(dependent.get())));
  } else {
    integral.reset(UnevaluatedIntegral(x, dependent.release()));
    if (ChildCount(constants.get()) > 0) integral.reset(Answered(integral.release()));
  }
  InsertChild(constants.get(), ChildCount(constants.get()), integral.release());
  return UnwrapQuietly(constants.release());
}

ObjHandle ProductHandler(ObjHandle variable, OwnedObj& f) {
  ObjHandle product = f.get();
  OwnedObj found;
  if (!variable && ChildCount(product) >= 2) {
    found.reset(TakeDifferential(product));
    if (found) {
      gIntegration.remains = false;
      if (IsFreeOf(found.get(), kNoObj)) FailWithObj(kErrConstantDifferential, found.get());
    }
  }
  ObjHandle x = variable ? variable : found.get();
  if (ChildCount(product) > 0) {
    ObjHandle first = ChildAt(product, 0);
    if (x && IsType(first, 'p') && ExprEqual(ChildAt(first, 0), x)) {
      DeleteChildRange(product, 0, 1);
      return UnwrapQuietly(f.release());
    }
    if (!x && IsDifferentialName(first)) {
      DeleteChildRange(product, 0, 1);
      return WithArbitraryConstant(UnwrapQuietly(f.release()));
    }
  }
  if (!x) {
    // Without a differential the factors cannot be told apart: the product as a whole stays.
    AlertWithObj(kErrNoSuitableDifferential, product);
    return UnevaluatedIntegral(kNoObj, f.release());
  }
  OwnedObj result(SplitProduct(x, f));
  if (found && !gIntegration.remains) return WithArbitraryConstant(result.release());
  return result.release();
}

// The factors of one side of a quotient that are free of x, taken out as their product (null
// when none); a side free of x as a whole is taken whole (the side left as 1).
ObjHandle TakeConstantFactors(ObjHandle quotient, int side, ObjHandle x) {
  ObjHandle e = ChildAt(quotient, side);
  if (IsFreeOf(e, x)) {
    ObjHandle taken = TakeChild(quotient, side);
    SetChild(quotient, side, NewOne());
    return taken;
  }
  if (!IsType(e, '*')) return kNoObj;
  OwnedObj constants(NewNary('*', 0));
  for (int i = 0; i < ChildCount(e);) {
    if (IsFreeOf(ChildAt(e, i), x)) {
      InsertChild(constants.get(), ChildCount(constants.get()), TakeChild(e, i));
      DeleteChildRange(e, i, i + 1);
    } else {
      ++i;
    }
  }
  if (ChildCount(constants.get()) == 0) return kNoObj;
  SetChild(quotient, side, UnwrapQuietly(TakeChild(quotient, side)));
  return UnwrapQuietly(constants.release());
}

// n / q' when it is free of x (simplified three times): the coefficient of ln(q); else null. A
// quotient that cannot be simplified (q' zero, a failed evaluation) gives null too.
ObjHandle LogarithmicCoefficient(ObjHandle n, ObjHandle q, ObjHandle x) {
  OwnedObj slope(SymbolicDerivative(q, x));
  if (!slope || IsZero(slope.get())) return kNoObj;
  OwnedObj s(SimplifiedOrNull(NewQuotient(QuietCopy(n), slope.release())));
  if (!s || !IsFreeOf(s.get(), x)) return kNoObj;
  return s.release();
}

// The constant factors of both sides of a quotient set apart before the integral of the rest.
// Without constant factors the integral is left for Integral to look up in the table (unless
// lookUp); with them it is looked up here.
ObjHandle ConstantsApart(ObjHandle x, OwnedObj& f, bool lookUp) {
  OwnedObj top(TakeConstantFactors(f.get(), 0, x));
  OwnedObj bottom(TakeConstantFactors(f.get(), 1, x));
  OwnedObj integral(UnevaluatedIntegral(x, f.release()));
  if (!top && !bottom && !lookUp) return integral.release();
  integral.reset(Answered(integral.release()));
  OwnedObj factor(top ? top.release() : NewOne());
  if (bottom && !IsOne(bottom.get())) factor.reset(NewQuotient(factor.release(), bottom.release()));
  if (IsOne(factor.get())) return integral.release();
  return NewProduct(factor.release(), integral.release());
}

ObjHandle QuotientHandler(ObjHandle x, OwnedObj& f) {
  ObjHandle quotient = f.get();
  ObjHandle n = ChildAt(quotient, 0), q = ChildAt(quotient, 1);
  if (IsFreeOf(q, x)) {
    SetChild0(quotient, Integral(x, TakeChild0(quotient)));
    return f.release();
  }
  if (IsFreeOf(n, x) && (IsType(q, '^') || IsType(q, '%'))) {
    ObjHandle base = ChildAt(q, 0);
    OwnedObj exponent(IsType(q, '^') ? NewNegation(QuietCopy(ChildAt(q, 1)))
                                     : NewNegation(NewQuotient(NewOne(), NewTwo())));
    OwnedObj power(NewPower(QuietCopy(base), exponent.release()));
    OwnedObj product(NewProduct(QuietCopy(n), power.release()));
    f.reset();
    OwnedObj result(Integral(x, product.release()));
    ObjHandle r = result.get();
    if (IsType(r, '*') && ChildCount(r) == 2 && IsOne(ChildAt(r, 0))) return TakeChild1(r);
    return result.release();
  }
  if (!x) return NoDifferential(f);
  if (OwnedObj s(LogarithmicCoefficient(n, q, x)); s) {
    OwnedObj log(NewBuiltinCall(kBuiltinLn, TakeChild1(quotient)));
    return NewProduct(s.release(), log.release());
  }
  return ConstantsApart(x, f, false);
}

ObjHandle TypeHandler(ObjHandle x, OwnedObj& f) {
  switch (TypeOf(f.get())) {
    case '+':
      return SumHandler(x, f);
    case '-':
      return NegationHandler(x, f);
    case '(':
      return ParenthesesHandler(x, f);
    case '*':
      return ProductHandler(x, f);
    case '/':
      return QuotientHandler(x, f);
    case '^':
      return PowerHandler(x, f);
    case '%':
      return SqrtHandler(x, f);
    case '$':
      return RootHandler(x, f);
    case ';':
      return CallHandler(x, f);
    case 'v':
    case '_':
      return NameHandler(x, f);
    case 'p':
      return x ? Unevaluated(x, f) : NoDifferential(f);
    case 'i':
    case 'n':
    case 'r':
      return ConstantRule(x, f);
    case '?':
      return f.release();
    case '<':
    case '=':
    case '>':
    case '[':
    case '\\':
    case ']':
    case '|':
      return RefusedHandler(x, f);
    // Comma lists, summation operators and iterated products have no rule: they stay too.
    case '!':
    case ')':
    case '`':
    case 'a':
    case 'c':
    case 'd':
    case 'j':
    case 'm':
    case '{':
    case 'l':
    case ':':
    case ',':
    case 's':
    case 'x':
      return Unevaluated(x, f);
    case '\'':
      AssertionFailure("inSym");
    default:
      AssertionFailure("UnIntegral");
  }
}

}  // namespace

bool IsDifferentialProduct(ObjHandle e) {
  return IsType(e, '*') && ChildCount(e) == 2 && IsDifferentialName(ChildAt(e, 0)) &&
         IsScalarVariable(ChildAt(e, 1));
}

ObjHandle LinearCoefficient(ObjHandle e, ObjHandle variable) {
  OwnedObj product(NewProduct(NewUnary('p', QuietCopy(variable)), QuietCopy(e)));
  product.reset(SimpOne(product.release()));
  product.reset(SimpOne(product.release()));
  if (IsZero(product.get())) return kNoObj;
  return product.release();
}

ObjHandle UnevaluatedIntegral(ObjHandle variable, ObjHandle integrand) {
  OwnedObj f(integrand);
  gIntegration.remains = true;
  f.reset(SimpOne(f.release()));
  if (variable) {
    bool wrap = !IsType(f.get(), '*');
    for (int i = 0; !wrap && i < ChildCount(f.get()); ++i)
      wrap = Commute(ChildAt(f.get(), i)) == kClassOperator;
    if (wrap) {
      OwnedObj product(NewNary('*', 1));
      SetChild0(product.get(), f.release());
      f.reset(product.release());
    }
    ObjHandle product = f.get();
    InsertChild(product, ChildCount(product), NameForBuiltin(kBuiltinDifferential));
    InsertChild(product, ChildCount(product), QuietCopy(variable));
  }
  return NewUnary('j', f.release());
}

namespace {

bool IsUnitFraction(ObjHandle e) {
  return IsType(e, '/') && IsOne(ChildAt(e, 0)) && IsIntegerAtom(ChildAt(e, 1));
}

// The integrand in the form the handlers and the table's rules are written in where simplifying
// gives another: ln(sqrt(u)) and ln(u^(1/k)) as (1/k)·ln(u) (the principal root keeps the
// logarithm's value). Null when f has none of these forms.
ObjHandle TableNormalForm(ObjHandle f) {
  while (IsType(f, '(')) f = ChildAt(f, 0);
  if (!IsType(f, ';') || GetBuiltinId(ChildAt(f, 0)) != kBuiltinLn) return kNoObj;
  ObjHandle u = ChildAt(f, 1);
  OwnedObj factor;
  if (IsType(u, '%'))
    factor.reset(NewQuotient(NewOne(), NewTwo()));
  else if (IsType(u, '^') && IsUnitFraction(ChildAt(u, 1)))
    factor.reset(QuietCopy(ChildAt(u, 1)));
  else
    return kNoObj;
  OwnedObj log(NewCall(QuietCopy(ChildAt(f, 0)), QuietCopy(ChildAt(u, 0))));
  return NewProduct(factor.release(), log.release());
}

// Whether the quotient handler integrates f as a power: a numerator free of x over a power or a
// square root.
bool BecomesPower(ObjHandle f, ObjHandle x) {
  if (!IsType(f, '/') || !IsFreeOf(ChildAt(f, 0), x)) return false;
  ObjHandle q = ChildAt(f, 1);
  return IsType(q, '^') || IsType(q, '%');
}

// Sums multiplied out only while the result stays small: at most this many terms raised to at
// most this power (Expand asks before larger powers).
constexpr int kMaxSpreadTerms = 3;
constexpr int kMaxSpreadPower = 8;

bool IsSmallPowerOfSum(ObjHandle e) {
  if (!IsType(e, '^') || !IsType(ChildAt(e, 0), '+') || !IsType(ChildAt(e, 1), 'i')) return false;
  int k = IntPayload(ChildAt(e, 1));
  return ChildCount(ChildAt(e, 0)) <= kMaxSpreadTerms && k >= 2 && k <= kMaxSpreadPower;
}

// Whether multiplying e out makes it a sum whose terms the handlers and the table may answer
// one by one: a sum among the factors of a product, or a sum to a small whole power.
bool IsSpreadable(ObjHandle e) {
  if (IsSmallPowerOfSum(e)) return true;
  if (!IsType(e, '*')) return false;
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle factor = ChildAt(e, i);
    if (IsType(factor, '+') || IsSmallPowerOfSum(factor)) return true;
  }
  return false;
}

}  // namespace

ObjHandle Integral(ObjHandle variable, ObjHandle integrand) {
  OwnedObj f(integrand);
  PollInterrupt();
  IntegralDepth depth;
  if (depth.TooDeep()) return UnevaluatedIntegral(variable, f.release());
  if (IsFreeOf(f.get(), variable)) return ConstantRule(variable, f);
  if (variable) {
    if (OwnedObj answer(IntegrateOverRootOfSquare(variable, f.get(), Integral)); answer)
      return answer.release();
  }
  OwnedObj normal(TableNormalForm(f.get()));
  // The quotient handler writes n/sqrt(b) and n/b^k as powers, a form the table's rules (written
  // as quotients) do not match: the quotient as given is looked up too.
  OwnedObj given(variable && BecomesPower(f.get(), variable) ? QuietCopy(f.get()) : kNoObj);
  OwnedObj result;
  {
    TableFormsHeld held(given || gIntegration.tableFormsHeld);
    result.reset(TypeHandler(variable, f));
  }
  // Every rule of the table integrates over a differential: without one, none can match.
  if (IsType(result.get(), 'j') && !EndsWithDifferential(ChildAt(result.get(), 0)))
    return result.release();
  result.reset(LookedUp(result.release()));
  if (given && HoldsIntegral(result.get())) {
    OwnedObj quotient(ConstantsApart(variable, given, true));
    if (!HoldsIntegral(quotient.get())) return quotient.release();
  }
  if (!IsType(result.get(), 'j')) return result.release();
  // Sums against products: (x^2 + 1)^3 or x·(cos(x) + sin(x)) multiplied out, integrated term
  // by term, answer when every term does.
  // Without a variable the product handler found the differential here, and the answer takes
  // the arbitrary constant it would have added.
  if (OwnedObj body(IntegrandOf(result.get())); body && IsSpreadable(body.get())) {
    ObjHandle x = variable ? variable : IntegralVariable(result.get());
    OwnedObj spread(Integral(x, ExpandStep(body.release())));
    if (!HoldsIntegral(spread.get()))
      return variable ? spread.release() : WithArbitraryConstant(spread.release());
  }
  if (normal) {
    OwnedObj retry(Integral(variable, normal.release()));
    if (!HoldsIntegral(retry.get())) return retry.release();
  }
  // A substitution or parts, last: the forms above give the plainer answers where they reach.
  return ByMethods(result.release());
}

RationalIntegrationInProgress::RationalIntegrationInProgress(int degree)
    : saved_(gIntegration.rationalDegree) {
  gIntegration.rationalDegree = degree;
}
RationalIntegrationInProgress::~RationalIntegrationInProgress() {
  gIntegration.rationalDegree = saved_;
}
int RationalIntegrationInProgress::Degree() { return gIntegration.rationalDegree; }

ObjHandle IntegrateLogWithBase(ObjHandle variable, ObjHandle callHandle) {
  OwnedObj call(callHandle);
  if (!variable) FailWithObj(kErrNoSuitableDifferential, call.get());
  ObjHandle function = ChildAt(call.get(), 0), u = ChildAt(call.get(), 1);
  if (!IsFreeOf(ChildAt(function, 1), variable) || !IsLinearIn(u, variable)) return kNoObj;
  OwnedObj slope(SimpObj(Deriv(NewProduct(NewUnary('p', QuietCopy(variable)), QuietCopy(u)))));
  if (IsZero(slope.get())) return kNoObj;
  OwnedObj e(NameForBuiltin(kBuiltinE));
  OwnedObj log(NewCall(QuietCopy(function), NewQuotient(QuietCopy(u), e.release())));
  OwnedObj result(NewProduct(QuietCopy(u), log.release()));
  if (IsOne(slope.get())) return result.release();
  return NewQuotient(result.release(), slope.release());
}

ObjHandle LastRefusedIntegrand() { return gIntegration.lastRefused; }

void ForgetRefusedIntegrand() {
  DisposeObjQuietly(gIntegration.lastRefused);
  gIntegration.lastRefused = kNoObj;
}

}  // namespace zv
