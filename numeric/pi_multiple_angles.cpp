#include "numeric/pi_multiple_angles.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/float_values.h"
#include "core/builtin_names.h"
#include "core/numbers.h"
#include "core/rationals.h"
#include "numeric/builtin_ids.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

// A rational multiple c of pi^k.
struct PiTerm {
  Rational c{0, 1};
  int piPower = 0;
};

// e as such a term, when built of integers, pi, degrees (pi/180), negations, products, quotients
// and sums of multiples of pi, and names expressionOf (when given) follows to such; false for
// anything else or on overflow.
bool AsPiTerm(ObjHandle e, PiTerm& out, NameExpression expressionOf, int depth = 0);

bool MultiplyInto(PiTerm& into, const PiTerm& by, bool divide) {
  Rational r;
  bool ok = divide ? DivRationals(into.c.num, into.c.den, by.c.num, by.c.den, r)
                   : MulRationals(into.c.num, into.c.den, by.c.num, by.c.den, r);
  if (!ok || r.den == 0) return false;
  into.c = r;
  into.piPower += divide ? -by.piPower : by.piPower;
  return true;
}

bool AsPiTerm(ObjHandle e, PiTerm& out, NameExpression expressionOf, int depth) {
  if (!e || depth > 32) return false;
  switch (TypeOf(e)) {
    case 'i':
      out = {IntToRational(IntPayload(e)), 0};
      return true;
    case '(':
      return AsPiTerm(ChildAt(e, 0), out, expressionOf, depth + 1);
    case '-': {
      PiTerm inner;
      if (!AsPiTerm(ChildAt(e, 0), inner, expressionOf, depth + 1) ||
          !CheckedNeg(inner.c.num, inner.c.num))
        return false;
      out = inner;
      return true;
    }
    case '*':
    case '/': {
      bool quotient = TypeOf(e) == '/';
      PiTerm product{{1, 1}, 0};
      for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
        PiTerm factor;
        if (!AsPiTerm(ChildAt(e, i), factor, expressionOf, depth + 1)) return false;
        if (!MultiplyInto(product, factor, quotient && i > FirstChildIndex(e))) return false;
      }
      out = product;
      return true;
    }
    case '+': {
      PiTerm sum{{0, 1}, 1};
      for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
        PiTerm term;
        if (!AsPiTerm(ChildAt(e, i), term, expressionOf, depth + 1)) return false;
        if (term.c.num == 0) continue;  // 0 is a multiple of every power
        if (term.piPower != 1 || !AddRationals(sum.c.num, sum.c.den, term.c.num, term.c.den, sum.c))
          return false;
      }
      out = sum;
      return true;
    }
    default:
      if (IsBuiltin(e, kBuiltinPi)) {
        out = {{1, 1}, 1};
        return true;
      }
      if (IsBuiltin(e, kBuiltinDegree)) {
        out = {{1, 180}, 1};
        return true;
      }
      if (expressionOf)
        if (ObjHandle expression = expressionOf(e))
          return AsPiTerm(expression, out, expressionOf, depth + 1);
      return false;
  }
}

bool IsPiMultipleFunction(int id) {
  switch (id) {
    case kBuiltinSin:
    case kBuiltinCos:
    case kBuiltinTan:
    case kBuiltinCsc:
    case kBuiltinSec:
    case kBuiltinCot:
      return true;
    default:
      return false;
  }
}

// f at p·pi/d, 0 <= p < 2d, d > 0 and p/d in lowest terms; NaN at a pole. The zeros (the sine's
// at whole multiples, the cosine's at odd halves) and the poles are exact, never computed.
double ValueAt(int id, int64_t p, int64_t d) {
  bool sinZero = d == 1, cosZero = d == 2;
  double angle = std::numbers::pi * static_cast<double>(p) / static_cast<double>(d);
  double s = sinZero ? 0 : std::sin(angle), c = cosZero ? 0 : std::cos(angle);
  switch (id) {
    case kBuiltinSin:
      return s;
    case kBuiltinCos:
      return c;
    case kBuiltinTan:
      return cosZero ? NotANumber : s / c;
    case kBuiltinCsc:
      return sinZero ? NotANumber : 1 / s;
    case kBuiltinSec:
      return cosZero ? NotANumber : 1 / c;
    default:
      return sinZero ? NotANumber : c / s;  // cot
  }
}

}  // namespace

bool TrigValueAtPiMultiple(int id, ObjHandle angle, double& value, NameExpression expressionOf) {
  PiTerm term;
  if (!IsPiMultipleFunction(id) || !AsPiTerm(angle, term, expressionOf)) return false;
  if (term.c.num != 0 && term.piPower != 1) return false;
  Rational c = term.c;
  if (!NormalizeRational(c) || c.den <= 0) return false;
  // The multiple reduced to one whole period, [0, 2).
  int64_t d = c.den, period = 2 * d;
  int64_t p = ((static_cast<int64_t>(c.num) % period) + period) % period;
  value = ValueAt(id, p, d);
  return true;
}

bool AtTrigPole(int id, ObjHandle angle) {
  if (id != kBuiltinTan && id != kBuiltinCot && id != kBuiltinSec && id != kBuiltinCsc)
    return false;
  double value;
  return TrigValueAtPiMultiple(id, angle, value) && std::isnan(value);
}

bool HoldsTrigPole(ObjHandle e) {
  if (!e || IsLeaf(e)) return false;
  if (IsType(e, ';') && ChildCount(e) == 2 &&
      AtTrigPole(GetBuiltinId(ChildAt(e, 0)), ChildAt(e, 1)))
    return true;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (HoldsTrigPole(ChildAt(e, i))) return true;
  return false;
}

}  // namespace zv
