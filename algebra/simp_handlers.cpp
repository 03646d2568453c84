#include "algebra/simp_handlers.h"

#include <cmath>

#include "algebra/commute.h"
#include "algebra/definite_integral_check.h"
#include "algebra/elementary_functions.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/simp_entry.h"
#include "algebra/trig_at_pi_multiples.h"
#include "algebra/uncalculate.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/calc.h"
#include "numeric/complex.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

ObjHandle SimplifiedChild(ObjHandle e, int i) { return SimpOne(TakeChild(e, i)); }

// The exact form of a constant expression's value, or null; null too where the expression has
// no value, such as a tangent at its pole.
ObjHandle EvaluateExactly(ObjHandle e) {
  Complex value{};
  if (!TryCalcComplex(e, value) || !std::isfinite(value.re) || !std::isfinite(value.im))
    return kNoObj;
  return UnCalcComplex(value.re, value.im);
}

// A position or range of a subscript: [first, last] counted from 0, checked against limit.
void SubscriptRange(ObjHandle s, int limit, int& first, int& last) {
  auto position = [&](ObjHandle p) {
    int32_t v = CalcInt(p);
    if (v < 1) FailWithObj(kErrSubscriptTooLow, p);
    if (v > limit) FailWithObj(kErrSubscriptTooHigh, p);
    return static_cast<int>(v) - 1;
  };
  if (IsType(s, ':')) {
    first = position(ChildAt(s, 0));
    last = position(ChildAt(s, 1));
  } else {
    first = last = position(s);
  }
}

// The elements of a two-element subscript list.
void TwoSubscripts(ObjHandle s, ObjHandle whole, ObjHandle& a, ObjHandle& b) {
  if (ChildCount(s) != 2) FailWithObj(kErrBadSubscript, whole);
  a = ChildAt(s, 0);
  b = ChildAt(s, 1);
}

ObjHandle SubBlock(ObjHandle m, int columns, int r0, int r1, int c0, int c1) {
  if (r0 == r1 && c0 == c1) return DupObj(ChildAt(m, r0 * columns + c0));
  if (r1 < r0 || c1 < c0) return kNoObj;
  // Copying polls: the block is owned until it is whole.
  OwnedObj block(NewMatrixObj(r1 - r0 + 1, c1 - c0 + 1));
  int k = 0;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) SetChild(block.get(), k++, DupObj(ChildAt(m, r * columns + c)));
  return block.release();
}

ObjHandle IndexMatrix(ObjHandle e, ObjHandle a, ObjHandle s) {
  int rows, columns;
  GetDimensions(a, rows, columns);
  int r0 = 0, r1 = rows - 1, c0 = 0, c1 = columns - 1;
  if (IsType(s, 'm')) {
    ObjHandle rs, cs;
    TwoSubscripts(s, e, rs, cs);
    SubscriptRange(rs, rows, r0, r1);
    SubscriptRange(cs, columns, c0, c1);
  } else if (rows == 1 || columns == 1) {
    int first, last;
    SubscriptRange(s, rows * columns, first, last);
    if (first == last) return DupObj(ChildAt(a, first));
    if (last < first) return kNoObj;
    OwnedObj block(rows == 1 ? NewMatrixObj(1, last - first + 1)
                             : NewMatrixObj(last - first + 1, 1));
    for (int i = first; i <= last; ++i) SetChild(block.get(), i - first, DupObj(ChildAt(a, i)));
    return block.release();
  } else {
    SubscriptRange(s, rows, r0, r1);
  }
  return SubBlock(a, columns, r0, r1, c0, c1);
}

bool IsAdjointThrough(ObjType t) {
  for (const char* p = "$%'+-/:<=>[]^cdjpsx"; *p; ++p)
    if (*p == t) return true;
  return false;
}

// A condition holds when it evaluates to a non-zero number.
bool ConditionHolds(ObjHandle condition) {
  double value = CalcReal(condition);
  if (std::isnan(value)) Fail(kErrNotAConstant);
  return value != 0;
}

