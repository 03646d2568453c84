/*
 * Factors expressions according to their type, with variants that clear denominators out of the
 * factors, work on the base of a root or power, or multiply factors with non-real roots back
 * together. FactorStep is the centre: products and quotients have common factors gathered, sums go
 * to the polynomial factorizer, and numbers to the integer or real routines. The polynomial code
 * shares one current variable, which FindPolyVar chooses and later checks rely on, so functions
 * that choose it first create a SavedPolyVar. The steps take over the expression they are given
 * and return the one to use instead.
 */
#include "algebra/factor_commands.h"

#include <numeric>
#include <vector>

#include "algebra/collect.h"
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/factor_numbers.h"
#include "algebra/numeric_guard.h"
#include "algebra/poly_factor.h"
#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "algebra/uncalculate.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/calculate.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

ObjHandle Simp3(ObjHandle e) { return SimpObj(SimpObj(SimpObj(e))); }

// The factors of a common factor as separate entries, reciprocals 1/b^e as b^(-e).
void AddCommonEntries(ObjHandle f, bool reciprocal, std::vector<ObjHandle>& entries) {
  if (IsType(f, '*')) {
    for (int i = 0; i < ChildCount(f); ++i) AddCommonEntries(ChildAt(f, i), reciprocal, entries);
    return;
  }
  // Each 1/… flips the flag, so 1/(1/x) comes back to plain x. Under the flag a product is still
  // opened: 1/(a·b^2) yields the entries a^(-1) and b^(-2).
  if (IsType(f, '/') && IsOne(ChildAt(f, 0))) {
    AddCommonEntries(ChildAt(f, 1), !reciprocal, entries);
    return;
  }
  if (!reciprocal) {
    entries.push_back(QuietCopy(f));
  } else if (IsType(f, '^')) {
    entries.push_back(
        NewPower(QuietCopy(ChildAt(f, 0)), UnwrapQuietly(NewNegation(QuietCopy(ChildAt(f, 1))))));
  } else {
    entries.push_back(NewPower(QuietCopy(f), NewMinusOne()));
  }
}

// Owns the entries of a common factor.
struct Entries {
  std::vector<ObjHandle> items;
  ~Entries() {
    for (ObjHandle e : items) DisposeObjQuietly(e);
  }
  // Hands every entry over as the factors of a new product.
  ObjHandle Product() {
    OwnedObj product(NewNary('*', static_cast<int>(items.size())));
    for (size_t i = 0; i < items.size(); ++i) {
      SetChildQuietly(product.get(), static_cast<int>(i), items[i]);
      // Clearing the slot passes ownership to the product; otherwise the destructor would free the
      // same entry again.
      items[i] = kNoObj;
    }
    return product.release();
  }
};

int32_t SignedIntExponent(ObjHandle f) {
  // Anything without an integer exponent counts as a first power, which holds the common divisor
  // in CombineCommonFactors at 1.
  if (!IsType(f, '^') || !IsSignedInt(ChildAt(f, 1))) return 1;
  return GetIntValue(ChildAt(f, 1));
}

// The common factors of a product pulled together: under one exponent where they share one,
// under one square root where all are square roots.
ObjHandle CombineCommonFactors(Entries& entries) {
  // Zero is the neutral start, as gcd(0, n) is |n|. For a^4·b^(-6) the divisor is 2 and the result
  // (a^2·b^(-3))^2. A divisor of 2 or more also proves that every entry is a power, so slot 1 can
  // be replaced without a check.
  int64_t g = 0;
  for (ObjHandle f : entries.items) g = std::gcd(g, static_cast<int64_t>(SignedIntExponent(f)));
  if (g >= 2) {
    for (ObjHandle f : entries.items) {
      SetChildQuietly(f, 1, NewInt(static_cast<int32_t>(SignedIntExponent(f) / g)));
    }
    return NewPower(entries.Product(), NewInt(static_cast<int32_t>(g)));
  }
  // Entries must not be empty here, as the first one sets the exponent to compare with;
  // FactorProduct checks that. This covers exponents the divisor cannot pull out: a^n·b^n becomes
  // (a·b)^n, and √a·√b becomes √(a·b).
  bool powers = true, roots = true;
  for (ObjHandle f : entries.items) {
    powers = powers && IsType(f, '^') && ExprEqual(ChildAt(f, 1), ChildAt(entries.items[0], 1));
    roots = roots && IsType(f, '%');
  }
  if (powers || roots) {
    // The exponent is copied now because the loop below frees the power it belongs to.
    ObjHandle exponent = powers ? QuietCopy(ChildAt(entries.items[0], 1)) : kNoObj;
    OwnedObj e(exponent);
    for (ObjHandle& f : entries.items) {
      ObjHandle base = TakeChild0(f);
      DisposeObjQuietly(f);
      f = base;
    }
    ObjHandle product = entries.Product();
    return powers ? NewPower(product, e.release()) : NewSqrt(product);
  }
  return entries.Product();
}

