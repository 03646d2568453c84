/*
 * Matches expressions against wildcard patterns and builds results from what the wildcards took.
 * MatchPatternWithConstantsOf puts a table of callbacks into the match switches and leaves the
 * comparison to Equiv, which reaches the binding, implicit-one and undo functions through that
 * table. The bindings live in the single global gBindings, which the next match clears, so a
 * result has to be instantiated before another match starts. Bindings are logged in order, so a
 * failed branch can be backed out to an earlier mark.
 */
#include "algebra/pattern.h"

#include <vector>

#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/recursion_guard.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

// Slots 0 to 25 belong to the letters a to z, 26 and 27 to the two rests; a non-null slot owns its
// record. Once something is bound, clean stays false until a full reset, even if an undo empties
// the slots.
struct PatternBindings {
  ObjHandle slots[kPatternSlots] = {};
  char restOp[2] = {};  // the operators of the leading and trailing rests
  bool clean = true;
  std::vector<int> log;  // the slots bound, in order, for backing out
};

PatternBindings gBindings;

int SlotOfWildcard(ObjHandle wildcard) {
  int letter = WildcardPayload(wildcard)[0];
  return letter >= 'a' && letter <= 'z' ? letter - 'a' : -1;
}

// Compares with a bound slot by plain equality (matching off for the comparison).
bool SameAsBinding(ObjHandle expr, ObjHandle bound) {
  MatchSwitches switches = CurrentMatchSwitches();
  switches.matching = false;
  MatchSwitchScope scope(switches);
  return Equiv(expr, bound);
}

void Bind(int slot, ObjHandle expr) {
  // Room in the log is made before the slot is filled, so the push_back cannot throw and leave a
  // binding that UndoBindingsTo would miss.
  gBindings.log.reserve(gBindings.log.size() + 1);
  gBindings.slots[slot] = DupObj(expr);
  gBindings.log.push_back(slot);
  gBindings.clean = false;
}

// classOk matters only for an unbound slot. In test-only mode nothing is stored, so two uses of
// one letter are not compared with each other.
bool BindSlot(ObjHandle expr, int slot, bool classOk) {
  ObjHandle bound = gBindings.slots[slot];
  if (bound) return SameAsBinding(expr, bound);
  if (!classOk) return false;
  if (!CurrentMatchSwitches().testOnly) Bind(slot, expr);
  return true;
}

// Takes over result but copies rest, so the binding stays whole. A sum or product under the same
// operator gains the rest as one more child instead of being nested: leading p with u + v gives p
// + u + v.
ObjHandle RestWithResult(ObjHandle rest, char op, ObjHandle result, bool leading) {
  ObjHandle copy = DupObj(rest);
  if (TypeOf(result) == op && (op == '+' || op == '*')) {
    InsertChild(result, leading ? 0 : ChildCount(result), copy);
    return result;
  }
  return leading ? NewBinary(op, copy, result) : NewBinary(op, result, copy);
}

// Every bound wildcard under templ (attached, not owned here) replaced by a copy of its binding.
void SubstituteInside(ObjHandle templ) {
  RecursionGuard guard;
  for (int i = FirstChildIndex(templ); i < ChildCount(templ); ++i) {
    ObjHandle child = ChildAt(templ, i);
    if (!child) continue;
    if (TypeOf(child) == '`') {
      ObjHandle bound = PatternBinding(SlotOfWildcard(child));
      // The copy is not descended into, so a wildcard inside a binding is left as it is.
      if (bound) SetChild(templ, i, DupObj(bound));
    } else {
      SubstituteInside(child);
    }
  }
}

}  // namespace

// An index out of range gives null, which covers the -1 that SlotOfWildcard returns for a payload
// outside a to z.
ObjHandle PatternBinding(int slot) {
  return slot >= 0 && slot < kPatternSlots ? gBindings.slots[slot] : kNoObj;
}

void ResetPatternBindings() {
  for (ObjHandle& slot : gBindings.slots) {
    DisposeObjQuietly(slot);
    slot = kNoObj;
  }
  gBindings.restOp[0] = gBindings.restOp[1] = 0;
  gBindings.log.clear();
  gBindings.clean = true;
}

int BindingMark() { return static_cast<int>(gBindings.log.size()); }

