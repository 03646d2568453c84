// Symbolic integration. An integral 'j' holds its integrand, a product ending with the
// differential d and the variable x, and for a definite integral the two limits. Integral works
// in three stages: the constant rule for an integrand free of x, one handler per record type
// (power rule, linear substitution, logarithmic integrands, the elementary functions), and the
// built-in rule table for what the handlers leave unevaluated. What none of them can do stays an
// unevaluated integral.
#pragma once

#include <cstdint>
#include <functional>

#include "algebra/integrand_results.h"
#include "core/objects.h"

namespace zv {

constexpr int kErrCannotIntegrate = 701;
constexpr int kErrNoSuitableDifferential = 709;
constexpr int kErrConstantDifferential = 711;
// How deeply integrations may nest (through the handlers and the integrals that simplifying an
// integrand meets); deeper ones stay unevaluated.
constexpr int kMaxIntegralDepth = 32;

// ∫ integrand d variable; with a null variable the handlers find the differential in the
// integrand. Consumes the integrand; the result is the caller's.
ObjHandle Integral(ObjHandle variable, ObjHandle integrand);
// The unevaluated integral of integrand (consumed, simplified once); with a variable the
// integrand becomes a product ending with d and a copy of the variable. Notes that an integral
// remains.
ObjHandle UnevaluatedIntegral(ObjHandle variable, ObjHandle integrand);
// A product of exactly two factors: the differential d and a variable of a scalar class.
bool IsDifferentialProduct(ObjHandle e);
// The derivative of e (linear in variable) by variable, simplified; null when it is 0. Neither
// argument is consumed.
ObjHandle LinearCoefficient(ObjHandle e, ObjHandle variable);
// While one lives, a rational integration over a denominator of the given degree in its variable
// is in progress: of the partial fractions it integrates through Integral, only those over a
// denominator of lower degree are brought over one denominator and handed to the rational
// integration again (1/(a^4 - x^4) out of 1/(x^2 (a^4 - x^4)), whose factors the outer one could
// not split); 1/(x^2 + 1)^3 out of itself is not handed round again.
class RationalIntegrationInProgress {
 public:
  explicit RationalIntegrationInProgress(int degree);
  ~RationalIntegrationInProgress();
  RationalIntegrationInProgress(const RationalIntegrationInProgress&) = delete;
  RationalIntegrationInProgress& operator=(const RationalIntegrationInProgress&) = delete;
  // The degree of the denominator being integrated; kNoRationalIntegration when none is.
  static int Degree();

 private:
  int saved_;
};
constexpr int kNoRationalIntegration = 1 << 30;

// ∫ log_b(u) d variable for a base b free of the variable and u linear in it with u' not 0:
// u · log_b(u / e) / u' (no quotient when u' is 1); null otherwise. 709 showing the call when
// there is no variable. Consumes call.
ObjHandle IntegrateLogWithBase(ObjHandle variable, ObjHandle call);

// step (integral) under the integral's work budget (base/work_budget.h): its result, or, when
// the budget runs out first, the integral as it was. Consumes integral. Under a running budget
// the step runs on that one.
ObjHandle IntegralWithinBudget(ObjHandle integral, const std::function<ObjHandle(ObjHandle)>& step);

// The last integrand that was refused with alert 701 (null when none); ForgetRefusedIntegrand
// frees it (engine shutdown).
ObjHandle LastRefusedIntegrand();
void ForgetRefusedIntegrand();

}  // namespace zv
