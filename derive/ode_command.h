// The ODE Solver command: integrates the selected differential equations dy/dt = f (or
// pd(t) y = f) into one table per dependent variable, each headed y(t), placed under its
// equation and switched on as the definition of y.
#pragma once

namespace zv {

constexpr int kErrOdeNotEquations = 765;
constexpr int kErrOdeNoSelection = 766;
constexpr int kErrOdeBadLeftSide = 767;
constexpr int kErrBadPartialDerivative = 691;

// Nothing without a current document. A bad selection raises 765, 766, 767 or 691 before any
// dialog; a cancelled dialog makes nothing; a range of fewer than 1 or more than the table
// limit of points is refused (726). A failure while integrating keeps the tables when two
// points or more were computed (the rest NaN) and removes them otherwise, then goes on.
void ODECommand();

}  // namespace zv
