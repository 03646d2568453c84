#include "algebra/integral_methods.h"

#include <vector>

#include "algebra/deriv.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/integrand_results.h"
#include "algebra/integral_forms.h"
#include "algebra/integral_rational_forms.h"
#include "algebra/linear.h"
#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/builtin_ids.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

// Candidates for u tried at most, so that a large integrand costs a bounded number of tries.
constexpr int kMaxSubstitutions = 6;
// What stands for u while the integrand is checked to be free of x once u is taken out.
constexpr char kPlaceholderLetter = 'u';

// ∫ f d x by integrate (f consumed) when it leaves no integral; else null. Finished integrals
// made here add no arbitrary constant: the integral being answered adds its own.
ObjHandle FinishedIntegral(Integrator integrate, ObjHandle x, ObjHandle f) {
  NoArbitraryConstants oneConstant;
  OwnedObj result(integrate(x, f));
  return HoldsIntegral(result.get()) ? kNoObj : result.release();
}

void AddCandidate(std::vector<ObjHandle>& candidates, ObjHandle u, ObjHandle x) {
  if (ExprEqual(u, x) || IsFreeOf(u, x) || IsLinearIn(u, x)) return;
  for (ObjHandle known : candidates)
    if (ExprEqual(known, u)) return;
  candidates.push_back(u);
}

// The inner functions of f (borrowed) that a substitution may take for u, outermost first: calls
// and their arguments, the bases of powers to constant exponents, powers of constant bases and
// their exponents, roots and their radicands.
void CollectInnerFunctions(ObjHandle f, ObjHandle x, std::vector<ObjHandle>& candidates) {
  if (IsFreeOf(f, x)) return;
  switch (TypeOf(f)) {
    case ';':
      AddCandidate(candidates, f, x);
      AddCandidate(candidates, ChildAt(f, 1), x);
      break;
    case '^':
      if (IsFreeOf(ChildAt(f, 1), x)) AddCandidate(candidates, ChildAt(f, 0), x);
      if (IsFreeOf(ChildAt(f, 0), x)) {
        AddCandidate(candidates, f, x);
        AddCandidate(candidates, ChildAt(f, 1), x);
      }
      break;
    case '%':
    case '$':
      AddCandidate(candidates, f, x);
      AddCandidate(candidates, ChildAt(f, 0), x);
      break;
    default:
      break;
  }
  for (int i = FirstChildIndex(f); i < ChildCount(f); ++i)
    CollectInnerFunctions(ChildAt(f, i), x, candidates);
}

