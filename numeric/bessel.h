// Bessel functions of real order and real argument, to a few units in the last place, from
// Boost.Math, whose methods are made for that (the standard library's lose up to 1e-12 of the
// envelope at x = 1000). Nothing raises an alert: what cannot be computed is the undefined value.
// The loops that run over the order poll for the user interrupt.
#pragma once

namespace zv {

// J_ν(x), Y_ν(x), I_ν(x), K_ν(x) for any real order. An undefined order, or one whose integer
// part does not fit in 32 bits, gives the undefined value; so does a non-integer order at
// x <= 0, and Y or K of an integer order at x < 0. Y and K of an integer order at 0 are infinite.
double BesselJValue(double nu, double x);
double BesselYValue(double nu, double x);
double BesselIValue(double nu, double x);
double BesselKValue(double nu, double x);

}  // namespace zv
