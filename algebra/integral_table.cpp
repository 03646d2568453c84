#include "algebra/integral_table.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "algebra/builtin_naming.h"
#include "algebra/defined_value.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/integrand_results.h"
#include "algebra/negatable_letters.h"
#include "algebra/pattern.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "core/rule_record.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int kRuleBlocks = 14;
constexpr int kRulesPerBlock = 100;
// Every rule tried is a poll: matching a large integrand against a rule costs as much as the
// copies that poll elsewhere, so the integral's work budget means a like time on this path.
constexpr int kRulesPerPoll = 1;

// The letters that stand for built-in names, in the order they are replaced, with their ids.
struct PatternLetter {
  char letter;
  int id;
};
constexpr std::array<PatternLetter, 31> kPatternLetters{{
    {'A', 1},   {'B', 2},   {'C', 3},   {'D', 4},   {'E', 16},  {'F', 32},  {'G', 307}, {'H', 256},
    {'I', 257}, {'J', 258}, {'K', 260}, {'L', 261}, {'M', 262}, {'N', 272}, {'O', 273}, {'P', 274},
    {'Q', 276}, {'R', 277}, {'S', 278}, {'T', 288}, {'U', 289}, {'V', 290}, {'W', 292}, {'X', 293},
    {'Y', 294}, {'Z', 304}, {'1', 305}, {'2', 306}, {'3', 308}, {'4', 309}, {'5', 310},
}};

using Entries = std::vector<OwnedObj>;

// The rule table and its working copies, one for the process.
struct IntegralTableState {
  IntegralRuleSource source = nullptr;
  Entries table;  // indexed 1 to 1,355; empty until filled
  // Per rule of the table, the letters that may bind a negated value
  // (algebra/negatable_letters.h).
  std::vector<uint32_t> negatable;
  Entries working;  // the same numbering; empty until made
  // The names the working copies were made with (B, the theory's e, is the sentinel).
  std::vector<OwnedObj> workingNames;
  IntegralRuleHook hook = nullptr;
};
IntegralTableState gRules;

// The entry of rule number n (1 .. kIntegralTableSize) of a filled table.
OwnedObj& RuleAt(Entries& entries, int n) { return entries[static_cast<size_t>(n)]; }

void FreeEntries(Entries& entries) {
  for (OwnedObj& e : entries) DisposeObjQuietly(e.release());
  entries.clear();
}

std::optional<size_t> LetterIndex(ObjHandle wildcard) {
  char letter = static_cast<char>(WildcardPayload(wildcard)[0]);
  for (size_t i = 0; i < kPatternLetters.size(); ++i)
    if (kPatternLetters[i].letter == letter) return i;
  return std::nullopt;
}

// Appends the factors of a nested product chain to flat, each tidied.
void AppendFactors(ObjHandle flat, ObjHandle e) {
  if (IsType(e, '*')) {
    for (int i = 0; i < ChildCount(e); ++i) AppendFactors(flat, ChildAt(e, i));
    return;
  }
  InsertChild(flat, ChildCount(flat), UnwrapQuietly(QuietCopy(e)));
}

// Sums inside sums and products inside products under e (attached, not owned) merged into one:
// the rules write x^2 + b·x + c as x^2 + (b·x + c), and a nested sum would have to match a single
// term of the flat sums that simplifying makes.
void MergeNested(ObjHandle e) {
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    ObjHandle child = ChildAt(e, i);
    if (child && !IsLeaf(child)) MergeNested(child);
  }
  if (!IsType(e, '+') && !IsType(e, '*')) return;
  for (int i = 0; i < ChildCount(e);) {
    if (TypeOf(ChildAt(e, i)) != TypeOf(e)) {
      ++i;
      continue;
    }
    OwnedObj inner(TakeChild(e, i));
    DeleteChildRange(e, i, i + 1);
    int n = ChildCount(inner.get());
    for (int k = 0; k < n; ++k) InsertChild(e, i + k, TakeChild(inner.get(), k));
    i += n;
  }
}

