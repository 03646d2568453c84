/*
 * Works on exponents rather than on text: each term is flattened into pairs of base and exponent,
 * the lists of all terms are merged by keeping the lowest exponent of each base, and the terms are
 * divided in place by the outcome. CollectObj tries a user rule first and otherwise picks a
 * handler by the object's type; a handler consumes its argument and returns the replacement. Sums
 * then also look for equal factors at the two ends of their terms, where the order of a product is
 * kept. Products take the same road as a sum of one term, so nothing is merged away and their
 * whole factor list comes back.
 */
#include "algebra/collect.h"

#include <algorithm>
#include <vector>

#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/node_copies.h"
#include "algebra/poly_entry.h"
#include "algebra/rules.h"
#include "algebra/simp.h"
#include "algebra/term_list.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "core/rationals.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

// The largest whole exponent, signs aside, that is written out: x^19 becomes nineteen factors,
// x^20 stays a power.
constexpr int kMaxCollectPower = 19;
// How many factors CommonEndFactors takes at most from each end.
constexpr int kMaxEndFactors = 5;

// The base still belongs to the term it was found in, so a list is good only until that term is
// changed; FactorProduct copies the bases before CommonFactors starts dividing.
struct Factor {
  ObjHandle base;  // borrowed from the term
  Rational exponent;
};
using FactorList = std::vector<Factor>;

Rational Scaled(Rational r, int32_t num, int32_t den) {
  Rational out{0, 1};
  if (!CheckedMul(r.num, num, out.num) || !CheckedMul(r.den, den, out.den)) return r;
  NormalizeRational(out);
  return out;
}

// Compared as doubles, so there are no cross products that could overflow.
bool Less(Rational a, Rational b) {
  return static_cast<double>(a.num) / a.den < static_cast<double>(b.num) / b.den;
}

// A base met twice in a term gets two entries; they are not added up. Factors beyond the limit are
// left out, which keeps the value intact: what is not listed is not divided out and stays in the
// term.
void Record(FactorList& list, ObjHandle base, Rational exponent) {
  if (list.size() < static_cast<size_t>(kMaxCommonFactors)) list.push_back({base, exponent});
}

// An exponent n, -n, p/q or -p/q of integers.
bool RationalExponent(ObjHandle e, Rational& r) {
  // The sign is read only around the whole exponent: -(1/2) is accepted, a fraction whose
  // numerator is itself a negation is not.
  bool negative = TypeOf(e) == '-';
  if (negative) e = ChildAt(e, 0);
  if (TypeOf(e) == 'i')
    r = {IntPayload(e), 1};
  else if (TypeOf(e) == '/' && TypeOf(ChildAt(e, 0)) == 'i' && TypeOf(ChildAt(e, 1)) == 'i')
    r = {IntPayload(ChildAt(e, 0)), IntPayload(ChildAt(e, 1))};
  else
    return false;
  // Refused before normalizing; the caller then records the whole power as one base.
  if (r.den == 0) return false;
  if (negative) r.num = -r.num;
  return NormalizeRational(r);
}

// Walks down to the bases, carrying the exponent that applies at that depth. For x^(3/2)/y
// starting at 1, the denominator comes first and records y with -1, then x is recorded with 3/2.
void AddTermFactors(FactorList& list, ObjHandle t, Rational exponent) {
  switch (TypeOf(t)) {
    case '%':
      AddTermFactors(list, ChildAt(t, 0), Scaled(exponent, 1, 2));
      return;
    case '(':
      AddTermFactors(list, ChildAt(t, 0), exponent);
      return;
    case '*':
      for (int i = 0; i < ChildCount(t); ++i) {
        // Stops at the first factor above scalar class, so scalars standing behind it are not
        // collected and stay where they are.
        if (Commute(ChildAt(t, i)) > kClassScalar) return;
        AddTermFactors(list, ChildAt(t, i), exponent);
      }
      return;
    case '-':
      // The sign is dropped from the list only: -x and x share the base x, and the term keeps its
      // sign when it is divided.
      AddTermFactors(list, ChildAt(t, 0), exponent);
      return;
    case '/':
      AddTermFactors(list, ChildAt(t, 1), Scaled(exponent, -1, 1));
      AddTermFactors(list, ChildAt(t, 0), exponent);
      return;
    case '^': {
      Rational r;
      if (RationalExponent(ChildAt(t, 1), r)) {
        AddTermFactors(list, ChildAt(t, 0), Scaled(exponent, r.num, r.den));
        return;
      }
      // A power with any other exponent, such as x^n, falls through and is recorded whole as a
      // base of its own.
      break;
    }
    default:
      break;
  }
  if (Commute(t) <= kClassScalar) Record(list, t, exponent);
}