ObjHandle FactorProduct(ObjHandle p) {
  // The product is wrapped as the only term of a sum, the form CommonFactors works on; what stays
  // in the sum afterwards is the rest.
  OwnedObj sum(NewNary('+', 1));
  SetChildQuietly(sum.get(), 0, p);
  OwnedObj common(CommonFactors(sum.get()));
  OwnedObj rest(UnwrapQuietly(sum.release()));
  if (IsOne(rest.get())) rest.reset(kNoObj);
  Entries entries;
  if (common.get()) AddCommonEntries(common.get(), false, entries.items);
  // With no common factor the rest itself is the result, or 1 if the rest was 1. Releasing it
  // leaves rest null, so the next line does not multiply it in a second time.
  OwnedObj result(entries.items.empty() ? (rest.get() ? rest.release() : NewOne())
                                        : CombineCommonFactors(entries));
  if (rest.get()) result.reset(NewProduct(result.release(), rest.release()));
  return AutoSimplify(UnwrapQuietly(result.release()));
}

ObjHandle FactorSum(ObjHandle s) {
  SavedPolyVar savedVar;
  OwnedObj sum(s);
  bool found = FindPolyVar(s);
  // The common factors must come out before the sum is handed on. If no polynomial variable was
  // found, pulling them out is all that happens.
  OwnedObj common(CommonFactors(s));
  OwnedObj body(found ? FactorPolynomial(sum.release()) : UnwrapQuietly(sum.release()));
  ObjHandle result = common.get() ? NewProduct(common.release(), body.release()) : body.release();
  return AutoSimplify(UnwrapQuietly(result));
}

ObjHandle FactorNegation(ObjHandle e) {
  OwnedObj negation(e);
  OwnedObj f(FactorStep(TakeChild0(e)));
  if (IsType(f.get(), '*')) {
    // The sign joins the existing product as its first factor, which avoids a product nested in a
    // product.
    InsertChild(f.get(), 0, NewMinusOne());
    return f.release();
  }
  return NewProduct(NewMinusOne(), f.release());
}

// Factors the base of a root or power, a product base factor by factor.
ObjHandle FactoredBase(ObjHandle base) {
  // FactorStep on a whole product gathers common factors but does not call FactorSum on a sum
  // inside it, hence the separate call for each factor.
  if (IsType(base, '*') && ChildCount(base) >= 2) {
    for (int i = 0; i < ChildCount(base); ++i)
      SetChildQuietly(base, i, FactorStep(TakeChild(base, i)));
    return base;
  }
  return FactorStep(base);
}

// The value of q - x, calculated; null when it has none.
ObjHandle RootValue(ObjHandle q) {
  // For a factor x - r the difference is -r, which is real exactly when r is, so the sign does no
  // harm. A failed calculation gives null, which HasNonRealRoot takes as no non-real root.
  OwnedObj difference(SimpObj(NewDifference(QuietCopy(q), QuietCopy(PolyVar()))));
  ObjHandle value = kNoObj;
  if (!TryNumeric([&] { value = CalculateObj(QuietCopy(difference.get())); })) return kNoObj;
  return value;
}

bool IsImaginaryTerm(ObjHandle t) {
  t = WithoutNegation(t);
  // The unit is recognised alone or as the second factor, as in 3·i.
  return IsImaginaryUnit(t) ||
         (IsType(t, '*') && ChildCount(t) >= 2 && IsImaginaryUnit(WithoutNegation(ChildAt(t, 1))));
}

bool HasNonRealRoot(ObjHandle q) {
  if (!IsPolyInVar(q)) return false;
  OwnedObj value(RootValue(q));
  return value.get() && IsNonRealRootValue(value.get());
}

}  // namespace

bool IsNonRealRootValue(ObjHandle value) {
  value = WithoutNegation(value);
  if (IsImaginaryTerm(value)) return true;
  // A complex value must be a sum of exactly two terms with the imaginary one last, as in 1 + 2·i;
  // a minus sign around the whole was removed above.
  return IsType(value, '+') && ChildCount(value) == 2 && IsImaginaryTerm(ChildAt(value, 1));
}

