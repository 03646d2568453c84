// Exact rational numbers on 32-bit integers, for coefficients. Every operation that can overflow
// reports it by returning false (the caller falls back to reals); nothing wraps.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

namespace zv {

struct Rational {
  int32_t num = 0;
  int32_t den = 1;
  bool operator==(const Rational&) const = default;
};

// Overflow-checked 32-bit steps; false on overflow.
bool CheckedAdd(int32_t a, int32_t b, int32_t& out);
bool CheckedMul(int32_t a, int32_t b, int32_t& out);
bool CheckedNeg(int32_t a, int32_t& out);

// The greatest common divisor of two magnitudes, neither 0. Binary (shifts and subtractions),
// with no division, which would cost more than the whole of it for the small numbers
// coefficients mostly are; inline, as a sum's pass asks it for each fractional term.
template <class Unsigned>
Unsigned GcdOfMagnitudes(Unsigned x, Unsigned y) {
  int shift = std::countr_zero(x | y);
  x >>= std::countr_zero(x);
  do {
    y >>= std::countr_zero(y);
    if (x > y) std::swap(x, y);
    y -= x;
  } while (y != 0);
  return x << shift;
}

// The greatest common divisor of |a| and |b|: 0 when b is 0, |b| when a is 0. 64 bits, because
// |-2147483648| does not fit 32.
inline int64_t Gcd(int32_t a, int32_t b) {
  // The magnitudes fit 32 bits unsigned, that of -2147483648 too.
  uint32_t x = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
  uint32_t y = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
  if (y == 0) return 0;
  if (x == 0) return y;
  return GcdOfMagnitudes(x, y);
}
// Denominator > 0 and no common factor; x/0 keeps only the sign of x over 0. False (r kept)
// when the result does not fit, as for -2147483648 / -1.
bool NormalizeRational(Rational& r);
Rational IntToRational(int32_t n);
// {num, |den|} with den's sign moved to the numerator, unreduced; false when it does not fit.
bool MakeRational(int32_t den, int32_t num, Rational& out);
// a/b + c/d and so on, normalised; false on overflow.
bool AddRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out);
bool SubRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out);
bool MulRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out);
bool DivRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out);

}  // namespace zv
