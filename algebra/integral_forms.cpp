#include "algebra/integral_forms.h"

#include <cmath>
#include <cstdlib>

#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/integrand_results.h"
#include "algebra/integral_rational_forms.h"
#include "algebra/power_identities.h"
#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

// What stands for the quadratic while x is shifted around it.
constexpr char kQuadraticPlaceholder = 'q';

// ∫ f d x by integrate (f consumed), simplified, when it leaves no integral; else null. A rule's
// answer may hold integrals that only simplifying finishes. The integral being answered adds the
// arbitrary constant itself.
ObjHandle FinishedFormIntegral(Integrator integrate, ObjHandle x, ObjHandle f) {
  NoArbitraryConstants oneConstant;
  OwnedObj result(SimplifiedOrNull(integrate(x, f)));
  return !result || HoldsIntegral(result.get()) ? kNoObj : result.release();
}

// q = a·x^2 + b·x + c with rational a, b, c and a not 0.
struct QuadraticCoefficients {
  OwnedObj a, b, c;
};

bool ReadQuadratic(ObjHandle q, ObjHandle x, QuadraticCoefficients* out) {
  if (!IsType(q, '+')) return false;
  SavedPolyVar saved;
  FindPolyVar(x);
  if (!IsPolyInVar(q)) return false;
  OwnedObj list(CoeffList(QuietCopy(q)));
  if (PolyTerms(list.get()) != 3) return false;
  OwnedObj* slots[] = {&out->c, &out->b, &out->a};
  for (int i = 0; i < 3; ++i) {
    slots[i]->reset(SimplifiedOrNull(QuietCopy(PolyCoeff(list.get(), i))));
    if (!*slots[i] || !IsRationalNumber(slots[i]->get())) return false;
  }
  return !IsZero(out->a.get());
}

// a·x^2 + b·x + c with each coefficient divided by divisor (all borrowed), simplified; null when
// simplifying fails.
ObjHandle ScaledQuadratic(const QuadraticCoefficients& form, ObjHandle divisor, ObjHandle x) {
  OwnedObj sum(NewNary('+', 0));
  const ObjHandle coefficients[] = {form.c.get(), form.b.get(), form.a.get()};
  for (int i = 0; i < 3; ++i) {
    OwnedObj c(NewQuotient(QuietCopy(coefficients[i]), QuietCopy(divisor)));
    OwnedObj term(i == 0 ? c.release()
                         : NewProduct(c.release(), NewPower(QuietCopy(x), NewInt(i))));
    InsertChild(sum.get(), ChildCount(sum.get()), term.release());
  }
  return SimplifiedOrNull(sum.release());
}

// The base of a power of e to an exponent free of x: a square root, a root or a power; else
// null.
ObjHandle PowerBase(ObjHandle e, ObjHandle x) {
  if (IsType(e, '%')) return ChildAt(e, 0);
  if ((IsType(e, '^') || IsType(e, '$')) && IsFreeOf(ChildAt(e, 1), x)) return ChildAt(e, 0);
  return kNoObj;
}

// The first quadratic of f (borrowed) raised to a power that is not a whole number (a root),
// whose linear term is not 0; null when none.
ObjHandle QuadraticToComplete(ObjHandle f, ObjHandle x, QuadraticCoefficients* form) {
  if (IsFreeOf(f, x)) return kNoObj;
  ObjHandle base = PowerBase(f, x);
  bool root = base && !(IsType(f, '^') && IsSignedInt(ChildAt(f, 1)));
  if (root && ReadQuadratic(base, x, form) && !IsZero(form->b.get())) return base;
  for (int i = FirstChildIndex(f); i < ChildCount(f); ++i)
    if (ObjHandle found = QuadraticToComplete(ChildAt(f, i), x, form)) return found;
  return kNoObj;
}

