// The built-in macros of the Compute menu: fixed scripts of computations on the selection and of
// the router's selection moves between them. Each computation a macro makes is recorded under a
// computation id of its own, so the conclusions recompute like any other.
#pragma once

namespace zv {

constexpr int kComputationCompleteSquare = 27;
constexpr int kComputationFactorPair = 36;

constexpr int kErrCompleteSquareNeedsQuadratic = 775;
constexpr int kErrFactorPairsNeedInteger = 777;

// Reduce Root: the bases of roots and powers factored, expanded twice, then both sides
// simplified.
void ReduceRootMacro();
// Complete The Square: a selected equation y = a*x^2 + b*x + c (or with the quadratic on the
// left) becomes (y - c) + k = a*x^2 + b*x + k with k = a*(b/(2*a))^2, simplified, its quadratic
// side factored into a square and the rest moved over; any other equation raises 775.
void CompleteSquareCommand();
// Factor Pairs: a selected integer a >= 1 written as each product of two integers d * (a/d),
// the pairs side by side; anything else raises 777.
void FactorPairCommand();

// Registers the macros' step functions as computations (for their replays), and withdraws them.
void RegisterMacroComputations();
void WithdrawMacroComputations();

}  // namespace zv
