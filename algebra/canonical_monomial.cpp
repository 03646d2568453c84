#include "algebra/canonical_monomial.h"

#include <algorithm>

#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/rules.h"
#include "algebra/simp.h"
#include "core/child_ops.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "core/rationals.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

bool gShortcutOn = true;

// A name of a constant or a scalar whose simplification keeps it and that a product collects
// as a factor: no infinity (a number), imaginary unit (its own rules) or differential (an
// operator).
struct SimpleName {
  int commuteClass = 0;  // 0 when e is no such name
  bool builtin = false;  // pi or e
};

SimpleName SimpleNameOf(ObjHandle e) {
  if (!IsType(e, 'v')) return {};
  int id = GetBuiltinId(e);
  if (id != 0 && id != kBuiltinPi && id != kBuiltinE) return {};
  int c = Commute(e);
  if (c != kClassConstant && c != kClassScalar) return {};
  return {c, id != 0};
}

// A whole exponent of 2 or more: 1 and 0 are simplified away, a negative one goes to a
// denominator.
bool IsPlainExponent(ObjHandle e) { return IsType(e, 'i') && IntPayload(e) >= 2; }

// base^exponent for a scalar name and a plain exponent that the base's declared order (powers
// at or above it vanish) leaves alone. A constant's power is evaluated and may change form.
bool IsNamePower(ObjHandle e, SimpleName base) {
  ObjHandle exponent = ChildAt(e, 1);
  if (base.commuteClass != kClassScalar || !IsPlainExponent(exponent)) return false;
  int order = base.builtin ? -1 : GetNameOrder(ChildAt(e, 0));
  return order < 0 || IntPayload(exponent) < order;
}

bool IsTwoChildPower(ObjHandle e) { return IsType(e, '^') && ChildCount(e) == 2; }

bool IsCanonicalPower(ObjHandle e) {
  return IsTwoChildPower(e) && IsNamePower(e, SimpleNameOf(ChildAt(e, 0)));
}

// The base of a factor of a canonical product and its class, or null when the factor is none.
ObjHandle FactorBase(ObjHandle factor, int& commuteClass) {
  bool power = IsTwoChildPower(factor);
  ObjHandle base = power ? ChildAt(factor, 0) : factor;
  SimpleName name = SimpleNameOf(base);
  commuteClass = name.commuteClass;
  if (commuteClass == 0 || (power && !IsNamePower(factor, name))) return kNoObj;
  return base;
}

// p/q with whole p >= 1 and q >= 1 not in lowest terms or over 1, as people type coefficients
// (4/6, 3/1).
bool IsReducibleFraction(ObjHandle e) {
  if (!IsType(e, '/') || ChildCount(e) != 2) return false;
  ObjHandle num = ChildAt(e, 0), den = ChildAt(e, 1);
  if (!IsType(num, 'i') || !IsType(den, 'i')) return false;
  int32_t p = IntPayload(num), q = IntPayload(den);
  return p >= 1 && q >= 1 && (q == 1 || Gcd(p, q) != 1);
}

// With `reducible`, the product may also start with a fraction not in lowest terms, as long as
// one factor would not be left alone once the fraction is 1.
bool IsCanonicalProduct(ObjHandle e, bool reducible = false) {
  if (!IsType(e, '*')) return false;
  int n = ChildCount(e);
  if (n < 2) return false;  // a single factor stands alone
  ObjHandle leading = ChildAt(e, 0);
  int first = IsType(leading, 'i') || IsType(leading, '/') ? 1 : 0;
  if (first == 1 && !IsCanonicalCoefficient(leading)) {
    if (!reducible || !IsReducibleFraction(leading)) return false;
    if (n == 2 && IntPayload(ChildAt(leading, 0)) == IntPayload(ChildAt(leading, 1))) return false;
  }
  ObjHandle previous = kNoObj;
  int previousClass = 0;
  for (int i = first; i < n; ++i) {
    int c;
    ObjHandle base = FactorBase(ChildAt(e, i), c);
    if (!base) return false;
    // Strictly before: names order by class and text, a total order, so the sort keeps them
    // where they are and no two merge.
    if (previous && NameFactorOrder(previous, previousClass, base, c) != kOrderFirst) return false;
    previous = base;
    previousClass = c;
  }
  return true;
}