// ∫ f d x with x = t - b/(2a) for the first quadratic q under a root: q becomes
// a·t^2 + c - b^2/(4a), integrated in t, then t = x + b/(2a). q is borrowed from f, which stays
// unchanged.
ObjHandle CompletedSquare(ObjHandle x, ObjHandle f, Integrator integrate) {
  QuadraticCoefficients form;
  ObjHandle q = QuadraticToComplete(f, x, &form);
  if (!q) return kNoObj;
  OwnedObj shift(SimplifiedOrNull(
      NewQuotient(QuietCopy(form.b.get()), NewProduct(NewTwo(), QuietCopy(form.a.get())))));
  if (!shift) return kNoObj;
  OwnedObj constant(SimplifiedOrNull(NewDifference(
      QuietCopy(form.c.get()), NewQuotient(NewSquare(QuietCopy(form.b.get())),
                                           NewProduct(NewInt(4), QuietCopy(form.a.get()))))));
  if (!constant) return kNoObj;
  OwnedObj completed(SimplifiedOrNull(
      NewSum(NewProduct(QuietCopy(form.a.get()), NewSquare(QuietCopy(x))), constant.release())));
  if (!completed) return kNoObj;
  OwnedObj placeholder(NewWildcard(kQuadraticPlaceholder));
  OwnedObj g(ReplaceAll(QuietCopy(f), q, placeholder.get()));
  OwnedObj shifted(NewDifference(QuietCopy(x), QuietCopy(shift.get())));
  g.reset(ReplaceAll(g.release(), x, shifted.get()));
  g.reset(SimplifiedOrNull(ReplaceAll(g.release(), placeholder.get(), completed.get())));
  if (!g) return kNoObj;
  OwnedObj answer(FinishedFormIntegral(integrate, x, g.release()));
  if (!answer) return kNoObj;
  // Back in x, with the quadratic written as it was given where the answer keeps it whole.
  answer.reset(ReplaceAll(answer.release(), completed.get(), placeholder.get()));
  OwnedObj back(NewSum(QuietCopy(x), shift.release()));
  answer.reset(ReplaceAll(answer.release(), x, back.get()));
  return SimplifiedOrNull(ReplaceAll(answer.release(), placeholder.get(), q));
}

// e (consumed) with every power of a quadratic whose leading coefficient a is not ±1 written
// |a|^p·(q/|a|)^p; changed tells whether one was.
ObjHandle WithLeadingCoefficientsOut(ObjHandle e, ObjHandle x, bool* changed) {
  OwnedObj owned(e);
  if (IsFreeOf(e, x)) return owned.release();
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && !IsLeaf(child))
      SetChildQuietly(e, i, WithLeadingCoefficientsOut(TakeChild(e, i), x, changed));
  ObjHandle base = PowerBase(e, x);
  QuadraticCoefficients form;
  if (!base || IsType(e, '$') || !ReadQuadratic(base, x, &form)) return owned.release();
  double lead = CalcReal(form.a.get());
  if (std::fabs(lead) == 1) return owned.release();
  OwnedObj size(lead < 0 ? NewNegation(QuietCopy(form.a.get())) : QuietCopy(form.a.get()));
  OwnedObj scaled(ScaledQuadratic(form, size.get(), x));
  if (!scaled) return owned.release();
  OwnedObj exponent(IsType(e, '%') ? NewQuotient(NewOne(), NewTwo()) : QuietCopy(ChildAt(e, 1)));
  OwnedObj factor(NewPower(size.release(), QuietCopy(exponent.get())));
  OwnedObj power(NewPower(scaled.release(), exponent.release()));
  *changed = true;
  return NewProduct(factor.release(), power.release());
}

// A quotient k·g/(b + g) (consumed; g depending on x, k and b free of x) written
// k - k·b/(b + g), its numerator divided out: cos(x)/(1 + cos(x)) = 1 - 1/(1 + cos(x)). changed
// tells whether it was.
ObjHandle WithNumeratorDividedOut(ObjHandle e, ObjHandle x, bool* changed) {
  OwnedObj owned(e);
  if (!IsType(e, '/')) return owned.release();
  ObjHandle d = ChildAt(e, 1);
  if (!IsType(d, '+') || ChildCount(d) != 2) return owned.release();
  int constant = IsFreeOf(ChildAt(d, 0), x) ? 0 : 1;
  ObjHandle b = ChildAt(d, constant), g = ChildAt(d, 1 - constant);
  if (!IsFreeOf(b, x) || IsFreeOf(g, x)) return owned.release();
  OwnedObj k(SimplifiedOrNull(NewQuotient(QuietCopy(ChildAt(e, 0)), QuietCopy(g))));
  if (!k || !IsFreeOf(k.get(), x)) return owned.release();
  OwnedObj rest(NewQuotient(NewProduct(QuietCopy(k.get()), QuietCopy(b)), QuietCopy(d)));
  *changed = true;
  return NewDifference(k.release(), rest.release());
}

