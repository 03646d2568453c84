// The solving macros of the Compute menu: Solve by Factoring.
#pragma once

namespace zv {

constexpr int kComputationIsolateEachFactor = 28;

constexpr int kErrSolveByFactoringNeedsPolynomial = 776;

// Solve by Factoring: a selected equation polynomial = 0 has its left side factored and
// simplified; each factor that holds the variable then makes a conclusion factor = 0, solved for
// the variable. Anything else raises 776.
void SolveByFactoringMacro();

// Registers the replay of its step, and withdraws it.
void RegisterSolvingMacroReplays();
void WithdrawSolvingMacroReplays();

}  // namespace zv
