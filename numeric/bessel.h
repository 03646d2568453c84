// Bessel functions of real order and real argument. Integer orders use rational and polynomial
// approximations with recurrences; other orders Steed's continued fractions with Temme's series.
// Nothing raises an alert: what cannot be computed is the undefined value. Every iterative loop
// polls for the user interrupt.
#pragma once

#include <cstdint>

namespace zv {

// J_ν(x), Y_ν(x), I_ν(x), K_ν(x) for any real order. An undefined order, or one whose integer
// part does not fit in 32 bits, gives the undefined value.
double BesselJValue(double nu, double x);
double BesselYValue(double nu, double x);
double BesselIValue(double nu, double x);
double BesselKValue(double nu, double x);

// Orders 0 and 1.
double BesselJ0(double x);
double BesselJ1(double x);
double BesselY0(double x);
double BesselY1(double x);
double BesselI0(double x);
double BesselI1(double x);
double BesselK0(double x);
double BesselK1(double x);

// Integer orders n >= 2 (a smaller n is an internal error).
double BesselJ(int32_t n, double x);
double BesselY(int32_t n, double x);
double BesselI(int32_t n, double x);
double BesselK(int32_t n, double x);

// The two functions of one order and their derivatives: J, Y, J', Y' or I, K, I', K'.
struct BesselFour {
  double first;
  double second;
  double firstDerivative;
  double secondDerivative;
};
// Non-integer orders ν >= 0 at x > 0; otherwise, or when a loop does not converge within
// 10,000 steps, all four are undefined.
BesselFour BesselJYFrac(double x, double nu);
BesselFour BesselIKFrac(double x, double nu);

// Temme's Γ1(μ), Γ2(μ), 1/Γ(1 + μ) and 1/Γ(1 - μ) for abs(μ) <= 1/2.
struct TemmeValues {
  double gamma1;
  double gamma2;
  double gammaPlus;
  double gammaMinus;
};
TemmeValues TemmeGammas(double mu);
// The Chebyshev series c0/2 + Σ ck Tk(y) on [a, b], y mapped from t; undefined outside [a, b].
double ChebyshevEval(double a, double b, const double* c, int m, double t);

}  // namespace zv