// Integers split into their prime factors (as products of powers), everywhere a factor can be.
ObjHandle PrimeFactorNumbers(ObjHandle e) {
  // Consumes e and returns what takes its place. 12 becomes the product of 2^2 and 3, 4 becomes a
  // product holding just 2^2, and 7 comes back as the same object.
  ObjType t = TypeOf(e);
  if (t == 'i') {
    int32_t v = IntPayload(e);
    if (v < 4) return e;
    std::vector<ObjHandle> factors;
    // The square is taken in 64 bits because 46341 squared no longer fits in 32. As v shrinks with
    // each prime found, the loop ends early, and whatever is left above 1 is itself prime.
    for (int32_t p = 2; static_cast<int64_t>(p) * p <= v; ++p) {
      int k = 0;
      while (v % p == 0) {
        v /= p;
        ++k;
      }
      if (k > 0) factors.push_back(k == 1 ? NewInt(p) : NewPower(NewInt(p), NewInt(k)));
    }
    if (v > 1) factors.push_back(NewInt(v));
    if (factors.size() == 1 && TypeOf(factors[0]) == 'i') {
      DisposeObjQuietly(factors[0]);
      return e;
    }
    DisposeObjQuietly(e);
    ObjHandle product = NewNary('*', static_cast<int>(factors.size()));
    for (size_t i = 0; i < factors.size(); ++i) SetChild(product, static_cast<int>(i), factors[i]);
    return product;
  }
  if (t == '+' || t == '-' || t == '*' || t == '/' || t == 'm') {
    for (int i = 0; i < ChildCount(e); ++i) SetChild(e, i, PrimeFactorNumbers(TakeChild(e, i)));
  } else if (t == '^') {
    // Only the base is split. An exponent 6 turned into 2 times 3 would no longer be an integer
    // that RationalExponent can read.
    SetChild0(e, PrimeFactorNumbers(TakeChild0(e)));
  }
  return e;
}

// Folds one more term into the list by taking the lower exponent, a missing base counting as 0.
// With x^3 so far and the term x/y, x drops to 1 and y enters with -1, so the common factor is x/y
// and the terms become x^2*y and 1.
void MergeCommonFactors(FactorList& common, const FactorList& term) {
  std::vector<bool> seen(common.size(), false);
  for (const Factor& f : term) {
    bool found = false;
    for (size_t i = 0; i < common.size(); ++i) {
      // An entry is matched once per term, so the two entries of x*x pair off with two entries in
      // the next term instead of both hitting the first.
      if (seen[i]) continue;
      if (!ExprEqual(common[i].base, f.base) && !IsNegatedSum(common[i].base, f.base)) continue;
      if (Less(f.exponent, common[i].exponent)) common[i].exponent = f.exponent;
      seen[i] = found = true;
      break;
    }
    if (!found && common.size() < static_cast<size_t>(kMaxCommonFactors)) {
      // The earlier terms lack this base, so only a negative exponent survives. An entry of 0 is
      // kept too, since a later term may still lower it.
      common.push_back({f.base, Less(f.exponent, {0, 1}) ? f.exponent : Rational{0, 1}});
      seen.push_back(true);
    }
  }
  // This term lacks the base: a positive exponent falls to 0, a negative one is already the lower
  // and stays.
  for (size_t i = 0; i < common.size(); ++i)
    if (!seen[i] && Less({0, 1}, common[i].exponent)) common[i].exponent = {0, 1};
  // After a merge an exponent of exactly 1/2 is given up, so a plain square root is not pulled out
  // of a sum. A list from a single term never comes here and keeps its roots.
  for (Factor& f : common)
    if (f.exponent.num == 1 && f.exponent.den == 2) f.exponent = {0, 1};
}

// Records held in a list until they are linked into a tree; an interrupt frees them.
struct HeldList {
  std::vector<ObjHandle> items;
  HeldList() = default;
  HeldList(const HeldList&) = delete;
  HeldList& operator=(const HeldList&) = delete;
  ~HeldList() {
    for (ObjHandle item : items) DisposeObjQuietly(item);
  }
  // A new node of type holding the items in order; the list is left empty.
  ObjHandle Into(ObjType type) {
    // The list keeps ownership while the node is allocated and is emptied only after the items are
    // linked; otherwise its destructor would free records the node now owns.
    ObjHandle node = NewNary(type, static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) SetChild(node, static_cast<int>(i), items[i]);
    items.clear();
    return node;
  }
};