// Whether every occurrence of x in e may be replaced: no integral or partial derivative, whose
// variables may depend on x.
bool CanEvaluateAt(ObjHandle e) {
  if (IsType(e, 'j') || IsType(e, 'p')) return false;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ChildAt(e, i) && !CanEvaluateAt(ChildAt(e, i))) return false;
  return true;
}

}  // namespace

ObjHandle SimpParentheses(ObjHandle e) {
  OwnedObj owner(e);
  OwnedObj content(TakeChild0(e));
  owner.reset();
  return SimpOne(content.release());
}

ObjHandle SimpAbs(ObjHandle e) {
  OwnedObj owner(e);
  OwnedObj x(SimplifiedChild(e, 0));
  if (IsType(x.get(), '-')) x.reset(TakeChild0(x.get()));
  if (IsFreeOf(x.get(), kNoObj)) {
    Complex value{};
    if (TryCalcComplex(x.get(), value)) {
      double magnitude = std::hypot(value.re, value.im);
      if (std::isfinite(magnitude))
        if (ObjHandle form = UnCalcNumber(magnitude, false)) return form;
    }
  }
  SetChild0(e, x.release());
  return owner.release();
}

ObjHandle SimpFunctionCall(ObjHandle e) {
  OwnedObj owner(e);
  SetChild0(e, SimplifiedChild(e, 0));
  SetChild1(e, SimplifiedChild(e, 1));
  ObjHandle f = ChildAt(e, 0);
  if (IsType(f, '^')) {
    ObjHandle g = ChildAt(f, 0), k = ChildAt(f, 1);
    if (IsMinusOne(k) && GetBuiltinId(g) != 0) {
      OwnedObj argument(TakeChild1(e));
      if (ObjHandle inverse = ApplyInverseFunction(g, argument.get())) {
        argument.release();
        return inverse;
      }
      SetChild1(e, argument.release());
      return owner.release();
    }
    // (f^k)(x) = (f(x))^k
    ObjHandle power = TakeChild0(e);
    SetChild0(e, TakeChild0(power));
    SetChild0(power, owner.release());
    return power;
  }
  if (IsFreeOf(e, kNoObj)) {
    // At a multiple of pi the value is exact, and a pole keeps the call.
    ObjHandle exact = kNoObj;
    if (TrigAtPiMultiple(e, exact)) return exact ? exact : owner.release();
    if (ObjHandle form = EvaluateExactly(e)) return form;
    return owner.release();
  }
  return GetBuiltinId(f) != 0 ? CancelInverseCall(owner.release()) : owner.release();
}

// A factorial of an integer is worked out while its value is one of the engine's integers; past
// them (13! and up) it stays as written, exact where its decimal would not be (Calculate gives
// the decimal).
ObjHandle SimpFactorial(ObjHandle e) {
  OwnedObj owner(e);
  if (IsType(WithoutNegation(ChildAt(e, 0)), 'i')) {
    Complex value{};
    int32_t integer = 0;
    if (TryCalcComplex(e, value) && std::isfinite(value.re) && SnapsToInt(value.re, integer))
      return NewInt(integer);
  }
  SetChild0(e, SimplifiedChild(e, 0));
  return owner.release();
}

ObjHandle SimpIndex(ObjHandle e) {
  OwnedObj owner(e);
  SetChild0(e, SimplifiedChild(e, 0));
  SetChild1(e, SimplifiedChild(e, 1));
  ObjHandle a = ChildAt(e, 0), s = ChildAt(e, 1);
  if (!IsFreeOf(s, kNoObj)) return owner.release();
  ObjHandle result = kNoObj;
  if (IsType(a, 'm')) {
    result = IndexMatrix(e, a, s);
  } else if (IsSignedIntOrReal(a) && IsType(s, 'm')) {
    ObjHandle i, j;
    TwoSubscripts(s, e, i, j);
    result = CalcInt(i) == CalcInt(j) ? DupObj(a) : NewZero();
  }
  return result ? result : owner.release();
}