// A built rule with the integrand of its left side made one flat product, and every sum and
// product inside it flat; anything else as it is. Consumes built.
ObjHandle FlattenRule(ObjHandle built) {
  OwnedObj rule(built);
  if (ChildCount(built) < 2) return rule.release();
  ObjHandle left = ChildAt(built, 0);
  if (!IsType(left, 'j') || ChildCount(left) < 1 || !IsType(ChildAt(left, 0), '*'))
    return rule.release();
  OwnedObj flat(NewNary('*', 0));
  AppendFactors(flat.get(), ChildAt(left, 0));
  MergeNested(flat.get());
  OwnedObj pattern(NewUnary('j', flat.release()));
  OwnedObj templ(TakeChild1(built));
  return NewBuiltinRule(pattern.release(), templ.release());
}

ObjHandle BuildEntry(int block, int number) {
  return gRules.source ? gRules.source(block, number) : NewZero();
}

// Every letter wildcard under e (attached, not owned here) replaced by a copy of its name.
void ReplaceLettersInside(ObjHandle e, const std::vector<OwnedObj>& names) {
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    ObjHandle child = ChildAt(e, i);
    if (!child) continue;
    if (IsType(child, '`')) {
      if (auto k = LetterIndex(child)) SetChildQuietly(e, i, QuietCopy(names[*k].get()));
    } else if (!IsLeaf(child)) {
      ReplaceLettersInside(child, names);
    }
  }
}

// e (consumed) with its letter wildcards replaced by copies of their names; a copy of the name
// when e is itself such a wildcard.
ObjHandle ReplaceLetters(ObjHandle e, const std::vector<OwnedObj>& names) {
  OwnedObj owned(e);
  if (IsType(e, '`')) {
    auto k = LetterIndex(e);
    if (!k) return owned.release();
    owned.reset();
    return QuietCopy(names[*k].get());
  }
  ReplaceLettersInside(e, names);
  return owned.release();
}

// Whether the declaration a name is bound to still stands as a name's declaration (checked by
// the handle's generation first, so a freed declaration is never read). A name that is not
// bound has no declaration to lose.
bool DeclarationStands(ObjHandle name) {
  if (!IsType(name, 'v')) return true;
  ObjHandle decl = Slot(name, 0).handle;
  return IsLiveHandle(decl) && TypeOf(decl) == 'V' && ChildCount(decl) == 1 && ChildAt(decl, 0) &&
         TypeOf(ChildAt(decl, 0)) == '\'';
}

bool WorkingRulesGood() {
  if (gRules.working.empty()) return false;
  for (const OwnedObj& name : gRules.workingNames)
    if (!DeclarationStands(name.get())) return false;
  return true;
}

void MakeWorkingRules() {
  // The table's functions are the table's own business: the user is not asked about them.
  QuietNaming quiet;
  std::vector<OwnedObj> names(kPatternLetters.size());
  for (size_t i = 0; i < kPatternLetters.size(); ++i)
    names[i].reset(NameForBuiltin(kPatternLetters[i].id));
  Entries copies(kIntegralTableSize + 1);
  for (int n = 1; n < kIntegralSentinel; ++n) {
    if (n % kRulesPerBlock == 0) PollInterrupt();
    RuleAt(copies, n).reset(ReplaceLetters(QuietCopy(RuleAt(gRules.table, n).get()), names));
  }
  OwnedObj tableSentinel(QuietCopy(names[1].get()));
  RuleAt(copies, kIntegralSentinel).reset(QuietCopy(names[1].get()));
  // Nothing below can fail: the old copies and names go, the new ones take their place.
  FreeEntries(gRules.working);
  for (OwnedObj& name : gRules.workingNames) DisposeObjQuietly(name.release());
  gRules.working = std::move(copies);
  gRules.workingNames = std::move(names);
  DisposeObjQuietly(RuleAt(gRules.table, kIntegralSentinel).release());
  RuleAt(gRules.table, kIntegralSentinel) = std::move(tableSentinel);
}