// A rewriting of an integrand (consumed) in x; it tells whether it changed anything.
using IntegrandRewrite = ObjHandle (*)(ObjHandle e, ObjHandle x, bool* changed);

// ∫ f d x (f borrowed) once rewrite has changed f, when it leaves no integral; else null.
ObjHandle RewrittenIntegral(ObjHandle x, ObjHandle f, IntegrandRewrite rewrite,
                            Integrator integrate) {
  bool changed = false;
  OwnedObj g(rewrite(QuietCopy(f), x, &changed));
  if (!changed) return kNoObj;
  g.reset(SimplifiedOrNull(g.release()));
  if (!g) return kNoObj;
  return FinishedFormIntegral(integrate, x, g.release());
}

// The integer value of a signed whole number.
int32_t WholeExponentValue(ObjHandle e) {
  return IsType(e, '-') ? -GetIntValue(ChildAt(e, 0)) : GetIntValue(e);
}

// A product of powers of trigonometric functions of one argument, read as
// coefficient · sin(g)^p · cos(g)^q (tan = sin/cos, sec = 1/cos, csc = 1/sin, cot = cos/sin).
struct TrigMonomial {
  ObjHandle argument = kNoObj;  // borrowed; the first one read when not given
  OwnedObj coefficient;
  int64_t p = 0, q = 0;
};

// The sine and cosine exponents of each function of the family.
struct SinCosExponents {
  int function;
  int p, q;
};
constexpr SinCosExponents kSinCosExponents[] = {
    {kBuiltinSin, 1, 0},  {kBuiltinCos, 0, 1},  {kBuiltinTan, 1, -1},
    {kBuiltinSec, 0, -1}, {kBuiltinCsc, -1, 0}, {kBuiltinCot, -1, 1},
};

// Exponents read at most, so that the powers built from them stay small.
constexpr int64_t kMaxTrigExponent = 64;