// The header a record built anew has (as NewObj leaves it); its place in its parent stays.
void AsNewRecord(ObjHandle e) {
  ObjHeader& h = Hdr(e);
  ObjHeader fresh{};
  fresh.type = h.type;
  fresh.childCount = h.childCount;
  fresh.parent = h.parent;
  fresh.indexInParent = h.parent ? h.indexInParent : -1;
  fresh.background = kDefaultBackground;
  h = fresh;
}

// A record the full path passes through SimpOne and keeps.
void AsSimplified(ObjHandle e) { Hdr(e).flags |= kObjCollapseCheck; }

}  // namespace

bool IsCanonicalCoefficient(ObjHandle e) {
  if (IsType(e, 'i')) return IntPayload(e) >= 2;  // 0 absorbs, 1 goes
  if (!IsType(e, '/') || ChildCount(e) != 2) return false;
  ObjHandle num = ChildAt(e, 0), den = ChildAt(e, 1);
  if (!IsType(num, 'i') || !IsType(den, 'i')) return false;
  int32_t p = IntPayload(num), q = IntPayload(den);
  return p >= 1 && q >= 2 && Gcd(p, q) == 1;
}

ObjHandle KeepCanonicalProduct(ObjHandle e) {
  if (!gShortcutOn || !IsCanonicalProduct(e, true) || HasUserRules(kComputationSimplify))
    return kNoObj;
  OwnedObj owner(e);
  ObjHandle leading = ChildAt(e, 0);
  if (IsType(leading, '/') && !IsCanonicalCoefficient(leading)) {
    // The fraction in lowest terms: p/q, a whole number, or nothing for 1.
    int32_t& p = IntPayload(ChildAt(leading, 0));
    int32_t& q = IntPayload(ChildAt(leading, 1));
    auto g = static_cast<int32_t>(Gcd(p, q));
    p /= g;
    q /= g;
    if (q == 1) {
      ObjHandle whole = p == 1 ? kNoObj : NewInt(p);
      DisposeObjQuietly(RemoveChild(e, 0));
      if (whole) InsertChild(e, 0, whole);
    }
  }
  // The full path builds the product, its coefficient and the powers anew from the names.
  AsNewRecord(e);
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle factor = ChildAt(e, i);
    if (IsType(factor, 'i')) {
      AsNewRecord(factor);
    } else if (IsType(factor, '/')) {
      AsNewRecord(factor);
      AsNewRecord(ChildAt(factor, 0));
      AsNewRecord(ChildAt(factor, 1));
    } else if (IsType(factor, '^')) {
      AsNewRecord(factor);
      AsNewRecord(ChildAt(factor, 1));
      AsSimplified(ChildAt(factor, 0));
    } else {
      AsSimplified(factor);
    }
  }
  return owner.release();
}

ObjHandle KeepCanonicalPower(ObjHandle e) {
  if (!gShortcutOn || !IsCanonicalPower(e) || HasUserRules(kComputationSimplify)) return kNoObj;
  // The full path keeps the base and the exponent and builds the power anew.
  AsNewRecord(e);
  AsSimplified(ChildAt(e, 0));
  AsSimplified(ChildAt(e, 1));
  return e;
}

bool IsCanonicalMonomial(ObjHandle e) {
  return IsCanonicalProduct(e) || IsCanonicalPower(e) || SimpleNameOf(e).commuteClass != 0;
}

int CanonicalMonomialClass(ObjHandle e) {
  if (!IsType(e, '*')) return Commute(IsTwoChildPower(e) ? ChildAt(e, 0) : e);
  int c = kClassConstant;
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle factor = ChildAt(e, i);
    if (IsType(factor, 'i') || IsType(factor, '/')) continue;
    c = std::max(c, Commute(IsTwoChildPower(factor) ? ChildAt(factor, 0) : factor));
  }
  return c;
}

void SetCanonicalMonomialShortcut(bool on) { gShortcutOn = on; }

}  // namespace zv