// Returns the numerator (positive) or the denominator, the latter with its exponents made
// positive, or null when there is nothing on that side. From x^(3/2), y^-1 and z^0 the numerator
// is x^(3/2), the denominator y, and z is in neither.
ObjHandle FactorProduct(const FactorList& list, bool positive) {
  HeldList parts;
  for (const Factor& f : list) {
    if (f.exponent.num == 0 || (f.exponent.num > 0) != positive) continue;
    int32_t num = f.exponent.num < 0 ? -f.exponent.num : f.exponent.num;
    parts.items.push_back(PowerFromRational(DupObj(f.base), num, f.exponent.den));
  }
  if (parts.items.empty()) return kNoObj;
  return UnwrapQuietly(parts.Into('*'));
}


// The i-th factor of a term from the front or the back; null when it has none.
ObjHandle EndFactorOfTerm(ObjHandle t, int i, bool leading, int& position) {
  // Looks through a leading minus, as ClearFactor does; the two must agree on this, since position
  // counts inside the negated product.
  if (TypeOf(t) == '-') t = ChildAt(t, 0);
  if (TypeOf(t) != '*') {
    position = -1;
    return i == 0 ? t : kNoObj;
  }
  int n = ChildCount(t);
  if (i >= n) return kNoObj;
  position = leading ? i : n - i - 1;
  // From the back, a factor counts only if everything before it is of matrix class or lower.
  if (!leading) {
    for (int k = 0; k < position; ++k)
      if (Commute(ChildAt(t, k)) > kClassMatrix) return kNoObj;
  }
  return ChildAt(t, position);
}

// Replaces the factor at position of a term (the term itself for -1) by 1.
void ClearFactor(ObjHandle sum, int termIndex, int position) {
  // Puts a 1 in the slot instead of deleting it, so the other factors keep their positions and the
  // caller's next index i still points to the next one.
  ObjHandle t = ChildAt(sum, termIndex);
  if (TypeOf(t) == '-') {
    if (position < 0)
      SetChild0(t, NewOne());
    else
      SetChild(ChildAt(t, 0), position, NewOne());
  } else if (position < 0) {
    SetChild(sum, termIndex, NewOne());
  } else {
    SetChild(t, position, NewOne());
  }
}

// Pulls the factors every term starts (and ends) with out of the terms; returns them as
// (leading, trailing) products, either null.
void CommonEndFactors(ObjHandle e, OwnedObj& leadingOut, OwnedObj& trailingOut) {
  // The first pass works from the front, the second from the back, on terms the first has already
  // changed. A factor is cleared only after it has been found in every term, and a pass ends at
  // the first mismatch, so nothing is pulled past a factor that stays. The sum must have at least
  // one term.
  for (int pass = 0; pass < 2; ++pass) {
    bool leading = pass == 0;
    HeldList taken;
    for (int i = 0; i < kMaxEndFactors; ++i) {
      int position = 0;
      ObjHandle f = EndFactorOfTerm(ChildAt(e, 0), i, leading, position);
      if (!f) break;
      std::vector<int> positions{position};
      bool all = true;
      for (int k = 1; k < ChildCount(e) && all; ++k) {
        int p = 0;
        ObjHandle g = EndFactorOfTerm(ChildAt(e, k), i, leading, p);
        all = g && ExprEqual(f, g);
        positions.push_back(p);
      }
      if (!all) break;
      // Copied before the clearing loop, because f still belongs to the first term, which is about
      // to lose it.
      taken.items.push_back(DupObj(f));
      for (int k = 0; k < ChildCount(e); ++k) ClearFactor(e, k, positions[static_cast<size_t>(k)]);
    }
    if (taken.items.empty()) continue;
    // Trailing factors were gathered from the outside in: for A*B*C + D*B*C the list holds C, B
    // and must become B*C.
    if (!leading) std::reverse(taken.items.begin(), taken.items.end());
    (leading ? leadingOut : trailingOut).reset(UnwrapQuietly(taken.Into('*')));
  }
}

