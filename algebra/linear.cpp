/*
 * Decides linearity by walking down the expression: Linear picks a rule by record type from the
 * operator table, and each rule either sends a child back to Linear or settles the question with
 * the dependency test IsFreeOf. Names that depend on the variable are judged by their definitions.
 * The answer goes by the form of the expression, without simplifying it, so x·x/x is not linear in
 * x.
 */
#include "algebra/linear.h"

#include "algebra/definition_chain.h"
#include "algebra/equiv.h"
#include "algebra/free_of.h"
#include "algebra/recursion_guard.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

// Rules recurse through here rather than calling each other's table entries, so each nested level
// holds a guard of its own until its answer is known.
bool Linear(ObjHandle e, ObjHandle variable) {
  RecursionGuard guard;
  return LinearOps()(e, variable);
}

bool Free(ObjHandle e, ObjHandle variable) { return IsFreeOf(e, variable); }

bool Yes(ObjHandle, ObjHandle) { return true; }
bool No(ObjHandle, ObjHandle) { return false; }
bool FirstChildFree(ObjHandle e, ObjHandle v) { return Free(ChildAt(e, 0), v); }
bool BothChildrenFree(ObjHandle e, ObjHandle v) {
  return Free(ChildAt(e, 0), v) && Free(ChildAt(e, 1), v);
}
bool FirstChildLinear(ObjHandle e, ObjHandle v) { return Linear(ChildAt(e, 0), v); }

// Empty child slots are skipped, and a record without children passes.
bool EveryChildLinear(ObjHandle e, ObjHandle v) {
  for (int i = 0; i < ChildCount(e); ++i)
    if (ChildAt(e, i) && !Linear(ChildAt(e, i), v)) return false;
  return true;
}

// At most one factor depends on the variable, and that one linearly.
bool ProductLinear(ObjHandle e, ObjHandle v) {
  // Index of the one factor found to depend on v, or -1. For 3·x·y in x it ends as 1 and that
  // factor is tested; in x·x the second dependent factor ends the loop with false.
  int dependent = -1;
  for (int i = 0; i < ChildCount(e); ++i) {
    if (Free(ChildAt(e, i), v)) continue;
    if (dependent >= 0) return false;
    dependent = i;
  }
  return dependent < 0 || Linear(ChildAt(e, dependent), v);
}

// (x + 1)/2 passes, while 2/x fails on its denominator.
bool QuotientLinear(ObjHandle e, ObjHandle v) {
  return Linear(ChildAt(e, 0), v) && Free(ChildAt(e, 1), v);
}

bool PowerLinear(ObjHandle e, ObjHandle v) {
  ObjHandle base = ChildAt(e, 0), exponent = ChildAt(e, 1);
  if (!Free(exponent, v)) return false;
  // A zero exponent makes the power constant whatever the base, so x^0 passes although x is not
  // free in it; x^1 goes on to the base and x^2 fails.
  if (IsZero(exponent) || Free(base, v)) return true;
  return IsOne(exponent) && Linear(base, v);
}

bool CallLinear(ObjHandle e, ObjHandle v) { return Free(e, v); }

// When decided is false, no definition could be followed and the caller chooses what to do:
// IndexLinear goes on to the parts of the record, DeclaredNameLinear takes the false in linear.
struct Answer {
  bool linear;
  bool decided;
};

// A name not free of the variable is linear as its definition is; circular definitions stop
// the way they do for the dependency test.
Answer LinearName(ObjHandle name, ObjHandle v) {
  if (Free(name, v)) return {true, true};
  NameFacts facts = FactsOfName(name);
  if (!facts.definition) return {false, false};
  if (TypeOf(facts.definition) == 'N') return {false, true};
  // Must stay alive while Linear runs on the definition, so that a definition leading back to
  // itself is refused entry.
  FollowDefinition follow(facts.definition);
  if (!follow.entered()) return {false, false};
  return {Linear(facts.definition, v), true};
}

bool IndexLinear(ObjHandle e, ObjHandle v) {
  if (IsVariable(e)) {
    // v may be null, so it is tested before the comparison.
    if (v && ExprEqual(e, v)) return true;
    Answer answer = LinearName(e, v);
    if (answer.decided) return answer.linear;
  }
  // Reached for a record that is no variable, or one whose name gave no decision: the indexed part
  // must be linear and the index free of v.
  return Linear(ChildAt(e, 0), v) && Free(ChildAt(e, 1), v);
}

bool DeclaredNameLinear(ObjHandle e, ObjHandle v) {
  if (v && TypeOf(v) == 'v' && ExprEqual(e, v)) return true;
  // Built-in names have no definition followed here, so one that depends on v is not linear.
  if (GetBuiltinId(e) != 0) return Free(e, v);
  return LinearName(e, v).linear;
}

bool UndeclaredNameLinear(ObjHandle e, ObjHandle v) {
  if (ObjHandle decl = DeclarationToBind(e)) {
    // The bound variable is a temporary made for this test and freed on return; e itself is not
    // rewritten.
    OwnedObj bound(NewBoundVar(decl));
    return DeclaredNameLinear(bound.get(), v);
  }
  // Has to come before the failure, which does not return.
  Engine().MarkDeclarationsChanged();
  FailWithObj(kErrNameNotDeclared, e);
}

constexpr OpTable<bool(ObjHandle, ObjHandle)> MakeLinearOps() {
  // Records without an answer of their own (propositions, graphs) are not linear.
  OpTable<bool(ObjHandle, ObjHandle)> table("UnFreeOf", No);
  table.Register("inr", Yes);
  table.Register("&<=>?[\\]`jpsx{|)l\"", No);
  table.Register('!', FirstChildFree);
  table.Register('%', FirstChildFree);
  table.Register('$', BothChildrenFree);
  table.Register('(', FirstChildLinear);
  table.Register("+,-:am", EveryChildLinear);
  table.Register("*cd", ProductLinear);
  table.Register('/', QuotientLinear);
  table.Register('^', PowerLinear);
  table.Register(';', CallLinear);
  table.Register('_', IndexLinear);
  table.Register('v', DeclaredNameLinear);
  table.Register('\'', UndeclaredNameLinear);
  return table;
}

// Built at compile time, so the table is ready before any dynamic initialiser could ask for it.
constinit OpTable<bool(ObjHandle, ObjHandle)> gLinearOps = MakeLinearOps();

}  // namespace

OpTable<bool(ObjHandle, ObjHandle)>& LinearOps() { return gLinearOps; }

bool IsLinearIn(ObjHandle expr, ObjHandle variable) { return Linear(expr, variable); }

}  // namespace zv
