// The limit macros of the Compute menu: Limit Substitute, Limits via L'Hopital's Rule and
// Limits via Factoring. Each takes a selected limit; anything else shows 848.
#pragma once

namespace zv {

constexpr int kComputationLimitSubstitute = 30;
constexpr int kComputationLHopital = 31;
constexpr int kErrMacroNeedsLimit = 848;
// L'Hopital's rule is applied at most this many times before the macro gives up.
constexpr int kMaxLHopitalRounds = 5;

// Limit Substitute: a selected limit becomes its expression at the limit point.
void LimitViaSubstitutionCommand();
// Limits via L'Hopital's Rule: while the selected limit is 0/0 or infinity/infinity, numerator
// and denominator are each differentiated; once the limit can be taken by substitution it is, and
// the result simplified.
void LimitViaLHopitalCommand();
// Limits via Factoring: the quotient of the selected limit factored over the reals and
// simplified, so common factors cancel; then, unless the denominator still vanishes at the
// point, the limit is taken by substitution and simplified.
void LimitsViaFactoringMacro();

// Registers the macros' step functions as computations (for their replays), and withdraws them.
void RegisterLimitMacroComputations();
void WithdrawLimitMacroComputations();

}  // namespace zv
