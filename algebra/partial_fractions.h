// Partial fractions by undetermined coefficients: num/den, with den a product of polynomial
// factors (powers for repeated ones), as a sum of terms a * x^j / base^k.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kErrDenominatorTooLarge = 730;
constexpr int kMaxPartialFractionFactors = 50;

// The decomposition of num/den (both borrowed), unsimplified; null when there is none: the
// question about a large denominator declined, no main variable, an improper fraction, or
// factors that leave the coefficients undetermined. More than 50 factors raise 730.
ObjHandle PartialFracs(ObjHandle num, ObjHandle den);

}  // namespace zv