// The variable of integral's differential: the last factor of its integrand's product chain.
ObjHandle IntegrationVariable(ObjHandle integral) {
  if (ChildCount(integral) < 1) return kNoObj;
  ObjHandle product = ChildAt(integral, 0);
  if (!IsType(product, '*') || ChildCount(product) < 2) return kNoObj;
  return ChildAt(product, ChildCount(product) - 1);
}

// Frees the pattern bindings when the search ends, also when it fails.
class BindingsScope {
 public:
  BindingsScope() = default;
  ~BindingsScope() { ResetPatternBindings(); }
  BindingsScope(const BindingsScope&) = delete;
  BindingsScope& operator=(const BindingsScope&) = delete;
};

// The integrand of an integral 'j' (borrowed) without its differential, simplified: the factors
// before a trailing d and x, or before a last factor d·x. Null for another shape, or when the
// integrand does not simplify.
ObjHandle BareIntegrand(ObjHandle j) {
  if (ChildCount(j) < 1 || !IsType(ChildAt(j, 0), '*')) return kNoObj;
  ObjHandle product = ChildAt(j, 0);
  int n = ChildCount(product);
  ObjHandle last = ChildAt(product, n - 1);
  int kept = 0;
  if (n >= 3 && IsDifferentialName(ChildAt(product, n - 2)))
    kept = n - 2;
  else if (n >= 2 && IsType(last, '*') && ChildCount(last) == 2 &&
           IsDifferentialName(ChildAt(last, 0)))
    kept = n - 1;
  else
    return kNoObj;
  OwnedObj body(NewNary('*', 0));
  for (int i = 0; i < kept; ++i) InsertChild(body.get(), i, QuietCopy(ChildAt(product, i)));
  return SimplifiedOrNull(body.release());
}

