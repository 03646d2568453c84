/*
 * Simplifies products and quotients by taking them apart into a list of bases with rational
 * exponents and a numeric coefficient, then writing that list back as an expression. SimpProduct
 * first offers the input to KeepCanonicalProduct and rebuilds it only when that declines. A
 * rebuild orders the list, merges it and passes it to TermListToProduct, in that order;
 * SimpQuotient follows the same path, while RebuildProduct neither orders nor merges. Expressions
 * handed in are consumed, and OwnedObj holds the pieces between steps.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "algebra/canonical_monomial.h"
#include "algebra/commute.h"
#include "algebra/deriv.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
#include "algebra/order.h"
#include "algebra/simp_entry.h"
#include "algebra/sums_products.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"
#include "numeric/pi_multiple_angles.h"

namespace zv {
namespace {

ObjHandle TakeTerm(TermEntry& entry) {
  // The entry is cleared so that the list no longer refers to a term that now belongs to the
  // caller.
  ObjHandle term = entry.term;
  entry.term = kNoObj;
  return term;
}

using Factors = std::vector<OwnedObj>;

// The factors (taken) as one expression: nothing is null, one is itself, more a product.
ObjHandle ProductOf(Factors& factors) {
  if (factors.empty()) return kNoObj;
  if (factors.size() == 1) return factors[0].release();
  ObjHandle product = NewNary('*', static_cast<int>(factors.size()));
  for (size_t i = 0; i < factors.size(); ++i)
    SetChild(product, static_cast<int>(i), factors[i].release());
  return product;
}

// A run of commuting entries: positive exponents over negative ones.
ObjHandle ProductOfRun(TermList& list, int start, int end) {
  // The entries x^2, y^-1 and z^(-1/2) give x^2/(y·z^(1/2)): the sign only chooses the side, and
  // the exponent is written positive.
  Factors numerator, denominator;
  for (int i = start; i < end; ++i) {
    TermEntry& entry = list.entries[static_cast<size_t>(i)];
    if (entry.num == 0) continue;
    if (entry.num > 0)
      numerator.emplace_back(PowerFromRational(TakeTerm(entry), entry.num, entry.den));
    else
      denominator.emplace_back(PowerFromRational(TakeTerm(entry), -entry.num, entry.den));
  }
  ObjHandle top = ProductOf(numerator);
  // Needed for a run with only negative exponents, as in 1/y, and for one whose exponents are all
  // 0, which is plain 1.
  if (!top) top = NewOne();
  ObjHandle bottom = ProductOf(denominator);
  return bottom ? NewQuotient(top, bottom) : top;
}

// Adds e (taken) to the factors, a product as its factors.
void Place(Factors& factors, ObjHandle e) {
  OwnedObj owner(e);
  if (IsType(e, '*') && ChildCount(e) >= 2) {
    for (int i = 0; i < ChildCount(e); ++i) factors.emplace_back(TakeChild(e, i));
    // The children have moved into factors, so this frees just the emptied product.
    owner.reset();
  } else {
    factors.push_back(std::move(owner));
  }
}

bool AllQuotients(ObjHandle product) {
  for (int i = 0; i < ChildCount(product); ++i)
    if (!IsType(ChildAt(product, i), '/')) return false;
  return ChildCount(product) > 0;
}

// x/a * y/b = (x*y)/(a*b).
ObjHandle CombineQuotients(ObjHandle product) {
  OwnedObj owner(product);
  int n = ChildCount(product);
  OwnedObj top(NewNary('*', n)), bottom(NewNary('*', n));
  for (int i = 0; i < n; ++i) {
    ObjHandle q = ChildAt(product, i);
    SetChild(top.get(), i, TakeChild0(q));
    SetChild(bottom.get(), i, TakeChild1(q));
  }
  owner.reset();
  // The numerator stays owned while the denominator is simplified, so that an error raised there
  // would not leak it.
  OwnedObj numerator(SimpOne(top.release()));
  ObjHandle denominator = SimpOne(bottom.release());
  return NewQuotient(numerator.release(), denominator);
}

// A factor 1 after the last factor, outside a leading negation.
ObjHandle AppendOne(ObjHandle e) {
  bool negated = IsType(e, '-');
  ObjHandle body = negated ? TakeChild0(e) : e;
  if (negated) DisposeObjQuietly(e);  // the emptied negation alone
  if (IsType(body, '*')) InsertChild(body, ChildCount(body), NewOne());
  else body = NewProduct(body, NewOne());
  return negated ? NewNegation(body) : body;
}

}  // namespace

// Null stands for an absent factor, and two nulls give null. A product b is extended in place, so
// 3 and x·y give the flat 3·x·y, but a product a goes in as a single child.
ObjHandle PrependFactor(ObjHandle a, ObjHandle b) {
  if (!a) return b;
  if (!b) return a;
  if (!IsType(b, '*')) {
    ObjHandle product = NewNary('*', 1);
    SetChild0(product, b);
    b = product;
  }
  InsertChild(b, 0, a);
  return b;
}

// A null b means no denominator and a null a means numerator 1, so two nulls stay null for the
// caller to handle.
ObjHandle QuotientOrSelf(ObjHandle a, ObjHandle b) {
  if (!b) return a;
  return NewQuotient(a ? a : NewOne(), b);
}

// Moves the constants to the front, then sorts each stretch between entries of class kClassMatrix
// or above. Those entries act as barriers: no other factor is sorted across them, and they keep
// their order among themselves.
void OrderFactors(TermList& list) {
  std::vector<TermEntry>& entries = list.entries;
  std::vector<TermEntry> constants, others;
  for (TermEntry& entry : entries) {
    if (Commute(entry.term) == kClassConstant) constants.push_back(entry);
    else others.push_back(entry);
  }
  entries = constants;
  entries.insert(entries.end(), others.begin(), others.end());
  int start = 0;
  // Running one step past the last entry closes and sorts the final stretch.
  for (int i = 0; i <= list.Count(); ++i) {
    if (i < list.Count() && Commute(entries[static_cast<size_t>(i)].term) < kClassMatrix) continue;
    SortTermList(list, start, i, FactorOrderOfClasses);
    start = i + 1;
  }
}

bool HasUndefinedConstantFactor(ObjHandle product) {
  // TermListToProduct passes null when no factors are left.
  if (!product) return false;
  if (IsType(product, '*') || IsType(product, '/')) {
    for (int i = 0; i < ChildCount(product); ++i)
      if (HasUndefinedConstantFactor(ChildAt(product, i))) return true;
    return false;
  }
  ObjHandle factor = WithoutNegation(product);
  if (IsInfinityName(factor) || IsQuestion(factor)) return true;
  // A name counts through its definition: x - x has no value where x = tan(pi/2) defines x.
  if (IsLeaf(factor) && !IsType(factor, 'v')) return false;
  // A tangent or the like at its pole leaves the factor without a value whatever x stands for:
  // sin(x + tan(pi/2)) has none.
  if (HoldsTrigPole(factor)) return true;
  if (!IsFreeOf(factor, kNoObj)) return false;
  Complex value{};
  // A factor that cannot be calculated is not reported; only one calculated to an infinite or NaN
  // value is.
  return TryCalcComplex(factor, value) && !(std::isfinite(value.re) && std::isfinite(value.im));
}

// Gathers neighbouring commuting entries into runs, each written as one quotient, and leaves the
// other entries in their places between them. The coefficient goes in front last, with its sign as
// a negation around the whole result.
ObjHandle TermListToProduct(TermListPtr list) {
  Factors factors;
  int runStart = -1;
  auto closeRun = [&](int end) {
    if (runStart < 0) return;
    Place(factors, ProductOfRun(*list, runStart, end));
    runStart = -1;
  };
  for (int i = 0; i < list->Count(); ++i) {
    TermEntry& entry = list->entries[static_cast<size_t>(i)];
    int c = Commute(entry.term);
    if (c <= kClassScalar && !IsType(entry.term, '*')) {
      if (runStart < 0) runStart = i;
      continue;
    }
    // A factor to the power 0 does not close the run, so scalars on both sides of it still share
    // one quotient; ProductOfRun skips it too.
    if (entry.num == 0) continue;
    closeRun(i);
    ObjHandle term = TakeTerm(entry);
    // A base below kClassMatrix with a negative exponent becomes a reciprocal, while a matrix one
    // keeps the negative power.
    if (c < kClassMatrix && entry.num < 0)
      factors.emplace_back(NewReciprocal(PowerFromRational(term, -entry.num, entry.den)));
    else
      factors.emplace_back(PowerFromRational(term, entry.num, entry.den));
  }
  closeRun(list->Count());
  // A product in last place is spliced in to keep the result flat. It is released before the pop,
  // which would otherwise free it.
  if (factors.size() > 1 && IsType(factors.back().get(), '*')) {
    ObjHandle last = factors.back().release();
    factors.pop_back();
    Place(factors, last);
  }
  OwnedObj owner(ProductOf(factors));
  ObjHandle product = owner.get();

  // The coefficient: sign, numerator and denominator.
  bool negative = false;
  ObjHandle coefficient = kNoObj, coefficientDen = kNoObj;
  bool absorbing = false;  // 0 or '?': the whole result
  if (list->exact) {
    int32_t n = list->coefficient.num, d = list->coefficient.den;
    // n/0 is infinity with the sign of n, and 0/0 is the question mark, which replaces the whole
    // result.
    if (d == 0) {
      coefficient = n != 0 ? NewInfinity() : NewQuestion();
      absorbing = n == 0;
      negative = n < 0;
    } else {
      negative = n < 0;
      if (negative) n = -n;
      if (n == 0) absorbing = true;
      // A part equal to 1 stays null and is not written: -3/4 gives the sign, 3 and 4, but 1/4
      // only the 4.
      if (n != 1) coefficient = NewInt(n);
      if (d != 1) coefficientDen = NewInt(d);
    }
  } else {
    double v = list->real;
    // Tested first because NaN fails every comparison below and would pass for a coefficient of 1.
    if (std::isnan(v)) {
      coefficient = NewQuestion();
      absorbing = true;
    } else {
      if (v < 0) {
        negative = true;
        v = -v;
      }
      if (v == 0) absorbing = true;
      // The doubles next to 1 differ from it by about 1e-16, so only a coefficient of exactly 1 is
      // dropped.
      if (std::fabs(v - 1) >= 1e-19) coefficient = NewReal(v);
    }
  }
  list.reset();
  OwnedObj coefficientOwner(coefficient), coefficientDenOwner(coefficientDen);
  if (absorbing) {
    // A zero coefficient does not cancel a factor with no value: (x - x)·ln(0) has none.
    if (!IsQuestion(coefficient) && HasUndefinedConstantFactor(product)) return NewQuestion();
    return coefficient ? coefficientOwner.release() : NewZero();
  }
  OwnedObj numerator, denominator;
  if (IsType(product, '/')) {
    numerator.reset(TakeChild0(product));
    denominator.reset(TakeChild1(product));
    owner.reset();
    if (IsOne(numerator.get())) numerator.reset();
  } else {
    numerator.reset(owner.release());
  }
  // With coefficient 3/4 and product x^2/y this builds (3/4)·(x^2/y), which RebuildSortedProduct
  // then combines into one quotient.
  ObjHandle result =
      PrependFactor(QuotientOrSelf(coefficientOwner.release(), coefficientDenOwner.release()),
                    QuotientOrSelf(numerator.release(), denominator.release()));
  // No coefficient and no factors means the empty product, which is 1.
  if (!result) result = NewOne();
  return negative ? NewNegation(result) : result;
}

// A whole number above 0 or a fraction of whole numbers (a negative one is a negation).
bool IsPositiveExponent(ObjHandle e) {
  return (IsIntegerAtom(e) && !IsZero(e)) || IsNumericFraction(e);
}

// Whether a factor of product is 0, also as a root or positive power of 0 not yet simplified.
bool HasZeroFactor(ObjHandle product) {
  for (int i = 0; i < ChildCount(product); ++i) {
    ObjHandle factor = ChildAt(product, i);
    // The exponent must be above 0, so 0^0 and 0^-1 do not count as zero factors.
    bool rootOrPower = IsType(factor, '%') || IsType(factor, '$') ||
                       (IsType(factor, '^') && IsPositiveExponent(ChildAt(factor, 1)));
    if (IsZero(factor) || (rootOrPower && IsZero(ChildAt(factor, 0)))) return true;
  }
  return false;
}

namespace {

// The product taken apart into its factors, sorted, merged and built again.
ObjHandle RebuildSortedProduct(ObjHandle e) {
  OwnedObj owner(e);
  // A zero factor does not cancel an undefined one: 0·ln(0) has no value.
  if (HasZeroFactor(e) && HasUndefinedConstantFactor(e)) return NewQuestion();
  // Read before e is consumed; a result of a higher class gets a factor 1 appended below.
  int before = Commute(e);
  owner.reset(ApplyDerivOperators(owner.release()));
  // Applying the operators may leave something other than a product, and then there is nothing to
  // sort.
  if (!IsType(owner.get(), '*')) return owner.release();
  TermListPtr list = BuildTermList(owner.release(), '*', '/', '^');
  OrderFactors(*list);
  MergeTermList(*list);
  OwnedObj result(TermListToProduct(std::move(list)));
  if (Commute(result.get()) > before) result.reset(AppendOne(result.release()));
  if (IsType(result.get(), '*') && AllQuotients(result.get()))
    return CombineQuotients(result.release());
  return result.release();
}

}  // namespace

// The flag is true when the product was kept as already canonical, and false after a rebuild.
SimplifiedExpr SimpProductKnowingFinal(ObjHandle e) {
  if (ObjHandle kept = KeepCanonicalProduct(e)) return {kept, true};
  return {RebuildSortedProduct(e), false};
}

ObjHandle SimpProduct(ObjHandle e) { return SimpProductKnowingFinal(e).result; }

ObjHandle SimpQuotient(ObjHandle e) {
  TermListPtr list = BuildTermList(e, '*', '/', '^');
  OrderFactors(*list);
  MergeTermList(*list);
  ObjHandle result = TermListToProduct(std::move(list));
  // A coefficient in front of a quotient, as in 3·(x/y), makes the result a product, which needs
  // another simplification.
  return IsType(result, '*') ? SimpOne(result) : result;
}

ObjHandle RebuildProduct(ObjHandle expr) {
  return TermListToProduct(BuildTermList(expr, '*', '/', '^'));
}

// Looks at expr and its direct factors only, not inside nested quotients or negations.
bool HasSummationFactor(ObjHandle expr) {
  if (IsType(expr, 's')) return true;
  if (!IsType(expr, '*')) return false;
  for (int i = 0; i < ChildCount(expr); ++i)
    if (IsType(ChildAt(expr, i), 's')) return true;
  return false;
}

}  // namespace zv