// Undoes the newest bindings first. With slots 0 and 26 logged and a mark of 1, slot 26 is freed
// and restOp[0] cleared, while slot 0 stays bound.
void UndoBindingsTo(int mark) {
  while (static_cast<int>(gBindings.log.size()) > mark) {
    int slot = gBindings.log.back();
    gBindings.log.pop_back();
    DisposeObjQuietly(gBindings.slots[slot]);
    gBindings.slots[slot] = kNoObj;
    if (slot >= kLeadingRestSlot) gBindings.restOp[slot - kLeadingRestSlot] = 0;
  }
}

namespace {

// The letter must lie in a to z, since its distance from 'a' is the shift count: 'c' tests bit 2.
bool MayBeNegated(char letter) {
  return (CurrentMatchSwitches().negatable >> (letter - 'a') & 1u) != 0;
}

bool IsNegatedInteger(ObjHandle e) { return TypeOf(e) == '-' && TypeOf(ChildAt(e, 0)) == 'i'; }

}  // namespace

bool WildcardAccepts(ObjHandle expr, char letter) {
  if (letter >= 'a' && letter <= 'h') return IsFreeOf(expr, kNoObj);
  if (letter >= 'i' && letter <= 'n')
    return TypeOf(expr) == 'i' || (IsNegatedInteger(expr) && MayBeNegated(letter));
  if (letter >= 'o' && letter <= 'r') {
    ObjHandle variable = CurrentMatchSwitches().constantsOf;
    return !variable || IsFreeOf(expr, variable);
  }
  if (letter >= 's' && letter <= 'z')
    return IsFreeOf(expr, kNoObj) || Commute(expr) == kClassScalar;
  return false;
}

namespace {

bool IsWildcardIn(ObjHandle e, char first, char last) {
  if (TypeOf(e) != '`') return false;
  char letter = static_cast<char>(WildcardPayload(e)[0]);
  return letter >= first && letter <= last;
}

// Binds wildcard to one, then matches expr against pattern; backs out on failure.
bool MatchWithOne(ObjHandle expr, ObjHandle pattern, ObjHandle wildcard) {
  int mark = BindingMark();
  OwnedObj one(NewOne());
  // Binding comes first so that further uses of the letter in the pattern are held to 1. A letter
  // bound earlier passes only if its value equals 1.
  if (BindWildcard(one.get(), wildcard) && Equiv(expr, pattern)) return true;
  UndoBindingsTo(mark);
  return false;
}

// -w against c·u: w matched against c·u (c bound to w's coefficient, or to 1), then c negated.
// Only for a letter the rule lets be negated: ∫ 1/sqrt(a·x^2 + b·x + c) = (1/sqrt(a))·ln|...|
// holds for a positive a alone.
bool MatchNegatedCoefficient(ObjHandle expr, ObjHandle pattern) {
  for (int k = 0; k < 2; ++k) {
    ObjHandle factor = ChildAt(pattern, k);
    if (!IsWildcardIn(factor, 'a', 'h')) continue;
    int slot = SlotOfWildcard(factor);
    // A letter bound earlier is passed over, because negating it here would change a value that
    // another part of the pattern has already matched.
    if (gBindings.slots[slot] || !MayBeNegated(static_cast<char>('a' + slot))) continue;
    int mark = BindingMark();
    // For -(3·x) against c·u, 3·x is matched first and binds c to 3, which is then turned into -3.
    if (!Equiv(ChildAt(expr, 0), pattern)) {
      UndoBindingsTo(mark);
      continue;
    }
    if (CurrentMatchSwitches().testOnly) return true;
    // The match succeeded without binding the letter, so there is no coefficient to carry the
    // minus sign.
    if (!gBindings.slots[slot]) {
      UndoBindingsTo(mark);
      continue;
    }
    // The slot is already in the log from the match above, so a later undo frees the negation and
    // needs no second entry.
    gBindings.slots[slot] = NewNegation(gBindings.slots[slot]);
    return true;
  }
  return false;
}

}  // namespace

