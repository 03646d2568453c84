#include "algebra/term_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "algebra/canonical_monomial.h"
#include "algebra/commute.h"
#include "algebra/recursion_guard.h"
#include "algebra/simp_entry.h"
#include "core/batch_dispose.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

bool IsListOp(const TermList& list, ObjHandle e) { return TypeOf(e) == list.op; }
char InverseOf(const TermList& list) { return list.IsSum() ? '-' : '/'; }
char PowerOf(const TermList& list) { return list.IsSum() ? '*' : '^'; }

// An exact result is kept only when it fits with room to negate it.
bool Representable(const Rational& r) { return r.num != kInt32Min && r.den != kInt32Min; }

bool CheckedProduct3(int32_t a, int32_t b, int32_t c, int32_t& out) {
  int32_t ab;
  return CheckedMul(a, b, ab) && CheckedMul(ab, c, out) && out != kInt32Min;
}

// Adds num/den to the constant of a sum list, going inexact when it no longer fits.
void AddToSumConstant(TermList& list, int32_t num, int32_t den) {
  if (list.exact) {
    Rational sum;
    if (AddRationals(list.coefficient.num, list.coefficient.den, num, den, sum) &&
        Representable(sum)) {
      list.coefficient = sum;
      return;
    }
    list.MakeInexact();
  }
  list.real += static_cast<double>(num) / den;
}

// Multiplies (m > 0) or divides (m <= 0) the exact coefficient of a product list by v.
bool ScaleProductCoefficient(TermList& list, int32_t v, int32_t m) {
  Rational r = list.coefficient;
  int32_t& side = m > 0 ? r.num : r.den;
  if (!CheckedMul(side, v, side) || !NormalizeRational(r) || !Representable(r)) return false;
  list.coefficient = r;
  return true;
}

// base^count (count >= 0) when it fits 32 bits; at most 31 multiplications whatever the count.
bool ExactIntPower(int32_t base, int64_t count, int32_t& out) {
  if (count == 0 || base == 1) {
    out = 1;
    return true;
  }
  if (base == 0 || base == -1) {
    out = base == -1 && count % 2 == 0 ? 1 : base;
    return true;
  }
  int32_t power = 1;
  for (int64_t i = 0; i < count; ++i)
    if (!CheckedMul(power, base, power)) return false;
  out = power;
  return true;
}

// Folds base^count into the constant with multiplier m (a product list's coefficient): exactly
// when the power and the new coefficient fit, else as a real.
void FoldIntPower(TermList& list, int32_t base, int64_t count, int32_t m) {
  if (list.exact) {
    int32_t power;
    if (ExactIntPower(base, count, power) && ScaleProductCoefficient(list, power, m)) return;
    list.MakeInexact();
  }
  double factor = std::pow(static_cast<double>(base), static_cast<double>(count));
  list.real = m > 0 ? list.real * factor : list.real / factor;
}

bool IsConstantRecord(ObjHandle e) {
  ObjHandle v = WithoutNegation(e);
  return IsType(e, 'i') || IsType(v, 'r') || IsInfinityName(v);
}

bool IsIntQuotient(ObjHandle e) {
  return IsType(e, '/') && IsType(ChildAt(e, 0), 'i') && IsType(ChildAt(e, 1), 'i');
}

// The leading factor of a product term is removed; one factor left stands alone.
ObjHandle WithoutLeadingFactor(ObjHandle product) {
  OwnedObj owner(product);
  DeleteChildRange(product, 0, 1);
  return UnwrapTrivial(owner.release());
}

// Terms a sum keeps in the product they came in (TermEntry::shell): names, powers, roots and
// calls, which the rebuild of c*term would put back as they are.
bool IsShellTerm(ObjHandle term) {
  switch (TypeOf(term)) {
    case 'v':
    case '^':
    case '%':
    case '$':
    case ';':
      return true;
    default:
      return false;
  }
}

// A record taken over for a result looks as a new one would: no layout, flags or colours.
void ClearPresentation(ObjHandle record) {
  ObjHeader& header = Hdr(record);
  header.outlineLevel = 0;
  header.flags = 0;
  header.sizeLevel = 0;
  header.box = Zone{};
  ResetObjColours(record);
}

// The same for a coefficient kept aside: an integer, or a fraction and its two integers.
void ClearCoefficientPresentation(ObjHandle c) {
  ClearPresentation(c);
  if (!IsType(c, '/')) return;
  ClearPresentation(ChildAt(c, 0));
  ClearPresentation(ChildAt(c, 1));
}

