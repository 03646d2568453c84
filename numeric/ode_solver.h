// Numeric integration of a system of first-order differential equations dy_i/dt = f_i(t, y_1,
// ..., y_n) by Euler's method or the classical fourth-order Runge-Kutta method, writing each
// dependent variable's values into its table. The right sides are evaluated in their compiled
// forms (each a whole calculation, as CalcReal makes it) while the independent variable and every
// dependent variable are bound to numbers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/objects.h"

namespace zv {

enum OdeMethod : int { kOdeRungeKutta = 0, kOdeEuler = 1 };

// The integration range: the values confirmed in one run are the defaults of the next.
struct OdeRange {
  double start;
  double end;        // shown and edited only; the integration does not read it
  int32_t points;    // computed, the starting point included
  double increment;
  int32_t stored;    // points written to the tables so far in a run
};
OdeRange& CurrentOdeRange();
// Start 0, end 6.3, 64 points, increment 6.3 / 64.
void InitOdeRange();

struct OdeEquation {
  ObjHandle dependent;   // y (not owned)
  ObjHandle rightSide;   // f (not owned)
  ObjHandle statement;
  ObjHandle table;
  double remembered;     // the initial value confirmed last for this position
  double value;          // y at the current point
  double k1;
  double slopeA;         // k2, later k4
  double slopeB;         // k3, later k2 + k3
  double trial;          // what y is bound to while the right sides are evaluated
};
// One record per selected equation, kept from run to run; it only grows.
std::vector<OdeEquation>& OdeEquations();

// Fills range.points cells of each equation's table (starting from its value), counting them in
// range.stored, with the current theory set by the caller. Binds the names as it goes; the
// caller clears the bindings (also after a failure).
void IntegrateOde(std::span<OdeEquation> equations, ObjHandle independent, OdeMethod method,
                  OdeRange& range);

}  // namespace zv
