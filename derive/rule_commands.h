// The commands on the user's transformation rules: Transform (each selected part rewritten by a
// matching Transform rule, the user choosing when several match; the rule used is recorded so a
// recompute rewrites with the same rule) and Make Rule (a rule made from each selected equation,
// placed after it).
#pragma once

namespace zv {

void TransformCommand();
// A rule after each selected statement: from its equation's two sides when it is an assumption
// or conclusion holding one, else with two empty slots; with nothing selected, one empty rule at
// the end of the notebook. The last rule's left side becomes the selection.
void MakeRuleCommand();

// Registers Transform's replay with the recompute engine, and withdraws it.
void RegisterTransformReplay();
void WithdrawTransformReplay();

}  // namespace zv