// Whether e (borrowed), a rule's value, holds an integral of the integrand asked (simplified,
// borrowed): rule 245, 1/(b + b·sin(x)) = ∫1/(1 + sin(x)) d x / b, gives the question back at
// b = 1, and integrating its value would go round without end.
bool HoldsTheIntegralAsked(ObjHandle e, ObjHandle asked) {
  if (!asked || !e || IsLeaf(e)) return false;
  if (IsType(e, 'j')) {
    OwnedObj body(BareIntegrand(e));
    if (body && ExprEqual(body.get(), asked)) return true;
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (HoldsTheIntegralAsked(ChildAt(e, i), asked)) return true;
  return false;
}

// The value of the first rule that answers integral (borrowed) and its number; {null, 0} when
// none does.
TableIntegral FirstAnsweringRule(ObjHandle integral) {
  BindingsScope bindings;
  OwnedObj copy(QuietCopy(integral));
  ObjHandle variable = IntegrationVariable(copy.get());
  OwnedObj asked;
  for (int n = 1; n < kIntegralSentinel; ++n) {
    if (n % kRulesPerPoll == 0) PollInterrupt();
    ObjHandle rule = RuleAt(gRules.working, n).get();
    if (ChildCount(rule) < 2) continue;
    uint32_t negatable = gRules.negatable[static_cast<size_t>(n)];
    if (!MatchPatternWithConstantsOf(copy.get(), ChildAt(rule, 0), variable, negatable)) continue;
    OwnedObj result(InstantiatePattern(QuietCopy(ChildAt(rule, 1))));
    ResetPatternBindings();
    // A rule that answers with the integral asked gives way to the next (checked first: the
    // check of a defined value simplifies the answer, which would integrate it again).
    if (!asked) asked.reset(BareIntegrand(integral));
    if (HoldsTheIntegralAsked(result.get(), asked.get())) continue;
    // A rule whose value is undefined here (a zero denominator under the row's own condition,
    // a coefficient 1 or exponent 1 the rule's formula excludes) gives way to the next.
    if (!HasDefinedValue(result.get())) continue;
    return {result.release(), n};
  }
  return {kNoObj, 0};
}

// -k, for an exponent k (borrowed).
ObjHandle NegatedCopy(ObjHandle k) {
  if (IsType(k, '-')) return QuietCopy(ChildAt(k, 0));
  return NewNegation(QuietCopy(k));
}

// 1/q (q borrowed) as a power: u^-k for u^k, u^-(1/2) for sqrt(u), e^-u for e^u, q^-1 else.
ObjHandle ReciprocalPower(ObjHandle q) {
  if (IsType(q, '^')) {
    OwnedObj exponent(NegatedCopy(ChildAt(q, 1)));
    return NewPower(QuietCopy(ChildAt(q, 0)), exponent.release());
  }
  if (IsType(q, '%')) {
    OwnedObj half(NewNegation(NewQuotient(NewOne(), NewTwo())));
    return NewPower(QuietCopy(ChildAt(q, 0)), half.release());
  }
  OwnedObj minusOne(NewNegation(NewOne()));
  return NewPower(QuietCopy(q), minusOne.release());
}

// Appends to product the factors of e (borrowed; the factors of a product one by one, nothing
// for 1), each as its reciprocal when reciprocal is set.
void AppendFactorsOf(ObjHandle product, ObjHandle e, bool reciprocal) {
  if (IsType(e, '*')) {
    for (int i = 0; i < ChildCount(e); ++i) AppendFactorsOf(product, ChildAt(e, i), reciprocal);
    return;
  }
  if (IsOne(e)) return;
  InsertChild(product, ChildCount(product), reciprocal ? ReciprocalPower(e) : QuietCopy(e));
}

// Whether a rule may hold 1/q (q borrowed) as a power with a negative exponent: for e^u with u
// in x (e^(a·x)), and for powers and the square root of x itself (x^n).
bool HasReciprocalInRules(ObjHandle q, ObjHandle x) {
  if (IsType(q, '%')) return ExprEqual(ChildAt(q, 0), x);
  if (!IsType(q, '^')) return false;
  ObjHandle base = ChildAt(q, 0);
  return ExprEqual(base, x) || (IsFreeOf(base, x) && !IsFreeOf(ChildAt(q, 1), x));
}

// Whether some factor of a quotient's denominator (borrowed) has a reciprocal the rules hold.
bool DenominatorHasRuleReciprocal(ObjHandle q, ObjHandle x) {
  if (!IsType(q, '*')) return HasReciprocalInRules(q, x);
  for (int i = 0; i < ChildCount(q); ++i)
    if (HasReciprocalInRules(ChildAt(q, i), x)) return true;
  return false;
}

// A copy of integral (borrowed) whose integrand's quotients n/q are written as products of n's
// factors and the reciprocal powers of q's; null when no quotient of the integrand has a
// denominator whose reciprocal power the rules hold (the search would be in vain).
ObjHandle ProductForm(ObjHandle integral) {
  ObjHandle integrand = ChildAt(integral, 0);
  ObjHandle x = IntegrationVariable(integral);
  if (!IsType(integrand, '*') || !x) return kNoObj;
  bool worthIt = false;
  for (int i = 0; i < ChildCount(integrand) && !worthIt; ++i) {
    ObjHandle factor = ChildAt(integrand, i);
    worthIt = IsType(factor, '/') && DenominatorHasRuleReciprocal(ChildAt(factor, 1), x);
  }
  if (!worthIt) return kNoObj;
  OwnedObj product(NewNary('*', 0));
  for (int i = 0; i < ChildCount(integrand); ++i) {
    ObjHandle factor = ChildAt(integrand, i);
    if (!IsType(factor, '/')) {
      InsertChild(product.get(), ChildCount(product.get()), QuietCopy(factor));
      continue;
    }
    AppendFactorsOf(product.get(), ChildAt(factor, 0), false);
    AppendFactorsOf(product.get(), ChildAt(factor, 1), true);
  }
  OwnedObj copy(QuietCopy(integral));
  SetChild(copy.get(), 0, product.release());
  return copy.release();
}

}  // namespace

