// The solving macros of the Compute menu: Solve by Factoring and Solve by Newton's Method.
#pragma once

namespace zv {

constexpr int kComputationIsolateEachFactor = 28;
constexpr int kComputationSolveByNewton = 29;
// Newton's method takes this many steps from the seed.
constexpr int kNewtonSteps = 20;

constexpr int kErrSolveByFactoringNeedsPolynomial = 776;
constexpr int kErrSolveByNewtonNeedsEquation = 845;

// Solve by Factoring: a selected equation polynomial = 0 has its left side factored and
// simplified; each factor that holds the variable then makes a conclusion factor = 0, solved for
// the variable. Anything else raises 776.
void SolveByFactoringMacro();

// Solve by Newton's Method: a selected equation F = 0 (F(x) = 0 with f defined by an equation
// of the same theory is first written out by Substitute) gets the assumption NewtonSeed = 1 and
// the conclusion x0 = SolveNewton([F, NewtonSeed, 20]) for its unknown x, calculated and made a
// working statement. Anything else shows 845.
void SolveByNewtonCommand();

// Registers the replay of Solve by Factoring's step and Solve by Newton's step, and withdraws them.
void RegisterSolvingMacroReplays();
void WithdrawSolvingMacroReplays();

}  // namespace zv
