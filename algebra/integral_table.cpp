#include "algebra/integral_table.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "algebra/builtin_naming.h"
#include "algebra/defined_value.h"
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
constexpr int kRulesPerPoll = 16;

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

IntegralRuleSource gSource = nullptr;
Entries gTable;    // indexed 1 to 1,355; empty until filled
Entries gWorking;  // the same numbering; empty until made
// The names the working copies were made with (B, the theory's e, is the sentinel).
std::vector<OwnedObj> gWorkingNames;
int gLastRule = 0;
IntegralRuleHook gHook = nullptr;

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

// A built rule with the integrand of its left side made one flat product; anything else as it
// is. Consumes built.
ObjHandle FlattenRule(ObjHandle built) {
  OwnedObj rule(built);
  if (ChildCount(built) < 2) return rule.release();
  ObjHandle left = ChildAt(built, 0);
  if (!IsType(left, 'j') || ChildCount(left) < 1 || !IsType(ChildAt(left, 0), '*'))
    return rule.release();
  OwnedObj flat(NewNary('*', 0));
  AppendFactors(flat.get(), ChildAt(left, 0));
  OwnedObj pattern(NewUnary('j', flat.release()));
  OwnedObj templ(TakeChild1(built));
  return NewBuiltinRule(pattern.release(), templ.release());
}

ObjHandle BuildEntry(int block, int number) { return gSource ? gSource(block, number) : NewZero(); }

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
  if (gWorking.empty()) return false;
  for (const OwnedObj& name : gWorkingNames)
    if (!DeclarationStands(name.get())) return false;
  return true;
}

void MakeWorkingRules() {
  std::vector<OwnedObj> names(kPatternLetters.size());
  for (size_t i = 0; i < kPatternLetters.size(); ++i)
    names[i].reset(NameForBuiltin(kPatternLetters[i].id));
  Entries copies(kIntegralTableSize + 1);
  for (int n = 1; n < kIntegralSentinel; ++n) {
    if (n % kRulesPerBlock == 0) PollInterrupt();
    RuleAt(copies, n).reset(ReplaceLetters(QuietCopy(RuleAt(gTable, n).get()), names));
  }
  OwnedObj tableSentinel(QuietCopy(names[1].get()));
  RuleAt(copies, kIntegralSentinel).reset(QuietCopy(names[1].get()));
  // Nothing below can fail: the old copies and names go, the new ones take their place.
  FreeEntries(gWorking);
  for (OwnedObj& name : gWorkingNames) DisposeObjQuietly(name.release());
  gWorking = std::move(copies);
  gWorkingNames = std::move(names);
  DisposeObjQuietly(RuleAt(gTable, kIntegralSentinel).release());
  RuleAt(gTable, kIntegralSentinel) = std::move(tableSentinel);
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

}  // namespace

IntegralRuleSource InstallIntegralRuleSource(IntegralRuleSource source) {
  FreeIntegralTables();
  return std::exchange(gSource, source);
}

void FillIntegralTable() {
  Entries entries(kIntegralTableSize + 1);
  for (int n = 1; n <= kIntegralTableSize; ++n) RuleAt(entries, n).reset(NewZero());
  // The blocks reach 1,400; the numbers past the table have no entry.
  for (int block = 0; block < kRuleBlocks; ++block) {
    PollInterrupt();
    for (int j = 1; j <= kRulesPerBlock; ++j) {
      int n = kRulesPerBlock * block + j;
      if (n > kIntegralTableSize) break;
      OwnedObj built(BuildEntry(block, n));
      RuleAt(entries, n).reset(FlattenRule(built.release()));
    }
  }
  FreeEntries(gWorking);
  for (OwnedObj& name : gWorkingNames) DisposeObjQuietly(name.release());
  gWorkingNames.clear();
  FreeEntries(gTable);
  gTable = std::move(entries);
}

bool IntegralTableFilled() { return !gTable.empty(); }

ObjHandle IntegralTableEntry(int n) {
  if (gTable.empty() || n < 1 || n > kIntegralTableSize) return kNoObj;
  return RuleAt(gTable, n).get();
}

ObjHandle WorkingRuleEntry(int n) {
  if (gWorking.empty() || n < 1 || n > kIntegralTableSize) return kNoObj;
  return RuleAt(gWorking, n).get();
}

void PrepareWorkingRules() {
  if (!IntegralTableFilled()) FillIntegralTable();
  if (!WorkingRulesGood()) MakeWorkingRules();
}

ObjHandle ApplyIntegralTable(ObjHandle integral) {
  OwnedObj owned(integral);
  gLastRule = 0;
  // During a replay or a recompute the user cannot be asked for the built-ins' names: without
  // them the table is not there, and the integral stays.
  int failure = RunGuarded([] { PrepareWorkingRules(); });
  if (failure == kErrCannotAskForName) {
    ClearFailing();
    return owned.release();
  }
  if (failure != 0) Fail(failure);
  BindingsScope bindings;
  OwnedObj copy(QuietCopy(integral));
  ObjHandle variable = IntegrationVariable(copy.get());
  for (int n = 1; n < kIntegralSentinel; ++n) {
    if (n % kRulesPerPoll == 0) PollInterrupt();
    ObjHandle rule = RuleAt(gWorking, n).get();
    if (ChildCount(rule) < 2) continue;
    if (!MatchPatternWithConstantsOf(copy.get(), ChildAt(rule, 0), variable)) continue;
    OwnedObj result(InstantiatePattern(QuietCopy(ChildAt(rule, 1))));
    ResetPatternBindings();
    // Where the first matching rule's value is undefined (a zero denominator under the row's
    // own condition), the integral stays unevaluated.
    if (!HasDefinedValue(result.get())) return owned.release();
    gLastRule = n;
    if (gHook) gHook(n);
    return result.release();
  }
  return owned.release();
}

int LastIntegralRule() { return gLastRule; }

IntegralRuleHook SetIntegralRuleHook(IntegralRuleHook hook) { return std::exchange(gHook, hook); }

void FreeIntegralTables() {
  FreeEntries(gWorking);
  for (OwnedObj& name : gWorkingNames) DisposeObjQuietly(name.release());
  gWorkingNames.clear();
  FreeEntries(gTable);
  gLastRule = 0;
}

}  // namespace zv
