#include "algebra/taylor.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "algebra/deriv.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/linear.h"
#include "algebra/name_list.h"
#include "algebra/name_queries.h"
#include "algebra/quiet_ops.h"
#include "algebra/rational_number.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "base/alerts.h"
#include "base/host.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_objects.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

// Whether the expression holds a decimal number.
bool HoldsDecimal(ObjHandle e) {
  if (TypeOf(e) == 'r') return true;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && HoldsDecimal(child)) return true;
  return false;
}

// The engine's largest integer.
constexpr int64_t kEngineIntMax = std::numeric_limits<int32_t>::max();
// Integers a double holds exactly.
constexpr double kExactDoubleIntegers = 9007199254740992.0;  // 2^53

// An exact number p/q (q > 0): an integer, a real with a whole value the double holds exactly (a
// derivative whose value passed the engine's integers), a quotient of those, possibly negated.
bool ExactNumber(ObjHandle e, int64_t& p, int64_t& q) {
  switch (TypeOf(e)) {
    case 'i':
      p = IntPayload(e);
      q = 1;
      return true;
    case 'r': {
      const double v = GetRealValue(e);
      if (!(std::fabs(v) < kExactDoubleIntegers) || v != std::floor(v)) return false;
      p = static_cast<int64_t>(v);
      q = 1;
      return true;
    }
    case '-':
      if (ChildCount(e) != 1 || !ExactNumber(ChildAt(e, 0), p, q)) return false;
      p = -p;
      return true;
    case '/': {
      int64_t pd = 0, qd = 0;
      if (!ExactNumber(ChildAt(e, 0), p, q) || !ExactNumber(ChildAt(e, 1), pd, qd) || pd == 0)
        return false;
      // (p/q) / (pd/qd), each part well inside 2^53 for the factors below to stay exact.
      if (std::fabs(static_cast<double>(p) * static_cast<double>(qd)) >= kExactDoubleIntegers ||
          std::fabs(static_cast<double>(q) * static_cast<double>(pd)) >= kExactDoubleIntegers)
        return false;
      p *= qd;
      q *= pd;
      if (q < 0) {
        p = -p;
        q = -q;
      }
      return true;
    }
    default: return false;
  }
}

// p/q / i! exactly: the fraction reduced when its denominator is one of the engine's integers,
// else p over q times the factorial i! written as such (1/13!, not 1.6059e-10), which
// simplification keeps. Null when p or q is past the engine's integers.
// The operand of a negation, or the object itself.
ObjHandle NegatedOrSelf(ObjHandle e) {
  return TypeOf(e) == '-' && ChildCount(e) == 1 ? ChildAt(e, 0) : e;
}

ObjHandle ExactOverFactorial(int64_t p, int64_t q, int i) {
  const int64_t sign = p < 0 ? -1 : 1;
  int64_t num = p * sign, den = q;
  bool fits = true;
  for (int k = 2; k <= i && fits; ++k) {
    const int64_t g = std::gcd(num, static_cast<int64_t>(k));
    num /= g;
    den *= k / g;
    fits = den <= kEngineIntMax;
  }
  if (fits && num <= kEngineIntMax) {
    const int32_t n = static_cast<int32_t>(num), d = static_cast<int32_t>(den);
    ObjHandle fraction = NewRationalNumber(n, d);
    return sign < 0 ? NewNegation(fraction) : fraction;
  }
  if (p * sign > kEngineIntMax || q > kEngineIntMax) return kNoObj;
  ObjHandle factorial = NewUnary('!', NewInt(i));
  ObjHandle denominator = q == 1 ? factorial : NewProduct(NewInt(static_cast<int32_t>(q)), factorial);
  ObjHandle fraction = NewQuotient(NewInt(static_cast<int32_t>(p * sign)), denominator);
  return sign < 0 ? NewNegation(fraction) : fraction;
}

