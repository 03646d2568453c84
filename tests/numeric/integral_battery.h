// Definite integrals with known values, for the integration tests and benchmark: smooth,
// oscillating, singular at an end, over infinite ranges, one whose integrand vanishes at the
// first three nodes, and a divergent one. The evaluation ceilings are the counts the method
// takes today, so that a change to it shows.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/float_values.h"
#include "numeric/numeric_integration.h"
#include "tests/numeric/math_constants.h"

namespace zv::test {

struct IntegralCase {
  const char* text;
  double expected;   // NaN: the undefined value
  double tolerance;  // relative, absolute below 1
  uint64_t maxEvaluations;
};

inline const IntegralCase kIntegralBattery[] = {
    {"integral(x^2*d*x, 0, 1)", 1.0 / 3, 1e-8, 45},
    {"integral(x^2*d*x, 1, 0)", -1.0 / 3, 1e-8, 45},
    {"integral(exp(x)*d*x, 0, 1)", kE - 1, 1e-8, 45},
    {"integral(1/(1+x^2)*d*x, 0, 1)", kPi / 4, 1e-8, 45},
    {"integral(sin(x)*d*x, 0, pi)", 2, 1e-8, 45},
    {"integral(cos(30*x)*d*x, 0, 1)", std::sin(30.0) / 30, 1e-8, 225},
    {"integral(x*sin(20*x)*d*x, 0, 2*pi)", -kPi / 10, 1e-8, 945},
    {"integral(sin(x^2)*d*x, 0, 10)", 0.5836708999296, 1e-8, 675},
    {"integral(1/sqrt(x)*d*x, 0, 1)", 2, 1e-7, 2729},
    {"integral(ln(x)*d*x, 0, 1)", -1, 1e-7, 825},
    {"integral(sqrt(x)*ln(x)*d*x, 0, 1)", -4.0 / 9, 1e-8, 555},
    {"integral(e^(-x^2)*d*x, -inf, inf)", std::sqrt(kPi), 1e-10, 255},
    {"integral(1/x^2*d*x, 1, inf)", 1, 1e-9, 90},
    {"integral(1/(1+x^2)*d*x, -inf, inf)", kPi, 1e-8, 255},
    {"integral(1/(1+x^2)*d*x, -inf, 0)", kPi / 2, 1e-8, 120},
    {"integral(x*e^(-x)*d*x, 0, inf)", 1, 1e-8, 150},
    {"integral(exp(-x)*d*x, 0, inf)", 1, 1e-8, 150},
    {"integral(x*(x^2-0.6)*e^x*d*x, -1, 1)", -2 * kE + 14.8 / kE, 1e-10, 45},
    {"integral(1/x*d*x, -1, 1)", NotANumber, 0, 3 * kMaxIntegrandEvaluations},
};

// Convergent integrals the adaptive panels cannot finish (singular ends, slow or distant tails,
// narrow peaks, oscillating tails) and divergent ones, each to 1e-8 relative or undefined. Si(1)
// = 0.946083070367183.
struct HardIntegralCase {
  const char* text;
  double expected;  // NaN: the undefined value
};

inline const HardIntegralCase kHardIntegrals[] = {
    {"integral(1/sqrt(x)*d*x, 0, 3)", 2 * std::sqrt(3.0)},
    {"integral(1/sqrt(1-x^2)*d*x, -1, 1)", kPi},
    {"integral(exp(-x)*d*x, 100, inf)", std::exp(-100.0)},
    {"integral(exp(-1000*x^2)*d*x, -1, 1)", std::sqrt(kPi / 1000) * std::erf(std::sqrt(1000.0))},
    {"integral(x^3/(exp(x)-1)*d*x, 0, inf)", std::pow(kPi, 4) / 15},
    {"integral(exp(-x)/sqrt(x)*d*x, 0, inf)", std::sqrt(kPi)},
    {"integral(x^(-0.9)*d*x, 0, 1)", 10},
    {"integral(exp(-x^2)*d*x, 3, inf)", std::sqrt(kPi) / 2 * std::erfc(3.0)},
    {"integral(1/x*d*x, -1, 1)", NotANumber},
    {"integral(1/x*d*x, 0, 1)", NotANumber},
    {"integral(sin(x)/x*d*x, 0, inf)", kPi / 2},
    {"integral(cos(x)/(1+x^2)*d*x, 0, inf)", kPi / (2 * kE)},
    {"integral(sin(x)^2/x^2*d*x, 0, inf)", kPi / 2},
    {"integral(exp(-x)*cos(x)*d*x, 0, inf)", 0.5},
    {"integral(sin(x^2)*d*x, 0, inf)", std::sqrt(kPi / 8)},
    {"integral(sin(x)/x*d*x, -inf, inf)", kPi},
    {"integral(cos(x)/(1+x^2)*d*x, -inf, inf)", kPi / kE},
    {"integral(sin(x)/x*d*x, -inf, -1)", kPi / 2 - 0.946083070367183},
    {"integral(sin(x)*d*x, 0, inf)", NotANumber},
    {"integral(sin(x)*(1+10/x)*d*x, 1, inf)", NotANumber},
    {"integral(x*sin(x)*d*x, 0, inf)", NotANumber},
};

}  // namespace zv::test
