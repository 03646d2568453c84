// The transformation-rule record 'H' as far as the notebook core makes and writes it: child 0
// the left side, child 1 the right side, then the "Rule" choice (menu 53) whose value is the
// computation the rule serves: Simplify 1, Expand 2, Transform 3. The algebra engine owns how
// rules are matched and applied.
#pragma once

#include "base/popup_choice.h"
#include "core/objects.h"

namespace zv {

constexpr int kRuleMenu = 53;
constexpr int kRuleSimplify = 1;
constexpr int kRuleExpand = 2;
constexpr int kRuleTransform = 3;

struct RuleFields {
  PopupChoice computation;
};

RuleFields& Rule(ObjHandle rule);
// A new 'H' of the two sides (taken over) serving Transform.
ObjHandle NewUserRule(ObjHandle left, ObjHandle right);
// A new 'H' of the two sides (taken over) serving Simplify: the rules of the built-in integral
// table.
ObjHandle NewBuiltinRule(ObjHandle left, ObjHandle right);
// Sets the computation a rule serves (1 to 3; any other value is kept as it is and has no item).
void SetRuleComputation(ObjHandle rule, int computation);

}  // namespace zv