void CollectStructure(TermList& list, ObjHandle e, int32_t m, bool simplified);

// An expression already simplified: numbers go to the constant, the rest become entries.
// Like every collecting step, it consumes e also when it fails.
void CollectSimplified(TermList& list, ObjHandle e, int32_t m) {
  OwnedObj owner(e);
  if (IsListOp(list, e) || TypeOf(e) == InverseOf(list)) {
    CollectStructure(list, owner.release(), m, true);
    return;
  }
  if (!list.IsSum() && TypeOf(e) == '-') {
    // -u in a product: the sign joins the coefficient.
    OwnedObj u(TakeChild0(e));
    owner.reset();
    AppConstant(list, NewMinusOne(), m);
    CollectSimplified(list, u.release(), m);
    return;
  }
  if (IsConstantRecord(e)) {
    AppConstant(list, owner.release(), m);
    return;
  }
  if (list.IsSum() && IsIntQuotient(e)) {
    int32_t num = IntPayload(ChildAt(e, 0)), den = IntPayload(ChildAt(e, 1));
    if (den != 0 && num != kInt32Min) {
      owner.reset();
      AddToSumConstant(list, m < 0 ? -num : num, den);
      return;
    }
  }
  CollectPowerTerm(list, owner.release(), m);
}

// A node of the list's operator or its inverse is taken apart; anything else is simplified
// (unless it already is) and collected.
void CollectStructure(TermList& list, ObjHandle e, int32_t m, bool simplified) {
  OwnedObj owner(e);
  RecursionGuard guard;
  if (IsListOp(list, e)) {
    int n = ChildCount(e);
    for (int i = 0; i < n; ++i) {
      if (!list.IsSum() && Commute(ChildAt(e, i)) > kClassMatrix) {
        // Operators act on what follows them: the rest of the product stays one unit.
        DeleteChildRange(e, 0, i);
        ObjHandle rest = simplified ? UnwrapTrivial(owner.release()) : SimpOne(owner.release());
        CollectPowerTerm(list, rest, m);
        return;
      }
      CollectStructure(list, TakeChild(e, i), m, simplified);
    }
    owner.reset();
    return;
  }
  if (TypeOf(e) == InverseOf(list)) {
    if (list.IsSum()) {
      CollectStructure(list, TakeChild0(e), -m, simplified);
      KeepSpareNegation(list, owner.release());
      return;
    }
    OwnedObj numerator(TakeChild0(e));
    CollectStructure(list, TakeChild1(e), -m, simplified);
    CollectStructure(list, numerator.release(), m, simplified);
    owner.reset();
    return;
  }
  if (simplified) {
    CollectSimplified(list, owner.release(), m);
    return;
  }
  SimplifiedExpr pass = SimpOneKnowingFinal(owner.release());
  // A product the pass kept as Simplify writes it is a monomial, and so is what is left of it
  // once the sum takes its coefficient off.
  if (list.IsSum() && pass.knownFinal && TypeOf(pass.result) == '*')
    CollectPowerTerm(list, pass.result, m, TermShape::kMonomial);
  else
    CollectSimplified(list, pass.result, m);
}

}  // namespace

TermList::TermList(int capacity, char listOp)
    : op(listOp), coefficient{listOp == '*' ? 1 : 0, 1}, keepingSumKeys(listOp == '+') {
  entries.reserve(static_cast<size_t>(capacity));
  if (keepingSumKeys) sumKeys.reserve(static_cast<size_t>(capacity));
}

TermList::~TermList() {
  // The terms merged away are most of a long sum with like terms: freed in one batch, in the
  // order they were made, not one by one in the order the sort left them.
  std::vector<ObjHandle> owned;
  try {
    owned.reserve(spareNegations.size() + 2 * entries.size());
  } catch (const std::bad_alloc&) {
    for (TermEntry& entry : entries) DisposeEntry(entry);
    for (ObjHandle negation : spareNegations) DisposeObjQuietly(negation);
    for (ObjHandle record : spareRecords) DisposeObjQuietly(record);
    return;
  }
  owned.assign(spareNegations.begin(), spareNegations.end());
  for (const TermEntry& entry : entries) {
    if (entry.term) owned.push_back(entry.term);
    if (entry.shell) owned.push_back(entry.shell);
  }
  DisposeObjsQuietly(owned);
  // The records the terms gave up, kept in the order of the terms: reversed, they most often stand
  // as a batch free wants them (the highest handle first), with no sorting.
  std::reverse(spareRecords.begin(), spareRecords.end());
  DisposeObjsQuietly(spareRecords);
}

