/*
 * Decides dependency by walking the expression: FreeOf looks up the handler for a node's type, and
 * compound nodes call FreeOf again on their parts. Names end the walk or continue it into their
 * definitions, through NameFreeOf. Doubtful cases mostly count as dependent.
 */
#include "algebra/free_of.h"

#include "algebra/commute.h"
#include "algebra/definition_chain.h"
#include "algebra/equiv.h"
#include "algebra/name_queries.h"
#include "algebra/recursion_guard.h"
#include "core/builtin_names.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/owned_obj.h"
#include "numeric/knowledge.h"

namespace zv {

namespace {

// When decided is false the known facts settle nothing, and free is then false as well.
struct Answer {
  bool free;
  bool decided;
};

// The handlers recurse through here, so each nesting level holds its own RecursionGuard.
bool FreeOf(ObjHandle e, ObjHandle variable) {
  RecursionGuard guard;
  return FreeOfOps()(e, variable);
}

Answer NameFreeOf(ObjHandle name, ObjHandle variable) {
  // Tested before the facts, so the variable itself counts as dependent even when it has a numeric
  // value.
  if (variable && ExprEqual(name, variable)) return {false, true};
  NameFacts facts = FactsOfName(name);
  if (facts.stepIsZero || facts.hasNumericValue) return {true, true};
  if (variable && IsVariable(variable) && IsVariable(name) && VarsInteract(name, variable))
    return {true, true};
  if (!facts.definition) return {false, false};
  if (TypeOf(facts.definition) == 'N') return {false, true};
  // Must stay in scope while the definition is examined; a definition that cannot be entered
  // leaves the question undecided.
  FollowDefinition follow(facts.definition);
  if (!follow.entered()) return {false, false};
  return {FreeOf(facts.definition, variable), true};
}

bool Free(ObjHandle, ObjHandle) { return true; }
bool NotFree(ObjHandle, ObjHandle) { return false; }

bool ChildrenFree(ObjHandle e, ObjHandle variable) {
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i)
    if (!FreeOf(ChildAt(e, i), variable)) return false;
  return true;
}

// The variable plays no part. The byte is read as signed, so 110 is free and 111 is not, while 128
// to 255 turn negative and are free.
bool WildcardFree(ObjHandle e, ObjHandle) {
  return static_cast<int8_t>(WildcardPayload(e)[1]) <= 110;
}

bool DeclaredNameFree(ObjHandle e, ObjHandle variable) {
  // The order matters: a built-in name of the constant class is free, and any other built-in name
  // is dependent. For the rest an undecided answer counts as dependent.
  if (Commute(e) == kClassConstant) return true;
  if (GetBuiltinId(e) != 0) return false;
  return NameFreeOf(e, variable).free;
}

bool UndeclaredNameFree(ObjHandle e, ObjHandle variable) {
  if (ObjHandle decl = DeclarationToBind(e)) {
    // A temporary bound name takes the same tests as a declared one and is disposed of on return.
    OwnedObj bound(NewBoundVar(decl));
    return DeclaredNameFree(bound.get(), variable);
  }
  Engine().MarkDeclarationsChanged();
  return true;
}

bool IndexFree(ObjHandle e, ObjHandle variable) {
  // A subscripted name is a variable of its own; its facts decide when they can.
  if (IsVariable(e)) {
    Answer answer = NameFreeOf(e, variable);
    if (answer.decided) return answer.free;
  }
  return ChildrenFree(e, variable);
}

constexpr int kShapeFunctionsFirst = 144;
constexpr int kShapeFunctionsLast = 159;

// The function's own name is not examined, only its argument and, for a subscripted function, the
// subscript: a logarithm of 2 to base x depends on x. With a dependent argument, only built-in ids
// 144 to 159 still count as free.
bool CallFree(ObjHandle e, ObjHandle variable) {
  ObjHandle function = ChildAt(e, 0);
  if (FreeOf(ChildAt(e, 1), variable)) {
    if (TypeOf(function) == '_') return FreeOf(ChildAt(function, 1), variable);
    return true;
  }
  int id = GetBuiltinId(function);
  return id >= kShapeFunctionsFirst && id <= kShapeFunctionsLast;
}

constexpr OpTable<bool(ObjHandle, ObjHandle)> MakeFreeOfOps() {
  // Records without an answer of their own (propositions, theories, graphs) count as dependent.
  OpTable<bool(ObjHandle, ObjHandle)> table("UnFreeOf", NotFree);
  // A 'p' node is free even of the variable it holds, because its child is not looked at.
  table.Register("inrp", Free);
  table.Register("&?sl", NotFree);
  table.Register("!$%()*+,-/:<=>[\\]^acdjmx{|", ChildrenFree);
  table.Register('`', WildcardFree);
  table.Register('v', DeclaredNameFree);
  table.Register('_', IndexFree);
  table.Register(';', CallFree);
  table.Register('\'', UndeclaredNameFree);
  return table;
}

// Built at compile time, so the table is ready before any dynamic initialization runs.
constinit OpTable<bool(ObjHandle, ObjHandle)> gFreeOfOps = MakeFreeOfOps();

}  // namespace

OpTable<bool(ObjHandle, ObjHandle)>& FreeOfOps() { return gFreeOfOps; }

bool IsFreeOf(ObjHandle expr, ObjHandle variable) {
  return FreeOf(expr, variable);
}

}  // namespace zv