// Adds e (borrowed) raised to power to m; false when e is not such a product.
bool ReadTrigMonomial(ObjHandle e, ObjHandle x, int64_t power, TrigMonomial* m) {
  if (IsFreeOf(e, x)) {
    OwnedObj factor(power == 1 ? QuietCopy(e) : NewPower(QuietCopy(e), NewInt(int32_t(power))));
    m->coefficient.reset(NewProduct(m->coefficient.release(), factor.release()));
    return true;
  }
  switch (TypeOf(e)) {
    case '(':
      return ReadTrigMonomial(ChildAt(e, 0), x, power, m);
    case '-':
      if (power % 2 != 0) m->coefficient.reset(NewNegation(m->coefficient.release()));
      return ReadTrigMonomial(ChildAt(e, 0), x, power, m);
    case '*':
      for (int i = 0; i < ChildCount(e); ++i)
        if (!ReadTrigMonomial(ChildAt(e, i), x, power, m)) return false;
      return true;
    case '/':
      return ReadTrigMonomial(ChildAt(e, 0), x, power, m) &&
             ReadTrigMonomial(ChildAt(e, 1), x, -power, m);
    case '^': {
      if (!IsSignedInt(ChildAt(e, 1))) return false;
      int64_t k = power * WholeExponentValue(ChildAt(e, 1));
      return std::llabs(k) <= kMaxTrigExponent && ReadTrigMonomial(ChildAt(e, 0), x, k, m);
    }
    case ';': {
      if (!m->argument) m->argument = ChildAt(e, 1);
      if (!ExprEqual(m->argument, ChildAt(e, 1))) return false;
      for (const SinCosExponents& known : kSinCosExponents) {
        if (GetBuiltinId(ChildAt(e, 0)) != known.function) continue;
        m->p += known.p * power;
        m->q += known.q * power;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

ObjHandle WholePowerOf(ObjHandle base, int64_t k) { return NewPower(base, NewInt(int32_t(k))); }

// (1 - t^2), (1 + t^2) or (t^2 - 1) to the power k.
enum class SquareForm { kOneMinus, kOnePlus, kMinusOne };
ObjHandle PythagoreanPower(SquareForm form, ObjHandle t, int64_t k) {
  OwnedObj square(NewSquare(QuietCopy(t)));
  OwnedObj sum;
  switch (form) {
    case SquareForm::kOneMinus:
      sum.reset(NewDifference(NewOne(), square.release()));
      break;
    case SquareForm::kOnePlus:
      sum.reset(NewSum(NewOne(), square.release()));
      break;
    case SquareForm::kMinusOne:
      sum.reset(NewDifference(square.release(), NewOne()));
      break;
  }
  return WholePowerOf(sum.release(), k);
}

// sin^p·cos^q written in t for u = F(g): t^a times a Pythagorean power; null when the parities
// leave g in it.
ObjHandle SinCosInTermsOf(int function, int64_t p, int64_t q, ObjHandle t) {
  switch (function) {
    case kBuiltinSin:  // cos^2 = 1 - sin^2
      if (q % 2 != 0) return kNoObj;
      return NewProduct(WholePowerOf(QuietCopy(t), p),
                        PythagoreanPower(SquareForm::kOneMinus, t, q / 2));
    case kBuiltinCos:  // sin^2 = 1 - cos^2
      if (p % 2 != 0) return kNoObj;
      return NewProduct(WholePowerOf(QuietCopy(t), q),
                        PythagoreanPower(SquareForm::kOneMinus, t, p / 2));
    case kBuiltinTan:  // sin^p cos^q = tan^p cos^(p+q), cos^2 = 1/(1 + tan^2)
      if ((p + q) % 2 != 0) return kNoObj;
      return NewProduct(WholePowerOf(QuietCopy(t), p),
                        PythagoreanPower(SquareForm::kOnePlus, t, -(p + q) / 2));
    case kBuiltinSec:  // sin^p cos^q = tan^p sec^-(p+q), tan^2 = sec^2 - 1
      if (p % 2 != 0) return kNoObj;
      return NewProduct(WholePowerOf(QuietCopy(t), -(p + q)),
                        PythagoreanPower(SquareForm::kMinusOne, t, p / 2));
    default:
      return kNoObj;
  }
}

// c·sin(g)^2 + d·cos(g)^2 (all borrowed).
ObjHandle SumOfSquares(ObjHandle c, ObjHandle d, ObjHandle g) {
  OwnedObj sine(NewProduct(QuietCopy(c), NewSquare(NewBuiltinCall(kBuiltinSin, QuietCopy(g)))));
  OwnedObj cosine(NewProduct(QuietCopy(d), NewSquare(NewBuiltinCall(kBuiltinCos, QuietCopy(g)))));
  return NewSum(sine.release(), cosine.release());
}

// The sum b + c·cos(g)^2 or b + c·sin(g)^2 (borrowed; b and c free of x) written with both
// squares, b·sin(g)^2 + (b + c)·cos(g)^2 or (b + c)·sin(g)^2 + b·cos(g)^2 (b = b·(sin^2 + cos^2));
// null for another sum.
ObjHandle BothSquares(ObjHandle sum, ObjHandle x) {
  if (!IsType(sum, '+') || ChildCount(sum) != 2) return kNoObj;
  int constant = IsFreeOf(ChildAt(sum, 0), x) ? 0 : 1;
  ObjHandle b = ChildAt(sum, constant);
  if (!IsFreeOf(b, x)) return kNoObj;
  TrigMonomial m;
  m.coefficient.reset(NewOne());
  if (!ReadTrigMonomial(ChildAt(sum, 1 - constant), x, 1, &m) || !m.argument) return kNoObj;
  bool sine = m.p == 2 && m.q == 0, cosine = m.p == 0 && m.q == 2;
  if (!sine && !cosine) return kNoObj;
  OwnedObj total(NewSum(QuietCopy(b), m.coefficient.release()));
  return sine ? SumOfSquares(total.get(), b, m.argument) : SumOfSquares(b, total.get(), m.argument);
}

// e (consumed) with every sum that BothSquares rewrites rewritten; changed tells whether one
// was.
ObjHandle WithBothSquares(ObjHandle e, ObjHandle x, bool* changed) {
  OwnedObj owned(e);
  if (IsFreeOf(e, x)) return owned.release();
  if (ObjHandle rewritten = BothSquares(e, x)) {
    *changed = true;
    return rewritten;
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && !IsLeaf(child))
      SetChildQuietly(e, i, WithBothSquares(TakeChild(e, i), x, changed));
  return owned.release();
}

// Whether a sum in e (borrowed) holds a negated term that depends on x: 5 - 4·sin(x).
bool HoldsNegatedTerm(ObjHandle e, ObjHandle x) {
  if (IsFreeOf(e, x) || IsLeaf(e)) return false;
  if (IsType(e, '+')) {
    for (int i = 0; i < ChildCount(e); ++i)
      if (IsType(ChildAt(e, i), '-') && !IsFreeOf(ChildAt(e, i), x)) return true;
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (HoldsNegatedTerm(ChildAt(e, i), x)) return true;
  return false;
}

// e (consumed) at -x: x itself negated, and the trigonometric functions of x by their symmetry
// (sin(-x) = -sin(x), cos(-x) = cos(x), ...), which simplifying does not apply.
ObjHandle AtMinusX(ObjHandle e, ObjHandle x) {
  OwnedObj owned(e);
  if (ExprEqual(e, x)) return NewNegation(owned.release());
  if (IsType(e, ';') && ExprEqual(ChildAt(e, 1), x)) {
    switch (GetBuiltinId(ChildAt(e, 0))) {
      case kBuiltinSin:
      case kBuiltinTan:
      case kBuiltinCsc:
      case kBuiltinCot:
        return NewNegation(owned.release());
      case kBuiltinCos:
      case kBuiltinSec:
        return owned.release();
      default:
        break;
    }
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && !IsFreeOf(child, x))
      SetChildQuietly(e, i, AtMinusX(TakeChild(e, i), x));
  return owned.release();
}

// ∫ f(x) d x = -G(-x) for G = ∫ f(-t) d t, when f's sums hold a negated term and f(-x) has none:
// the rules are written with positive coefficients, and an odd function turns 5 - 4·sin(x) into
// 5 + 4·sin(x).
ObjHandle Reflected(ObjHandle x, ObjHandle f, Integrator integrate) {
  if (!HoldsNegatedTerm(f, x)) return kNoObj;
  OwnedObj g(SimplifiedOrNull(AtMinusX(QuietCopy(f), x)));
  if (!g || HoldsNegatedTerm(g.get(), x)) return kNoObj;
  OwnedObj answer(FinishedFormIntegral(integrate, x, g.release()));
  if (!answer) return kNoObj;
  answer.reset(AtMinusX(answer.release(), x));
  return SimplifiedOrNull(NewNegation(answer.release()));
}

// What stands for the root of a perfect square while its sign is looked at.
constexpr char kRootPlaceholder = 'r';

// The first square root in f (borrowed) of a perfect square a·x^2 + b·x + c (rational, a > 0,
// b^2 = 4ac), which is sqrt(a)·|x + b/(2a)|; null when none.
ObjHandle RootOfSquare(ObjHandle f, ObjHandle x, QuadraticCoefficients* form) {
  if (IsFreeOf(f, x)) return kNoObj;
  if (IsType(f, '%') && ReadQuadratic(ChildAt(f, 0), x, form)) {
    OwnedObj discriminant(SimplifiedOrNull(
        NewDifference(NewSquare(QuietCopy(form->b.get())),
                      NewProduct3(NewInt(4), QuietCopy(form->a.get()), QuietCopy(form->c.get())))));
    double a = 0;
    if (discriminant && IsZero(discriminant.get()) && NumericValue(form->a.get(), a) && a > 0)
      return f;
  }
  for (int i = FirstChildIndex(f); i < ChildCount(f); ++i)
    if (ObjHandle found = RootOfSquare(ChildAt(f, i), x, form)) return found;
  return kNoObj;
}

// g (borrowed) with the placeholder t negated, simplified; null when simplifying fails.
ObjHandle WithRootNegated(ObjHandle g, ObjHandle t) {
  OwnedObj negated(NewNegation(QuietCopy(t)));
  return SimplifiedOrNull(ReplaceAll(QuietCopy(g), t, negated.get()));
}

}  // namespace

ObjHandle IntegrateOverRootOfSquare(ObjHandle x, ObjHandle f, Integrator integrate) {
  QuadraticCoefficients form;
  ObjHandle root = RootOfSquare(f, x, &form);
  if (!root) return kNoObj;
  OwnedObj t(NewWildcard(kRootPlaceholder));
  OwnedObj g(ReplaceAll(QuietCopy(f), root, t.get()));
  // Only an integrand odd in the root: f = sign(x - r)·g(u) with u = sqrt(a)·(x - r), so
  // ∫ f = sign(x - r)·∫ g(u) = (u / root)·∫ g(u). An even one is g(u) on both sides already.
  QuadraticCoefficients another;
  if (RootOfSquare(g.get(), x, &another)) return kNoObj;
  OwnedObj negated(WithRootNegated(g.get(), t.get()));
  if (!negated) return kNoObj;
  OwnedObj sum(SimplifiedOrNull(NewSum(QuietCopy(g.get()), negated.release())));
  if (!sum || !IsZero(sum.get())) return kNoObj;
  OwnedObj shift(NewQuotient(QuietCopy(form.b.get()), NewProduct(NewTwo(), QuietCopy(form.a.get()))));
  OwnedObj u(SimplifiedOrNull(NewProduct(NewSqrt(QuietCopy(form.a.get())),
                                         NewSum(QuietCopy(x), shift.release()))));
  if (!u) return kNoObj;
  OwnedObj antiderivative(
      FinishedFormIntegral(integrate, x, ReplaceAll(g.release(), t.get(), u.get())));
  if (!antiderivative) return kNoObj;
  return SimplifiedOrNull(
      NewProduct(NewQuotient(u.release(), QuietCopy(root)), antiderivative.release()));
}

ObjHandle TrigMonomialInTermsOf(ObjHandle e, ObjHandle u, ObjHandle x, ObjHandle t) {
  if (!IsType(u, ';')) return kNoObj;
  TrigMonomial m;
  m.argument = ChildAt(u, 1);
  m.coefficient.reset(NewOne());
  if (!ReadTrigMonomial(e, x, 1, &m)) return kNoObj;
  OwnedObj powers(SinCosInTermsOf(GetBuiltinId(ChildAt(u, 0)), m.p, m.q, t));
  if (!powers) return kNoObj;
  return NewProduct(m.coefficient.release(), powers.release());
}

ObjHandle IntegrateInTableForm(ObjHandle x, ObjHandle f, Integrator integrate) {
  if (OwnedObj answer(CompletedSquare(x, f, integrate)); answer) return answer.release();
  if (OwnedObj answer(RewrittenIntegral(x, f, WithLeadingCoefficientsOut, integrate)); answer)
    return answer.release();
  if (OwnedObj answer(RewrittenIntegral(x, f, WithBothSquares, integrate)); answer)
    return answer.release();
  if (OwnedObj answer(RewrittenIntegral(x, f, WithNumeratorDividedOut, integrate)); answer)
    return answer.release();
  if (OwnedObj answer(Reflected(x, f, integrate)); answer) return answer.release();
  if (OwnedObj answer(IntegrateByRootSubstitution(x, f)); answer) return answer.release();
  return IntegrateByHalfAngle(x, f);
}

}  // namespace zv