double TermList::ConstantValue() const {
  if (!exact) return real;
  if (coefficient.den == 0)
    return coefficient.num == 0 ? std::nan("") : coefficient.num * HUGE_VAL;
  return static_cast<double>(coefficient.num) / coefficient.den;
}

void TermList::MakeInexact() {
  if (!exact) return;
  real = ConstantValue();
  exact = false;
}

int CountTermLeaves(ObjHandle expr, char op, char inverse) {
  ObjType type = TypeOf(expr);
  if (type != op && type != inverse && type != '-') return 1;
  // Only the nodes taken apart nest: a leaf is counted without a guard of its own.
  RecursionGuard guard;
  int count = 0;
  for (int i = 0; i < ChildCount(expr); ++i)
    count += CountTermLeaves(ChildAt(expr, i), op, inverse);
  return count;
}

TermListPtr BuildTermList(ObjHandle expr, char op, char inverse, char) {
  OwnedObj owner(expr);
  auto list = std::make_unique<TermList>(2 * CountTermLeaves(expr, op, inverse) + 16, op);
  if (TypeOf(expr) == '*' && op == '*') {
    int n = ChildCount(expr);
    for (int i = 0; i < n; ++i) CollectTerm(*list, TakeChild(expr, i), 1);
    owner.reset();
  } else {
    CollectTerm(*list, owner.release(), 1);
  }
  return list;
}

void CollectTerm(TermList& list, ObjHandle e, int32_t m) { CollectStructure(list, e, m, false); }

void CollectPowerTerm(TermList& list, ObjHandle e, int32_t m, TermShape shape) {
  OwnedObj owner(e);
  if (TypeOf(e) == PowerOf(list) && ChildCount(e) >= 1) {
    ObjHandle p = list.IsSum() ? ChildAt(e, 0) : ChildAt(e, 1);
    int32_t s = IsType(p, '-') ? -1 : 1;
    p = WithoutNegation(p);
    int32_t f = 0, den = 0;
    if (IsType(p, 'i') && CheckedProduct3(m, s, IntPayload(p), f)) {
      den = 1;
    } else if (IsIntQuotient(p)) {
      int32_t n = IntPayload(ChildAt(p, 0)), d = IntPayload(ChildAt(p, 1));
      if (n < kTermFractionLimit && d > 0 && d < kTermFractionLimit && CheckedProduct3(m, s, n, f))
        den = d;
    }
    if (den != 0) {
      if (list.IsSum()) {
        // A leading integer, or a leading fraction p/q, is kept to write the coefficient into
        // again (see TermEntry::shell).
        ObjHandle lead = ChildAt(e, 0);
        bool keptLead = den == 1 ? IsType(lead, 'i') : IsIntQuotient(lead);
        if (ChildCount(e) == 2 && keptLead && IsShellTerm(ChildAt(e, 1))) {
          // c*term: the product stays whole apart from its term.
          ClearPresentation(e);
          ClearCoefficientPresentation(lead);
          AppTermRaw(list, f, den, TakeChild(e, 1), shape);
          list.entries.back().shell = owner.release();
          list.entries.back().shellCoefficient = den == 1 ? IntPayload(lead) : 0;
          return;
        }
        if (ChildCount(e) > 2 && keptLead) {
          // c*f1*...*fn: c waits aside to stand before the factors again.
          OwnedObj c(RemoveChild(e, 0));
          ClearCoefficientPresentation(c.get());
          AppTermRaw(list, f, den, owner.release(), shape);
          list.entries.back().shell = c.release();
          return;
        }
        if (ChildCount(e) > 1) {
          AppTermRaw(list, f, den, WithoutLeadingFactor(owner.release()), shape);
          return;
        }
      } else {
        OwnedObj base(TakeChild0(e));
        owner.reset();
        if (IsType(base.get(), 'i') && f < 0) {
          // The whole powers go to the coefficient; 0 < f <= den stays (64 bits: -f / den + 1
          // passes the 32-bit range when den is 1).
          int64_t k = -int64_t{f} / den + 1;
          FoldIntPower(list, IntPayload(base.get()), k, -1);
          f = static_cast<int32_t>(f + k * den);
        }
        AppTermRaw(list, f, den, base.release());
        return;
      }
    }
  }
  if (!list.IsSum()) {
    if (IsType(e, '%') && IsType(ChildAt(e, 0), 'i')) {
      ObjHandle radicand = ChildAt(e, 0);
      int32_t v = IntPayload(radicand);
      if (m < 0) {
        // 1/sqrt(v) = sqrt(v)/v
        AppTermRaw(list, 1, 2, DupObj(radicand));
        AppConstant(list, TakeChild0(e), -1);
        return;
      }
      if (v != 0) {
        FoldIntPower(list, TakeSquareFactors(v), 1, m);
        IntPayload(radicand) = v;
        if (v == 1) return;
      }
    } else if (IsImaginaryUnit(e) && m < 0) {
      CollectSimplified(list, NewNegation(owner.release()), -m);
      return;
    }
  }
  AppTermRaw(list, m, 1, owner.release(), shape);
}