// e (consumed) with every power b^w of u = b^v's constant base b whose exponent is a whole
// multiple k of v written t^k (e^(2x) = (e^x)^2); other parts kept.
ObjHandle WithPowersOf(ObjHandle e, ObjHandle u, ObjHandle t) {
  OwnedObj owned(e);
  if (IsType(e, '^') && ExprEqual(ChildAt(e, 0), ChildAt(u, 0))) {
    OwnedObj k(SimplifiedOrNull(NewQuotient(QuietCopy(ChildAt(e, 1)), QuietCopy(ChildAt(u, 1)))));
    if (k && IsSignedInt(k.get())) return NewPower(QuietCopy(t), k.release());
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (ObjHandle child = ChildAt(e, i); child && !IsLeaf(child))
      SetChildQuietly(e, i, WithPowersOf(TakeChild(e, i), u, t));
  return owned.release();
}

// ratio (consumed) written in the placeholder t for u alone, when it can be: u itself, the
// powers of an exponential u (e^(2x) for u = e^x), x itself for a root u of x (x = t^2 for
// u = sqrt(x)), and a product of trigonometric powers through the Pythagorean identities
// (cos(x)^2 = 1 - t^2 for u = sin(x)). Null when x is left in it.
ObjHandle InTermsOf(ObjHandle ratio, ObjHandle u, ObjHandle x, ObjHandle t) {
  OwnedObj r(ratio);
  if (ObjHandle powers = TrigMonomialInTermsOf(ratio, u, x, t)) return powers;
  r.reset(ReplaceAll(r.release(), u, t));
  if (IsType(u, '^') && IsFreeOf(ChildAt(u, 0), x)) r.reset(WithPowersOf(r.release(), u, t));
  if (ObjHandle radicand = IsType(u, '%') || IsType(u, '$') ? ChildAt(u, 0) : kNoObj;
      radicand && ExprEqual(radicand, x)) {
    OwnedObj power(IsType(u, '%') ? NewSquare(QuietCopy(t))
                                  : NewPower(QuietCopy(t), QuietCopy(ChildAt(u, 1))));
    r.reset(ReplaceAll(r.release(), x, power.get()));
  }
  return IsFreeOf(r.get(), x) ? r.release() : kNoObj;
}

// ∫ f d x by u (both borrowed): f / u' written in a placeholder for u must be free of x; it is
// integrated in x standing for u, and u put back for x.
ObjHandle SubstituteFor(ObjHandle x, ObjHandle f, ObjHandle u, Integrator integrate) {
  OwnedObj du(SymbolicDerivative(u, x));
  if (!du || IsZero(du.get())) return kNoObj;
  OwnedObj ratio(SimplifiedOrNull(NewQuotient(QuietCopy(f), du.release())));
  if (!ratio) return kNoObj;
  OwnedObj placeholder(NewWildcard(kPlaceholderLetter));
  ratio.reset(InTermsOf(ratio.release(), u, x, placeholder.get()));
  if (!ratio) return kNoObj;
  ratio.reset(SimplifiedOrNull(ReplaceAll(ratio.release(), placeholder.get(), x)));
  if (!ratio) return kNoObj;
  OwnedObj integral(FinishedIntegral(integrate, x, ratio.release()));
  if (!integral) return kNoObj;
  return ReplaceAll(integral.release(), x, u);
}

bool IsCallOf(ObjHandle e, std::initializer_list<int> ids) {
  if (!IsType(e, ';')) return false;
  int id = GetBuiltinId(ChildAt(e, 0));
  for (int known : ids)
    if (id == known) return true;
  return false;
}

// A factor to differentiate: a logarithm or an inverse function (alone or to a whole power),
// whose derivative is simpler than it.
bool IsToDifferentiateFirst(ObjHandle e) {
  if (IsType(e, '^') && IsType(ChildAt(e, 1), 'i')) e = ChildAt(e, 0);
  return IsCallOf(e, {kBuiltinLn, kBuiltinLog, kBuiltinArcSin, kBuiltinArcCos, kBuiltinArcTan,
                      kBuiltinArcSec, kBuiltinArcCsc, kBuiltinArcCot, kBuiltinArcSinh,
                      kBuiltinArcCosh, kBuiltinArcTanh});
}

// A polynomial factor: its derivatives end at a constant.
bool IsPolynomialFactor(ObjHandle e, ObjHandle x) {
  SavedPolyVar saved;
  FindPolyVar(x);
  return IsPolyInVar(e);
}

// The factors of f (borrowed) worth taking for u, in the order they are tried: logarithms and
// inverse functions, then polynomials. A quotient offers its numerator's factors; f alone is one
// factor (ln(x^2) is ln(x^2)·1).
std::vector<ObjHandle> PartsCandidates(ObjHandle f, ObjHandle x) {
  ObjHandle top = IsType(f, '/') ? ChildAt(f, 0) : f;
  std::vector<ObjHandle> factors;
  if (IsType(top, '*')) {
    for (int i = 0; i < ChildCount(top); ++i) factors.push_back(ChildAt(top, i));
  } else {
    factors.push_back(top);
  }
  std::vector<ObjHandle> candidates;
  for (ObjHandle factor : factors)
    if (!IsFreeOf(factor, x) && IsToDifferentiateFirst(factor)) candidates.push_back(factor);
  for (ObjHandle factor : factors)
    if (!IsFreeOf(factor, x) && !IsToDifferentiateFirst(factor) && IsPolynomialFactor(factor, x))
      candidates.push_back(factor);
  return candidates;
}

// u·v - ∫ v·u' d x with v = ∫ f/u d x, when both integrals finish; else null. A polynomial u
// is worth differentiating only against a dv that is not one.
ObjHandle PartsWith(ObjHandle x, ObjHandle f, ObjHandle u, Integrator integrate) {
  OwnedObj dv(SimplifiedOrNull(NewQuotient(QuietCopy(f), QuietCopy(u))));
  if (!dv || (!IsToDifferentiateFirst(u) && IsPolynomialFactor(dv.get(), x))) return kNoObj;
  OwnedObj v(FinishedIntegral(integrate, x, dv.release()));
  if (!v) return kNoObj;
  OwnedObj du(SymbolicDerivative(u, x));
  if (!du) return kNoObj;
  OwnedObj vdu(SimplifiedOrNull(NewProduct(QuietCopy(v.get()), du.release())));
  if (!vdu) return kNoObj;
  OwnedObj rest(FinishedIntegral(integrate, x, vdu.release()));
  if (!rest) return kNoObj;
  OwnedObj uv(NewProduct(QuietCopy(u), v.release()));
  return NewDifference(uv.release(), rest.release());
}

}  // namespace

ObjHandle IntegrateBySubstitution(ObjHandle x, ObjHandle f, Integrator integrate) {
  std::vector<ObjHandle> candidates;
  CollectInnerFunctions(f, x, candidates);
  if (candidates.size() > kMaxSubstitutions) candidates.resize(kMaxSubstitutions);
  for (ObjHandle u : candidates)
    if (OwnedObj result(SubstituteFor(x, f, u, integrate)); result) return result.release();
  return kNoObj;
}

ObjHandle IntegrateOverOneDenominator(ObjHandle x, ObjHandle f) {
  return IntegrateAsRational(x, f);
}

ObjHandle IntegrateByPartsChosen(ObjHandle x, ObjHandle f, Integrator integrate) {
  for (ObjHandle u : PartsCandidates(f, x))
    if (OwnedObj result(PartsWith(x, f, u, integrate)); result) return result.release();
  return kNoObj;
}

}  // namespace zv
