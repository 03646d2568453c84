// The Factor computations on one selected expression: Factor (integers, reals, products,
// negations and polynomials), Factor Nice (fractions moved out of the linear factors), Factor
// Root Base (the bases of roots and powers) and Factor Over Reals (pairs of non-real linear
// factors multiplied back into real quadratics).
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationFactor = 7;
constexpr int kComputationFactorNice = 18;
constexpr int kComputationFactorRootBase = 19;
constexpr int kComputationFactorOverReals = 21;

// Each consumes the expression and returns its factored form.
ObjHandle FactorStep(ObjHandle e);
ObjHandle FactorNiceStep(ObjHandle e);
ObjHandle FactorRootBaseStep(ObjHandle e);
ObjHandle FactorOverRealsStep(ObjHandle e);

// Whether a root's value is not real: the imaginary unit, a product whose second factor is it,
// or a two-term sum whose second term is such (negations looked through).
bool IsNonRealRootValue(ObjHandle value);

// Runs body with automatic simplification off, and puts the setting back afterwards, also when
// body fails.
template <class Body>
void WithAutoSimplifyOff(Body&& body);

}  // namespace zv

#include "algebra/simp.h"

namespace zv {

template <class Body>
void WithAutoSimplifyOff(Body&& body) {
  struct Restore {
    bool saved = AutoSimplifyOn();
    ~Restore() { SetAutoSimplify(saved); }
  } restore;
  SetAutoSimplify(false);
  body();
}

}  // namespace zv