ObjHandle FactorStep(ObjHandle e) {
  switch (TypeOf(e)) {
    case '*':
    case '/':
      return Simp3(FactorProduct(e));
    case '+':
      return Simp3(FactorSum(e));
    case '-':
      return Simp3(FactorNegation(e));
    case 'i':
      return FactorInteger(e);
    case 'n':
      // Number text is factored only if it converts to an integer.
      if (ConvertNumberText(e) == 'i') return FactorInteger(e);
      return e;
    case 'r':
      return FactorReal(e);
    default:
      return e;
  }
}

ObjHandle FactorNiceStep(ObjHandle e) {
  SavedPolyVar savedVar;
  OwnedObj original(e);
  FindPolyVar(e);
  OwnedObj f(FactorStep(QuietCopy(e)));
  if (!IsType(f.get(), '*')) return f.release();
  int n = ChildCount(f.get());
  // Slot 0 of q is reserved for the constant part, and factor i goes to slot i + 1. Both products
  // start filled with ones, so a factor placed in one leaves a harmless 1 in the other.
  OwnedObj constant(NewNary('*', n)), q(NewNary('*', n + 1));
  for (int i = 0; i <= n; ++i) {
    if (i < n) SetChildQuietly(constant.get(), i, NewOne());
    SetChildQuietly(q.get(), i, NewOne());
  }
  for (int i = 0; i < n; ++i) {
    ObjHandle r = ChildAt(f.get(), i);
    // Only the last term of a sum is checked for a denominator. For x - 1/2 it is 1/2, so d is 2:
    // the constant part gets 1/2 and q gets 2·(x - 1/2) expanded, that is 2·x - 1.
    ObjHandle last = IsType(r, '+') ? ChildAt(r, ChildCount(r) - 1) : r;
    last = WithoutNegation(last);
    if (ChildCount(r) == 0) {
      SetChildQuietly(constant.get(), i, QuietCopy(r));
    } else if (IsPolyInVar(r) && IsType(last, '/')) {
      ObjHandle d = ChildAt(last, 1);
      SetChildQuietly(constant.get(), i, NewReciprocal(QuietCopy(d)));
      SetChildQuietly(q.get(), i + 1, ExpandStep(NewProduct(QuietCopy(d), QuietCopy(r))));
    } else if (IsPolyInVar(r)) {
      SetChildQuietly(q.get(), i + 1, SimpObj(ExpandStep(QuietCopy(r))));
    } else {
      SetChildQuietly(constant.get(), i, SimpObj(ExpandStep(QuietCopy(r))));
    }
  }
  SetChildQuietly(q.get(), 0, constant.release());
  return SimpObj(q.release());
}

ObjHandle FactorRootBaseStep(ObjHandle e) {
  switch (TypeOf(e)) {
    case '*':
      for (int i = 0; i < ChildCount(e); ++i) {
        ObjHandle f = ChildAt(e, i);
        // Inside a product only roots are entered; a power among the factors stays as it is,
        // although a power on its own is handled below.
        if (IsType(f, '$') || IsType(f, '%'))
          SetChildQuietly(e, i, FactorRootBaseStep(TakeChild(e, i)));
      }
      return e;
    case '$':
    case '%':
    case '^':
      SetChildQuietly(e, 0, FactoredBase(TakeChild0(e)));
      return e;
    default:
      return e;
  }
}

ObjHandle FactorOverRealsStep(ObjHandle e) {
  SavedPolyVar savedVar;
  OwnedObj original(e);
  FindPolyVar(e);
  OwnedObj f(SimpObj(FactorStep(QuietCopy(e))));
  ObjHandle p = f.get();
  if (IsType(p, '*') && ChildCount(p) >= 2) {
    for (int i = 0; i + 1 < ChildCount(p); ++i) {
      // Relies on the two conjugate factors standing side by side, since only the first is tested.
      // (x - i)·(x + i) becomes x^2 + 1 in slot i and 1 in the next, which the extra step then
      // skips.
      if (!HasNonRealRoot(ChildAt(p, i))) continue;
      OwnedObj pair(NewProduct(QuietCopy(ChildAt(p, i)), QuietCopy(ChildAt(p, i + 1))));
      pair.reset(SimpObj(ExpandStep(SimpObj(SimpObj(ExpandStep(pair.release()))))));
      SetChildQuietly(p, i, pair.release());
      SetChildQuietly(p, i + 1, NewOne());
      ++i;
    }
    // Simplifying removes the ones left by the pairs. It also takes over the product p refers to,
    // so p must not be used after this.
    f.reset(AutoSimplify(f.release()));
  }
  return SimpObj(SimpObj(f.release()));
}

}  // namespace zv