IntegralRuleSource InstallIntegralRuleSource(IntegralRuleSource source) {
  FreeIntegralTables();
  return std::exchange(gRules.source, source);
}

void FillIntegralTable() {
  Entries entries(kIntegralTableSize + 1);
  std::vector<uint32_t> negatable(kIntegralTableSize + 1);
  for (int n = 1; n <= kIntegralTableSize; ++n) RuleAt(entries, n).reset(NewZero());
  // The blocks reach 1,400; the numbers past the table have no entry.
  for (int block = 0; block < kRuleBlocks; ++block) {
    PollInterrupt();
    for (int j = 1; j <= kRulesPerBlock; ++j) {
      int n = kRulesPerBlock * block + j;
      if (n > kIntegralTableSize) break;
      OwnedObj built(BuildEntry(block, n));
      RuleAt(entries, n).reset(FlattenRule(built.release()));
      ObjHandle rule = RuleAt(entries, n).get();
      if (ChildCount(rule) >= 2) negatable[static_cast<size_t>(n)] = NegatableLetters(ChildAt(rule, 1));
    }
  }
  FreeEntries(gRules.working);
  for (OwnedObj& name : gRules.workingNames) DisposeObjQuietly(name.release());
  gRules.workingNames.clear();
  FreeEntries(gRules.table);
  gRules.table = std::move(entries);
  gRules.negatable = std::move(negatable);
}

bool IntegralTableFilled() { return !gRules.table.empty(); }

ObjHandle IntegralTableEntry(int n) {
  if (gRules.table.empty() || n < 1 || n > kIntegralTableSize) return kNoObj;
  return RuleAt(gRules.table, n).get();
}

ObjHandle WorkingRuleEntry(int n) {
  if (gRules.working.empty() || n < 1 || n > kIntegralTableSize) return kNoObj;
  return RuleAt(gRules.working, n).get();
}

void PrepareWorkingRules() {
  if (!IntegralTableFilled()) FillIntegralTable();
  if (!WorkingRulesGood()) MakeWorkingRules();
}

TableIntegral ApplyIntegralTableNumbered(ObjHandle integral) {
  OwnedObj owned(integral);
  // During a replay or a recompute the user cannot be asked for the built-ins' names: without
  // them the table is not there, and the integral stays.
  int failure = RunGuarded([] { PrepareWorkingRules(); });
  if (failure == kErrCannotAskForName) {
    ClearFailing();
    return {owned.release(), 0};
  }
  if (failure != 0) Fail(failure);
  TableIntegral found = FirstAnsweringRule(integral);
  if (!found.value) {
    // The rules write 1/u^k as u^-k and 1/e^u as e^-u as often as quotients.
    if (OwnedObj product(ProductForm(integral)); product) found = FirstAnsweringRule(product.get());
  }
  if (!found.value) return {owned.release(), 0};
  if (gRules.hook) gRules.hook(found.rule);
  return found;
}

ObjHandle ApplyIntegralTable(ObjHandle integral) {
  return ApplyIntegralTableNumbered(integral).value;
}

IntegralRuleHook SetIntegralRuleHook(IntegralRuleHook hook) {
  return std::exchange(gRules.hook, hook);
}

void FreeIntegralTables() {
  gRules.negatable.clear();
  FreeEntries(gRules.working);
  for (OwnedObj& name : gRules.workingNames) DisposeObjQuietly(name.release());
  gRules.workingNames.clear();
  FreeEntries(gRules.table);
}

}  // namespace zv