// Takes the scalar factors out first, then the end factors, and puts the pieces together as common
// * (leading * rest * trailing), the order within the brackets being the one the terms had. A
// negation comes here too, as a sum with one term.
ObjHandle CollectSum(ObjHandle e) {
  OwnedObj owner(e);
  if (ChildCount(e) == 0) return owner.release();
  // This changes e even when it returns null: the integers in its terms are split into primes by
  // then.
  OwnedObj common(CommonFactors(e));
  if (TypeOf(e) == 'm') {
    // The entries of a matrix give up their common factor; the matrix itself stays.
    if (!common.get() || IsOne(common.get())) return owner.release();
    ObjHandle c = common.release();
    return SimpOneNoRules(NewProduct(c, owner.release()));
  }
  OwnedObj leading, trailing;
  CommonEndFactors(e, leading, trailing);
  OwnedObj rest(CollectLikePowers(owner.release()));
  int parts = (leading.get() ? 1 : 0) + 1 + (trailing.get() ? 1 : 0);
  OwnedObj middle(NewNary('*', parts));
  int k = 0;
  if (leading.get()) SetChild(middle.get(), k++, leading.release());
  SetChild(middle.get(), k++, rest.release());
  if (trailing.get()) SetChild(middle.get(), k, trailing.release());
  ObjHandle body = UnwrapQuietly(middle.release());
  if (!common.get() || IsOne(common.get())) return SimpOne(body);
  ObjHandle c = common.release();
  return SimpOneNoRules(NewProduct(c, body));
}

// As the only term, e has its factors listed without a merge, so CommonFactors returns all it
// could list, with their exponents, and leaves the rest, such as factors above scalar class, in
// the term.
ObjHandle CollectProduct(ObjHandle e) {
  OwnedObj sum(NewNary('+', 1));
  SetChild0(sum.get(), e);
  OwnedObj common(CommonFactors(sum.get()));
  ObjHandle remaining = TakeChild0(sum.get());
  OwnedObj rest(remaining);
  if (!common.get()) return rest.release();
  if (IsOne(remaining)) return common.release();
  // The factors left over follow the common factor's, one by one.
  if (TypeOf(common.get()) != '*') {
    // A single factor is wrapped in a product node so that the others can be appended to it.
    ObjHandle c = common.release();
    common.reset(NewUnary('*', c));
  }
  ObjHandle product = common.get();
  if (TypeOf(remaining) == '*') {
    while (ChildCount(remaining) > 0) {
      // Taking the child leaves an empty slot, which is then deleted, so index 0 is the next
      // factor each time. Appending at the end keeps the order of the leftovers, and the emptied
      // node is freed by rest.
      ObjHandle f = TakeChild0(remaining);
      DeleteChildRange(remaining, 0, 1);
      InsertChild(product, ChildCount(product), f);
    }
  } else {
    InsertChild(product, ChildCount(product), rest.release());
  }
  return UnwrapQuietly(common.release());
}

// Three forms of exponent are written out: x^3 as x*x*x and x^-2 as (1/x)*(1/x); x^(m+n) as x^m *
// x^n; x^(m*n) as (x^m)^n. Other exponents leave the power as it was.
ObjHandle CollectPower(ObjHandle e) {
  OwnedObj owner(e);
  ObjHandle b = ChildAt(e, 0), n = ChildAt(e, 1);
  int32_t value = 0;
  bool negative = TypeOf(n) == '-' && TypeOf(ChildAt(n, 0)) == 'i';
  if (TypeOf(n) == 'i' || negative) {
    value = IntPayload(negative ? ChildAt(n, 0) : n);
    // value holds the size of the exponent without its sign, so the limit applies to negative
    // exponents as well.
    if (value > kMaxCollectPower) return owner.release();
    OwnedObj product(NewNary('*', value));
    for (int i = 0; i < value; ++i)
      SetChild(product.get(), i, negative ? NewReciprocal(DupObj(b)) : DupObj(b));
    return product.release();
  }
  if (TypeOf(n) == '+') {
    OwnedObj product(NewNary('*', ChildCount(n)));
    for (int i = 0; i < ChildCount(n); ++i)
      SetChild(product.get(), i, NodeOfCopies(NewPower, b, ChildAt(n, i)));
    return product.release();
  }
  if (TypeOf(n) == '*') {
    OwnedObj power(DupObj(b));
    for (int i = 0; i < ChildCount(n); ++i) {
      // The power so far stays held while the exponent is copied: a copy can be interrupted.
      ObjHandle exponent = DupObj(ChildAt(n, i));
      power.reset(NewPower(power.release(), exponent));
    }
    return power.release();
  }
  return owner.release();
}