bool MatchImplicitOne(ObjHandle expr, ObjHandle pattern) {
  // This test must come before the next one: a negation is also not a product, and would otherwise
  // be tried with the coefficient bound to 1.
  if (TypeOf(pattern) == '*' && ChildCount(pattern) == 2 && TypeOf(expr) == '-')
    return MatchNegatedCoefficient(expr, pattern);
  if (TypeOf(pattern) == '*' && ChildCount(pattern) == 2 && TypeOf(expr) != '*') {
    for (int k = 0; k < 2; ++k) {
      ObjHandle factor = ChildAt(pattern, k);
      if (IsWildcardIn(factor, 'a', 'h') && MatchWithOne(expr, ChildAt(pattern, 1 - k), factor))
        return true;
    }
    return false;
  }
  if (TypeOf(pattern) == '^' && TypeOf(expr) != '^') {
    ObjHandle exponent = ChildAt(pattern, 1);
    // The exponent may be a constant or an integer letter, as 1 belongs to both classes: x against
    // u^n binds n to 1 and then compares x with u.
    if (IsWildcardIn(exponent, 'a', 'n')) return MatchWithOne(expr, ChildAt(pattern, 0), exponent);
  }
  return false;
}

bool BindWildcard(ObjHandle expr, ObjHandle wildcard) {
  int slot = SlotOfWildcard(wildcard);
  if (slot < 0) return false;
  // The letter's class was checked when the slot was first bound, so a repeated use needs only the
  // comparison.
  if (gBindings.slots[slot]) return BindSlot(expr, slot, true);
  return BindSlot(expr, slot, WildcardAccepts(expr, static_cast<char>(slot + 'a')));
}

// A rest has no letter class, so an unbound slot takes whatever it is given. The operator is kept
// for RestWithResult to join the rest on again.
bool BindRestSlot(ObjHandle expr, int slot, char op) {
  if (slot != kLeadingRestSlot && slot != kTrailingRestSlot) return false;
  if (!BindSlot(expr, slot, true)) return false;
  gBindings.restOp[slot - kLeadingRestSlot] = op;
  return true;
}

namespace {

constexpr WildcardMatcher kPatternMatcher{BindWildcard, MatchImplicitOne, BindingMark,
                                          UndoBindingsTo};

}  // namespace

bool MatchPattern(ObjHandle expr, ObjHandle pattern) {
  return MatchPatternWithConstantsOf(expr, pattern, kNoObj);
}

bool MatchPatternWithConstantsOf(ObjHandle expr, ObjHandle pattern, ObjHandle variable,
                                 uint32_t negatable) {
  if (!gBindings.clean) ResetPatternBindings();
  if (ExprEqual(expr, pattern)) return true;
  // Built afresh and not copied from the current switches, so the settings of an enclosing scope
  // do not carry over into this match.
  MatchSwitches switches;
  switches.matching = true;
  switches.matcher = &kPatternMatcher;
  switches.constantsOf = variable;
  switches.negatable = variable ? negatable : 0;
  MatchSwitchScope scope(switches);
  if (Equiv(expr, pattern)) return true;
  // A failed comparison may have bound some slots on the way, so they are cleared before
  // returning.
  ResetPatternBindings();
  return false;
}

ObjHandle SubstitutePattern(ObjHandle templ) {
  RecursionGuard guard;
  // Held until the substitution is done: a copy that fails part-way frees the template.
  struct Owner {
    ObjHandle obj;
    ~Owner() { DisposeObjQuietly(obj); }
  } owner{templ};
  if (TypeOf(templ) == '`') {
    ObjHandle bound = PatternBinding(SlotOfWildcard(templ));
    if (!bound) {
      // The unbound wildcard itself is the result, so the owner must let go of it.
      owner.obj = kNoObj;
      return templ;
    }
    // The copy is made before the owner's destructor frees the wildcard record it replaces.
    return DupObj(bound);
  }
  SubstituteInside(templ);
  owner.obj = kNoObj;
  return templ;
}

ObjHandle InstantiatePattern(ObjHandle templ) {
  struct Owner {
    ObjHandle obj;
    ~Owner() { DisposeObjQuietly(obj); }
  } owner{kNoObj};
  // SubstitutePattern frees the template itself when a copy fails part-way.
  owner.obj = SubstitutePattern(templ);
  // The leading rest goes on first, then the trailing one: rests p and q around u, both under '+',
  // give p + u and then p + u + q in the same sum.
  if (ObjHandle lead = gBindings.slots[kLeadingRestSlot])
    owner.obj = RestWithResult(lead, gBindings.restOp[0], owner.obj, true);
  if (ObjHandle trail = gBindings.slots[kTrailingRestSlot])
    owner.obj = RestWithResult(trail, gBindings.restOp[1], owner.obj, false);
  ObjHandle result = owner.obj;
  owner.obj = kNoObj;
  return result;
}

}  // namespace zv