// The coefficient f^(i)(a) / i!. The engine's integers end at 2^31 (13! is past them): for a
// function written without decimals, a coefficient whose value is an exact number is worked out
// exactly, as a reduced fraction or over the factorial i! itself; otherwise a coefficient that
// comes out a decimal is given as the fraction it is within rounding, where it has one of modest
// size.
ObjHandle TaylorCoefficient(ObjHandle valueHandle, int i, bool exact) {
  OwnedObj value(SimpObj(valueHandle));
  int64_t p = 0, q = 1;
  if (exact && ExactNumber(value.get(), p, q))
    if (ObjHandle coefficient = ExactOverFactorial(p, q, i)) return SimpObj(coefficient);
  // A derivative past the engine's integers comes out a decimal (13!/2^14 for 1/(2 - x)); divided
  // by the factorial it may still be a fraction of modest size (1/16384).
  if (ObjHandle decimal = NegatedOrSelf(value.get()); exact && TypeOf(decimal) == 'r') {
    double factorialValue = 1;
    for (int k = 2; k <= i; ++k) factorialValue *= k;
    const double magnitude = GetRealValue(decimal) / factorialValue;
    if (ObjHandle fraction = ContinuedFractionForm(decimal == value.get() ? magnitude : -magnitude))
      return SimpObj(fraction);
  }
  OwnedObj factorial(NewUnary('!', NewInt(i)));
  OwnedObj coefficient(SimpObj(NewQuotient(value.release(), factorial.release())));
  ObjHandle number = NegatedOrSelf(coefficient.get());
  if (!exact || TypeOf(number) != 'r') return coefficient.release();
  ObjHandle fraction =
      ContinuedFractionForm(number == coefficient.get() ? GetRealValue(number) : -GetRealValue(number));
  return fraction ? SimpObj(fraction) : coefficient.release();
}

// Σ f^(i)(a) (x - a)^i / i! for i below n, ending early (alert 741) at a derivative that stays.
ObjHandle TaylorSeriesTerms(ObjHandle fHandle, int n, ObjHandle x, ObjHandle a) {
  OwnedObj f(fHandle);
  const bool exact = !HoldsDecimal(f.get()) && !HoldsDecimal(a);
  OwnedObj sum(NewNary('+', 0));
  for (int i = 0; i < n; ++i) {
    OwnedObj coefficient(TaylorCoefficient(ReplaceAll(QuietCopy(f.get()), x, a), i, exact));
    OwnedObj power(NewPower(NewDifference(QuietCopy(x), QuietCopy(a)), NewInt(i)));
    InsertChild(sum.get(), ChildCount(sum.get()), NewProduct(coefficient.release(), power.release()));
    if (i + 1 == n) break;
    f.reset(SimpObj(SimpObj(NewProduct(NewUnary('p', QuietCopy(x)), f.release()))));
    if (HasDerivOperatorOn(f.get(), x)) {
      AlertWithObj(kErrTaylorDerivative, f.get());
      break;
    }
  }
  return SimpObj(UnwrapTrivial(sum.release()));
}

bool IsPowerOfVariableBelow(ObjHandle e, int n, ObjHandle x) {
  if (TypeOf(e) != '^') return false;
  ObjHandle k = ChildAt(e, 1);
  return TypeOf(k) == 'i' && IntPayload(k) < n && ExprEqual(ChildAt(e, 0), x);
}

// The declaration a name (or a subscripted name over one) is bound to; null for 0.
ObjHandle DeclarationOfName(ObjHandle name) { return name ? BaseDeclaration(name) : kNoObj; }

// The row of the name list holding a name equal to x; -1 when none.
int NameListRow(ObjHandle x) {
  if (!x) return -1;
  for (int row = 0; row < NameListCount(); ++row) {
    OwnedObj name(NameListItem(row));
    if (name.get() && ExprEqual(name.get(), x)) return row;
  }
  return -1;
}