ObjHandle SimpAdjoint(ObjHandle e) {
  OwnedObj owner(e);
  if (IsQuestion(ChildAt(e, 0))) return owner.release();
  OwnedObj simplified(SimplifiedChild(e, 0));
  ObjHandle x = simplified.get();
  ObjType t = TypeOf(x);
  if (t == '*' && Commute(x) == kClassMatrix) {
    for (int i = 0, j = ChildCount(x) - 1; i < j; ++i, --j) {
      ObjHandle first = TakeChild(x, i), last = TakeChild(x, j);
      SetChild(x, i, last);
      SetChild(x, j, first);
    }
  }
  if (t == '*' || IsAdjointThrough(t)) {
    for (int i = FirstChildIndex(x); i < ChildCount(x); ++i)
      SetChild(x, i, SimpOne(NewUnary('a', TakeChild(x, i))));
    return simplified.release();
  }
  if (t == ';' && GetBuiltinId(ChildAt(x, 0)) != 0) {
    SetChild1(x, SimpOne(NewUnary('a', TakeChild1(x))));
    return simplified.release();
  }
  if (t == '!' || t == '?' || t == 'i' || t == 'r' || t == '|') return simplified.release();
  if (t == 'a') return TakeChild0(x);
  if (IsImaginaryUnit(x)) return NewNegation(simplified.release());
  if ((t == 'v' || t == '\'') && GetBuiltinId(x) != 0) return simplified.release();
  SetChild0(e, simplified.release());
  return owner.release();
}

ObjHandle SimpConditional(ObjHandle e) {
  OwnedObj owner(e);
  ObjHandle m = ChildAt(e, 0);
  int rows = 0, columns = 0;
  if (IsType(m, 'm')) GetDimensions(m, rows, columns);
  if (columns != 2) FailWithObj(kErrBadConditional, e);
  ObjHandle chosen = kNoObj;
  bool decided = TryNumeric([&] {
    for (int r = 0; r < rows && !chosen; ++r)
      if (ConditionHolds(ChildAt(m, 2 * r + 1))) chosen = ChildAt(m, 2 * r);
  });
  if (!decided) return SimpChildren(owner.release());
  return chosen ? SimpOne(DupObj(chosen)) : NewQuestion();
}

ObjHandle SimpEvaluateAt(ObjHandle expr) {
  // Around an indefinite integral between numbers, Evaluate At is that definite integral: the
  // integral is simplified until it is answered (or stays), and its antiderivative between the
  // limits takes the definite integral's check against the numeric integral in this pass.
  OwnedObj owner(expr);
  OwnedObj definite(DefiniteIntegralOfEvaluateAt(expr));
  if (definite) SetChild0(expr, AutoSimplify(TakeChild0(expr)));
  owner.release();
  owner.reset(SimpChildren(expr));
  ObjHandle e = owner.get();
  int n = ChildCount(e);
  ObjHandle at = ChildOrNull(e, 1), to = ChildOrNull(e, 2);
  if (!IsType(at, '=') || (n > 2 && !IsType(to, '='))) FailWithObj(kErrBadEvaluateAt, e);
  ObjHandle x = ChildAt(at, 0);
  if (!IsUserVariable(x) || (to && !ExprEqual(ChildAt(to, 0), x))) return owner.release();
  ObjHandle body = ChildAt(e, 0);
  if (CanEvaluateAt(body)) {
    if (definite) return CheckedDefiniteIntegral(definite.release(), owner.release());
    OwnedObj atLower(ReplaceAll(DupObj(body), x, ChildAt(at, 1)));
    if (!to) return atLower.release();
    ObjHandle atUpper = ReplaceAll(DupObj(body), x, ChildAt(to, 1));
    return NewDifference(atUpper, atLower.release());
  }
  if (IsType(body, '+') || IsType(body, '-')) {
    OwnedObj sum(TakeChild0(e));
    for (int i = 0; i < ChildCount(sum.get()); ++i) {
      OwnedObj copy(DupObj(e));
      SetChild0(copy.get(), TakeChild(sum.get(), i));
      SetChild(sum.get(), i, copy.release());
    }
    return sum.release();
  }
  return owner.release();
}

ObjHandle SimpNumberText(ObjHandle e) {
  ConvertNumberText(e);
  return e;
}

ObjHandle SimpUndeclaredName(ObjHandle e) {
  TryBindName(e);
  return e;
}

}  // namespace zv