int32_t TakeSquareFactors(int32_t& v) {
  int32_t root = 1;
  if (v == 0) return root;
  for (; v % 4 == 0; v /= 4) root *= 2;
  for (; v % 9 == 0; v /= 9) root *= 3;
  return root;
}

void AppTermRaw(TermList& list, int32_t num, int32_t den, ObjHandle term, TermShape shape) {
  list.entries.push_back({num, den, term});
  if (!list.keepingSumKeys) {
    list.termsSimplified = false;
    return;
  }
  bool monomial = shape == TermShape::kMonomial;
  list.sumKeys.push_back(
      MakeSumTermKey(term, monomial ? CanonicalMonomialClass(term) : Commute(term)));
  // The sum writes the coefficient before the term: the term itself must have none.
  if (list.termsSimplified)
    list.termsSimplified = (monomial || IsCanonicalMonomial(term)) &&
                           !(IsType(term, '*') && IsCanonicalCoefficient(ChildAt(term, 0)));
}

void AppKeyedMonomial(TermList& list, int32_t num, int32_t den, ObjHandle term,
                      const SumTermKey& key) {
  list.entries.push_back({num, den, term});
  if (!list.keepingSumKeys) {
    list.termsSimplified = false;
    return;
  }
  list.sumKeys.push_back(key);
}

void TakeOffCoefficientsInPlace(TermList& list) {
  if (!std::exchange(list.coefficientsInPlace, false)) return;
  for (TermEntry& entry : list.entries) {
    if (!std::exchange(entry.coefficientInPlace, false)) continue;
    entry.shell = RemoveChild(entry.term, 0);
  }
}

void KeepSpareNegation(TermList& list, ObjHandle negation) {
  OwnedObj owner(negation);
  ClearPresentation(negation);
  list.spareNegations.push_back(negation);
  owner.release();
}

void DisposeEntry(TermEntry& entry) {
  DisposeObjQuietly(std::exchange(entry.term, kNoObj));
  DisposeObjQuietly(std::exchange(entry.shell, kNoObj));
}

void AppConstant(TermList& list, ObjHandle c, int32_t m) {
  OwnedObj owner(c);
  if (!IsConstantRecord(c) && !(IsType(c, '-') && IsType(ChildAt(c, 0), 'i'))) {
    AppTermRaw(list, m, 1, owner.release());
    return;
  }
  if (IsType(c, 'i') && list.exact) {
    int32_t v = IntPayload(c);
    bool done;
    if (list.IsSum()) {
      Rational sum;
      int32_t mv;
      done = CheckedMul(m, v, mv) && AddRationals(list.coefficient.num, list.coefficient.den, mv,
                                                  1, sum) &&
             Representable(sum);
      if (done) list.coefficient = sum;
    } else {
      done = ScaleProductCoefficient(list, v, m);
    }
    if (done) return;
  }
  if (IsType(c, '-') && IsType(ChildAt(c, 0), 'i') && list.exact && !list.IsSum()) {
    // -v in a product: the sign and the magnitude separately.
    ObjHandle v = TakeChild0(c);
    owner.reset();
    ScaleProductCoefficient(list, -1, 1);
    AppConstant(list, v, m);
    return;
  }
  list.MakeInexact();
  double value = GetRealValue(c);
  owner.reset();
  if (list.IsSum()) list.real += m * value;
  else if (m > 0) list.real *= value;
  else list.real /= value;
}

}  // namespace zv
