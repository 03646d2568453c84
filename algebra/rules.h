// The user's transformation rules. A rule record 'H' holds a left side, a right side and the
// computation it serves (Simplify 1, Expand 2, Transform 3); its wildcards act as pattern
// variables. Rules are searched in the current theory first, then in each enclosing one, and
// within a theory in order.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kMaxFoundRules = 20;
constexpr int kPleaseChooseFourDialog = 4112;
constexpr int kPleaseChooseTwoDialog = 4113;
constexpr int kErrRuleGone = 747;

// The first rule of computation |id| that matches expr (the right sides when id < 0) gives the
// result, the other side instantiated; the rule becomes a contingency of the conclusion being
// computed. Without a match, or without a current theory, null; expr is not consumed.
ObjHandle FindUserRuleResult(ObjHandle expr, int id);
// Whether the current theory or one enclosing it holds a rule of computation id.
bool HasUserRules(int id);
// FindUserRuleResult, consuming expr: the result, or expr itself when no rule matched.
ObjHandle ApplyUserRules(ObjHandle expr, int id);

// The Transform lookup: every matching Transform rule; one result is taken, several are offered
// in the Please Choose dialog (Cancel keeps expr). Consumes expr. The rule used, if any, is
// recorded as a contingency and returned with the result (null when none was used); the caller
// owns the result.
struct TransformLookup {
  ObjHandle result;
  ObjHandle rule;
};
TransformLookup LookupTransRule(ObjHandle expr);
ObjHandle LookupTrans(ObjHandle expr);
// The Transform computation on one object.
ObjHandle TransformWithChosenRule(ObjHandle expr);
// The replay of a Transform step that used `rule` (null when none was used): 747 showing expr
// when rule is no longer a rule.
ObjHandle TransformStep(ObjHandle expr, ObjHandle rule);

// The chooser's services for its dialog: the result shown in a pane (null when none), and
// which paging buttons are on.
ObjHandle RuleChooserItem(int pane);
bool RuleChooserHasItem(int index);
struct RuleChooserPaging {
  bool more;
  bool back;
};
RuleChooserPaging EnableRuleChooserPaging();

// The two-pane Please Choose dialog with copies of a and b as its panes and a new undeclared name
// of the given text as what is being chosen for: 0 Cancel, 1 or 2 the pane chosen. a and b stay
// the caller's.
int ChooseBetweenTwo(ObjHandle a, ObjHandle b, const char* name);

// The Make Rule command on given propositions (in order): after each, a new rule from the two
// sides of its equation (assumptions and conclusions), else with two empty sides. Returns the
// last rule made; none given makes one with empty sides after `anchor`.
ObjHandle MakeRules(const ObjHandle* props, int count, ObjHandle anchor);

}  // namespace zv
