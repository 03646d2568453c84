/*
 * Builds 'H' records whose payload is two child slots followed by a RuleFields, the user and
 * built-in constructors differing only in the computation they pass to NewRule.
 */
#include "core/rule_record.h"

#include "core/child_ops.h"

namespace zv {

// The offset relies on the record having exactly two child slots, as NewRule lays it out.
RuleFields& Rule(ObjHandle rule) {
  return *reinterpret_cast<RuleFields*>(Payload(rule) + 2 * sizeof(ObjSlot));
}

namespace {

ObjHandle NewRule(ObjHandle left, ObjHandle right, int computation) {
  ObjHandle rule = NewObj('H', 2 * sizeof(ObjSlot) + sizeof(RuleFields));
  Hdr(rule).childCount = 2;
  SetChild(rule, 0, left);
  SetChild(rule, 1, right);
  SetRuleComputation(rule, computation);
  return rule;
}

}  // namespace

ObjHandle NewUserRule(ObjHandle left, ObjHandle right) {
  return NewRule(left, right, kRuleTransform);
}

ObjHandle NewBuiltinRule(ObjHandle left, ObjHandle right) {
  return NewRule(left, right, kRuleSimplify);
}

void SetRuleComputation(ObjHandle rule, int computation) {
  PopupChoice& choice = Rule(rule).computation;
  // Clearing first keeps a value without an item, such as 4, from retaining the item of an earlier
  // computation.
  choice = PopupChoice{};
  choice.menu = kRuleMenu;
  choice.value = computation;
  // The menu's items are Simplify, Expand and Transform in value order.
  if (computation >= kRuleSimplify && computation <= kRuleTransform)
    choice.item = MenuItemId(kRuleMenu, computation);
}

}  // namespace zv
