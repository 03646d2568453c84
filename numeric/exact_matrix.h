// The inverse and the determinant of a real matrix whose elements are rationals of modest size
// (what typed integers, decimals and fractions evaluate to), found in exact arithmetic and
// rounded once at the end: [1,2;3,4]^-1 gives 1.5, not 1.4999999999999998, and a singular matrix
// is known to be singular. Anything else is left to the floating-point decomposition.
#pragma once

#include <cstdint>
#include <optional>

namespace zv {

// A reduced fraction of 64-bit terms, denominator positive.
struct Fraction {
  int64_t num = 0;
  int64_t den = 1;
};

// The fraction whose nearest double is x, with a denominator below 2^53; none for an infinite
// or undefined x or when no such fraction is found.
std::optional<Fraction> FractionOfDouble(double x);

enum class ExactOutcome {
  kDone,      // the result replaced the matrix on top
  kSingular,  // the matrix has no inverse; it stays on top
  kInexact,   // an element or an intermediate is no fraction of 64-bit terms; it stays on top
};

// The square integer or real matrix on top is replaced by its inverse, as a real matrix.
ExactOutcome ExactInverseOnStack();
// The square integer or real matrix on top is replaced by its determinant (never kSingular).
ExactOutcome ExactDeterminantOnStack();

}  // namespace zv