// Dialog 4114: false on Cancel; otherwise n, x and a take the answer (x null when no variable
// was chosen).
bool AskTaylorSettings(ObjHandle e, int& n, OwnedObj& x, OwnedObj& a) {
  if (x.get()) GetVarKnowledge(x.get());
  BuildNameList(false, true, false, false);
  TaylorSeriesRequest request{n - 1, NameListRow(x.get()), a.get() && !IsZero(a.get()),
                              NameListRow(a.get())};
  SetDialogPreviewExpr(e);
  bool ok = CurrentHost().RunTaylorSeriesDialog(request);
  if (ok) {
    n = ClampTaylorOrder(request.highestOrder) + 1;
    x.reset(NameListItem(request.variableRow));
    ObjHandle point = request.pointIsName ? NameListItem(request.pointRow) : kNoObj;
    a.reset(point ? point : NewZero());
  }
  FreeNameList();
  return ok;
}

}  // namespace

int ClampTaylorOrder(int order) {
  return order < 1 ? 1 : order > kMaxTaylorOrder ? kMaxTaylorOrder : order;
}

ObjHandle TaylorExpand(ObjHandle eHandle, int n, ObjHandle x, ObjHandle a) {
  OwnedObj e(eHandle);
  if (IsLinearIn(e.get(), x)) return e.release();
  switch (TypeOf(e.get())) {
    case '+':
    case '-':
      for (int i = 0; i < ChildCount(e.get()); ++i)
        SetChildQuietly(e.get(), i, TaylorExpand(TakeChild(e.get(), i), n, x, a));
      return e.release();
    case '*': {
      int last = ChildCount(e.get()) - 1;
      bool othersFree = true;
      for (int i = 0; i < last && othersFree; ++i) othersFree = IsFreeOf(ChildAt(e.get(), i), x);
      if (!othersFree) break;
      SetChildQuietly(e.get(), last, TaylorExpand(TakeChild(e.get(), last), n, x, a));
      return e.release();
    }
    case '^':
      if (IsPowerOfVariableBelow(e.get(), n, x)) return e.release();
      break;
    default: break;
  }
  return TaylorSeriesTerms(e.release(), n, x, a);
}

TaylorResult TaylorApplyChoosing(ObjHandle eHandle) {
  OwnedObj e(eHandle);
  if (IsRelation(e.get())) FailWithObj(kErrTaylorRelation, e.get());
  int n = kDefaultTaylorTerms;
  OwnedObj x;
  OwnedObj a;
  for (;;) {
    ObjHandle found = FindOtherVariable(e.get(), kNoObj, kNoObj, kClassScalar, false);
    x.reset(found ? QuietCopy(found) : kNoObj);
    a.reset(NewZero());
    if (!AskTaylorSettings(e.get(), n, x, a))
      return {e.release(), {kDefaultTaylorTerms, kNoObj, kNoObj}};
    if (!x.get()) {
      ShowAlert(kErrTaylorNoVariable);
    } else if (ExprEqual(x.get(), a.get())) {
      ShowAlert(kErrTaylorPointIsVariable);
    } else {
      break;
    }
    DisposeObjQuietly(x.release());
    DisposeObjQuietly(a.release());
  }
  OwnedObj series(TaylorExpand(e.release(), n, x.get(), a.get()));
  const TaylorChoice choice{n, DeclarationOfName(x.get()),
                            IsZero(a.get()) ? kNoObj : DeclarationOfName(a.get())};
  return {AutoSimplify(series.release()), choice};
}

ObjHandle TaylorApply(ObjHandle e) { return TaylorApplyChoosing(e).series; }

ObjHandle TaylorStep(ObjHandle e, int terms, ObjHandle variable, ObjHandle point) {
  OwnedObj expression(e);
  OwnedObj a(point ? QuietCopy(point) : NewZero());
  if (ExprEqual(variable, a.get())) {
    ShowAlert(kErrTaylorPointIsVariable);
    return expression.release();
  }
  OwnedObj series(TaylorExpand(expression.release(), terms, variable, a.get()));
  return AutoSimplify(series.release());
}

}  // namespace zv
