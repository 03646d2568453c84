// Numeric definite integration: the value of an integral 'j' with limits (integrand, lower,
// upper), found by adaptive Gauss–Kronrod panels (kronrod_panels.h) whose error estimates add up
// to the tolerance relative to the value. An infinite range is cut into finite pieces and pieces
// integrated in t = 1/x; a tail whose sampled values swing like a wave is integrated between the
// integrand's zeros instead (oscillating_tail.h), and so is a finite range whose waves crowd
// towards an end, in t = 1/|x - end|, where nothing else gives it a value. An integral inside an
// integrand is integrated with the tolerance of its nesting level (single, double, triple and
// deeper).
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kErrNoDifferential = 709;
// The evaluations one piece may spend before its value is taken as undefined.
constexpr uint32_t kMaxIntegrandEvaluations = 200000;

// Pushes the value of a definite integral: 709 without a differential d·x, 724 without limits.
// A divergent integral or one the panels cannot resolve gives the undefined value.
void NumIntegrateCalc(ObjHandle integral);

// The integrand evaluations made by numeric integration so far, for measuring the method.
uint64_t IntegrandEvaluationCount();

}  // namespace zv
