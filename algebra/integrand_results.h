// What the ways of integrating share below the integration itself: simplifying a result without
// letting a failure escape, telling whether a result still holds an integral, holding off the
// arbitrary constant, and the integration they call back into, passed down to them as an
// Integrator.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// ∫ integrand d variable (the integrand consumed; the result is the caller's): the integration
// a way of integrating hands the integrals it makes back to.
using Integrator = ObjHandle (*)(ObjHandle variable, ObjHandle integrand);

// A variable of a scalar class (not a function or operator).
bool IsScalarVariable(ObjHandle e);
// Whether an integrand is a product ending with the differential d and a variable.
bool EndsWithDifferential(ObjHandle integrand);
// Whether e holds an integral over a differential, one that integrating left. The table's
// answers end with the integral of 0, which only stands for the arbitrary constant.
bool HoldsIntegral(ObjHandle e);
// e (consumed) simplified three times; null when simplifying fails (an interrupt is raised
// again).
ObjHandle SimplifiedOrNull(ObjHandle e);

// While one lives, finished integrals get no arbitrary constant (Auto Casing held off): for
// operations that add the one constant of their result themselves.
class NoArbitraryConstants {
 public:
  NoArbitraryConstants();
  ~NoArbitraryConstants();
  NoArbitraryConstants(const NoArbitraryConstants&) = delete;
  NoArbitraryConstants& operator=(const NoArbitraryConstants&) = delete;

 private:
  uint8_t saved_;
};

}  // namespace zv