// The object after the body must be equations, otherwise this fails. An integral with a single
// child, evaluated from x=a to x=b, receives a and b as its second and third children; with one
// equation it receives only a.
ObjHandle CollectEvaluateAt(ObjHandle e) {
  OwnedObj owner(e);
  for (int i = 1; i < ChildCount(e); ++i)
    if (TypeOf(ChildAt(e, i)) != '=') FailWithObj(kErrStrangeEvaluateAt, e);
  ObjHandle body = ChildAt(e, 0);
  if (ChildCount(e) < 2 || TypeOf(body) != 'j' || ChildCount(body) != 1) return owner.release();
  ObjHandle from = ChildAt(e, 1);
  if (!IsVariable(ChildAt(from, 0))) return owner.release();
  // Both equations must name the same variable, or the object is returned unchanged.
  if (ChildCount(e) > 2 && !ExprEqual(ChildAt(ChildAt(e, 2), 0), ChildAt(from, 0)))
    return owner.release();
  // Taken out of e first, so that it outlives e; the equations stay in e, which owner frees on
  // return, hence the copies of their right sides.
  ObjHandle integral = TakeChild0(e);
  OwnedObj result(integral);
  InsertChild(integral, 1, DupObj(ChildAt(from, 1)));
  if (ChildCount(e) > 2) InsertChild(integral, 2, DupObj(ChildAt(ChildAt(e, 2), 1)));
  return result.release();
}

ObjHandle CollectIdentity(ObjHandle e) { return e; }
ObjHandle CollectUnsupported(ObjHandle e) { FailWithObj(kErrUnimplemented, e); }

constexpr OpTable<ObjHandle(ObjHandle)> MakeCollectOps() {
  // A type that is not registered below ends in CollectUnsupported, which raises an error instead
  // of passing the object through.
  OpTable<ObjHandle(ObjHandle)> table("UnCollect", CollectUnsupported);
  table.Register("+-m", CollectSum);
  table.Register("*/", CollectProduct);
  table.Register('^', CollectPower);
  table.Register(')', CollectEvaluateAt);
  table.Register("!$%'(,:;<=>?[\\]_`acdfijlnprsvx{|", CollectIdentity);
  return table;
}

// Built at compile time, so it is ready before any dynamic initialization runs.
constinit OpTable<ObjHandle(ObjHandle)> gCollectOps = MakeCollectOps();

}  // namespace

ObjHandle CommonFactors(ObjHandle e) {
  // Splitting comes before comparing, so that 4x + 6y shows its common 2: the exponents of 2 are 2
  // and 1, and the lower one gives 2*(2x + 3y).
  for (int i = 0; i < ChildCount(e); ++i) SetChild(e, i, PrimeFactorNumbers(TakeChild(e, i)));
  FactorList common;
  bool first = true;
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle t = ChildAt(e, i);
    // A zero term shares no factors and would cut the others' exponents to 0. It is skipped here,
    // and first marks the first nonzero term rather than index 0.
    if (IsZero(t)) continue;
    FactorList factors;
    AddTermFactors(factors, t, {1, 1});
    if (first)
      common = factors;
    else
      MergeCommonFactors(common, factors);
    first = false;
  }
  OwnedObj numerator(FactorProduct(common, true)), denominator(FactorProduct(common, false));
  if (!numerator.get() && !denominator.get()) return kNoObj;
  for (int i = 0; i < ChildCount(e); ++i) {
    // The term is held while the copies are made: a copy can be interrupted.
    OwnedObj term(TakeChild(e, i));
    // Multiplying by the denominator and dividing by the numerator undoes the common factor in
    // each term, so common factor times e keeps its value.
    if (denominator.get()) {
      ObjHandle d = DupObj(denominator.get());
      term.reset(NewProduct(term.release(), d));
    }
    if (numerator.get()) {
      ObjHandle n = DupObj(numerator.get());
      term.reset(NewQuotient(term.release(), n));
    }
    SetChild(e, i, SimpObj(SimpObj(term.release())));
  }
  ObjHandle top = numerator.release();
  ObjHandle bottom = denominator.release();
  if (!bottom) return top;
  ObjHandle reciprocal = NewReciprocal(bottom);
  return top ? NewProduct(top, reciprocal) : reciprocal;
}

OpTable<ObjHandle(ObjHandle)>& CollectOps() { return gCollectOps; }

ObjHandle CollectObj(ObjHandle e) {
  // The rule's result replaces e, which is freed here; without one, the handler from the table
  // takes e over.
  if (ObjHandle rewritten = FindUserRuleResult(e, -2)) {
    DisposeObjQuietly(e);
    return rewritten;
  }
  return gCollectOps(e);
}

}  // namespace zv
